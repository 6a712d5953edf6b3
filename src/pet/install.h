// The install function of the pets: their state and protocol.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::pet {

void installPets(Client& client);
// The pet screen's dialogs and the embattle screen, with their openers.
void installPetDialogs(Client& client);

}  // namespace pilgrim::pet

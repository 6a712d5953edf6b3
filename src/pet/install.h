// The install function of the pets: their state and protocol.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::pet {

void installPets(Client& client);

}  // namespace pilgrim::pet

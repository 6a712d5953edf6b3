// The install function of the tavern: its handler, readers, opener and screens.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::tavern {

void installTavern(Client& client);  // module tavernHandle
void installTavernCards(Client& client);  // module tavernHandle: the hero cards

}  // namespace pilgrim::tavern

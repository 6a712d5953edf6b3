// The install function of the tavern: its handler, readers, opener and screens.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::tavern {

void installTavern(Client& client);  // module tavernHandle

}  // namespace pilgrim::tavern

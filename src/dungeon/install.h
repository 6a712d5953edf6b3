// The install function of the dungeon: its records and pushes, the openers and its screens.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::dungeon {

void installCopyHandle(Client& client);

}  // namespace pilgrim::dungeon

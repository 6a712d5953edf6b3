// The install functions of the player info: the friends, the rankings and the nearby players,
// each with its records, pushes, openers and screens.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::playerinfo {

void installFriends(Client& client);
void installRank(Client& client);
void installAround(Client& client);

}  // namespace pilgrim::playerinfo

// The install functions of the player info: the friends, the rankings and the nearby players,
// another player's view, the own profile and the flowers, and the share prompt.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::playerinfo {

void installFriends(Client& client);
void installPlayerView(Client& client);  // module ChakanHandle
void installShare(Client& client);       // module fx_01_data
void installRank(Client& client);
void installAround(Client& client);

}  // namespace pilgrim::playerinfo

// The install functions of player info: the friends, rankings and nearby players; another
// player's view and the own profile.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::playerinfo {

void installFriends(Client& client);
void installPlayerView(Client& client);  // module ChakanHandle
void installShare(Client& client);       // module fx_01_data

}  // namespace pilgrim::playerinfo

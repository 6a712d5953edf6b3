// The install function of the player info: the friends' records, pushes, openers and screens.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::playerinfo {

void installFriends(Client& client);

}  // namespace pilgrim::playerinfo

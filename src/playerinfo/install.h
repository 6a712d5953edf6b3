// The install functions of player info.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::playerinfo {

void installPlayerView(Client& client);  // module ChakanHandle

}  // namespace pilgrim::playerinfo

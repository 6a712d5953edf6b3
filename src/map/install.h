// The install function of the world map.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::worldmap {

void installWorldMap(Client& client);  // the map push, its state and the screen "ditu_main"

}  // namespace pilgrim::worldmap

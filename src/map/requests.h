// What the world map asks of the server (network/request.h).
#pragma once

#include "network/request.h"

namespace pilgrim::worldmap::requests {

PILGRIM_REQUESTS(
    // region -1: the map push, please.
    (AskWorldMap, C_UI_WORLD_MAP_OPERATE, (std::int8_t, region)),
    // Travel to a region (1 to 6) with the host's current resource download part.
    (TravelTo, C_UI_WORLD_MAP_OPERATE, (std::int8_t, region), (std::int8_t, downPart)));

}  // namespace pilgrim::worldmap::requests

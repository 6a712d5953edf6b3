// What the main face's icon dispatch asks of the server (network/request.h).
#pragma once

#include "network/request.h"

namespace pilgrim::dispatch::requests {

PILGRIM_REQUESTS(
    (ExitDungeon, C_UI_EXIT_DUNGEON),
    // The hero's map position as the game is left.
    (ExitGameServer, C_EXIT_GAME_SERVER, (std::int16_t, x), (std::int16_t, y)));

}  // namespace pilgrim::dispatch::requests

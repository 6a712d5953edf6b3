// What the arena asks of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::arena::requests {

// Ties six arena request names to their message codes and to the typed fields each one carries;
// ClearCooldown and ClearLog are sent with no fields at all.
PILGRIM_REQUESTS(
    (ViewArena, C_UI_VIEW_ARENA, (std::int8_t, page)),
    (Challenge, C_UI_ARENA_CHALLENGE, (std::int32_t, id), (std::int32_t, ranking)),
    (AddChallenges, C_UI_ARENA_ADD_COUNT, (std::int8_t, left)),
    (ClearCooldown, C_UI_ARENA_CLEAR_CD),
    (Exchange, C_UI_ARENA_EXCHANGE, (std::int32_t, id), (std::int32_t, count)),
    (ClearLog, C_UI_ARENA_CLEAR_LOG));

}  // namespace pilgrim::arena::requests

// What the event activities ask of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::events::requests {

PILGRIM_REQUESTS(
    (ChallengeHolder, C_UI_ATTEND_GENERAL_ARENA, (std::uint8_t, arena)),
    (StopWatching, C_UI_STOP_MOD_HANDLE_WAIT));

}  // namespace pilgrim::events::requests

// What the escort carts ask of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::escort::requests {

PILGRIM_REQUESTS(
    (ViewEscorts, C_UI_VIEW_ESCORTS, (std::uint8_t, kind)),
    (WannaEscort, C_UI_WANNA_ESCORT, (std::uint8_t, kind)),
    (StartEscort, C_UI_START_ESCORT),
    (ViewTheEscort, C_UI_VIEW_THE_ESCORT, (std::int32_t, id)),
    (RobEscort, C_UI_BE_ESCORT_BANDIT, (std::int32_t, id)));

}  // namespace pilgrim::escort::requests

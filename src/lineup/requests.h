// What the lineup screen asks of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::lineup::requests {

PILGRIM_REQUESTS(
    (ViewFormation, C_VIEW_TEAM_ZHENXING),
    (ChangeFormation, C_VIEW_TEAM_CHANGE_ZHENXING, (std::uint8_t, formation)),
    (UnlockFormation, C_VIEW_TEAM_UNLOCK, (std::uint8_t, formation)),
    // member 0 is the hero; cell 0-5, or 6 off the lineup
    (MoveMember, C_VIEW_TEAM_MOVE, (std::int32_t, member), (std::uint8_t, cell)));

}  // namespace pilgrim::lineup::requests

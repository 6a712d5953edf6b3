// What the Treasure Pavilion asks of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::escort::pavilion::requests {

PILGRIM_REQUESTS((AttendTier, C_UI_ATTEND_CANGBAO, (std::uint8_t, tier)));

}  // namespace pilgrim::escort::pavilion::requests

// What the tavern asks of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::tavern::requests {

PILGRIM_REQUESTS((OpenTavern, C_UI_OPEN_TAVERN, (std::uint8_t, page)),
                 (OpenTreasureBox, C_UI_OPENTREASUREBOX, (std::uint8_t, count), (std::uint8_t, box)));

}  // namespace pilgrim::tavern::requests

// What the system menu asks of the server (network/request.h).
#pragma once

#include "network/request.h"

namespace pilgrim::sysmenu::requests {

PILGRIM_REQUESTS(
    (MySettings, C_SET_MY_SETTINGS, (std::int32_t, settings)),
    // kind: 0 to have the text filtered, 1 to send it.
    (MessageToGm, C_UI_CONNECTI_GM, (LongText, text), (std::uint8_t, kind)));

}  // namespace pilgrim::sysmenu::requests

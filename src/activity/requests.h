// What the activity hub, its join and its settlement ask of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::activity::requests {

PILGRIM_REQUESTS(
    (ViewActivities, C_UI_VIEW_ACTIVITY),
    (ViewActivityDesc, C_UI_VIEW_ACTIVITY_DESC, (std::uint8_t, id)),
    (AttendActivity, C_UI_ATTEND_ACTIVITY, (std::uint8_t, id)),
    (BuyAttempts, C_UI_INCREASE_ATTEND_TIMES, (std::uint8_t, id)),
    (QuitActivity, C_UI_ACTIVITY_QUIT, (std::uint8_t, id)));

}  // namespace pilgrim::activity::requests

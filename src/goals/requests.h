// What the multi-day goal event asks of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::goals::requests {

PILGRIM_REQUESTS(
    (AttendEvent, C_UI_ATTEND_BIGGIFT),
    (ViewDay, C_UI_ATTEND_BIGGIFT_DATAIL, (std::uint8_t, day)),
    (ViewFinalReward, C_UI_ATTEND_BIGGIFT_TOTAL),
    // Day, group and goal from 1; 0, 0, 0 claims the final reward.
    (ClaimGoal, C_UI_POST_BIGGIFT, (std::uint8_t, day), (std::uint8_t, group),
     (std::uint8_t, goal)));

}  // namespace pilgrim::goals::requests

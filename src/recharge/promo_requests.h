// What the first recharge, the lucky wheel and the limited-time shop ask of the server
// (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::recharge::promo_requests {

PILGRIM_REQUESTS(
    (ViewFirstRecharge, C_VIEW_ACT_CHARGE),
    (ClaimFirstRecharge, C_GAIN_ACT_CHARGE),
    (ViewWheel, C_UI_VIEW_LUCKYDRAW, (std::int32_t, id)),
    (Draw, C_UI_LUCKY_DRAW),
    (AddDraws, C_UI_ADD_LUCKYDRAW_TIMES),
    (ViewWinners, C_UI_VIEW_LUCKY_RECORD));

}  // namespace pilgrim::recharge::promo_requests

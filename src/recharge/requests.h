// What the recharge centre asks of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::recharge::requests {

PILGRIM_REQUESTS((ViewRechargeList, C_UI_VIEW_CHARGE_VIP, (std::int32_t, player)),
                 (ViewVipShop, C_UI_VIEW_VIPSHOP),
                 (BuyVipGoods, C_UI_BUY_VIPSHOP, (std::int32_t, id), (std::int32_t, count)));

}  // namespace pilgrim::recharge::requests

// What the recharge centre asks of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::recharge::requests {

PILGRIM_REQUESTS((ViewRechargeList, C_UI_VIEW_CHARGE_VIP, (std::int32_t, player)),
                 (ViewVipShop, C_UI_VIEW_VIPSHOP),
                 (BuyVipGoods, C_UI_BUY_VIPSHOP, (std::int32_t, id), (std::int32_t, count)),
                 (ViewVipLevels, C_VIEW_VIP_UI),
                 (ClaimVipGift, C_UI_POST_VIP_REWARD, (std::uint8_t, level)),
                 // 0 asks for the decorations, a decoration's id uses it.
                 (VipDecorations, C_VIEW_VIP_EFFECTS, (std::uint8_t, id)));

}  // namespace pilgrim::recharge::requests

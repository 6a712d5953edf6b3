// Requests the tests send where the request itself is not what they test: a code, and fields
// only where the test reads them.
#pragma once

#include "network/request.h"

namespace pilgrim::testing::requests {

PILGRIM_REQUESTS(
    (ViewSkill, C_UI_VIEW_SKILL),
    (ViewShop, C_UI_VIEW_SHOP),
    (ViewVipShop, C_UI_VIEW_VIPSHOP),
    (SellStoreByte, C_SELL_STORE, (std::uint8_t, n)),
    (ViewSkillByte, C_UI_VIEW_SKILL, (std::uint8_t, n)),
    // One field of every type.
    (EveryLetter, C_CHANGE_MY_INFO, (std::int8_t, b), (std::int16_t, h), (std::int32_t, i),
     (std::int64_t, l), (std::string, s), (LongText, w)),
    (UnsignedFields, C_CHANGE_MY_INFO, (std::uint8_t, b), (std::uint16_t, h), (std::uint32_t, i)));

}  // namespace pilgrim::testing::requests

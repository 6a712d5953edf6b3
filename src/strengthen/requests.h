// What the forge's handler asks of the server (network/request.h). A piece is given by its
// owner (a partner's id, or -1 for the hero) and its slot.
#pragma once

#include "network/request.h"

namespace pilgrim::strengthen::requests {

PILGRIM_REQUESTS(
    // kind: the tab (0 strengthen, 1 star-up, 2 gems); opening 1 when the forge opens.
    (ViewEquips, C_UI_VIEW_EQUIPS, (std::uint8_t, kind), (std::int32_t, partnerId),
     (std::uint8_t, slot), (std::uint8_t, opening)),
    // mode: 0 once, 1 the one-time strengthen or star-up.
    (Enchant, C_UI_EQUIP_ENCHANT, (std::uint8_t, mode), (std::int32_t, partnerId),
     (std::uint8_t, slot)),
    (StarUp, C_UI_EQUIP_STARLVLUP, (std::uint8_t, mode), (std::int32_t, partnerId),
     (std::uint8_t, slot)),
    (ViewStones, C_UI_EQUIP_ADD_STONE, (std::uint8_t, mode)),
    (ViewStoneLevelUp, C_UI_STONE_VIEW_LVLUP, (std::int32_t, partnerId), (std::uint8_t, slot),
     (std::uint8_t, hole)),
    (InlayStone, C_UI_ADD_STONE_SUCCESS, (std::int32_t, partnerId), (std::uint8_t, slot),
     (std::uint8_t, hole), (std::uint8_t, gemId)),
    (StoneLevelUp, C_UI_STONE_LVLUP, (std::int32_t, partnerId), (std::uint8_t, slot),
     (std::uint8_t, hole)),
    (RemoveStone, C_UI_DEL_STONE, (std::int32_t, partnerId), (std::uint8_t, slot),
     (std::uint8_t, hole)));

}  // namespace pilgrim::strengthen::requests

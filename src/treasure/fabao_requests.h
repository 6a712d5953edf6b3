// What the magic treasure screen asks of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::treasure::fabao_requests {

// Asked for the list as a whole (the grid), in place of one treasure's uid.
inline constexpr std::uint8_t kWholeList = 100;

PILGRIM_REQUESTS(
    // The treasure in use and the list.
    (ViewTreasure, C_UI_VIEW_FABAO),
    // The list with the detail of the one in use (`kWholeList`), or one treasure's detail.
    (ViewTreasureList, C_UI_VIEW_FABAOPATTERN_LIST, (std::uint8_t, which)),
    // Unlocks a locked treasure, or puts an owned one in use.
    (ChangeTreasure, C_UI_CHANGE_FABAO_PATTERN, (std::uint8_t, uid)),
    // Upgrades the treasure in use: at once (1) or one step (0).
    (UpgradeTreasure, C_UI_FABAO_LVLUP, (std::uint8_t, atOnce)),
    // Buys divine power with gold; the server charges and the hero's values show it.
    (BuyDivinePower, C_UI_ADD_WITHGOLD));

}  // namespace pilgrim::treasure::fabao_requests

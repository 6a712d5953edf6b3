// What the welfare window and its offers ask of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::welfare::requests {

PILGRIM_REQUESTS(
    // Mode 0 opens the window (the offer to show first, -1 for the server's choice); mode 1 asks
    // for one offer's content (the last value -1).
    (ViewWelfare, C_UI_VIEW_WELFARE, (std::uint8_t, mode), (std::uint8_t, offer),
     (std::int32_t, first)),
    // A claim of a row's reward; type 2's streak reward is claimed with the row count as its row.
    (PostWelfareReward, C_UI_POST_WELFARE_REWARD, (std::uint8_t, offer), (std::uint8_t, row)),
    (BuyGrowPlan, C_UI_BUY_GROW_PLAN),
    // A stage challenge of a type 4 row, by its row index (not the stage's id).
    (ComeLimitCampaign, C_UI_COME_LIMIT_CAMPAING, (std::uint8_t, row)),
    // Types 5-7: the elite draw (1 or 10 draws), the slot machine's spin and the money cat's try.
    (EliteDraw, C_UI_ELITE_DRAW, (std::uint8_t, offer), (std::uint8_t, count)),
    (CrazyDrawbar, C_UI_CRAZY_DRAWBAR, (std::uint8_t, offer)),
    (MoneyCat, C_UI_MONEY_CAT));

}  // namespace pilgrim::welfare::requests

// What the event activities ask of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::events::requests {

// Declares the messages of the event activities, each as a request type, its C_UI code and its
// typed fields. Handlers fill the fields by name and cast their 64-bit ids down to the field's
// width, as with the 32-bit `floor` of ChallengeFloor.
PILGRIM_REQUESTS(
    (ChallengeHolder, C_UI_ATTEND_GENERAL_ARENA, (std::uint8_t, arena)),
    (StopWatching, C_UI_STOP_MOD_HANDLE_WAIT),
    (JoinHavoc, C_UI_ATTEND_HAVOC_HEAVEN),
    (NextBattle, C_UI_HAVOC_CONTINUE_BATTLE),
    (DrawBuff, C_UI_DRAW_ATTRIBUTE, (std::int8_t, card)),
    (LeaveStation, C_UI_HAVOC_CONTINUE_BREAK_BATTLE, (std::int8_t, choice), (std::int8_t, card)),
    (ChallengeFloor, C_UI_ATTEND_SECRET_AREA, (std::int32_t, floor)),
    (SweepFloor, C_UI_CLEAR_SECRET_AREA, (std::int32_t, floor)),
    (ViewSecretShop, C_UI_ATTEND_SECRET_SHOP, (std::uint8_t, kind)),
    (BuySecretGoods, C_UI_BUY_SECRET_SHOP, (std::int32_t, goods)),
    (ViewSecretRank, C_UI_ATTEND_SECRET_RANK));

}  // namespace pilgrim::events::requests

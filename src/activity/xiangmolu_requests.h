// What the demon-subduing record asks of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::activity::xiangmolu::requests {

PILGRIM_REQUESTS(
    (ViewBoss, C_UI_VIEW_XIANGMOLU_BOSS, (std::uint8_t, id)),
    (ChallengeBoss, C_UI_ATTEND_XIANGMOLU, (std::uint8_t, id)),
    (BuyBossAttempts, C_UI_RESET_XIANGMO, (std::uint8_t, id)));
// Stamina is bought with the framework's own request (`pilgrim::requests::AddEnergy`).

}  // namespace pilgrim::activity::xiangmolu::requests

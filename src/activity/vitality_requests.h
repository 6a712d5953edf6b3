// What the vitality handler asks of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::activity::vitality::requests {

PILGRIM_REQUESTS(
    (ViewVitality, C_UI_VIEW_VITALITY),
    (ClaimChest, C_UI_VITALITY_REWARD_POST, (std::uint8_t, chest)),
    (EnterVitalityTask, C_UI_ATTENT_VITALITY_ACTIVITY, (std::int32_t, id)));

}  // namespace pilgrim::activity::vitality::requests

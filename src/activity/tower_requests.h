// What the lock-demon tower and the money tree ask of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::activity::tower::requests {

PILGRIM_REQUESTS(
    (ChallengeFloor, C_UI_ATTEND_LOCK_DEMON_TOWER, (std::uint8_t, floor)),
    (ShakeMoneyTree, C_UI_OPERATE_SHAKE_MONEY_TREE, (std::uint8_t, kind)));

}  // namespace pilgrim::activity::tower::requests

// What the mount screen and its opener ask of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::treasure::mount_requests {

PILGRIM_REQUESTS(
    (ViewRide, C_UI_VIEW_HORSE),
    // The detail of one shape, by its id.
    (ViewRideShape, C_UI_VIEW_HORSETYPE, (std::uint8_t, id)),
    // 0 one level, 1 the one-key level-up.
    (RideLevelUp, C_UI_HORSE_LVLUP, (std::uint8_t, mode)),
    (ChangeRideShape, C_UI_CHANGE_HORSETYPE, (std::uint8_t, id)),
    (UnlockRideShape, C_UI_ADD_HORSETYPE, (std::uint8_t, id)),
    (ToggleRideFollow, C_UI_CHANG_HORSE_STAUS),
    (ViewRideList, C_UI_VIEW_HORSETYPE_LIST));

}  // namespace pilgrim::treasure::mount_requests

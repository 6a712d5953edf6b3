// What the operator posts ask of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::activity::posts::requests {

PILGRIM_REQUESTS(
    (ViewPosts, C_UI_VIEW_SYS_POSTS),
    (JoinPost, C_UI_JOIN_SYS_POST, (std::int32_t, id)));

}  // namespace pilgrim::activity::posts::requests

// What the tavern's hero cards ask of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::tavern::cards::requests {

PILGRIM_REQUESTS((RecruitCard, C_UI_HIREMERCENARYSUCCESS, (std::int16_t, uid)));

}  // namespace pilgrim::tavern::cards::requests

// What the marriage feature asks of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::marriage::requests {

PILGRIM_REQUESTS((HostContest, C_UI_WANNA_BIWU_MARRY),
                 (JoinWedding, C_UI_JOIN_BIWU_MARRY, (std::int32_t, id), (std::int8_t, contest)),
                 (AskCandidates, C_UI_WANNA_APPLY_MARRY),
                 (Divorce, C_UI_DELETE_MARRY),
                 (RefreshRow, C_UI_MARRYDATA_REFRESH, (std::int32_t, id)),
                 (Propose, C_UI_APPLY_MARRY, (std::int32_t, player)));

}  // namespace pilgrim::marriage::requests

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
                 (Propose, C_UI_APPLY_MARRY, (std::int32_t, player)),
                 // The couple dungeon room (its partner change is the team picker's).
                 (CreateCoupleRoom, C_UI_CREATE_COUPLES_DUNGEON),
                 (EnterCoupleRoom, C_UI_ENTER_COUPLES_DUNGEON),
                 (SetCoupleReady, C_UI_READY_COUPLES_DUNGEON, (std::uint8_t, ready)),
                 (StartCoupleDungeon, C_UI_START_COUPLES_DUNGEON),
                 (SummonSpouse, C_UI_SUMMON_COUPLES_DUNGEON),
                 (MoveCoupleUnit, C_UI_MOVE_COUPLES_DUNGEON, (std::uint8_t, sourceCell),
                  (std::int32_t, sourceId), (std::uint8_t, targetCell), (std::uint8_t, targetHeld),
                  (std::int32_t, targetId)),
                 (ChangeCoupleDungeon, C_UI_CHANGE_COUPLES_DUNG_ID, (std::uint8_t, dungeonId)),
                 (ExitCoupleRoom, C_UI_EXIT_COUPLES_DUNGEON));

}  // namespace pilgrim::marriage::requests

// What the team dungeon's room, lobby and create screen ask of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::teamdungeon::requests {

PILGRIM_REQUESTS(
    // The room.
    (MoveUnit, C_UI_MOVE_TEAMING_DUNGEON, (std::uint8_t, sourceCell), (std::int32_t, sourceId),
     (std::uint8_t, targetCell), (std::uint8_t, targetHeld), (std::int32_t, targetId)),
    (KickMember, C_UI_KICK_TEAMING_DUNGEON, (std::uint8_t, seat)),
    (SummonMembers, C_UI_SUMMON_TEAMING_DUNGEON),
    (ChangePartner, C_UI_CHANGE_TEAMING_DUNGEON, (std::int32_t, partnerId)),
    (ChangeCouplePartner, C_UI_CHANGE_COUPLES_DUNGEON, (std::int32_t, partnerId)),
    (StartDungeon, C_UI_START_TEAMING_DUNGEON),
    (SetReady, C_UI_READY_TEAMING_DUNGEON, (std::uint8_t, ready)),
    (ExitRoom, C_UI_EXIT_TEAMING_DUNGEON),
    // The lobby and the create screen.
    (ViewTeams, C_UI_VIEW_TEAMING_DUNGEON, (std::uint8_t, page), (std::int32_t, team)),
    (EnterTeam, C_UI_ENTER_TEAMING_DUNGEON, (std::uint8_t, source), (std::int32_t, team)),
    (ViewDungeonChoices, C_UI_ENTER_WANNA_TEAMING_DUNGEON),
    (CreateTeam, C_UI_CREATE_TEAMING_DUNGEON, (std::int16_t, dungeonId)));

}  // namespace pilgrim::teamdungeon::requests

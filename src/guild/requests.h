// What the guild asks of the server (network/request.h). The guild invitation goes out as the
// login road's `AllyInvite`, with kind 1.
#pragma once

#include <cstdint>
#include <string>

#include "network/request.h"

namespace pilgrim::guild::requests {

// Each row is one parenthesised macro argument: a request name, its code, then a (type, name) pair
// per field, so the commas inside a row don't split it. A row without pairs, such as Leave,
// declares no fields. Field order differs between rows: AnswerApplication has `accept` before the
// id, while SetPosition has the id first. Apply has a `withdraw` field, so withdrawing has no row
// of its own. The types bound the values: Exchange's std::int16_t `count` holds at most 32767.
PILGRIM_REQUESTS(
    (CreateGuild, C_UI_CREATE_ALLY, (std::string, name)),
    (Apply, C_UI_PLAYER_APPLY, (std::int32_t, guildId), (std::uint8_t, withdraw)),
    (Expel, C_UI_EXIT_ALLY_FORCED, (std::int32_t, memberId)),
    (SetPosition, C_UI_UP_ALLY_JOB, (std::int32_t, memberId), (std::uint8_t, position)),
    (ViewApplications, C_UI_VIEW_ALLY_APPLY),
    (AnswerApplication, C_UI_ACCEPT_APPLY, (std::uint8_t, accept), (std::int32_t, applicantId)),
    (Upgrade, C_UI_REVIEW_ALLY_UP, (std::uint8_t, upgrade)),
    (Leave, C_UI_EXIT_ALLY_BYSELF),
    (EditNotice, C_UI_EDIT_ALLYNOTE, (LongText, notice)),
    (ViewEvent, C_UI_ALLY_ACTIVITY_EVENT, (std::uint8_t, event)),
    (ViewMyGuild, C_UI_VIEW_MYALLY_INFO),
    (ViewMembers, C_UI_VIEW_MYALLY),
    (TurnPage, C_UI_ALLY_TURN_PAGE, (std::int16_t, page)),
    (StopLiveUpdates, C_UI_ALLY_REFRESH),
    (Pray, C_UI_ALLY_BLESS, (std::uint8_t, censer)),
    (UpgradeBook, C_UI_ALLY_BOOK_UP_LVL, (std::uint8_t, book)),
    (Exchange, C_UI_ALLY_STORE_EXCHANGE, (std::uint8_t, slot), (std::int32_t, itemId),
     (std::int16_t, count)),
    (CallBoss, C_UI_ALLY_CALL_BOSS, (std::int32_t, bossId)),
    (Challenge, C_UI_ALLY_DEKARON, (std::int32_t, guildId)),
    (AttendBattle, C_UI_ALLY_ATTEND_BATTLE, (std::uint8_t, kind), (std::uint8_t, action)));

}  // namespace pilgrim::guild::requests

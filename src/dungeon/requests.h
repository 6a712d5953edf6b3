// What the dungeon and the become-stronger screen ask of the server (network/request.h).
#pragma once

#include <string>

#include "network/request.h"

namespace pilgrim::dungeon::requests {

// A row holds the request's type name, its message constant and then its fields as (type, name)
// pairs. The types bound the values: a stage id must fit a signed 16-bit number, and times, page,
// box and slot 0 to 255.
PILGRIM_REQUESTS(
    (ViewAllDungeons, C_VIEW_ALL_DUNGEONS),
    (ViewChapterPage, C_UI_VIEW_ELITE_DUNGEONS, (std::string, chapter)),
    (EnterStage, C_ENTER_THE_DUNGEON, (std::int16_t, stageId)),
    (RefillEliteAttempts, C_UI_FILL_ELITE_DUNGEON_ENTER, (std::int16_t, stageId)),
    (SweepStage, C_CLEAR_HOOKUP_DUNGEON, (std::int16_t, stageId), (std::uint8_t, times)),
    (ClaimStarBox, C_UI_GAIN_DUNGEON_GATE, (std::string, chapter), (std::uint8_t, page),
     (std::uint8_t, box)),
    (TurnCard, C_UI_GAIN_DUNGEON_CARD, (std::uint8_t, slot)),
    (LeaveCards, C_UI_EXIT_DUNGEON_CARDS),
    (BeStronger, C_UI_BESTRONGER, (std::uint8_t, page)));

}  // namespace pilgrim::dungeon::requests

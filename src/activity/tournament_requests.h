// What the two tournaments ask of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::activity::tournament::requests {

// Declares what the tournaments can ask of the server, a row for each request: its type, its
// protocol code, then its fields in order. installTournaments registers the whole set as All.
// Fields are signed bytes, so a value must lie in -128 to 127; the bet values 100 and 101 still
// fit.
PILGRIM_REQUESTS(
    (JoinDecisive, C_UI_ATTEND_JUEZHAN, (std::int8_t, value)),
    (GoldInspire, C_UI_GOLD_ENCOURAGE),
    (CloseDecisive, C_UI_CLOSE_JUEZHAN),
    (ConfirmBet, C_UI_CONFIRM_BET, (std::int8_t, match), (std::int8_t, value)),
    (ViewGuessChampion, C_UI_VIEW_GUESS_CHAMPION),
    (ViewCrossRounds, C_UI_VIEW_KUAFU_ROUND),
    (ViewCrossServers, C_UI_VIEW_KUAFU_SERVERS),
    (JoinCrossBattle, C_UI_ATTEND_KUAFU_BATTLE, (std::int8_t, value)),
    (ViewCrossPlayers, C_UI_VIEW_KUAFU_PLAYERS, (std::int8_t, stage), (std::int8_t, group)),
    (ReplayCrossMatch, C_UI_SERVER_BATTLE_REPLAY, (std::int8_t, group), (std::int8_t, match),
     (std::int8_t, game)),
    (CloseCrossBattle, C_UI_CLOSE_SERVER_BATTLE),
    (AttendCrossGuess, C_UI_ATTEND_KUAFU_GUESS, (std::int8_t, group)),
    (CrossGuessChampion, C_UI_KUAFU_GUESS_CHAMPION, (std::int8_t, group), (std::int8_t, value)));

}  // namespace pilgrim::activity::tournament::requests

// The install function of the dungeon: its records and pushes, the openers and its screens.
//
// What the feature keeps and does: the dungeons (`CopyHandle`): the chapter cache
// `GAME_COPY_DATA` (each chapter's normal and elite page; a full page replaces the stages and
// boxes, an update changes only stages the page holds, and one naming a stage the page lacks is
// dropped whole; a page never read in full has no stages or boxes; a box whose need is met stays
// claimable until claimed), the battle result, the stage clear and its five cards (an answer
// outside the five slots and cards, or for a turned slot or a won card, is refused), the sweep
// result, the failure advice, the become-stronger data (`bq_NetData`, `bq_zyChild_Data`), the card
// screen's hint (`cardTurns`, `cardHint`), the dungeon's requests and the opener `Copy_Open`; it
// notifies `CopyChange`, and its account-reset step empties every one of these records. Its screens
// follow it: the stage list `fuben_02` (`StageListScreen`, cells `fuben_03`: the page on show, its
// boxes, the sweep refusals; server texts of conditions and box tips show as themselves; the stages
// the latest battle opened unlock one after another, the list scrolling 0.1 s a cell between them,
// then the selection goes to the stage to start from unless the player chose one before the last
// opened; a new show ends an unlock under way; the scroll arrows, and render batches for the fixed
// pictures, the reward frames and the cells, the last made anew at each fill), the sweep dialog
// `fuben_sd` (`SweepScreen`, rows `fuben_08`, banner `fuben_09`: a row for each battle the server
// sent, never more than were asked for; only the elite page counts attempts; the list scrolls to
// its end for each row and the banner), the first-clear result `fuben_05` (`FirstClearScreen`: the
// stars, the clear's values, then the card flip's deal after 5 s or at its continue button), the
// card flip `fuben_04` (`CardScreen`), the battle result `fuben_06` (`BattleResultScreen`: only in
// battle state; a second result redraws its rewards without telling the host again; a tap while it
// closes does nothing), the failure advice `fuben_10` (rows `fuben_11`), the battle overlay
// `guanzhan` (`BattleOverlay`, the host entry "openBattlePlay": one overlay per battle node) and
// the become-stronger screen `bq_01` (`BeStrongerScreen` with its pages `bq_07` and `bq_03` on its
// tab control, rows `bq_02` and `bq_06`; the openers `bq_Form_Open` and `bq_Form_EnterMain`). The
// next battle of a run (`huodongHandle.everyBatteleGoon`) is asked through the typed hook
// `CopyHandle::setNextBattle`, which Havoc in Heaven sets.
#pragma once

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
// The dungeon chapters: asks the server, whose chapter push opens the stage list.
inline constexpr OpenerName<> Copy_Open{"Copy_Open"};
// The become-stronger screen on its combat-power page.
inline constexpr OpenerName<> bq_Form_Open{"bq_Form_Open"};
// The become-stronger screen on page 0 (advice) or 1 (resource sources, ordered for the
// resource id when given).
inline constexpr OpenerName<std::int64_t, std::optional<std::int64_t>> bq_Form_EnterMain{
    "bq_Form_EnterMain"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::dungeon {

void installCopyHandle(Client& client);

}  // namespace pilgrim::dungeon

// The install functions of the event activities: the General's Stage, Havoc in Heaven, the
// secret area with its shop and ranking.
//
// What the feature keeps and does: the event activities entered from the hub, each
// a handler of its own whose readers are bound under `huodongHandle.` names and whose records go
// with every emptying of `activity_Data` and at the change of account: the General's Stage
// (`GeneralStageHandle`: `MusterData`, the held arenas of the last push, which opens the stage when
// it is closed; the challenge, the stop of watching and the re-join when a hold runs out, one on
// its way at a time, and none asked by a hold at 0 in the answer to a re-join) and its screen
// `huodong_dianjiangtai` (`GeneralStageScreen`, the join's opener of activity 7: the pedestals made
// once a screen, the three columns vacant first and then drawn from the record, an arena pushed
// twice drawn once, the hold countdowns `dian1`-`dian3`; Back and Close act when the server took
// the stop); Havoc in Heaven (`HavocHandle`: `tigong_Data`, the ranking made anew by its push and
// the details that complete it, a grade outside 0-7 taken as 1; `buffData`, the last buff offer;
// the join of a run, the next battle that the battle result screen asks for through
// `CopyHandle::setNextBattle`, the card drawn and the way on) with its entry screen
// `huodong_danaotiangong` (`HavocScreen`, the join's opener of activity 5: the ranking rows
// `huodong_liebiao3` ten and ten more a pull, the four figures, the attempts bought for activity 5,
// five rewards; the join closes it and the hub) and the buff picker `huodong_buff` (`BuffPicker`,
// opened by the offer push: it shows and draws from the offer it opened with, a later offer only
// stored; the cards slide in one after another, a drawn card flies to its icon and the totals count
// up on a countdown of the picker, which ends with it; the draw's completion is skipped once the
// picker closed). The secret area (`SecretAreaHandle`, `secretData`: the floors of the last floors
// push, which opens the area or brings an open one back to its floors and leaves the shop stale;
// the shop, whose kind-0 push replaces the goods and any other only the refresh time and the coins,
// an update before any goods making a record of its values alone; the ranking; the page shown and
// the stale mark; the challenge, the sweep (whose completion leaves the shop stale), the chances
// bought for activity 12, the shop's view, refresh and purchase (whose completion takes the
// secret-coin price off the balance and marks the goods bought) and the ranking's request; its
// records outlive the emptying of `activity_Data` and go at the change of account) with its screen
// `mj_01` (`SecretAreaScreen`, no opener at the join of activity 12: its push opens it; its pages
// `mj_02` (`FloorsPage`: the card set by the first floor's id, a locked floor's card clouded and
// untouchable, the floor of the current id selected or else the first, a locked floor's empty
// details, six rewards and monsters at most, the hero figure, sweep and chances) and `mj_03`
// (`ShopPage`, cells `mj_04` of two goods, ten goods and ten more a pull, the arrows, the balances
// a cost is coloured against, a kind without one red, the cap, the countdown `secretCD`) made once
// by `addPage`, so the guide finds them under `mj_01`), the buy dialog `mj_05` (`SecretBuyDialog`)
// and the ranking popup `mj_06` (`SecretRankPopup`, rows `jingji_08`, ten and ten more a pull; a
// row opens its player). The rankings share `framework/widgets/ranking.h` (`RankingPages`, ten rows
// a pull; `showMedal`, the medals of places 1-3) with the decisive battle's qualifier and the
// arena's ranking popup.
#pragma once

#include "framework/openers.h"

namespace pilgrim {
class Client;
}

// The openers the event handlers open their screens by (the join's openers of activities 5 and
// 7 are the join's, in `activity/join.h`).
namespace pilgrim::openers {
// The buff picker on the offer the havoc handler stored; an open picker keeps the offer it shows.
inline constexpr OpenerName<> ActivitysBuff_Main{"ActivitysBuff_Main"};
// The secret area on its floors page, unless it is open.
inline constexpr OpenerName<> secretAreaMain{"secretAreaMain"};
}  // namespace pilgrim::openers

namespace pilgrim::events {

void installGeneralStage(Client& client);
void installHavoc(Client& client);
void installSecretArea(Client& client);

}  // namespace pilgrim::events

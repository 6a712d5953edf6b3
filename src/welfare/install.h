// The install functions of the welfare window and its offer types.
//
// What the feature keeps and does: the welfare window (`FuliHandle`, `fuliHandle`
// in the tables, module `fuliHandle`): `fuliWelfare` (the offers of the list push, each with what
// its latest content push added), the marks by offer index (a mark for an id the list lacks is
// dropped), `curId`; the list, content and marks readers (a push read whole before it is stored;
// the content push is the offer id and then the record of the type the list gave that offer, read
// by that type's reader), every welfare request (`requests.h`; a claim's and the plan's completion
// change the offer they were sent for and notify `WelfareChange`); the type registry `OfferTypes`
// (`offer_types.h`): one entry a type, its content reader (a class derived from `OfferContent`,
// made afresh or by `editContent` from the one held) and its panel maker
// (`WelfareWindow::makePanel<P>`), added by each type's install, so the handler and window know no
// type; the window `fuli_01` (`WelfareWindow`, opened by `fuli_01_Open`, the opener of quick entry
// 51 and icon 54, in the completion of its request; rows `fuli_02` with their marks; enters with
// kind 0): an offer asked for once an opening, a panel made under `KXWidget33` the first time its
// offer shows (a page `OfferPage<Layout, Content>` that is the panel of one offer index,
// `offer_page.h`) and hidden while another shows, drawn only for an offer whose content came; the
// window follows `WelfareChange` and hands a claim or purchase to the panel of the offer it was
// for; the panels draw on the kit's award pieces (`kit/award_cells.h`: `setFuLiLingQu`,
// `setHeadPic`, award cells) and tip a reward with `rewards::awardTip`; the panels of types 1-4 in
// `type1_cumulative.*`, `type2_streak.*`, `type3_growth.*`
// and `type4_stage.*` (a claim's completion redraws the row of the offer it was sent for; the
// growth plan's purchase draws its panel whole again; a stage to challenge sends its row index and
// closes the window) and those of types 5-7 in `type5_*` to `type7_*`; the games of types 5-7,
// installed by `installWelfareGames` after the window (`games.h`): each content a plain reader over
// the push reader (`typeN_content.*`, read whole or not at all, what a body leaves out kept from
// the record held) and a panel: the elite draw `fuli_14` (`type5_elite_draw.*`: one or ten draws,
// the tavern's box result shown by the chest-reward popup of the gold box without open-again), the
// slot machine `fuli_11` (`type6_slot_machine.*`: three reels of `fuli_12` cells made once, run by
// the host's `ReelPickerAction`, the pulls of the machine, the follow-up at 5 s) and the money cat
// `fuli_15` (`type7_money_cat.*`: six drums of ten `fuli_16` digits run by the host's
// `LuckyCatReelAction`, the follow-up at 7 s, the recharge button); the score rankings of the draw
// and the slot machine (`ranking.*`, rows `fuli_13`); a draw, spin or try takes no second tap until
// its completion or failure, and a reel or drum that turns takes none either; its account-reset
// step empties the offers, marks and `curId`.
#pragma once

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
// The welfare window, on the offer of that id when given (else the server's choice), once the
// server has answered.
inline constexpr OpenerName<std::optional<std::int64_t>> fuli_01_Open{"fuli_01_Open"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::welfare {

// The handler, its readers and requests, the offer-type registry, the window, its opener and
// the types 1-4 (module fuliHandle). The types 5-7 add their `OfferTypes` entries in rows of
// their own under the same module, after this one.
void installWelfare(Client& client);

}  // namespace pilgrim::welfare

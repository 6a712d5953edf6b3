// The install function of the tavern: its handler, readers, opener and screens.
//
// What the feature keeps and does: the tavern (`TavernHandle`, module `tavernHandle`): the box page
// `tavern_Data.treasureBox` with the texts it shows (a box page push derives them, an opening's
// local update `refreshFreeNum` and the three box timers change them), the last box result
// `box_awards_data` (a result with a negative count keeps the last and reveals nothing), the
// openings `openBoxDiffButton` (one out at a time, let go in its reply and its failure step; a paid
// opening that the gold last told does not cover sends nothing and goes to the VIP shop: the chest
// popup and the tavern close, `Recharge_Main`(2), the walk stops) and the chest popup's open-again
// (`openAgain`, its reply always revealing) and its hint (`takeBoxDesc`); the opener `Tavern_Open`
// (icon 19, quick entry 23); its account-reset step empties every record. The chest-reward popup
// `jiuiguan_tanchu` and the hero reveal `jiuguan_07` (`chest_reward.h`), which the other features
// open through `boxAwardsMain` and `cardSkeletonAnimation`. The screen `jiuguan_01`
// (`TavernScreen`, dropping in) with its tab control's pages on `PageOf`: the box page `jiuguan_04`
// (`BoxPage`: the four openings, the statuses, prices and promises, the timers the screen owns) and
// the hero-card page `jiuguan_02` (`CardsPage`, in `cards_page.*`: the frame asks it whether it
// holds cards and hands it `cardsListShow` on the card request's reply, with the guide's effect
// wait set; the page's cells `jiuguan_03` hold two cards each, twelve cards a fill and twelve more
// at a pull past the end, the tavern untouchable while the cells come in (a close meanwhile ends
// the guide's wait); a card's tap floats the server's text, opens the fragment sources `jiuguan_06`
// (`FragmentDialog`: the box page by the tavern's own tab change, or the demon-subduing record's
// join, whose completion closes the dialog and the tavern as its close button does) or the recruit
// dialog `jiuguan_05` (`RecruitDialog`, which tells the guide of the new screen; its reply closes
// it, plays the hero reveal and changes the card it was opened for, found by its place and id). The
// hero cards are `TavernCards` (`cards_handle.*`: the cards of the last hero-card push with what a
// cell draws from them (`cards_records.*`; no progress for a card that needs no fragments), the
// cell touched last, the fragment sources, which nothing shows, the recruit request; it notifies
// `CardsChange`; its account-reset step empties them)); it follows `TavernChange` (a box page push
// redraws the box page, the money, the card tab's mark, a gold short closes it).
#pragma once

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
// The tavern: asks for its box page, whose reply opens the screen on it.
inline constexpr OpenerName<> Tavern_Open{"Tavern_Open"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::tavern {

void installTavern(Client& client);  // module tavernHandle
void installTavernCards(Client& client);  // module tavernHandle: the hero cards
// Module jiuiguan_tanchu_data: the chest-reward popup and the hero reveal, and their openers
// `boxAwardsMain` and `cardSkeletonAnimation` (`kit/openers.h`).
void installChestRewards(Client& client);

}  // namespace pilgrim::tavern

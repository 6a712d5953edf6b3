// The install function of the gifts: the gift centre and the login gift, their records, readers,
// openers and screens.
//
// What the feature keeps and does: the gifts (`GiftHandle`, module `GiftHandle`):
// the gift centre's list `GiftData` (a full list, mode 0, replaces it; a single-row update, mode 1,
// replaces the rows of its id; a row of a type without a body is left out with a log line) and the
// login gifts (`GiftLoad` the own one, keeping the back key's mark `_OpenByExit` across new ones;
// `GiftOtherLoad`; which one is shown, `_type` of `GiftAllLoad`), each push read whole before it is
// stored and drawing nothing by itself; its step of the data reset and the game exit empties every
// record. `Gift_Open` (icon 44, quick entry 44) asks for the list and opens the gift centre
// `libao_01` (`GiftCentreScreen`, rows `libao_02`) in the completion, drawn afresh when asked for
// while open: each row by its type and state (the glow ring on claimable rows, the online gift's
// one countdown, the month card's days left), the claims by type and state with their refusals,
// each completion acting on the row tapped; the handler's own changes (a countdown run out, a claim
// through) notify the row, which the centre redraws. `KaifuGift_Open(parent)` (quick entry 46, a
// login-pack row's completion, the back key) opens the login gift `libao_05` (`LoginGiftScreen`,
// day rows `libao_06`) over the record shown, the parent's form hidden meanwhile: the showcased
// partner and its tips, four reward cells a day (rewards past the fourth are dropped when read),
// the scroll to the first claimable day from day 3; a claim of any day names the day and the
// record's kind, and its completion marks the day claimed and one day fewer left (the open centre
// refreshes its currencies); the close goes on to the host's exit dialog when the back key opened
// it, else back to the parent (the login pack shown spent when no day is left to claim); however
// the screen closes, the back key's mark goes.
#pragma once

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
// The gift centre: asks for the gift list, whose completion opens it.
inline constexpr OpenerName<> Gift_Open{"Gift_Open"};
// The login gift from the stored records, over the screen given (hidden meanwhile).
inline constexpr OpenerName<std::optional<ProxyPtr>> KaifuGift_Open{"KaifuGift_Open"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::gift {

void installGift(Client& client);  // module GiftHandle

}  // namespace pilgrim::gift

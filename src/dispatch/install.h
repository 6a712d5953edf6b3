// The install function of the icon dispatch, the back key and the way back to the login road.
//
// What the feature keeps and does: what a touch on a main-face icon opens
// (`IconDispatch`: the table of rows by icon id, each with its bar condition, its opener and
// whether the hero's walk stops), the back key (which asks the gifts' records, `GiftHandle`,
// whether the own login gift is due or its screen was opened by the key, and opens it through the
// opener `KaifuGift_Open`) and the way back to the login road (`exitGameLand`).
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::dispatch {

void installDispatch(Client& client);

}  // namespace pilgrim::dispatch

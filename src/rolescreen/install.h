// The install functions of the role screen: the role screen with its pages, the item tooltips'
// flows, the titles popup and the godhood panel.
//
// What the feature keeps and does: the role screen `juese` (`RoleScreen`, opened by
// `RoleScreens::Role_main`, which this layer registers as the opener `Role_main`; `Role_Open` of
// the role records reaches it through the opener registry): the frame with its tabs, holding its
// three pages on `PageOf`: the attributes page `jueseshuxing` (`AttributesPage`: the five-row
// member list, the follow switch, whose gesture is the kit's `kit::FollowSwitch`), the bag and
// equipment page `juesebeibao` (`BagPage`: the 80-cell page view, the one-key swap popup, the
// guide's lookup `GetBackNodeByGoodsId`; the guide's screen stack does not list it) and the godhood
// panel `jueseshengepeiyang` (`GodhoodPanel`); the titles popup `juesechenghao`; the item tooltips
// and the sell and use count dialogs over the bag and worn records (`ItemTooltips`); the bag page's
// members as the bag page, the swap popup and the godhood panel count them (`party.h`); the screen
// follows the records' changes (`RoleHandle::changes`, `RolePackHandle::changes`), which the
// tooltips and popups notify when their requests complete, and no code outside it draws on it. Its
// member lists are the kit's shared rows (`kit::MemberRows`).
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::rolescreen {

// The role screen, its pages and popups, `Role_main` and the role records' way in.
void installRoleScreen(Client& client);
// The goods, equipment and wing tooltips and the sell and use count dialogs.
void installItemTooltips(Client& client);

}  // namespace pilgrim::rolescreen

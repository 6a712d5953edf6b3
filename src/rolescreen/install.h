// The install functions of the role screen: the shared member rows and their dispatcher, the
// role screen with its pages, the item tooltips' flows, the titles popup and the godhood panel.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::rolescreen {

// The shared member rows (`mingcheng_liebiao1`, `mingcheng_liebiao2`) and `AllFormTabPage`.
void installMemberRows(Client& client);
// The role screen, its pages and popups, `Role_main` and the role records' way in.
void installRoleScreen(Client& client);
// The goods, equipment and wing tooltips and the sell and use count dialogs.
void installItemTooltips(Client& client);

}  // namespace pilgrim::rolescreen

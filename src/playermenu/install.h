// The install function of the player action menu's actions.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::playermenu {

// The menu's dispatcher, set as the menu rows' typed hook in `Dialogs`.
void installPlayerMenu(Client& client);

}  // namespace pilgrim::playermenu

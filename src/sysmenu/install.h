// The install functions of the system menu and the game settings.
#pragma once

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
inline constexpr OpenerName<> systemMenus{"systemMenus"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::sysmenu {

void installGameset(Client& client);     // the settings' requests and the settings screen
void installSystemMenu(Client& client);  // the system menu and its opener

}  // namespace pilgrim::sysmenu

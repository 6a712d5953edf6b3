// The install functions of the screen kit's modules (the module table in src/modules/modules.cpp
// runs them in the layer's load order).
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::kit {

void installActionMenu(Client& client);  // the player action menu (`chakan_main`) and its rows
// The shared member rows (`mingcheng_liebiao1`, `mingcheng_liebiao2`) and `AllFormTabPage`.
void installMemberRows(Client& client);

}  // namespace pilgrim::kit

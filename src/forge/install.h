// The install function of the forge screens.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::forge {

// The forge screen with its three tab pages, the gem popups and the weapon-glow preview; it
// installs the forge screen's opener into the forge's records, so it runs after them.
void installForge(Client& client);

}  // namespace pilgrim::forge

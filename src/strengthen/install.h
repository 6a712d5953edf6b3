// The install function of the forge module.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::strengthen {

void installStrengthenHandle(Client& client);

}  // namespace pilgrim::strengthen

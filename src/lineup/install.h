// The install function of the lineup: its model and protocol, the opener and its screen.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::lineup {

void installLineup(Client& client);

}  // namespace pilgrim::lineup

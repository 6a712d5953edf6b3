// The install function of the guild: its records, pushes and requests, the opener and the resets.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::guild {

void installFactionHandle(Client& client);

}  // namespace pilgrim::guild

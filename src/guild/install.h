// The install functions of the guild.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::guild {

// The invitation toast, which the notice handler opens through its typed hook.
void installGuildInvitation(Client& client);

}  // namespace pilgrim::guild

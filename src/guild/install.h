// The install function of the guild: its records, pushes and requests, the opener and the resets.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::guild {

void installFactionHandle(Client& client);
// The members page, the set-position popup, the applications view and their rows.
void installGuildPeople(Client& client);
// The my-guild page and its event rows.
void installMyGuild(Client& client);

}  // namespace pilgrim::guild

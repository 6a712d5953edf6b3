// The install function of the arena: its handler, its opener and its screens.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::arena {

void installArena(Client& client);  // module PKHandle
// The tournaments' screens, after the tournaments' records (module huodongHandle).
void installTournamentScreens(Client& client);

}  // namespace pilgrim::arena

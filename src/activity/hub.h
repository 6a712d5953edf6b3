// The activity hub as the activities reached from it see it: whether it is open, and the ways
// back to it and out of it. The hub's screen stays the activity feature's own: no other feature
// finds it, draws on it or hides it.
#pragma once

#include <cstdint>
#include <optional>

namespace pilgrim {
class Client;
}

namespace pilgrim::activity::hub {

bool isOpen(Client& client);
// `Activitys_Back1(flag)`: the hub shows again (flag 0 first hides the can-join mark of the row
// the player entered from); with no hub open the hub is asked for.
void back(Client& client, std::optional<std::int64_t> flag = std::nullopt);
// The Back an activity screen ends with: an open hub (hidden by the join) shows again; with none
// the hub is asked for and the hero's walk stops.
void backOrAsk(Client& client);
// Asks for the hub anew and stops the hero's walk, whether a hub is open or not: the Back of an
// activity screen the server opened, which no hub led to.
void ask(Client& client);
// An activity screen's Close takes an open hub with it.
void close(Client& client);
// The open hub stays open under an activity's screen, hidden, until a way back shows it.
void hideUnder(Client& client);

}  // namespace pilgrim::activity::hub

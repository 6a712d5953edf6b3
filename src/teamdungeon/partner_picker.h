// The partner picker as the couple room opens it (the picker is the team dungeon's screen).
#pragma once

#include <functional>

namespace pilgrim {

class Client;

namespace teamdungeon {

// The partner picker opened for the couple room: a row sends the couple's change request, and
// `cleared` runs the couple room's own clear of its cancelled drag.
void openPartnerPickerForCouple(Client& client, std::function<void()> cleared);

}  // namespace teamdungeon
}  // namespace pilgrim

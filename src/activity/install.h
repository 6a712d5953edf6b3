// The install function of the activities: the activity handler and its state, the join
// dispatch, the hub and its screens.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::activity {

void installActivity(Client& client);

}  // namespace pilgrim::activity

// The install function of the multi-day goal event: its records, readers, requests, opener and
// screens.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::goals {

void installGoals(Client& client);  // module fsHandle

}  // namespace pilgrim::goals

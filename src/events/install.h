// The install functions of the event activities: the General's Stage.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::events {

void installGeneralStage(Client& client);

}  // namespace pilgrim::events

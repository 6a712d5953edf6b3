// The install functions of the event activities: the General's Stage, Havoc in Heaven, the
// secret area with its shop and ranking.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::events {

void installGeneralStage(Client& client);
void installHavoc(Client& client);
void installSecretArea(Client& client);

}  // namespace pilgrim::events

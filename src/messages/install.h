// The install functions of the server message boxes and floating messages.
#pragma once

namespace pilgrim {

class Client;

void installMsgboxHandle(Client& client);  // server message boxes, the confirm of a completion
void installRollMessages(Client& client);  // floating messages

}  // namespace pilgrim

// The install function of the mail: its records and pushes, the opener and its screens.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::mail {

void installMailHandle(Client& client);

}  // namespace pilgrim::mail

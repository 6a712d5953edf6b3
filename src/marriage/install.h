// The install function of the marriage feature: its handler and readers, the hall, the proposal,
// the invitation toast, the certificate, the couple overlay, the activity join's id 9 and the
// quick entries that lead into it.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::marriage {

void installMarriage(Client& client);  // module marryHandle

}  // namespace pilgrim::marriage

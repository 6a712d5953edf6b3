// The install function of the icon dispatch, the back key and the way back to the login road.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::dispatch {

void installDispatch(Client& client);

}  // namespace pilgrim::dispatch

// The install function of the main face.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::mainface {

void installMainface(Client& client);  // the main face: its state, entries and push readers

}  // namespace pilgrim::mainface

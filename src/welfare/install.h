// The install functions of the welfare window and its offer types.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::welfare {

// The handler, its readers and requests, the offer-type registry, the window, its opener and
// the types 1-4 (module fuliHandle). The types 5-7 add their `OfferTypes` entries in rows of
// their own under the same module, after this one.
void installWelfare(Client& client);

}  // namespace pilgrim::welfare

// The install function of the gifts: the gift centre and the login gift, their records, readers,
// openers and screens.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::gift {

void installGift(Client& client);  // module GiftHandle

}  // namespace pilgrim::gift

// The install function of the recharge centre: its handler, readers, opener and screens.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::recharge {

void installRecharge(Client& client);  // module RechargeHandle

}  // namespace pilgrim::recharge

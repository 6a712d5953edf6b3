// The install function of the recharge centre: its handler, readers, opener and screens.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::recharge {

void installRecharge(Client& client);  // module RechargeHandle
void installFirstRecharge(Client& client);  // module RechargeHandle: the first recharge
void installWheel(Client& client);          // module choujiangHandle: the lucky wheel

}  // namespace pilgrim::recharge

/*
 * Installs the first recharge and the lucky wheel in the client: each gets its handler, the named
 * operations bound to that handler, its screen, its opener and the resets that clear its record.
 */
#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"
#include "recharge/first_recharge.h"
#include "recharge/first_recharge_screen.h"
#include "recharge/install.h"
#include "recharge/promo_requests.h"
#include "recharge/wheel.h"
#include "recharge/wheel_screen.h"

namespace pilgrim::recharge {

namespace {

// Each record of the account goes at the change of account and when the game is left.
template <class Handle>
void forgetAtAccountChange(Client& client) {
  Client* c = &client;
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    // The handler is looked up when the reset fires, so Handle must be installed by then and must
    // have a forget().
    client.get<Resets>().add(reset, 1, [c] { c->get<Handle>().forget(); });
  }
}

}  // namespace

void installFirstRecharge(Client& client) {
  // This request list also holds the wheel's requests, which installWheel does not add itself.
  client.install<RequestCatalogue>().add<promo_requests::All>();
  client.install<FirstRechargeHandle>();
  client.ops().bind("RechargeHandle.getScData", &FirstRechargeHandle::getScData);
  client.get<ScreenCatalogue>().install<FirstRechargeScreen>();
  Client* c = &client;
  client.get<Openers>().add(openers::sc_Open, [c] { c->get<FirstRechargeHandle>().sc_Open(); });
  forgetAtAccountChange<FirstRechargeHandle>(client);
}

void installWheel(Client& client) {
  client.install<WheelHandle>();
  auto& ops = client.ops();
  ops.bind("choujiangHandle.getgetInitData", &WheelHandle::getgetInitData);
  ops.bind("choujiangHandle.getHuojiangData", &WheelHandle::getHuojiangData);
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<WheelScreen>();
  screens.form("choujiang_02");
  Client* c = &client;
  // The draw id stays optional here; the handler decides what a missing one means.
  client.get<Openers>().add(openers::choujiang_01_Open, [c](std::optional<std::int64_t> id) {
    c->get<WheelHandle>().choujiang_01_Open(id);
  });
  forgetAtAccountChange<WheelHandle>(client);
}

}  // namespace pilgrim::recharge

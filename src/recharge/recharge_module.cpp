/*
 * Registers the recharge feature with the client at start: its requests, the record handle, the
 * push readers under their string names, the screens and layouts, and the opener other features
 * use to reach the window. It also ties the handle's two clearing methods to the resets, so that
 * records do not outlive the account they came from.
 */
#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"
#include "recharge/decorations_screen.h"
#include "recharge/install.h"
#include "recharge/quantity_dialog.h"
#include "recharge/recharge_handle.h"
#include "recharge/recharge_screen.h"
#include "recharge/requests.h"
#include "kit/openers.h"

namespace pilgrim::recharge {

void installRecharge(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<RechargeHandle>();
  auto& ops = client.ops();
  // Operations are found by this string, so it has to stay as it is when a method is renamed.
  ops.bind("RechargeHandle.getCZData", &RechargeHandle::getCZData);
  ops.bind("RechargeHandle.getMyCzData", &RechargeHandle::getMyCzData);
  ops.bind("RechargeHandle.getRechargeRankData", &RechargeHandle::getRechargeRankData);
  ops.bind("RechargeHandle.getVipData", &RechargeHandle::getVipData);
  ops.bind("RechargeHandle.getVIPShopData", &RechargeHandle::getVIPShopData);
  ops.bind("RechargeHandle.getDecorateData", &RechargeHandle::getDecorateData);
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<RechargeScreen>();
  screens.install<RankScreen>();
  // Plain layouts are registered by name alone; cz_03 is the product list's page and cz_02 its
  // row.
  screens.form("cz_02");
  screens.form("cz_03");
  screens.form("czb_02");
  screens.install<QuantityDialog>();
  screens.form("cz_06");
  screens.form("cz_07");
  screens.install<DecorationsScreen>();
  screens.form("cz_04");
  screens.form("cz_05");
  screens.form("zs_02");
  // The callbacks below keep this pointer, so the client has to outlive them.
  Client* c = &client;
  client.get<Openers>().add(openers::Recharge_Main,
                            [c](std::optional<std::int64_t> page, std::optional<std::int64_t> player) {
                              c->get<RechargeHandle>().Recharge_Main(page, player);
                            });
  // No earlier account's order data can be paid for from the next one's window.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<RechargeHandle>().forget(); });
    client.get<Resets>().add(reset, 1, [c] { c->get<RechargeHandle>().forgetVip(); });
  }
}

}  // namespace pilgrim::recharge

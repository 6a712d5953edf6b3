#include "core/client.h"
#include "framework/constants.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"
#include "welfare/fuli_handle.h"
#include "welfare/install.h"
#include "welfare/offer_types.h"
#include "welfare/requests.h"
#include "welfare/type2_streak.h"
#include "welfare/welfare_window.h"

namespace pilgrim::welfare {

void installWelfare(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<FuliHandle>();
  client.install<OfferTypes>();
  auto& ops = client.ops();
  ops.bind("fuliHandle.getLeftData", &FuliHandle::getLeftData);
  ops.bind("fuliHandle.getRightData", &FuliHandle::getRightData);
  ops.bind("fuliHandle.getGantanhao", &FuliHandle::getGantanhao);
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<WelfareWindow>();
  screens.form("fuli_02");
  // The types this module shows; the others add their entries in their own install functions.
  auto& types = client.get<OfferTypes>();
  types.add(2, {.read = &readStreak, .makePanel = &WelfareWindow::makePanel<StreakPanel>});
  for (const char* form : {"fuli_03", "fuli_04"}) screens.form(form);
  // The window drops in and stands on the screen stack, where the guide finds it.
  client.get<ScreenRows>().addEffect("fuli_01", EffectRow{0, std::nullopt, 150, {2, "Widget"}, 1});
  Client* c = &client;
  client.get<Openers>().add(openers::fuli_01_Open, [c](std::optional<std::int64_t> id) {
    WelfareWindow::fuli_01_Open(*c, id);
  });
  // Nothing of one account's offers, contents or marks shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<FuliHandle>().forgetAccount(); });
  }
}

}  // namespace pilgrim::welfare

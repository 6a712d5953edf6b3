/*
 * Wires the tavern into a client: its requests, record handler, screens and opener. The two server
 * push names lead to the handler's readers, and either kind of reset empties the handler's account
 * records.
 */
#include "core/client.h"
#include "framework/constants.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"
#include "tavern/install.h"
#include "tavern/requests.h"
#include "tavern/tavern_handle.h"
#include "tavern/tavern_screen.h"

namespace pilgrim::tavern {

void installTavern(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<TavernHandle>();
  auto& ops = client.ops();
  ops.bind("tavernHandle.getTavernBox", &TavernHandle::getTavernBox);
  ops.bind("tavernHandle.getOpenboxAwards", &TavernHandle::getOpenboxAwards);
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<TavernScreen>();
  screens.form("jiuguan_04");
  screens.form("jiuguan_02");
  // The tavern drops in and stands on the guide's screen stack.
  client.get<ScreenRows>().addEffect("jiuguan_01", EffectRow{0, std::nullopt, 150, {2, "Widget"}, 1});

  // The opener and the reset steps run long after this function has returned, so each keeps its
  // own copy of this pointer, and the client must outlive them.
  Client* c = &client;
  client.get<Openers>().add(openers::Tavern_Open, [c] { TavernScreen::Tavern_Open(*c); });
  // Nothing of one account's tavern shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<TavernHandle>().forgetAccount(); });
  }
}

}  // namespace pilgrim::tavern

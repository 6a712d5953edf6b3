/*
 * Wires the magic treasure feature into a client: its requests, its handle, its screen with the
 * forms that screen uses, the named operations bound to the handle, and two openers. One opener
 * shows the screen directly, the other goes through the handle.
 */
#include "core/client.h"
#include "core/startup.h"
#include "framework/constants.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"
#include "treasure/fabao_handle.h"
#include "treasure/fabao_requests.h"
#include "treasure/fabao_screen.h"
#include "treasure/install.h"

namespace pilgrim::treasure {

void installFabaoHandle(Client& client) {
  client.install<RequestCatalogue>().add<fabao_requests::All>();
  auto& fabao = client.install<FabaoHandle>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<FabaoScreen>();
  // The treasure screen drops in and stands on the screen stack, where the guide finds it.
  client.get<ScreenRows>().addEffect("fabao2", EffectRow{0, std::nullopt, 150, {2, "Widget"}, 1});
  for (const char* form : {"fabaomain", "fabaomain1", "fabaomain2", "fabaomain3", "fabaoliebiao2"}) {
    screens.form(form);
  }
  auto& ops = client.ops();
  ops.bind("fabaoHandle.getallfabao", &FabaoHandle::getallfabao);
  ops.bind("fabaoHandle.getfabaoDesc", &FabaoHandle::getfabaoDesc);
  ops.bind("fabaoHandle.getCurrentData", &FabaoHandle::getCurrentData);
  // The openers are kept and run after this call returns, so they capture a copied pointer; the
  // client must live as long as they can run.
  Client* c = &client;
  client.get<Openers>().add(openers::MagicKeyMain, [c] { FabaoScreen::open(*c); });
  client.get<Openers>().add(openers::MagicKey_Open, [c] { c->get<FabaoHandle>().MagicKey_Open(); });
}

}  // namespace pilgrim::treasure

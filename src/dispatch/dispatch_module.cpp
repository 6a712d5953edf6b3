// The dispatch's module: the host entries it answers, the leaving of the game the framework asks
// for, and the openers its rows still name.
#include "core/startup.h"
#include "core/client.h"
#include "dispatch/icon_dispatch.h"
#include "dispatch/install.h"
#include "dispatch/requests.h"
#include "framework/feature_hooks.h"
#include "framework/screens.h"
#include "framework/ui_manager.h"
#include "network/request_catalogue.h"

namespace pilgrim::dispatch {

void installDispatch(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<IconDispatch>();
  auto& ops = client.ops();
  client.get<HostEntries>().bind("_touchMainface", &IconDispatch::mainface_touch_enter);
  client.get<HostEntries>().bind("_ExitGame_PopGift", &IconDispatch::_ExitGame_PopGift);
  Client* c = &client;
  client.get<FeatureHooks>().exitGameLand = [c] { c->get<IconDispatch>().exitGameLand(); };
  // The game exit's own steps, and those of features not built yet; the bag and role records
  // go first (their own step).
  auto& resets = client.get<Resets>();
  resets.add(Reset::GameExit, 3, [c] { c->get<IconDispatch>().tellServerOfExit(); });
  // The registry is emptied and its screens wiped, as the host's screen reset would wipe them
  // had it come first: nothing a screen of the account left held (the tooltip's record, a task
  // waiting for a count dialog) outlives the exit. The screen stack, which lists only the game's
  // screens, goes too. The screens are not closed one by one (no exit request, sound or effect):
  // their forms are the host's.
  resets.add(Reset::GameExit, 4, [c] {
    c->get<Screens>().releaseAll();
    c->get<UIManager>().removeAllUI();
  });
  resets.add(Reset::GameExit, 8, [c] { c->get<IconDispatch>().backToLogin(); });
  for (const DispatchRow& row : dispatchRows()) {
    if (!row.open) ops.refer("mf_touch_icon_switch", std::string(row.opener));
  }
}

}  // namespace pilgrim::dispatch

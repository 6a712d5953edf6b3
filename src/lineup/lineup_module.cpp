/*
 * Registers the lineup with the client: requests, handle, screen, row and page forms, the two push
 * readers, two openers and the account resets. Openers and reset steps hold a plain client pointer
 * and look the handle up when they run, so they act on whatever model exists then.
 */
#include "core/client.h"
#include "framework/constants.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "lineup/formation_handle.h"
#include "lineup/install.h"
#include "lineup/lineup_screen.h"
#include "lineup/requests.h"
#include "network/request_catalogue.h"
#include "kit/openers.h"

namespace pilgrim::lineup {

void installLineup(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<FormationHandle>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<LineupScreen>();
  // The lineup drops in and stands on the screen stack, where the guide finds it.
  client.get<ScreenRows>().addEffect("zhenxingmain", EffectRow{0, std::nullopt, 150, {2, "Widget"}, 1});
  // These four layouts are the forms of the rows and the two tab pages, which the screen fills or
  // adds itself.
  for (const char* layout : {"zhenxingliebiao", "dangqianzhenxing", "huanzhen", "huanzhenliebiao"}) {
    screens.form(layout);
  }
  auto& ops = client.ops();
  ops.bind("FormationHandle.getSvrData", &FormationHandle::getSvrData);
  ops.bind("FormationHandle.getAllFormation", &FormationHandle::getAllFormation);
  Client* c = &client;
  client.get<Openers>().add(openers::Formation_Main,
                            [c](std::optional<std::int64_t> flag) { LineupScreen::Formation_Main(*c, flag); });
  client.get<Openers>().add(openers::Formation_Open, [c](std::optional<std::int64_t> flag) {
    c->get<FormationHandle>().Formation_Open(flag);
  });
  // Nothing of one account's lineup shows to the next.
  auto& resets = client.get<Resets>();
  // Added to both resets, so the model goes whichever of the two runs.
  resets.add(Reset::ScriptTables, 1, [c] { c->get<FormationHandle>().resetAccount(); });
  resets.add(Reset::GameExit, 1, [c] { c->get<FormationHandle>().resetAccount(); });
}

}  // namespace pilgrim::lineup

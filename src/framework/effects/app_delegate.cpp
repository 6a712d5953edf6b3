#include "framework/effects/app_delegate.h"
#include "framework/install.h"

#include <string>
#include <vector>

#include "core/startup.h"
#include "core/client.h"
#include "framework/countdown.h"
#include "framework/effects/fighting.h"
#include "framework/effects/picture_service.h"
#include "framework/feature_hooks.h"
#include "framework/screen_registry.h"
#include "framework/screens.h"
#include "network/response_service.h"
#include "core/value_args.h"

namespace pilgrim {

namespace {

// The forms that take touches above the screens: invitation popups, then top banners, then
// centre banners.
std::vector<host::WidgetPtr> rollForms(Client& client) {
  auto& hooks = client.get<FeatureHooks>();
  return hooks.touchForms ? hooks.touchForms() : std::vector<host::WidgetPtr>{};
}

}  // namespace

int AppDelegate::isTransmitEvent(float x, float y) {
  auto& screens = client_.get<Screens>();
  std::vector<host::WidgetPtr> forms = rollForms(client_);
  for (const auto& form : forms) {
    if (form && form->isLive() && !screens.isOutArea(*form, x, y)) return 1;
  }
  std::size_t n = forms.size();
  host::WidgetPtr ui = client_.host().windows().getLayer(host::LayerId::Ui);
  std::size_t c = ui ? ui->getChildren().size() : 0;
  if (static_cast<std::size_t>(counter_) + n < c) return 1;
  // Screens that left without `subtract` are forgotten here.
  counter_ = static_cast<int>(c - n);
  return -1;
}

void AppDelegate::clearSpecialChildCountToZero() { client_.get<Resets>().run(Reset::Screens); }

void AppDelegate::clearAllScriptTable() { client_.get<Resets>().run(Reset::ScriptTables); }

void AppDelegate::changeGameAccount() { FeatureHooks::run(client_.get<FeatureHooks>().exitGameLand); }

void installAppDelegate(Client& client) {
  client.install<AppDelegate>();
  client.get<HostEntries>().bind("isTransmitEvent", &AppDelegate::isTransmitEvent);
  client.get<HostEntries>().bind("isTransmitRollHintEvent", &AppDelegate::isTransmitRollHintEvent);
  client.get<HostEntries>().bind("clearSpecialChildCountToZero", &AppDelegate::clearSpecialChildCountToZero);
  client.get<HostEntries>().bind("ClearScriptDataTable", &AppDelegate::clearAllScriptTable);
  client.get<HostEntries>().bind("changeGameAccount", &AppDelegate::changeGameAccount);
  client.get<HostEntries>().bind("getsvrID", &AppDelegate::getSvrID);

  // The framework's own steps of the two resets, and those of features not built yet.
  Client* c = &client;
  auto& resets = client.get<Resets>();
  // Every countdown ends, and again after the steps that may start one: both countdown
  // registries start empty, no timer is left running unlisted.
  resets.add(Reset::Screens, 1, [c] { c->get<Countdowns>().endAll(); });
  // The registry's proxies are wiped (their forms are the host's) and the registry emptied.
  resets.add(Reset::Screens, 2, [c] { c->get<Screens>().releaseAll(); });
  resets.add(Reset::Screens, 5, [c] { c->get<FightingUp>().fightingUpClear(); });
  resets.add(Reset::Screens, 7, [c] { c->get<Countdowns>().endAll(); });
  resets.add(Reset::Screens, 9, [c] { c->get<UpLoadManager>().clearAllNeedDownFileName(); });
  resets.add(Reset::Screens, 11, [c] { c->get<AppDelegate>().resetCounter(); });
  resets.add(Reset::Screens, 14, [c] { c->host().extension().openUiNotDraw(false); });

  resets.add(Reset::ScriptTables, 3, [c] { auto open = c->get<ScreenRegistry>().forgetAll(*c); });

  // Leaving the game first ends the requests' session: the answers still to come for the
  // account being left run nothing (the exit request is the new session's).
  resets.add(Reset::GameExit, 0, [c] { c->get<ResponseService>().endSession(); });
}

}  // namespace pilgrim

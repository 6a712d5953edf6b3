#include "framework/effects/app_delegate.h"
#include "framework/install.h"

#include <string>
#include <vector>

#include "core/client.h"
#include "framework/countdown.h"
#include "framework/effects/fighting.h"
#include "framework/effects/picture_service.h"
#include "framework/feature_hooks.h"
#include "framework/screen_registry.h"
#include "framework/screens.h"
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

void AppDelegate::clearSpecialChildCountToZero() {
  auto& hooks = client_.get<FeatureHooks>();
  auto& countdowns = client_.get<Countdowns>();
  // 1. Every countdown.
  countdowns.endAll();
  // 2-3. The registry's proxies are wiped (their forms are the host's) and the registry emptied.
  auto open = client_.get<ScreenRegistry>().takeAll();
  for (auto& [name, proxy] : open) {
    if (proxy && proxy->form) client_.get<Screens>().releaseProsy(*proxy);
    client_.observe("close", {Value(name)});
  }
  // 4-6. Notice banners, the combat-power rise, floating messages.
  FeatureHooks::run(hooks.clearBanners);
  client_.get<FightingUp>().fightingUpClear();
  FeatureHooks::run(hooks.clearFloats);
  // 7. Both countdown registries start empty; a timer one of the steps above started is ended,
  // not left running unlisted.
  countdowns.endAll();
  // 8-14.
  FeatureHooks::run(hooks.clearNotices);
  client_.get<UpLoadManager>().clearAllNeedDownFileName();
  FeatureHooks::run(hooks.closeMainFace);
  counter_ = 0;
  FeatureHooks::run(hooks.clearChat);
  FeatureHooks::run(hooks.closeDemonOverlay);
  client_.host().extension().openUiNotDraw(false);
}

void AppDelegate::clearAllScriptTable() {
  auto& hooks = client_.get<FeatureHooks>();
  FeatureHooks::run(hooks.clearRoleData);
  FeatureHooks::run(hooks.clearActivityData);
  auto open = client_.get<ScreenRegistry>().forgetAll(client_);
  FeatureHooks::run(hooks.clearEscortData);
  FeatureHooks::run(hooks.clearFactionData);
  FeatureHooks::run(hooks.clearGiftData);
  FeatureHooks::run(hooks.stopGuide);
  FeatureHooks::run(hooks.initChatQueues);
}

void AppDelegate::changeGameAccount() { FeatureHooks::run(client_.get<FeatureHooks>().exitGameLand); }

void installAppDelegate(Client& client) {
  client.install<AppDelegate>();
  auto& ops = client.ops();
  ops.bind("isTransmitEvent", &AppDelegate::isTransmitEvent);
  ops.bind("isTransmitRollHintEvent", &AppDelegate::isTransmitRollHintEvent);
  ops.bind("clearSpecialChildCountToZero", &AppDelegate::clearSpecialChildCountToZero);
  ops.bind("AppDelegate_clearAllScriptTable", &AppDelegate::clearAllScriptTable);
  ops.bind("changeGameAccount", &AppDelegate::changeGameAccount);
  ops.bind("getSvrID", &AppDelegate::getSvrID);
  for (const char* name :
       {"ChatHandle.clear", "MowangSL_close",
        "activity_Data.clear", "finaceCar_mind.clear", "Faction_data.clear", "GiftLoad.clear",
        "stopGuideScript", "ChatHandle.initChatQueques", "MoWangSL_F"}) {
    ops.refer("AppDelegate", name);
  }
}

}  // namespace pilgrim

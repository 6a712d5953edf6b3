#include "framework/effects/app_delegate.h"

#include <string>
#include <vector>

#include "framework/client.h"
#include "framework/countdown.h"
#include "framework/effects/fighting.h"
#include "framework/effects/picture_service.h"
#include "framework/screen_registry.h"
#include "framework/screens.h"
#include "framework/value_args.h"
#include "network/roll_messages.h"

namespace pilgrim {

namespace {

// The forms of a list the notice subsystem keeps (proxies or bare forms), by its name.
std::vector<host::WidgetPtr> rollForms(Client& client, const char* list) {
  std::vector<host::WidgetPtr> out;
  if (!client.ops().has(list)) return out;
  Value forms = client.ops().call(list);
  for (const auto& v : forms.as_list()) {
    if (auto p = v.object<Proxy>()) {
      out.push_back(p->form);
    } else {
      out.push_back(v.object<host::Widget>());
    }
  }
  return out;
}

}  // namespace

int AppDelegate::isTransmitEvent(float x, float y) {
  auto& screens = client_.get<Screens>();
  std::size_t n = 0;
  for (const char* list : {"inviteroll_f", "noticeroll_widget", "noticeroll_widget2"}) {
    for (const auto& form : rollForms(client_, list)) {
      ++n;
      if (form && form->isLive() && !screens.isOutArea(*form, x, y)) return 1;
    }
  }
  host::WidgetPtr ui = client_.host().windows().getLayer(host::LayerId::Ui);
  std::size_t c = ui ? ui->getChildren().size() : 0;
  if (static_cast<std::size_t>(counter_) + n < c) return 1;
  // Screens that left without `subtract` are forgotten here.
  counter_ = static_cast<int>(c - n);
  return -1;
}

void AppDelegate::clearSpecialChildCountToZero() {
  auto& ops = client_.ops();
  auto& countdowns = client_.get<Countdowns>();
  // 1. Every countdown.
  countdowns.endAll();
  // 2-3. The registry's proxies are wiped (their forms are the host's) and the registry emptied.
  auto& registry = client_.get<ScreenRegistry>();
  auto open = std::move(registry.open);
  registry.open.clear();
  for (auto& [name, proxy] : open) {
    if (proxy && proxy->form) client_.get<Screens>().releaseProsy(*proxy);
    client_.observe("close", {Value(name)});
  }
  // 4-6. Notice banners, the combat-power rise, floating messages.
  ops.call("ExitGame_RollNotice");
  client_.get<FightingUp>().fightingUpClear();
  client_.get<RollMessages>().ExitGame_RollMsg();
  // 7. Both countdown registries start empty; a timer one of the steps above started is ended,
  // not left running unlisted.
  countdowns.endAll();
  // 8-14.
  ops.call("noticeHandle.clear");
  client_.get<UpLoadManager>().clearAllNeedDownFileName();
  ops.call("mf_action_FormColse");
  counter_ = 0;
  ops.call("ChatHandle.clear");
  if (ops.has("MoWangSL_F")) {
    auto overlay = ops.call("MoWangSL_F").object<Proxy>();
    if (overlay && overlay->form) ops.call("MowangSL_close");
  }
  client_.host().extension().openUiNotDraw(false);
}

void AppDelegate::clearAllScriptTable() {
  auto& ops = client_.ops();
  ops.call("RoleHandle.InitBackpackData");
  ops.call("activity_Data.clear");
  auto& registry = client_.get<ScreenRegistry>();
  auto open = std::move(registry.open);
  registry.open.clear();
  for (const auto& [name, proxy] : open) client_.observe("close", {Value(name)});
  ops.call("finaceCar_mind.clear");
  ops.call("Faction_data.clear");
  ops.call("GiftLoad.clear");
  ops.call("stopGuideScript");
  ops.call("ChatHandle.initChatQueques");
}

void AppDelegate::changeGameAccount() { client_.ops().call("exitGameLand"); }

PILGRIM_MODULE("AppDelegate") {
  auto& ops = client.ops();
  Client* c = &client;
  auto app = [c]() -> AppDelegate& { return c->get<AppDelegate>(); };
  auto coord = [](const List& a, std::size_t i) {
    return static_cast<float>(args::number(a, i).value_or(0));
  };
  ops.define("AppDelegate.retain", [app](const List&) -> Value {
    app().retain();
    return {};
  });
  ops.define("AppDelegate.subtract", [app](const List&) -> Value {
    app().subtract();
    return {};
  });
  ops.define("isTransmitEvent", [app, coord](const List& a) -> Value {
    return Value(app().isTransmitEvent(coord(a, 0), coord(a, 1)));
  });
  ops.define("isTransmitRollHintEvent", [](const List&) -> Value { return Value(-1); });
  ops.define("clearSpecialChildCountToZero", [app](const List&) -> Value {
    app().clearSpecialChildCountToZero();
    return {};
  });
  ops.define("AppDelegate_clearAllScriptTable", [app](const List&) -> Value {
    app().clearAllScriptTable();
    return {};
  });
  ops.define("changeGameAccount", [app](const List&) -> Value {
    app().changeGameAccount();
    return {};
  });
  ops.define("getSvrID", [app](const List& a) -> Value {
    app().serverId = args::at(a, 0);
    return {};
  });
  for (const char* name :
       {"ExitGame_RollNotice", "noticeHandle.clear", "mf_action_FormColse", "ChatHandle.clear",
        "MowangSL_close", "RoleHandle.InitBackpackData", "activity_Data.clear",
        "finaceCar_mind.clear", "Faction_data.clear", "GiftLoad.clear", "stopGuideScript",
        "ChatHandle.initChatQueques", "exitGameLand", "MoWangSL_F"}) {
    ops.refer("AppDelegate", name);
  }
}

}  // namespace pilgrim

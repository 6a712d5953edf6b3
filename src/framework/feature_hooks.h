// What the framework asks of the features built on it. The framework includes no feature: each
// feature's install function sets the hooks it answers, typed. A hook of a feature that is not
// built yet calls that feature's operation by name (and logs it as unresolved); a hook that
// nothing answers does nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/client.h"
#include "host/widget.h"

namespace pilgrim {

struct FeatureHooks {
  using Step = std::function<void()>;

  explicit FeatureHooks(Client& client) {
    Client* c = &client;
    auto byName = [c](const char* name) -> Step { return [c, name] { c->ops().call(name); }; };
    clearChat = byName("ChatHandle.clear");
    closeDemonOverlay = [c] {
      auto& ops = c->ops();
      if (!ops.has("MoWangSL_F")) return;
      auto overlay = ops.call("MoWangSL_F").object<Proxy>();
      if (overlay && overlay->form) ops.call("MowangSL_close");
    };
    clearActivityData = byName("activity_Data.clear");
    clearEscortData = byName("finaceCar_mind.clear");
    clearFactionData = byName("Faction_data.clear");
    clearGiftData = byName("GiftLoad.clear");
    stopGuide = byName("stopGuideScript");
    initChatQueues = byName("ChatHandle.initChatQueques");
  }

  // Floats a text over the screens (the floating messages).
  std::function<void(const std::string&)> floatText;
  // The forms above the screens that take touches, in the order they are tested: invitation
  // popups, then top banners, then centre banners (the notices).
  std::function<std::vector<host::WidgetPtr>()> touchForms;

  // What the screen lifecycle asks: the floating messages end when the role, equipment or gift
  // screen closes; the first top notice banner's form (kept above a new screen), or null.
  Step closeRollMessages;
  std::function<host::WidgetPtr()> topBanner;

  // The steps of "clearSpecialChildCountToZero" that features answer.
  Step clearBanners;    // the notice banners shown and waiting
  Step clearFloats;     // the floating messages
  Step clearNotices;    // invitations and the notice lists
  Step closeMainFace;   // the main face's close hook
  Step clearChat;       // the chat lists
  Step closeDemonOverlay;  // the demon-king overlay, when it is open
  // The steps of "ClearScriptDataTable" that features answer.
  Step clearRoleData;
  Step clearActivityData;
  Step clearEscortData;
  Step clearFactionData;
  Step clearGiftData;
  Step stopGuide;
  Step initChatQueues;
  // Leaves the game for the login road (the system menu, the change of account, the OK of the
  // server-closed or connection-lost tip).
  Step exitGameLand;

  static void run(const Step& step) {
    if (step) step();
  }
  void showFloat(const std::string& text) const {
    if (floatText) floatText(text);
  }
};

}  // namespace pilgrim

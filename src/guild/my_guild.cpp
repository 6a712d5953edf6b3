#include "guild/my_guild.h"

#include "core/client.h"
#include "framework/countdown.h"
#include "framework/formats.h"

namespace pilgrim::guild {

void Faction_bangzhan_CDtime(Client& client, const ProxyPtr& window, const host::WidgetPtr& label,
                             std::int64_t seconds, const std::string& key) {
  if (!window || !label) return;
  auto& countdowns = client.get<Countdowns>();
  if (auto it = window->countdownIds.find(key); it != window->countdownIds.end()) {
    countdowns.countDownEnd(static_cast<int>(it->second));
    window->countdownIds.erase(it);
  }
  label->setString(formats::formatDateStr(seconds));
  Client* c = &client;
  std::weak_ptr<Proxy> weakWindow = window;
  std::weak_ptr<host::Widget> weakLabel = label;
  countdowns.count_down_by_CDtime(window, key, [c, weakWindow, weakLabel, seconds, key](
                                                   std::int64_t elapsed) {
    auto shown = weakLabel.lock();
    const std::int64_t left = seconds - elapsed;
    if (shown && shown->isLive()) shown->setString(formats::formatDateStr(left < 0 ? 0 : left));
    if (left >= 0 && shown && shown->isLive()) return;
    // The time has run out, or the label is gone: the countdown ends.
    auto owner = weakWindow.lock();
    if (!owner) return;
    if (auto it = owner->countdownIds.find(key); it != owner->countdownIds.end()) {
      c->get<Countdowns>().countDownEnd(static_cast<int>(it->second));
      owner->countdownIds.erase(it);
    }
  });
}

}  // namespace pilgrim::guild

// The system menu ("xitongcaidan": game settings and back to the login road) and the game
// settings ("gamesetting": nine check boxes over the device's settings store, saved and sent to
// the server when the screen closes with something changed).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include "framework/openers.h"

namespace pilgrim::openers {
// The customer service, which the menu's contact button opens.
inline constexpr OpenerName<> contactServicerMain{"contactServicerMain"};
}  // namespace pilgrim::openers

namespace pilgrim {

class Client;

namespace sysmenu {

inline constexpr int kSettingCount = 9;
using SettingValues = std::array<int, kSettingCount>;

// `gamesetHandle`: the settings' and the customer service's requests; it reads no pushes.
class GamesetHandle {
 public:
  explicit GamesetHandle(Client& client) : client_(client) {}
  // Sends the store's integer for the nine settings (C_SET_MY_SETTINGS "i"); no answer awaited.
  void setsBeChange(std::int64_t value);
  // Sends a text for the customer service (C_UI_CONNECTI_GM "wb"): kind 1 the message itself,
  // kind 0 an edit for the server to filter; `callback` runs when the request completes.
  void sentMessageService(std::function<void()> callback, const std::string& text,
                          std::int64_t kind);

 private:
  Client& client_;
};

// The openers.
class SystemMenus {
 public:
  explicit SystemMenus(Client& client) : client_(client) {}
  // Opens the system menu.
  void systemMenus();
  // Opens the settings screen and fills it from the store.
  void Setting_Main();
  // What the menu's contact button opens: the customer service, which player info registers.
  void contactServicerMain() const {
    client_.get<Openers>().openIfBuilt(openers::contactServicerMain);
  }

 private:
  Client& client_;
};

}  // namespace sysmenu
}  // namespace pilgrim

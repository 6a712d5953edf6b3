// `kit::MenuTarget`: the player (or guild) the player action menu (`chakan_main`) is opened on,
// and the menu itself.
//
//   client().get<kit::ActionMenu>().popMenuForm(
//       self(), kit::MenuTarget{.id = r.id, .name = r.name, .level = std::to_string(r.level),
//                               .from = kit::MenuFrom::Ranking, .page = shown, .row = row,
//                               .button = button, .normalLook = looks.normal_state},
//       actions, ev.x, ev.y);
//
// The screen that opens the menu fills in everything an action needs: who, and where on that
// screen he was picked (the list, its page and row). The actions act on the target alone and
// never read the screen that opened the menu; they only ask whether it is still open.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/screen_binding.h"
#include "host/value.h"

namespace pilgrim::kit {

// The list the target was picked in; an action that marks or changes a row of that list acts
// only for its own list.
enum class MenuFrom {
  Elsewhere,        // chat heads, the players nearby: no list row to act on
  GuildList,        // the guild window's guild list
  GuildChallenges,  // the guild window's challenge list
  GuildMembers,     // the guild window's member list
  GuildApplicants,  // the guild window's applications
  Ranking,          // a ranking's rows
  Friends,          // the friends screen's friends
  FriendRequests,   // the friends screen's requests
};

// The guild window's lists.
constexpr bool inGuildWindow(MenuFrom from) {
  return from == MenuFrom::GuildList || from == MenuFrom::GuildChallenges ||
         from == MenuFrom::GuildMembers || from == MenuFrom::GuildApplicants;
}
// The friends screen's lists.
constexpr bool inFriendsScreen(MenuFrom from) {
  return from == MenuFrom::Friends || from == MenuFrom::FriendRequests;
}

struct MenuTarget {
  std::int64_t id = 0;  // the player's id, or the guild's
  std::string name;
  std::string level;              // as the menu shows it before "级": a guild's level is text
  std::int64_t guildLeader = 0;   // a guild's leader, whose profile the menu can open
  MenuFrom from = MenuFrom::Elsewhere;
  std::int64_t page = 0;  // the page of that list: the guild list's page, the ranking's class
  int row = -1;           // the 0-based row on that page
  // The row's button, which shows its selected look while the menu is open: closing the menu
  // gives it `normalLook` back.
  std::weak_ptr<host::Widget> button;
  Value normalLook;
};

// One row of the player action menu: the picture button of an action id 1-15.
struct MenuEntry {
  int id = 0;
  std::string atlas;
  int normal = 0, pressed = 0;
};
// The fixed table of menu actions; null for an id outside 1-15.
const MenuEntry* menuEntry(int id);

// The player action menu.
class ChakanMenuScreen : public Screen {
 public:
  using Screen::Screen;
  static void bind(Binder<ChakanMenuScreen>& b);

  std::vector<MenuEntry> _MENU;  // the chosen entries in row order
  MenuTarget target;             // given by the screen that opened the menu
  std::weak_ptr<Proxy> parentf;  // the calling screen
  int index = -1;                // 0-based index of the last selected row
  // The screen that opened the menu is still there.
  bool callerOpen() const { return !parentf.expired(); }
  void wipe() override;
};

class ActionMenu {
 public:
  explicit ActionMenu(Client& client) : client_(client) {}

  // The menu on `target` with the actions of `ids`, near (x, y) in screen pixels; null while
  // another menu is open.
  std::shared_ptr<ChakanMenuScreen> popMenuForm(const ProxyPtr& parent, MenuTarget target,
                                                const std::vector<int>& ids, float x, float y);
  // The menu's layout step, (x, y) in design coordinates.
  void popCheckViewForm(host::Widget& list, ChakanMenuScreen& menu, float x, float y);
  // What a tapped menu row runs: the feature that carries out the actions installs it. The
  // row's index was stored on the menu by the list before the row's button hears the tap.
  using MenuDispatcher = std::function<void(ChakanMenuScreen&)>;
  void setMenuDispatcher(MenuDispatcher dispatcher) { menuDispatcher_ = std::move(dispatcher); }

 private:
  Client& client_;
  MenuDispatcher menuDispatcher_;
};

}  // namespace pilgrim::kit

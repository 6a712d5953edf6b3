// The player action menu and the target it is opened on: what the menu shows of the target, and
// what each action does with the target's id, leader, list and row, while the screen that opened
// the menu is there and after it has gone.
#include "kit/menu_target.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/screens.h"
#include "framework/widgets/lists.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::kit {
namespace {

using testing::Harness;
using testing::values;

sim::Node& node(const host::WidgetPtr& w) { return static_cast<sim::Node&>(*w); }

// The player taps row `index`: the list reports it first, then the row's button.
void choose(Harness& h, const std::shared_ptr<ChakanMenuScreen>& menu, int index) {
  auto list = menu->form->getNodeByTag(8);
  host::WidgetEvent ev;
  ev.index = index;
  node(list).fire(host::EventKind::ListIndex, 0, ev);
  h.tap(node(list->getNodeByIndex(index)->getNodeByTag(2)));
}

TEST(MenuTarget, EachActionActsOnTheTargetItWasGiven) {
  struct Case {
    std::string what;
    MenuTarget target;
    int action;
    bool callerCloses;            // the screen that opened the menu closes before the tap
    std::uint32_t code;           // the request the action sends
    std::optional<List> request;  // its values; none: nothing is sent
  };
  const MenuTarget guild{.id = 301, .name = "天宫", .level = "5", .guildLeader = 9001,
                         .from = MenuFrom::Ranking, .page = 2, .row = 1};
  const MenuTarget player{.id = 2002, .name = "李四", .level = "60"};
  auto from = [](MenuTarget t, MenuFrom f) {
    t.from = f;
    return t;
  };
  const std::vector<Case> cases{
      {"the player's view asks for the player", player, 3, false,
       messagecode::C_UI_VIEW_PLAYER_MERGODHOOD, values(2002, 0)},
      {"the leader's view asks for the guild's leader", guild, 6, false,
       messagecode::C_UI_VIEW_PLAYER_MERGODHOOD, values(9001, 0)},
      {"an application from a ranking goes to the guild", guild, 7, false,
       messagecode::C_UI_PLAYER_APPLY, values(301, 0)},
      {"a withdrawal from a ranking goes to the guild", guild, 14, false,
       messagecode::C_UI_PLAYER_APPLY, values(301, 1)},
      {"an application once the ranking has gone asks nothing", guild, 7, true,
       messagecode::C_UI_PLAYER_APPLY, std::nullopt},
      {"an application picked in no list asks nothing", from(guild, MenuFrom::Elsewhere), 7,
       false, messagecode::C_UI_PLAYER_APPLY, std::nullopt},
      {"a friend added from the requests accepts the requester",
       from(player, MenuFrom::FriendRequests), 4, false, messagecode::C_UI_AGREE_ADD_REIND,
       values(2002)},
      {"a friend added from the requests once they have gone asks by name",
       from(player, MenuFrom::FriendRequests), 4, true, messagecode::C_UI_ADD_FRIEND,
       values("李四")},
      {"a friend added from anywhere else asks by name", player, 4, false,
       messagecode::C_UI_ADD_FRIEND, values("李四")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    ProxyPtr caller = h.client.get<Screens>().openForm("ceshi_main").proxy;
    ASSERT_TRUE(caller);
    auto menu = h.client.get<ActionMenu>().popMenuForm(caller, c.target, {c.action}, 100, 100);
    ASSERT_NE(menu, nullptr);
    if (c.callerCloses) h.client.get<Screens>().close(caller);
    caller.reset();
    h.mark();
    choose(h, menu, 0);
    h.wait(1);
    const auto sent = h.sent(c.code);
    if (!c.request) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->values, *c.request);
  }
}

TEST(MenuTarget, TheNameAndLevelShowAsGivenAndTheRowGetsItsLookBackOnClose) {
  Harness h;
  // A row of some list, whose button the menu was opened from.
  host::WidgetPtr row = makeForm(h.client, "chakan_liebiao0");
  ASSERT_TRUE(row);
  host::WidgetPtr rowButton = row->getNodeByTag(2);
  lists::setBtnBackground(rowButton.get(), 78, 79, "bangpai");
  const Value normal = lists::produceWidgetValue("bangpai", 77);
  auto menu = h.client.get<ActionMenu>().popMenuForm(
      nullptr,
      MenuTarget{.id = 301, .name = "<b>天宫</b>", .level = "五", .button = rowButton,
                 .normalLook = normal},
      {6}, 100, 100);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->form->getNodeByTag(4)->getString(), "<b>天宫</b>");
  EXPECT_EQ(menu->form->getNodeByTag(6)->getString(), "五级");
  EXPECT_EQ(rowButton->getWidgetState(0)->id, 78) << "the look stays the caller's while open";
  h.client.get<Screens>().close(menu);
  h.wait(1);
  EXPECT_EQ(rowButton->getWidgetState(0)->id, 77);
}

TEST(ActionMenu, RowsInTheCallersOrderAndThePanelInsideTheScreen) {
  Harness h;
  auto caller = h.client.treller().create_proxy();
  const MenuTarget player{.id = 1001, .name = "悟空", .level = "30"};
  auto& d = h.client.get<ActionMenu>();
  auto menu = d.popMenuForm(caller, player, {2, 3, 10}, 1200, 0);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->form->getNodeByTag(4)->getString(), "悟空");
  EXPECT_EQ(menu->form->getNodeByTag(6)->getString(), "30级");
  auto list = menu->form->getNodeByTag(8);
  ASSERT_EQ(list->getListNodeCount(), 3);
  std::vector<int> pictures;
  for (int i = 0; i < 3; ++i) {
    auto b = list->getNodeByIndex(i)->getNodeByTag(2);
    pictures.push_back(b->getWidgetState(0)->id);
    pictures.push_back(b->getWidgetState(1)->id);
  }
  EXPECT_EQ(pictures, (std::vector<int>{2, 3, 4, 5, 8, 9}));
  auto panel = menu->form->getNodeByTag(2);
  EXPECT_EQ(panel->getPosition(), (host::Point{1080, 5}));
  EXPECT_EQ(d.popMenuForm(caller, player, {1}, 0, 0), nullptr) << "one menu at a time";
  // A row: the list records the index, the row's button hands the menu to the dispatcher, which
  // runs the action of that row: the third, the mail to the player.
  host::WidgetEvent ev;
  ev.index = 2;
  node(list).fire(host::EventKind::ListIndex, 0, ev);
  EXPECT_EQ(menu->index, 2);
  h.tap(node(list->getNodeByIndex(2)->getNodeByTag(2)));
  h.wait(1);
  EXPECT_FALSE(h.screen("chakan_main"));
  ASSERT_TRUE(h.screen("xiexintankuang"));
  EXPECT_EQ(h.widget("xiexintankuang", "KXLabel343")->getString(), "悟空");
}

}  // namespace
}  // namespace pilgrim::kit

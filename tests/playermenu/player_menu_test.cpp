// The player action menu's actions beyond what the menu scenarios show: the confirms' texts with
// the name as given, the recharge's confirm standing after the menu closed, refused requests and
// cancelled confirms leaving the menu open, and the actions that act only for some callers.
#include "playermenu/player_menu.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fixtures/screens/fixture_screens.h"
#include "framework/widgets/dialogs.h"
#include "guild/faction_handle.h"
#include "framework/openers.h"
#include "harness.h"
#include "kit/menu_target.h"
#include "pilgrim-sim/inspect.h"
#include "pilgrim-sim/scenario.h"
#include "playerinfo/rank.h"
#include "network/codes.h"
#include "sim/node.h"
#include "kit/openers.h"

namespace pilgrim::testing {
namespace {

sim::Node& node(const host::WidgetPtr& w) { return static_cast<sim::Node&>(*w); }

// The first rich text under a node.
const sim::Node* richText(const sim::Node& n) {
  if (n.getClassName() == "KXTextPic") return &n;
  for (const auto& c : n.getChildren()) {
    if (const sim::Node* found = richText(node(c))) return found;
  }
  return nullptr;
}

struct MenuFixture {
  Harness h;
  std::vector<List> recharges;  // the calls of the recharge centre's opener

  MenuFixture() {
    h.client.get<Openers>().add(
        openers::Recharge_Main,
        [this](std::optional<std::int64_t> page, std::optional<std::int64_t> player) {
          recharges.push_back(List{page ? Value(*page) : Value(), player ? Value(*player) : Value()});
        });
  }
  std::shared_ptr<kit::ChakanMenuScreen> open(const std::string& name, std::int64_t id,
                                              const std::vector<int>& actions) {
    return h.client.get<kit::ActionMenu>().popMenuForm(
        nullptr, kit::MenuTarget{.id = id, .name = name, .level = "30"}, actions, 100, 100);
  }
  // The player taps row `index`: the list reports it first, then the row's button.
  void choose(const std::shared_ptr<kit::ChakanMenuScreen>& menu, int index) {
    auto list = menu->form->getNodeByTag(8);
    host::WidgetEvent ev;
    ev.index = index;
    node(list).fire(host::EventKind::ListIndex, 0, ev);
    h.tap(node(list->getNodeByIndex(index)->getNodeByTag(2)));
  }
  const sim::Node* confirmText() {
    auto root = h.screen("querenjiemian");
    return root ? richText(*root) : nullptr;
  }
  bool menuShown() { return h.screen("chakan_main") != nullptr; }
};

TEST(PlayerMenuConfirms, ANameHoldingQuotesAndBracketsShowsAsItself) {
  const std::string name = "O'Neil \"K\" <b>&";
  struct Row {
    int action;
    std::string text;
    int size;
  };
  const std::vector<Row> rows{
      {12, "确认删除好友：" + name + " ？", 25},
      {13, "确认踢出玩家：" + name + " ？", 25},
      {15, "您是否为" + name + "充值?", 22},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.action);
    MenuFixture f;
    auto menu = f.open(name, 7, {row.action});
    ASSERT_NE(menu, nullptr);
    f.choose(menu, 0);
    const sim::Node* text = f.confirmText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), row.text);
    ASSERT_EQ(text->spans.size(), 1u);
    EXPECT_EQ(text->spans[0].size, row.size);
  }
}

TEST(PlayerMenuConfirms, TheChallengeAsksAtTheConfirmsSizeAndSendsOnOk) {
  MenuFixture f;
  auto menu = f.open("天宫", 301, {9});
  f.choose(menu, 0);
  const sim::Node* text = f.confirmText();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), "确认发起挑战？");
  EXPECT_EQ(text->spans[0].size, 25);
  EXPECT_TRUE(f.h.sent(messagecode::C_UI_ALLY_DEKARON).empty());
  f.h.tap(*Harness::byTag(f.h.screen("querenjiemian"), 4));
  f.h.wait(1);
  ASSERT_EQ(f.h.sent(messagecode::C_UI_ALLY_DEKARON).size(), 1u);
  EXPECT_TRUE(f.menuShown()) << "the menu waits for the completion";
  f.h.complete(messagecode::C_UI_ALLY_DEKARON);
  f.h.wait(1);
  EXPECT_FALSE(f.menuShown());
}

TEST(PlayerMenuRecharge, TheMenuClosesAtOnceAndTheConfirmStandsOnItsOwn) {
  MenuFixture f;
  auto menu = f.open("悟空", 2002, {15});
  f.choose(menu, 0);
  f.h.wait(1);
  EXPECT_FALSE(f.menuShown());
  ASSERT_TRUE(f.h.screen("querenjiemian")) << "the confirm outlives the menu it came from";
  // Cancel: no recharge, and no menu comes back.
  f.h.tap(*Harness::byTag(f.h.screen("querenjiemian"), 5));
  f.h.wait(1);
  EXPECT_TRUE(f.recharges.empty());
  EXPECT_FALSE(f.menuShown());
  // Again, OK: the recharge centre on its list page for that player.
  menu = f.open("悟空", 2002, {15});
  f.choose(menu, 0);
  f.h.wait(1);
  ASSERT_TRUE(f.h.screen("querenjiemian"));
  f.h.tap(*Harness::byTag(f.h.screen("querenjiemian"), 4));
  f.h.wait(1);
  ASSERT_EQ(f.recharges.size(), 1u);
  EXPECT_EQ(f.recharges[0], values(0, 2002));
}

TEST(PlayerMenuChat, PrivateChatAsksThePlayerOnTheChatWindowAndTheMenuGoes) {
  MenuFixture f;
  auto menu = f.open("李四", 2002, {2});
  f.choose(menu, 0);
  f.h.wait(1);
  EXPECT_FALSE(f.menuShown());
  auto input = f.h.widget("liaotianmain", "ChatInput14");
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->getPlaceHolder(), "对【李四】说:");
}

TEST(PlayerMenuClosing, ARefusedRequestOrACancelledConfirmLeavesTheMenuOpen) {
  struct Row {
    int action;
    std::uint32_t code;
  };
  // Invite into the guild, add a friend by name, invite to a duel: each closes on completion.
  for (const Row& row : {Row{5, messagecode::C_UI_ALLY_INVITE}, Row{4, messagecode::C_UI_ADD_FRIEND},
                         Row{11, messagecode::C_UI_ALLY_INVITE}}) {
    SCOPED_TRACE(row.action);
    MenuFixture f;
    auto menu = f.open("李四", 2002, {row.action});
    f.h.mark();
    f.choose(menu, 0);
    ASSERT_EQ(f.h.sent(row.code).size(), 1u);
    f.h.complete(row.code, 1);
    f.h.wait(1);
    EXPECT_TRUE(f.menuShown()) << "refused";
    f.choose(menu, 0);
    f.h.complete(row.code);
    f.h.wait(1);
    EXPECT_FALSE(f.menuShown()) << "completed";
  }
  // A cancelled delete sends nothing and leaves the menu.
  MenuFixture f;
  auto menu = f.open("李四", 2002, {12});
  f.choose(menu, 0);
  f.h.tap(*Harness::byTag(f.h.screen("querenjiemian"), 5));
  f.h.wait(1);
  EXPECT_TRUE(f.h.sent(messagecode::C_UI_DELETE_FRIEND).empty());
  EXPECT_TRUE(f.menuShown());
}

TEST(PlayerMenuCallers, ApplyingAndWithdrawingActOnlyForTheGuildWindowAndTheRanking) {
  for (int action : {7, 14}) {
    SCOPED_TRACE(action);
    MenuFixture f;
    auto menu = f.open("天宫", 301, {action});
    f.h.mark();
    f.choose(menu, 0);
    f.h.wait(1);
    EXPECT_TRUE(f.h.sent(messagecode::C_UI_PLAYER_APPLY).empty());
    EXPECT_TRUE(f.menuShown());
  }
}

TEST(PlayerMenuCallers, RosesGivenFromTheGuildWindowReadTheHerosValuesAgain) {
  // A member's menu in the guild window: the flower dialog opens and the menu goes; once the
  // roses have gone, the guild's own copy of the hero's gold follows what the hero now holds.
  std::int64_t gold = -1;
  scenario::RunOptions options;
  options.quiet = true;
  options.modules = fixtures::testModules();
  options.finish = [&](sim::Host&, Client& client) {
    gold = client.get<guild::FactionHandle>().Faction_data().gold;
  };
  std::ostringstream out;
  const auto outcome = scenario::play(R"(
hero 0 50
hero 5 100
hero 31 7
hero 32 0
call Faction_main_Open 3
push UI_TYPE_VIEW_MYALLY b:1 i:2 i:55 b:0 b:0 s:"唐僧" s:"" b:3 h:60 i:9 i:9 b:0 b:1 i:56 b:2 b:1 s:"悟空" s:"" b:0 h:40 i:7 i:8 b:0 b:0
complete C_UI_VIEW_MYALLY
tap bangpai_chengyuan ListScroll90[1]/KXWidget114
tap chakan_main ListScroll35[0]/KXWidget37
expect open xianhuazengsong
wait 1
expect gone chakan_main
hero 5 80
tap xianhuazengsong PayForFlowers_Event_TouchUpInside
expect sent C_UI_SEND_FLOWER i:56 h:1
complete C_UI_SEND_FLOWER
)",
                                      "flowers.scn", out, options);
  EXPECT_EQ(outcome, scenario::Outcome::Passed) << out.str();
  EXPECT_EQ(gold, 80);
}

// The marks an application leaves are drawn by the lists that follow the records: the guild list
// and the ranking redraw the row while they are open, and a mark set after they closed draws
// nothing.
TEST(PlayerMenuMarks, AnOpenListRedrawsTheMarkedRowAndAClosedOneDrawsNothing) {
  struct Row {
    const char* name;
    const char* opens;
    const char* closes;
    std::function<void(Client&)> mark;
    const char* screen;
    const char* target;
  };
  const std::vector<Row> rows{
      {"the guild list", R"(
hero 31 -1
call Faction_main_Open
push UI_TYPE_VIEW_ALLY i:200000 h:1 h:1 b:1 {i:901 s:"天下" b:5 i:1001 s:"牛魔王" s:"n.png" b:3 i:18 i:30 b:0}
complete C_UI_VIEW_MYALLY_INFO
)",
       "tap bangpai_main bangpai_main_KXWidget2_Event_TouchUpInside\nwait 1\n",
       [](Client& c) { c.get<guild::FactionHandle>().markApplied(1, 0, true); }, "bangpai_main",
       "bangpai_chushi/ListScroll240[0]/KXWidget39"},
      {"the ranking", R"(
call Rank_Open
push UI_TYPE_VIEW_RANK b:1 {b:2 s:"帮派榜"}
push UI_TYPE_VIEW_RANK_TYPES b:1 h:21 h:22 h:23 h:24 b:1 {i:301 i:2003 b:0 s:"天宫" s:"5" s:"30" s:"王五"} i:0
complete C_UI_VIEW_RANK_TYPES
)",
       "tap paihang_main closeRank_Widget_Event_TouchUpInside\nwait 1\n",
       [](Client& c) { c.get<playerinfo::RankHandle>().markApplied(0, 0, true); }, "paihang_main",
       "ListScroll70[0]/KXWidget49"},
  };
  for (const Row& row : rows) {
    for (bool open : {true, false}) {
      SCOPED_TRACE(std::string(row.name) + (open ? " open" : " closed"));
      bool drawn = false, shown = false;
      scenario::RunOptions options;
      options.quiet = true;
      options.modules = fixtures::testModules();
      options.finish = [&](sim::Host& host, Client& client) {
        auto before = host.journal().size();
        row.mark(client);
        auto root = scenario::inspect::screenRoot(host, client, row.screen);
        shown = root != nullptr;
        if (!root) {
          drawn = host.journal().size() != before;
          return;
        }
        auto mark = scenario::inspect::findTarget(root, row.target).node;
        drawn = mark && mark->isVisible() && mark->getWidgetState(0) &&
                mark->getWidgetState(0)->id != -1;
      };
      std::ostringstream out;
      const std::string text = std::string(row.opens) + (open ? "" : row.closes);
      EXPECT_EQ(scenario::play(text, "marks.scn", out, options), scenario::Outcome::Passed)
          << out.str();
      EXPECT_EQ(shown, open);
      EXPECT_EQ(drawn, open);
    }
  }
}

}  // namespace
}  // namespace pilgrim::testing

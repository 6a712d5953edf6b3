// The activity hub as the game drives it: opened by the description push, a row touched to
// select and touched again to join, the join dispatch by activity id, the way back to the hub,
// and what a push does to an open or closed hub.
#include "activity/hub_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/huodong_handle.h"
#include "activity/join.h"
#include "framework/screens.h"
#include "harness.h"
#include "network/codes.h"
#include "sim/node.h"

namespace pilgrim::testing {
namespace {

using activity::HubScreen;
using activity::HuodongHandle;
using activity::JoinDispatch;
using L = layouts::huodong_mian;

struct HubTest : ::testing::Test {
  Harness h;
  HuodongHandle& handle() { return h.client.get<HuodongHandle>(); }
  void list(std::vector<std::array<int, 4>> rows) {
    sim::PushWriter w;
    w.b(static_cast<std::int64_t>(rows.size()));
    for (const auto& r : rows) w.b(r[0]).h(r[1]).h(r[2]).b(r[3]);
    h.push(modcode::UI_TYPE_VIEW_ACTIVITY_LIST, w);
  }
  void desc(std::int64_t id, const std::string& title, std::int64_t rewards = 0) {
    sim::PushWriter w;
    w.s(title).b(id).w("说明").s("每日").h(10).b(rewards);
    for (std::int64_t k = 0; k < rewards; ++k) w.b(0).h(310).s("铜钱").b(1).w("钱");
    h.push(modcode::UI_TYPE_VIEW_ACTIVITY, w);
    h.wait(1);  // the rows' entrance
  }
  std::shared_ptr<HubScreen> hub() { return HubScreen::find(h.client); }
  std::string title() { return hub()->w(L::KXLabel932)->getString(); }
  // A touch on row k as the list reports it: the index first, then the row's picture.
  void touchRow(int k) {
    auto list = h.widget("huodong_mian", "ListScroll255");
    ASSERT_TRUE(list);
    host::WidgetEvent ev;
    ev.index = k;
    list->setSelectedIndex(k);
    list->fire(host::EventKind::ListIndex, 0, ev);
    ASSERT_TRUE(h.tap("huodong_mian", "ListScroll255[" + std::to_string(k) +
                                          "]/huodong_liebiao1_Event_TouchDownUp_NoDrag"));
  }
  // Records the calls of the openers of activities not built here.
  std::vector<std::pair<std::string, List>> calls;
  void record(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      h.client.ops().define(name, [this, name](const List& args) -> Value {
        calls.emplace_back(name, args);
        return {};
      });
    }
  }
};

// The main face's icon 17 and the quick entry 27 ask for the hub, typed.
TEST_F(HubTest, TheIconAndTheQuickEntryAskForTheHub) {
  h.entry("_initMainface", values(0, 1));
  h.mark();
  h.entry("_touchMainface", values(17));
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_ACTIVITY).size(), 1u);
  EXPECT_FALSE(h.hostCalls("ExtensionLib.setHeroPathStop").empty()) << "the walk stops";
  h.mark();
  h.client.ops().call("EntryManager.quickEntry", values(27));
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_ACTIVITY).size(), 1u);
  EXPECT_FALSE(h.logged("unresolved operation"));
}

TEST_F(HubTest, TheDescriptionPushOpensTheHubOnItsActivitysRow) {
  list({{1, 1, 1, 1}, {5, 2, 2, 1}, {0, 3, 3, 0}});
  desc(5, "大闹天宫");
  ASSERT_TRUE(hub());
  EXPECT_EQ(hub()->selectedRow(), 1u);
  EXPECT_EQ(title(), "大闹天宫");
  EXPECT_EQ(handle().activity_Data().curIndex, 1);
  // An open hub only keeps a later description: the panel stays.
  desc(0, "降魔录");
  EXPECT_EQ(title(), "大闹天宫");
  EXPECT_EQ(handle().descData()->title, "降魔录");
}

// Opening on row 0 lets the rows slide in; opening on another row jumps there at once. The
// description is the pushed text after seven blanks, one span of size 20.
TEST_F(HubTest, TheHubEntersOnRowZeroAndJumpsToAnyOther) {
  for (int row : {0, 2}) {
    SCOPED_TRACE(row);
    Harness g;
    sim::PushWriter l;
    l.b(3).b(1).h(1).h(1).b(1).b(2).h(1).h(1).b(1).b(3).h(1).h(1).b(1);
    g.push(modcode::UI_TYPE_VIEW_ACTIVITY_LIST, l);
    g.push(modcode::UI_TYPE_VIEW_ACTIVITY,
           sim::PushWriter().s("标题").b(row + 1).w("齐天<大圣>").s("每日").h(1).b(0));
    auto picture = g.widget("huodong_mian", "ListScroll255[" + std::to_string(row) + "]/KXWidget844");
    ASSERT_TRUE(picture);
    EXPECT_EQ(sim::touchBlocked(*picture) == nullptr, row != 0);
    auto box = g.widget("huodong_mian", "KXTextPic933");
    ASSERT_TRUE(box);
    ASSERT_FALSE(box->getChildren().empty());
    auto text = std::static_pointer_cast<sim::Node>(box->getChildren().front());
    ASSERT_EQ(text->spans.size(), 1u);
    EXPECT_EQ(text->spans[0].text, "       齐天<大圣>") << "the server's text shows as itself";
    EXPECT_EQ(text->spans[0].size, 20);
  }
}

TEST_F(HubTest, ADescriptionOfNoRowOpensOnTheFirstAndOneWithoutAListOpensNothing) {
  desc(5, "大闹天宫");
  EXPECT_FALSE(hub()) << "no list, no row to open on";
  EXPECT_TRUE(h.logged("no list of activities was pushed"));
  list({{1, 1, 1, 1}, {0, 3, 3, 0}});
  desc(9, "别的");
  ASSERT_TRUE(hub());
  EXPECT_EQ(hub()->selectedRow(), 0u);
  EXPECT_EQ(title(), "别的");
}

// The stamina and power handlers belong to the demon-subduing record's screen alone: no widget
// of the hub is bound to them.
TEST_F(HubTest, TheHubLeavesTheRecordsStaminaAndPowerHandlersToTheRecord) {
  list({{1, 1, 1, 1}});
  desc(1, "一");
  ASSERT_TRUE(hub());
  for (const char* name : {"ActivitysFill_Physic_Widget_Event_TouchUpInside",
                           "ActivitysFill_Fightpower_Widget_Event_TouchUpInside"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(h.widget("huodong_mian", name)) << "no widget of the hub is bound to it";
  }
}

TEST_F(HubTest, TheArrowsAndTheRewardCellsFollowTheList) {
  list({{1, 1, 1, 1}, {2, 1, 1, 1}, {3, 1, 1, 1}, {4, 1, 1, 1}, {5, 1, 1, 1}, {7, 1, 1, 1}});
  desc(1, "一", 7);
  auto left = h.widget("huodong_mian", "KXWidget226");
  auto right = h.widget("huodong_mian", "KXWidget227");
  EXPECT_FALSE(left->isVisible());
  EXPECT_TRUE(right->isVisible()) << "six rows keep the right arrow";
  for (const char* cell : {"KXWidget231", "KXWidget234", "KXWidget237", "KXWidget243",
                           "KXWidget240"}) {
    EXPECT_TRUE(h.widget("huodong_mian", cell)->isVisible()) << cell << ": five of seven shown";
  }
}

// A list push while the hub is open leaves its rows in place but no longer the list's: a touch
// on them would join another activity, so it is ignored until the hub is opened again.
TEST_F(HubTest, AnOpenHubWhoseListWasEmptiedIgnoresTouches) {
  list({{5, 1, 1, 1}, {0, 2, 2, 1}});
  desc(5, "大闹天宫");
  list({{3, 1, 1, 1}});
  h.mark();
  touchRow(0);
  ASSERT_TRUE(h.tap("huodong_mian", "KXWidget930"));
  EXPECT_TRUE(h.sent(messagecode::C_UI_ATTEND_ACTIVITY).empty());
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_ACTIVITY_DESC).empty());
  EXPECT_TRUE(h.logged("the touch is ignored"));
  EXPECT_EQ(title(), "大闹天宫") << "nor is it redrawn";
}

TEST_F(HubTest, TheJoinsCompletionOpensTheActivityByIdAndHidesTheHub) {
  // The activities whose screens are built open through their typed openers (their own
  // tests); these still open by name.
  record({"decisBattle2Main"});
  struct Case {
    std::int64_t id;
    std::vector<std::pair<std::string, List>> opened;
  };
  const Case cases[] = {
      {1, {}},
      {5, {}},  // Havoc in Heaven, built: below
      {7, {}},  // the General's Stage, built: below
      {9, {}},  // the marriage hall, built: its own tests
      {2, {}}, {4, {}}, {10, {}}, {12, {}},
  };
  auto& join = h.client.get<JoinDispatch>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    h.mark();
    bool ran = false;
    join.Joinactivitys(c.id, 1, [&] { ran = true; });
    ASSERT_EQ(h.sent(messagecode::C_UI_ATTEND_ACTIVITY).size(), 1u);
    EXPECT_EQ(h.sent(messagecode::C_UI_ATTEND_ACTIVITY)[0]->values, values(c.id));
    calls.clear();
    h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
    EXPECT_TRUE(ran);
    EXPECT_EQ(calls, c.opened);
    calls.clear();
  }
  // Havoc in Heaven and the General's Stage opened with the join's mode: mode 1 hides Back.
  ASSERT_TRUE(h.screen("huodong_danaotiangong"));
  EXPECT_FALSE(h.widget("huodong_danaotiangong", "KXWidget726")->isVisible());
  ASSERT_TRUE(h.screen("huodong_dianjiangtai"));
  EXPECT_FALSE(h.widget("huodong_dianjiangtai", "KXWidget289")->isVisible());
  // The decisive battle opens its qualifier after a qualifier push, its bracket after a bracket
  // push.
  h.client.get<Screens>().APPCloseForm(h.client.get<Screens>().getselfByxml("huodong_juezhan2"), true);
  handle().setBateselected(0);
  join.Joinactivitys(1, std::nullopt, {});
  h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
  EXPECT_TRUE(h.screen("huodong_juezhan"));
  EXPECT_TRUE(calls.empty());
  handle().setBateselected(1);
  join.Joinactivitys(1, std::nullopt, {});
  h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
  EXPECT_TRUE(h.screen("huodong_juezhan2"));
  EXPECT_TRUE(calls.empty());
  // A failed join opens nothing and runs no callback.
  calls.clear();
  bool ran = false;
  join.Joinactivitys(5, std::nullopt, [&] { ran = true; });
  h.complete(messagecode::C_UI_ATTEND_ACTIVITY, 1);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(calls.empty());
}

TEST_F(HubTest, TheEscortOpensAtOnceAndAnActivitysOwnOpenerReplacesTheName) {
  record({"callMusterMain"});
  auto& join = h.client.get<JoinDispatch>();
  bool ran = false;
  h.mark();
  join.Joinactivitys(6, 1, [&] { ran = true; });
  EXPECT_TRUE(h.sent(messagecode::C_UI_ATTEND_ACTIVITY).empty());
  EXPECT_FALSE(ran);
  // The escort asks for its road at once, with no join.
  ASSERT_EQ(h.sent(messagecode::C_UI_VIEW_ESCORTS).size(), 1u);
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_ESCORTS)[0]->values, values(0));
  std::optional<std::int64_t> modeSeen;
  h.client.get<Openers>().add(openers::callMusterMain,
                              [&](std::optional<std::int64_t>, std::optional<std::int64_t> mode) {
                                modeSeen = mode.value_or(-1);
                              });
  join.Joinactivitys(7, 1, {});
  h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
  EXPECT_EQ(modeSeen, 1);
  EXPECT_TRUE(calls.empty()) << "the name is no longer called";
}

TEST_F(HubTest, JoiningFromTheHubHidesItAndBackShowsItAgain) {
  record({"callMusterMain"});
  list({{5, 1, 1, 1}, {7, 2, 2, 1}});
  desc(5, "大闹天宫");
  desc(7, "点将台");  // the fetch's push
  touchRow(1);
  h.complete(messagecode::C_UI_VIEW_ACTIVITY_DESC);
  EXPECT_EQ(title(), "点将台");
  h.mark();
  touchRow(1);
  EXPECT_EQ(h.sent(messagecode::C_UI_ATTEND_ACTIVITY).at(0)->values, values(7));
  h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
  auto form = hub()->form;
  EXPECT_FALSE(form->isVisible());
  auto mark = h.widget("huodong_mian", "ListScroll255[1]/KXWidget929");
  ASSERT_TRUE(mark);
  h.client.ops().call("Activitys_Back1", values(0));
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(mark->isVisible()) << "flag 0 hides the can-join mark of the row entered from";
  // With the hub closed, Back asks for it and marks nothing.
  hub()->close();
  h.wait(1);
  h.mark();
  h.client.ops().call("Activitys_Back1", values(0));
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_ACTIVITY).size(), 1u);
}

TEST_F(HubTest, ARefusedDescriptionFetchLeavesThePanelAndASecondTouchJoins) {
  list({{5, 1, 1, 1}, {3, 2, 2, 1}});
  desc(5, "大闹天宫");
  touchRow(1);
  h.complete(messagecode::C_UI_VIEW_ACTIVITY_DESC, 1);
  EXPECT_EQ(title(), "大闹天宫");
  h.mark();
  touchRow(1);
  EXPECT_EQ(h.sent(messagecode::C_UI_ATTEND_ACTIVITY).size(), 1u);
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_ACTIVITY_DESC).size(), 1u) << "fetched again";
}

}  // namespace
}  // namespace pilgrim::testing

// The multi-day goal event beyond what biggift.scn shows: pushes naming days or groups the event
// does not have, marks and claim states seen first only stored and later ones redrawn on the open
// screen (and nothing drawn on a closed one), the header's time left, refused requests, a goal of
// six rewards, the final popup's tips and its close after the last reward flew, and each opening
// starting from empty records.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "goals/fs_handle.h"
#include "goals/goal_screens.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

using goals::FsHandle;

// Input for one goal row. Only the number of rewards is given; detail() makes up their contents
// from the index through reward(), so a test can work out the names and amounts it expects.
struct GoalIn {
  std::string desc, progress;
  int rewards = 1;
};
struct GroupIn {
  std::string title;
  std::vector<GoalIn> goals;
};

// k counts from 0 while the texts count from 1: k = 3 writes 63, "奖励4", 1, 13 and "说明4". The
// reward tests rely on these numbers, so a change here changes their expected texts too.
void reward(sim::PushWriter& w, int k) {
  w.h(60 + k).s("奖励" + std::to_string(k + 1)).b(1).i(10 + k).s("说明" + std::to_string(k + 1));
}

// The writes follow the field order of the push: final state, description, seconds left, day
// count, then one title per day. The description goes through w() and the titles through s().
sim::PushWriter header(std::int64_t final, std::int64_t time, int days, const std::string& desc = "目标") {
  sim::PushWriter w;
  w.b(final).w(desc).i(time).b(days);
  for (int d = 1; d <= days; ++d) w.s("第" + std::to_string(d) + "天");
  return w;
}

// Each list is preceded by its own count, taken from the vector, so count and content cannot
// disagree. detail(1, kTwoGroups) begins 1, 2, "登录", 2, "登录1次", "1/1", 1 and then that goal's
// single reward.
sim::PushWriter detail(std::int64_t day, const std::vector<GroupIn>& groups) {
  sim::PushWriter w;
  w.b(day).b(static_cast<std::int64_t>(groups.size()));
  for (const auto& g : groups) {
    w.s(g.title).b(static_cast<std::int64_t>(g.goals.size()));
    for (const auto& goal : g.goals) {
      w.s(goal.desc).s(goal.progress).b(goal.rewards);
      // k restarts at 0 for each goal, so the first reward of any goal is "奖励1" with the amount
      // 10.
      for (int k = 0; k < goal.rewards; ++k) reward(w, k);
    }
  }
  return w;
}

// The claim states nest like the groups of the detail but without texts: states(1, {{1, 1}, {0}})
// writes 1, 2, then 2, 1, 1, then 1, 0. In these tests 1 is a goal that can be claimed and 2 one
// already claimed.
sim::PushWriter states(std::int64_t day, const std::vector<std::vector<int>>& groups) {
  sim::PushWriter w;
  w.b(day).b(static_cast<std::int64_t>(groups.size()));
  for (const auto& g : groups) {
    w.b(static_cast<std::int64_t>(g.size()));
    for (int s : g) w.b(s);
  }
  return w;
}

sim::PushWriter marks(std::optional<std::vector<int>> days, std::int64_t day,
                      const std::vector<int>& groups) {
  sim::PushWriter w;
  // The leading flag is inverted: 0 says day marks follow, 1 says they are left out.
  // marks(std::nullopt, 1, {1, 0}) writes 1, 1, 2, 1, 0. An empty vector is not the same as
  // nullopt: it writes 0 and then a count of 0.
  w.b(days ? 0 : 1);
  if (days) {
    w.b(static_cast<std::int64_t>(days->size()));
    for (int f : *days) w.b(f);
  }
  w.b(day).b(static_cast<std::int64_t>(groups.size()));
  for (int f : groups) w.b(f);
  return w;
}

// Uneven on purpose of the checks: group 1 holds two goals and group 2 one, so a mixed-up group or
// goal index gives another answer. FsHandle counts days, groups and goals from 1, so "战斗5场" is
// goalState(1, 2, 1).
const std::vector<GroupIn> kTwoGroups{
    {"登录", {{"登录1次", "1/1"}, {"登录3次", "1/3", 2}}},
    {"战斗", {{"战斗5场", "0/5"}}},
};

// The opening: the header of three days and day 1's detail come before its completion.
void openEvent(Harness& h, std::int64_t time = 90000, std::int64_t final = 0) {
  h.client.ops().call("fangsong_01_Open", {});
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT, header(final, time, 3));
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT_DETIAL, detail(1, kTwoGroups));
  // This completion opens fs_01, which then draws the records the two pushes stored. The same
  // completion with the code 1 leaves the screen closed, as the test of refused requests shows.
  h.complete(messagecode::C_UI_ATTEND_BIGGIFT);
}

FsHandle& fs(Harness& h) { return h.client.get<FsHandle>(); }

// A mark counts as drawn when a node hangs on state 0 of the widget. A widget that cannot be found
// also gives false, so a false answer alone does not show that the target exists.
bool marked(Harness& h, const std::string& screen, const std::string& target) {
  auto n = h.widget(screen, target);
  return n && n->getWidgetStateNode(0) != nullptr;
}

std::string text(Harness& h, const std::string& target) {
  auto n = h.widget("fs_01", target);
  return n ? n->getString() : "<none>";
}

TEST(GoalEvent, PushesNamingDaysOrGroupsOutsideTheEventAreDroppedWithALogLine) {
  struct Case {
    const char* what;
    bool header;  // a header of three days with day 1 of two groups came first
    // A function rather than a ready push, because the cases send different push types and each
    // must run on its own harness after mark().
    std::function<void(Harness&)> push;
    std::function<bool(const FsHandle&)> kept;  // what the push may store
    std::function<bool(const FsHandle&)> dropped;
    const char* log;
  };
  const Case cases[] = {
      {"a detail before any header", false,
       [](Harness& h) { h.push(modcode::UI_TYPE_VIEW_BIGGIFT_DETIAL, detail(1, kTwoGroups)); },
       [](const FsHandle&) { return true; },
       [](const FsHandle& f) { return !f.day(1) && f.curDay() == 0; },
       "the detail of day 1 dropped (no header came since the opening)"},
      {"a detail of day 4 of three", true,
       [](Harness& h) { h.push(modcode::UI_TYPE_VIEW_BIGGIFT_DETIAL, detail(4, kTwoGroups)); },
       [](const FsHandle& f) { return f.day(1) != nullptr; },
       [](const FsHandle& f) { return !f.day(4) && f.curDay() == 1; },
       "the detail of day 4 dropped (the event has 3 days)"},
      {"a detail of day 0", true,
       [](Harness& h) { h.push(modcode::UI_TYPE_VIEW_BIGGIFT_DETIAL, detail(0, kTwoGroups)); },
       [](const FsHandle& f) { return f.day(1) != nullptr; },
       [](const FsHandle& f) { return !f.day(0) && f.curDay() == 1; },
       "the detail of day 0 dropped"},
      {"claim states of day 9", true,
       [](Harness& h) { h.push(modcode::UI_TYPE_VIEW_BIGGIFT_BUTTON, states(9, {{1}})); },
       [](const FsHandle&) { return true; },
       [](const FsHandle& f) { return f.fsIsBtnsMark().empty(); },
       "claim states of day 9 dropped"},
      {"day marks past the third and group marks of day 7", true,
       [](Harness& h) {
         // Five day marks meet an event of three days, and the group marks name day 7. Marks 1 to
         // 3 are stored, so dayMark(3) is 1; marks 4 and 5 and all of day 7 are dropped.
         h.push(modcode::UI_TYPE_VIEW_BIGGIFT_STATE, marks(std::vector{0, 1, 1, 1, 1}, 7, {1}));
       },
       [](const FsHandle& f) { return f.dayMark(3) == 1; },
       [](const FsHandle& f) { return !f.dayMark(4) && f.groupMarks().empty(); },
       "the marks of days 4 to 5 dropped (the event has 3 days)"},
      {"claim states of a third group of a day of two", true,
       [](Harness& h) {
         // Groups 1 and 2 are stored although the push also names a third: goal 2 of group 1
         // becomes 2 and the goal of group 2 becomes 0. The "1 groups" in the log line is how many
         // were dropped, not a group number.
         h.push(modcode::UI_TYPE_VIEW_BIGGIFT_BUTTON, states(1, {{1, 2}, {0}, {1}}));
       },
       [](const FsHandle& f) { return f.goalState(1, 1, 2) == 2 && f.goalState(1, 2, 1) == 0; },
       [](const FsHandle& f) { return !f.goalState(1, 3, 1); },
       "groups outside the day: claim states of 1 groups day 1 does not hold dropped"},
      {"group marks of a third group of a day of two", true,
       [](Harness& h) { h.push(modcode::UI_TYPE_VIEW_BIGGIFT_STATE, marks(std::nullopt, 1, {1, 0, 1})); },
       [](const FsHandle& f) { return f.groupMark(1, 1) == 1 && f.groupMark(1, 2) == 0; },
       [](const FsHandle& f) { return !f.groupMark(1, 3); },
       "group marks of 1 groups day 1 does not hold dropped"},
  };
  for (const auto& c : cases) {
    // A new harness for each case, since records left by one case would satisfy or spoil the
    // checks of the next.
    Harness h;
    if (c.header) {
      h.push(modcode::UI_TYPE_VIEW_BIGGIFT, header(0, 100, 3));
      h.push(modcode::UI_TYPE_VIEW_BIGGIFT_DETIAL, detail(1, kTwoGroups));
    }
    // Set after the header and detail, so that the expected line must come from the push under
    // test.
    h.mark();
    c.push(h);
    EXPECT_TRUE(c.kept(fs(h))) << c.what;
    EXPECT_TRUE(c.dropped(fs(h))) << c.what;
    EXPECT_TRUE(h.logged(c.log)) << c.what;
  }
}

// Day marks, group marks and claim states each have a first push of their own. The first states
// come after two mark pushes and are still only stored, so one kind of record does not count as
// the first of another.
TEST(GoalEvent, MarksAndStatesSeenFirstAreOnlyStoredLaterChangesRedrawTheOpenScreen) {
  Harness h;
  openEvent(h);
  ASSERT_TRUE(h.screen("fs_01"));
  // the first mark push after the opening, and day 1's first group marks: only stored
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT_STATE, marks(std::vector{1, 0, 0}, 1, {1, 0}));
  EXPECT_FALSE(marked(h, "fs_01", "ListScroll31[0]/KXWidget34"));
  EXPECT_FALSE(marked(h, "fs_01", "KXWidget26"));
  EXPECT_EQ(fs(h).dayMark(1), 1);
  // later changes show at once where the screen shows them; unchanged ones stay as drawn
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT_STATE, marks(std::vector{1, 1, 0}, 1, {1, 1}));
  // Against the push before, only day 2 and group 2 went from 0 to 1. Day 1 and group 1 hold 1 in
  // the records but did not change, so they stay without a drawn mark.
  EXPECT_FALSE(marked(h, "fs_01", "ListScroll31[0]/KXWidget34"));
  EXPECT_TRUE(marked(h, "fs_01", "ListScroll31[1]/KXWidget34"));
  EXPECT_FALSE(marked(h, "fs_01", "KXWidget26"));
  EXPECT_TRUE(marked(h, "fs_01", "KXWidget28"));
  // the first states of day 1: stored, the rows as they were
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT_BUTTON, states(1, {{1, 1}, {0}}));
  EXPECT_TRUE(h.widget("fs_01", "ListScroll40[0]/KXWidget146")->isVisible());
  EXPECT_FALSE(h.widget("fs_01", "ListScroll40[0]/KXWidget124")->isVisible());
  EXPECT_EQ(text(h, "ListScroll40[0]/KXLabel147"), "1/1");
  // goal 1 claimed: its row at once, without its progress; group 2's change shows nowhere yet
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT_BUTTON, states(1, {{2, 1}, {1}}));
  // From {1, 1}, {0} to {2, 1}, {1}: goal 1 of the shown group changed and its button gives way to
  // the claimed picture, while goal 2 is as before and keeps "1/3".
  EXPECT_FALSE(h.widget("fs_01", "ListScroll40[0]/KXWidget146")->isVisible());
  EXPECT_TRUE(h.widget("fs_01", "ListScroll40[0]/KXWidget124")->isVisible());
  EXPECT_EQ(text(h, "ListScroll40[0]/KXLabel147"), "");
  EXPECT_EQ(text(h, "ListScroll40[1]/KXLabel147"), "1/3");
  // Switching to group 2 draws its row from the stored states, so the change from 0 to 1 that came
  // while group 1 was shown appears now, as a button that is not gray.
  ASSERT_TRUE(h.tap("fs_01", "KXWidget20"));
  auto only = h.widget("fs_01", "ListScroll40[0]/KXWidget146");
  ASSERT_TRUE(only);
  EXPECT_FALSE(only->isGray());
  // closed: a push draws nothing
  ASSERT_TRUE(h.tap("fs_01", "KXWidget5"));
  ASSERT_FALSE(h.screen("fs_01"));
  // Drops the animations made while the screen was open; otherwise the check for no createInUI
  // call would count them.
  h.mark();
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT_STATE, marks(std::vector{0, 0, 1}, 1, {0, 0}));
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT_BUTTON, states(1, {{1, 1}, {2}}));
  // The final state goes from 0 to 1 here, which on an open screen would draw a mark on
  // KXWidget92.
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT, header(1, 50, 3));
  EXPECT_TRUE(h.hostCalls("SkeletonPlayer.createInUI").empty());
  // Closing stops the drawing but not the storing: the records take the new values of both pushes.
  EXPECT_EQ(fs(h).dayMark(3), 1);
  EXPECT_EQ(fs(h).goalState(1, 2, 1), 2);
}

TEST(GoalEvent, AHeaderPushRedrawsOnlyTheFinalMark) {
  Harness h;
  // 5000 seconds are 1 hour (3600), 23 minutes (1380) and 20 seconds, hence "01:23:20" below. The
  // label keeps that value although the next header says 10.
  openEvent(h, 5000, 0);
  EXPECT_FALSE(marked(h, "fs_01", "KXWidget92"));
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT, header(1, 10, 3, "新的说明"));
  EXPECT_TRUE(marked(h, "fs_01", "KXWidget92"));
  EXPECT_EQ(text(h, "KXLabel7"), "目标");
  EXPECT_EQ(text(h, "KXLabel22"), "01:23:20");
  // Final state 2 takes away the mark that 1 had drawn, so the mark follows the state both ways.
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT, header(2, 10, 3));
  EXPECT_FALSE(marked(h, "fs_01", "KXWidget92"));
}

TEST(GoalEvent, TimeLeftCountsDownAndStopsAtZero) {
  struct Case {
    std::int64_t time;
    const char* shown;
  };
  const Case cases[] = {
      {90000, " 1天"},     // 25 hours: the whole days
      {86400, " 1天"},
      {3599, "00:59:59"},  // below a day: hours, minutes, seconds
      {0, "00:00:00"},
      {-20, "00:00:00"},
  };
  for (const auto& c : cases) {
    Harness h;
    openEvent(h, c.time);
    EXPECT_EQ(text(h, "KXLabel22"), c.shown) << c.time;
    auto screen = goals::EventScreen::find(h.client);
    ASSERT_TRUE(screen);
    // With a time of 0 or below no countdown is started at all, and the label is written once as
    // zeros.
    EXPECT_EQ(screen->counting(), c.time > 0) << c.time;
  }
  Harness h;
  openEvent(h, 2);
  // Slightly more than a second, so exactly one tick has passed: 2 becomes 1.
  h.wait(1.05);
  EXPECT_EQ(text(h, "KXLabel22"), "00:00:01");
  // Longer than the one second left, so a countdown that failed to stop would show here as a value
  // below zero or as still counting.
  h.wait(3);
  EXPECT_EQ(text(h, "KXLabel22"), "00:00:00");
  auto screen = goals::EventScreen::find(h.client);
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->counting());
}

TEST(GoalEvent, RefusedRequestsChangeNothing) {
  {
    Harness h;
    h.client.ops().call("fangsong_01_Open", {});
    h.push(modcode::UI_TYPE_VIEW_BIGGIFT, header(0, 100, 3));
    // The header is already stored at this point; the refusal alone keeps the screen from opening.
    h.complete(messagecode::C_UI_ATTEND_BIGGIFT, 1);
    EXPECT_FALSE(h.screen("fs_01"));
  }
  Harness h;
  openEvent(h);
  // State 1 makes goal 1 claimable, so that the tap on its button further down does send a
  // request.
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT_BUTTON, states(1, {{1, 0}, {0}}));
  // a day request refused: day 1 stays selected
  auto list = h.widget("fs_01", "ListScroll31");
  // The list reports the index under the finger before the cell is tapped. It counts from 0, so 2
  // is day 3, the same cell as ListScroll31[2].
  host::WidgetEvent ev;
  ev.index = 2;
  list->fire(host::EventKind::ListIndex, 0, ev);
  h.tap(*h.widget("fs_01", "ListScroll31[2]/KXWidget33"), 5);
  // Without this check the test could pass with no request sent, since day 1 would then stay
  // selected anyway.
  ASSERT_EQ(h.sent(messagecode::C_UI_ATTEND_BIGGIFT_DATAIL).size(), 1u);
  h.complete(messagecode::C_UI_ATTEND_BIGGIFT_DATAIL, 1);
  // selectedDay() counts from 0, unlike the days in FsHandle: 0 is day 1.
  EXPECT_EQ(goals::EventScreen::find(h.client)->selectedDay(), 0);
  EXPECT_EQ(h.widget("fs_01", "ListScroll31[0]/KXWidget33")->getWidgetState(0)->id, 6);
  // a claim refused: the row as it was, no claim sound
  h.mark();
  h.tap(*h.widget("fs_01", "ListScroll40[0]/KXWidget146"), 5);
  ASSERT_EQ(h.sent(messagecode::C_UI_POST_BIGGIFT).size(), 1u);
  h.complete(messagecode::C_UI_POST_BIGGIFT, 1);
  EXPECT_TRUE(h.widget("fs_01", "ListScroll40[0]/KXWidget146")->isVisible());
  EXPECT_TRUE(h.sounds().empty());
  // the final reward refused: no popup
  ASSERT_TRUE(h.tap("fs_01", "KXWidget8"));
  // The tap only sends the request for the final reward; fs_04 waits for the answer, so a refusal
  // must leave it closed.
  h.complete(messagecode::C_UI_ATTEND_BIGGIFT_TOTAL, 1);
  EXPECT_FALSE(h.screen("fs_04"));
}

TEST(GoalEvent, AGoalShowsAtMostFourRewardsAndItsClaimFliesThem) {
  Harness h;
  h.client.ops().call("fangsong_01_Open", {});
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT, header(0, 100, 2));
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT_DETIAL, detail(2, {{"大礼", {{"六样", "0/1", 6}}}}));
  h.complete(messagecode::C_UI_ATTEND_BIGGIFT);
  for (const char* frame : {"KXWidget142", "KXWidget160", "KXWidget156", "KXWidget152"}) {
    EXPECT_TRUE(h.widget("fs_01", std::string("ListScroll40[0]/") + frame)->isVisible()) << frame;
  }
  // The fourth reward has k = 3 and so the amount 10 + 3 = 13, which shows that the first four of
  // the six are kept, in order.
  EXPECT_EQ(text(h, "ListScroll40[0]/KXLabel155"), "13");
  // Counted before the claim, so the difference is what the claim itself adds: 4, one for each
  // reward shown and not one for each of the six in the push.
  const auto before = h.host.layouts().existingForms()["lingquxiaoguo"];
  h.tap(*h.widget("fs_01", "ListScroll40[0]/KXWidget146"), 5);
  ASSERT_EQ(h.sent(messagecode::C_UI_POST_BIGGIFT).size(), 1u);
  // The request names day 2, group 1, goal 1, all counted from 1.
  EXPECT_EQ(h.sent(messagecode::C_UI_POST_BIGGIFT)[0]->values, (List{Value(2), Value(1), Value(1)}));
  h.complete(messagecode::C_UI_POST_BIGGIFT);
  EXPECT_EQ(h.host.layouts().existingForms()["lingquxiaoguo"] - before, 4);
}

TEST(FinalReward, TipsForEachShownRewardAndTheClaimClosesAfterTheLastFly) {
  Harness h;
  // Final state 1 makes the final reward claimable, so the popup's button must not be gray.
  openEvent(h, 100, 1);
  ASSERT_TRUE(h.tap("fs_01", "KXWidget8"));
  // The final reward's push: the reward count, the rewards in the same form as in a goal, then a
  // text written through w().
  sim::PushWriter w;
  w.b(2);
  reward(w, 0);
  reward(w, 1);
  w.w("七日全部完成");
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT_TOTAL, w);
  h.complete(messagecode::C_UI_ATTEND_BIGGIFT_TOTAL);
  ASSERT_TRUE(h.screen("fs_04"));
  EXPECT_EQ(h.widget("fs_04", "KXLabel258")->getString(), "奖励2");
  EXPECT_FALSE(h.widget("fs_04", "KXWidget250")->isVisible());
  EXPECT_FALSE(h.widget("fs_04", "KXWidget264")->isGray());
  for (const auto& [icon, desc] : {std::pair{"KXWidget235", "说明1"}, std::pair{"KXWidget259", "说明2"}}) {
    // The tip is read between the two taps: the first brings up the description, and the second
    // ends the touch before the next icon is tried.
    h.tap(*h.widget("fs_04", icon), 0);
    auto shown = h.shows("fs_04");
    EXPECT_NE(std::find(shown.begin(), shown.end(), desc), shown.end()) << icon;
    h.tap(*h.widget("fs_04", icon), 3);
  }
  ASSERT_TRUE(h.tap("fs_04", "KXWidget264"));
  // Three zeros stand where a goal's claim has day, group and goal; this is how the final reward
  // is asked for.
  EXPECT_EQ(h.sent(messagecode::C_UI_POST_BIGGIFT)[0]->values, (List{Value(0), Value(0), Value(0)}));
  // The header with state 2 comes before the claim's completion and already swaps the button for
  // the claimed picture in the popup.
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT, header(2, 100, 3));
  EXPECT_TRUE(h.widget("fs_04", "KXWidget332")->isVisible());
  EXPECT_FALSE(h.widget("fs_04", "KXWidget264")->isVisible());
  h.complete(messagecode::C_UI_POST_BIGGIFT);
  EXPECT_TRUE(h.screen("fs_04"));  // the rewards fly first
  h.wait(3);
  EXPECT_FALSE(h.screen("fs_04"));
  EXPECT_TRUE(h.screen("fs_01"));
}

TEST(GoalEvent, EachOpeningStartsFromEmptyRecords) {
  Harness h;
  openEvent(h);
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT_STATE, marks(std::vector{1, 0, 0}, 1, {1, 0}));
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT_BUTTON, states(1, {{1, 1}, {0}}));
  ASSERT_TRUE(h.tap("fs_01", "KXWidget5"));
  h.client.ops().call("fangsong_01_Open", {});
  // Checked before any new push, so it is the opening call itself that empties the records.
  EXPECT_FALSE(fs(h).fsExtraData());
  EXPECT_FALSE(fs(h).day(1));
  EXPECT_EQ(fs(h).curDay(), 0);
  EXPECT_TRUE(fs(h).dayMarks().empty());
  EXPECT_TRUE(fs(h).fsIsBtnsMark().empty());
  // the new opening's first mark push is only stored again
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT, header(0, 100, 3));
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT_DETIAL, detail(2, kTwoGroups));
  h.complete(messagecode::C_UI_ATTEND_BIGGIFT);
  // Only day 2 has a detail in this opening and the screen starts on it: index 1, counted from 0.
  EXPECT_EQ(goals::EventScreen::find(h.client)->selectedDay(), 1);
  // Had the old marks {1, 0, 0} survived, day 2 going from 0 to 1 would count as a change and be
  // drawn.
  h.push(modcode::UI_TYPE_VIEW_BIGGIFT_STATE, marks(std::vector{0, 1, 0}, 2, {1}));
  EXPECT_FALSE(marked(h, "fs_01", "ListScroll31[1]/KXWidget34"));
}

}  // namespace
}  // namespace pilgrim::testing

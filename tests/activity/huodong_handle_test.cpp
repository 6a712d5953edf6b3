// The activity handler and its state: the hero's resources, the list and description pushes,
// the attempts push, the requests, and the emptyings that every activity hears of.
#include "activity/huodong_handle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/join.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

using activity::Emptying;
using activity::HuodongHandle;

// Drives the activity handler through the harness by server pushes, direct calls and host entries,
// then reads the state it keeps. The push writers below set the fields in the order the readers
// take them, so a changed order breaks the tests as a changed message would. Tests look at the
// state through data() after the step that should have changed it, and a request's effect may need
// its completion as well as the push before it.
struct ActivityTest : ::testing::Test {
  Harness h;
  HuodongHandle& handle() { return h.client.get<HuodongHandle>(); }
  const activity::ActivityData& data() { return handle().activity_Data(); }
  // Today's list: (id, picture, second picture, can join) per activity.
  void list(std::initializer_list<std::array<int, 4>> rows) {
    sim::PushWriter w;
    // The row count goes first and here matches the rows written; the test of cut pushes writes
    // its own list to make the two disagree.
    w.b(static_cast<std::int64_t>(rows.size()));
    for (const auto& r : rows) w.b(r[0]).h(r[1]).h(r[2]).b(r[3]);
    h.push(modcode::UI_TYPE_VIEW_ACTIVITY_LIST, w);
  }
  // A description of `id` at `level` with rewards of the given grades.
  void desc(std::int64_t id, std::int64_t level, std::vector<std::int64_t> grades = {}) {
    sim::PushWriter w;
    w.s("大闹天宫").b(id).w("齐天大圣").s("每日一次").h(level).b(static_cast<std::int64_t>(grades.size()));
    // The grade is the fourth of a reward's five fields, and the one that varies between rewards
    // here.
    for (auto g : grades) w.b(0).h(310).s("铜钱").b(g).w("可以买东西");
    h.push(modcode::UI_TYPE_VIEW_ACTIVITY, w);
  }
  void attempts(std::int64_t left, std::int64_t most) {
    // The attempts left go before the most allowed: attempts(2, 5) is what shows as "2/5".
    h.push(modcode::UI_TYPE_RESET_ATTEND_TIMES, sim::PushWriter().b(left).b(most));
  }
};

TEST_F(ActivityTest, MaterialSupplyCopiesTheHerosResourcesWhenAskedAndNotBefore) {
  auto& props = h.host.gameCore().hero.props;
  props[5] = 300;
  props[4] = 123456;
  props[22] = 150;  // above the maximum shown: copied as it is
  props[6] = 42;
  // The getter reads the hero directly, in the order gold, money, stamina, level, and leaves the
  // stored state unset, as the next check shows.
  EXPECT_EQ(handle().getGoldAndMoney(), std::make_tuple(300, 123456, 150, 42));
  EXPECT_FALSE(data().gold) << "nothing is copied before a screen asks";
  handle().materialSupply();
  EXPECT_EQ(data().gold, 300);
  EXPECT_EQ(data().money, 123456);
  EXPECT_EQ(data().phypower, 150);
  // The maximum is 120 although the hero has 150, so the copy neither raises the maximum nor cuts
  // the stamina down to it.
  EXPECT_EQ(data().max_phypower, 120);
  EXPECT_EQ(data().my_level, 42);
  props[5] = 10;
  EXPECT_EQ(data().gold, 300) << "a change of the hero's gold is seen by the next copy";
  handle().materialSupply();
  EXPECT_EQ(data().gold, 10);
}

TEST_F(ActivityTest, AListPushEmptiesTheStateBeforeStoringTheNewList) {
  std::vector<Emptying> heard;
  // The listener is added before the first push, so both list pushes are heard and the expected
  // record has two entries.
  handle().onEmptied([&](Emptying why) { heard.push_back(why); });
  list({{{5, 11, 12, 1}}, {{0, 13, 14, 0}}});
  handle().materialSupply();
  handle().setAddUid(3);
  handle().setBateselected(0);
  // The proxy is held by this local until the test ends, so an expired reference below means that
  // the state let go of it, not that the proxy died.
  auto hub = h.client.treller().create_proxy();
  handle().setEnteredFrom(hub);
  list({{{7, 1, 2, 1}}});
  ASSERT_EQ(data().activitys.size(), 1u) << "two lists in a row leave only the second";
  EXPECT_EQ(data().activitys[0].id, 7);
  EXPECT_FALSE(data().gold);
  EXPECT_FALSE(data().addUid);
  EXPECT_FALSE(data().Bateselected);
  EXPECT_TRUE(data().f.expired()) << "the hub the player entered from goes with the list";
  EXPECT_EQ(heard, (std::vector<Emptying>{Emptying::ListPush, Emptying::ListPush}));
}

TEST_F(ActivityTest, ADescriptionIsReadyToShow) {
  h.host.gameCore().hero.props[6] = 30;
  list({{{5, 11, 12, 1}}});
  // The second and third grades, -1 and 8, lie just outside the range on either side; 7 is the
  // highest one accepted.
  desc(5, 40, {2, -1, 8, 7, 3, 1});
  const auto& d = handle().descData();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "大闹天宫");
  EXPECT_EQ(d->levelText, "40级");
  EXPECT_EQ(d->color, 0xFF0000) << "the hero is below the level";
  ASSERT_EQ(d->awards.size(), 6u) << "every reward is read; the hub shows five";
  // A grade outside 0-7 is taken as 0: the name colour and frame of grade 0.
  for (std::size_t k : {1u, 2u}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(d->awards[k].equipgrade, 0);
    // The quality table is entered at grade plus one: grade 0 uses entry 1, and grade 2 below uses
    // entry 3.
    EXPECT_EQ(d->awards[k].namecolor, EQUIP_QUALITY[1].nameColor);
    EXPECT_EQ(d->awards[k].smallFrame, EQUIP_QUALITY[1].smallFrame);
  }
  EXPECT_EQ(d->awards[0].namecolor, EQUIP_QUALITY[3].nameColor);
  h.host.gameCore().hero.props[6] = 40;
  // Level 40 against a required 40 counts as reached; the red colour is for a hero strictly below,
  // such as 30 against 40 above.
  desc(5, 40);
  EXPECT_EQ(handle().descData()->color, 0xFFFFFF) << "at the level the text is white";
}

TEST_F(ActivityTest, CutPushesChangeNothing) {
  list({{{5, 11, 12, 1}}});
  desc(5, 40);
  // The count promises two rows but one follows. The complete row 9 must not be stored either, and
  // the old list must not be emptied before the whole push has been read.
  h.push(modcode::UI_TYPE_VIEW_ACTIVITY_LIST, sim::PushWriter().b(2).b(9).h(1).h(2).b(1));
  ASSERT_EQ(data().activitys.size(), 1u);
  EXPECT_EQ(data().activitys[0].id, 5);
  // The title is read in full before the push runs out, yet the old title has to stay.
  h.push(modcode::UI_TYPE_VIEW_ACTIVITY, sim::PushWriter().s("别的").b(0));
  EXPECT_EQ(handle().descData()->title, "大闹天宫");
  // Activity 0 is one whose text the push does write, so an unset text can only come from the
  // missing second number.
  handle().setAddUid(0);
  h.push(modcode::UI_TYPE_RESET_ATTEND_TIMES, sim::PushWriter().b(2));
  EXPECT_FALSE(data().addNum);
}

TEST_F(ActivityTest, TheAttemptsPushWritesTheTextTheBuyingScreenShows) {
  struct Case {
    std::optional<std::int64_t> uid;
    std::optional<std::string> shown;
  };
  // Activities 0, 5 and 12 get "left/most", activity 3 gets the number left alone. "kept" is a
  // marker for the branch below, not a text the state ever holds.
  const Case cases[] = {
      {0, "2/5"}, {5, "2/5"}, {12, "2/5"}, {3, "2"},
      // any other activity keeps what was there
      {7, "kept"}, {std::nullopt, "kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uid.value_or(-1));
    // Each case starts from a stored "9/9", which proves that the emptying clears the text and
    // that no earlier case leaks into the next.
    handle().setAddUid(0);
    attempts(9, 9);
    ASSERT_EQ(data().addNum, "9/9");
    list({});  // an emptying
    if (c.uid) handle().setAddUid(*c.uid);
    attempts(2, 5);
    // After the emptying there is nothing to keep, so an activity the push does not write ends
    // with no text at all.
    if (*c.shown == "kept") {
      EXPECT_FALSE(data().addNum);
    } else {
      EXPECT_EQ(data().addNum, c.shown);
    }
  }
  // A value from before is kept for an activity the push does not write.
  handle().setAddUid(3);
  attempts(4, 5);
  // The activity changes here without an emptying, so the "4" written for activity 3 survives the
  // push of 1/5.
  handle().setAddUid(7);
  attempts(1, 5);
  EXPECT_EQ(data().addNum, "4");
}

TEST_F(ActivityTest, TheRequestsGoOutWithTheActivityId) {
  list({{{5, 11, 12, 1}}, {{12, 13, 14, 0}}});
  h.mark();
  handle().huodong_Open();
  int done = 0;
  // The three callbacks share one counter, which reaches 3 when each request's completion runs its
  // callback once.
  handle().JoinActivitys([&] { ++done; }, 12);
  handle().PurChaseChall([&] { ++done; }, 3);
  handle().sentActivitsJS([&] { ++done; }, 5);
  ASSERT_EQ(h.sent(messagecode::C_UI_VIEW_ACTIVITY).size(), 1u);
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_ACTIVITY)[0]->values.empty());
  EXPECT_EQ(h.sent(messagecode::C_UI_ATTEND_ACTIVITY).at(0)->values, values(12));
  EXPECT_TRUE(h.logged("uid = 12"));
  EXPECT_EQ(h.sent(messagecode::C_UI_INCREASE_ATTEND_TIMES).at(0)->values, values(3));
  EXPECT_EQ(h.sent(messagecode::C_UI_ACTIVITY_QUIT).at(0)->values, values(5));
  h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
  h.complete(messagecode::C_UI_INCREASE_ATTEND_TIMES);
  h.complete(messagecode::C_UI_ACTIVITY_QUIT);
  EXPECT_EQ(done, 3);
  // A description fetch of row 2 (from 1): the push before the completion goes to that row.
  handle()._getActivitysDesc({}, 2);
  // The row is turned into its activity's id before sending: row 2 is the second entry, whose id
  // is 12.
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_ACTIVITY_DESC).at(0)->values, values(12));
  desc(99, 1);  // the server's answer, whatever it describes
  EXPECT_FALSE(data().activitys[1].desc) << "the description waits for the completion";
  h.complete(messagecode::C_UI_VIEW_ACTIVITY_DESC);
  ASSERT_TRUE(data().activitys[1].desc);
  // The description lands on the row that was asked for, not on one matched by its own id: 99 is
  // in no row of the list.
  EXPECT_EQ(data().activitys[1].desc->id, 99);
  EXPECT_TRUE(h.logged(",,2"));
}

TEST_F(ActivityTest, TheRulesPushIsLoggedAndDropped) {
  h.mark();
  h.push(modcode::UI_TYPE_VIEW_ACTIVITY_RULE, sim::PushWriter().b(1).w("规则"));
  EXPECT_TRUE(h.logged("push " + std::to_string(modcode::UI_TYPE_VIEW_ACTIVITY_RULE) + " dropped"));
  EXPECT_FALSE(h.logged("unresolved operation"));
}

// The data reset and the game exit empty the state, and every activity's listener hears it.
TEST_F(ActivityTest, TheAccountResetsEmptyTheStateAndTellTheListeners) {
  std::vector<Emptying> heard;
  handle().onEmptied([&](Emptying why) { heard.push_back(why); });
  for (const char* entry : {"ClearScriptDataTable", "changeGameAccount"}) {
    SCOPED_TRACE(entry);
    list({{{5, 11, 12, 1}}});
    handle().materialSupply();
    // The generation is taken before the reset; holds() then answers false for it, which is how a
    // holder of the old number learns that the state it knew is gone.
    const auto before = handle().generation();
    // The list push above was itself heard as an emptying, so the record is cleared to leave the
    // reset's call alone in it.
    heard.clear();
    h.entry(entry);
    EXPECT_TRUE(data().activitys.empty());
    EXPECT_FALSE(data().gold);
    EXPECT_FALSE(handle().holds(before));
    EXPECT_EQ(heard, (std::vector<Emptying>{Emptying::AccountReset}));
  }
}

// Later activities bind their readers under the handler's name; the dispatch reaches them.
TEST_F(ActivityTest, ReadersBoundUnderTheHandlersNameAreReachedByTheirPush) {
  // A class local to a function cannot use the function's automatic variables, so the counter has
  // to be static for Later to reach it.
  static int reads = 0;
  struct Later {
    explicit Later(Client&) {}
    void getMoneyTreeData() { ++reads; }
  };
  h.client.install<Later>();
  // The method belongs to Later but is bound through HuodongHandle, so the push finds it under the
  // handler's name.
  HuodongHandle::bindReader(h.client, "getMoneyTreeData", &Later::getMoneyTreeData);
  h.push(modcode::UI_TYPE_VIEW_SHAKE_MONEY_TREE);
  EXPECT_EQ(reads, 1);
}

}  // namespace
}  // namespace pilgrim::testing

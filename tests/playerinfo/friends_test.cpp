// The friends screen beyond what friends.scn shows: paging by pulls, the three stamina states and
// the stamina taken, the empty list, the tab opened on requests, the add popup's empty name and
// failed add, and a completed answer while the screen is closed.
#include <gtest/gtest.h>

#include <string>

#include "framework/ui_manager.h"
#include "harness.h"
#include "network/codes.h"
#include "playerinfo/friends.h"

namespace pilgrim::testing {
namespace {

// The field order matters, as the tests fill it by position: {7, 1, 0, 37} is friend 7, online,
// stamina flag 0, progress 37. The defaults give an online friend whose stamina can be taken.
struct Friend {
  std::int64_t id = 100;
  std::int64_t online = 1;
  std::int64_t flag = 1;
  std::int64_t finish = 0;
};

sim::PushWriter friendList(const std::vector<Friend>& list, std::int64_t isNew = 0) {
  sim::PushWriter w;
  w.b(isNew).i(static_cast<std::int64_t>(list.size()));
  for (const Friend& f : list) {
    w.i(f.id).s("head.png").s("友" + std::to_string(f.id)).h(30).s("长安").b(f.online).b(f.flag);
    // The progress is in the push only for flag 0. Writing it for flags 1 or 2 would shift the
    // fields that follow it.
    if (f.flag == 0) w.h(f.finish);
    w.b(0).b(0);
  }
  return w;
}
// Ids run from 100, so row k of the list is friend 100 + k.
std::vector<Friend> many(int n) {
  std::vector<Friend> out;
  for (int k = 0; k < n; ++k) out.push_back({100 + k});
  return out;
}
// Ids start at 200 to keep requests apart from the friends of many(), which start at 100.
sim::PushWriter requestList(int n) {
  sim::PushWriter w;
  w.i(n);
  for (int k = 0; k < n; ++k) w.i(200 + k).s("head.png").s("求" + std::to_string(k)).h(20).b(0).b(0).b(0);
  return w;
}

// Request, push, completion, in that order: the push fills the records and the completion brings
// up the screen. A failed check here leaves only the helper, not the calling test.
void openFriends(Harness& h, const std::vector<Friend>& list) {
  h.client.get<playerinfo::GoodFriendHandle>().GoodFriend_Open();
  h.push(modcode::UI_TYPE_VIEW_FRIENDS, friendList(list));
  h.complete(messagecode::C_UI_VIEW_ALLFRIEND);
  ASSERT_TRUE(h.screen("haoyou_main"));
}
int rows(Harness& h, const std::string& list) {
  auto node = h.widget("haoyou_main", list);
  // A list that cannot be found gives -1, so a check for 0 rows passes only when the list is there
  // and empty.
  return node ? node->getListNodeCount() : -1;
}
// Acts out a drag. The offset of 30 is set before the touches, so the handlers already find the
// list pulled when events 0, 1 and 3 reach them.
void pull(Harness& h, const std::string& list) {
  auto node = h.widget("haoyou_main", list);
  ASSERT_TRUE(node);
  node->setContentOffset({0, 30});
  host::WidgetEvent ev;
  ev.y = 400;
  node->fire(host::EventKind::Touch, 0, ev);
  ev.y = 380;
  node->fire(host::EventKind::Touch, 1, ev);
  node->fire(host::EventKind::Touch, 3, ev);
}
// A tap on a row's button: the list reports the row, then the button its touch.
void tapRow(Harness& h, const std::string& list, int row, const std::string& button) {
  auto node = h.widget("haoyou_main", list);
  ASSERT_TRUE(node);
  host::WidgetEvent ev;
  ev.index = row;
  node->fire(host::EventKind::ListIndex, 0, ev);
  auto target = h.widget("haoyou_main", list + "[" + std::to_string(row) + "]/" + button);
  ASSERT_TRUE(target);
  h.tap(*target, 5);
}
// The widget's own index is set as well as the event's, so a handler sees the same tab whichever
// of the two it reads.
void chooseTab(Harness& h, int tab) {
  host::WidgetEvent ev;
  ev.index = tab;
  auto tabs = h.widget("haoyou_main", "KXTablepage6");
  tabs->setCurrentSelectedIndex(tab);
  tabs->fire(host::EventKind::TabIndex, 0, ev);
}

TEST(Friends, TenRowsAPageAndTenMoreEachPullOnBothLists) {
  Harness h;
  openFriends(h, many(25));
  EXPECT_EQ(rows(h, "ListScroll323"), 10);
  // 25 friends show as 10, 20, then 25 for the short last page; the third pull finds nothing left
  // and must add no row.
  for (int expected : {20, 25, 25}) {
    pull(h, "ListScroll323");
    EXPECT_EQ(rows(h, "ListScroll323"), expected);
  }
  // Row 24 is the last one, friend 100 + 24, which shows that the added pages continue the list
  // and do not repeat it.
  EXPECT_EQ(h.widget("haoyou_main", "ListScroll323[24]/KXLabel337")->getString(), "友124");
  chooseTab(h, 1);
  h.push(modcode::UI_TYPE_VIEW_FRIENDSASK, requestList(12));
  h.complete(messagecode::C_UI_VIEW_ALLFRIEND_ASK);
  EXPECT_EQ(rows(h, "ListScroll352"), 10);
  pull(h, "ListScroll352");
  EXPECT_EQ(rows(h, "ListScroll352"), 12);
}

// Flag 0 shows the progress out of 120 and hides the button, flag 1 shows a button that can be
// touched, and flag 2 shows it untouchable with the picture libao 23. The 37 is passed in each
// case but reaches the push only for flag 0.
TEST(Friends, EachStaminaStateShowsItsOwnRow) {
  struct Case {
    std::int64_t flag;
    bool progressShown;
    std::string progress;
    bool buttonShown;
    bool buttonTouchable;
  };
  const Case cases[] = {
      {0, true, "37/120", false, true},
      {1, false, "", true, true},
      {2, false, "", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stamina state " + std::to_string(c.flag));
    Harness h;
    openFriends(h, {{7, 1, c.flag, 37}});
    auto progress = h.widget("haoyou_main", "ListScroll323[0]/KXLabel345");
    auto button = h.widget("haoyou_main", "ListScroll323[0]/KXWidget346");
    EXPECT_EQ(progress->isVisible(), c.progressShown);
    if (c.progressShown) EXPECT_EQ(progress->getString(), c.progress);
    EXPECT_EQ(button->isVisible(), c.buttonShown);
    EXPECT_EQ(button->isTouchEnabled(), c.buttonTouchable);
    if (c.flag == 2) {
      ASSERT_TRUE(button->getWidgetState(0));
      EXPECT_EQ(button->getWidgetState(0)->atlas, "libao");
      EXPECT_EQ(button->getWidgetState(0)->id, 23);
    }
    // An online friend's labels keep the row's own colour.
    EXPECT_NE(h.widget("haoyou_main", "ListScroll323[0]/KXLabel337")->getColor(),
              (host::Color3{128, 128, 128}));
  }
}

// Row 1 is friend 9, so the value sent shows that the row reported by the list picks the friend.
// The button changes only on the completion, to the same picture 23 that flag 2 has from the
// start.
TEST(Friends, TakingStaminaSendsTheFriendAndMarksTheButtonOnlyOnCompletion) {
  Harness h;
  openFriends(h, {{7}, {9}});
  h.mark();
  tapRow(h, "ListScroll323", 1, "KXWidget346");
  auto sent = h.sent(messagecode::C_UI_POSTFRIENDSTAMINA);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value(9)}));
  auto button = h.widget("haoyou_main", "ListScroll323[1]/KXWidget346");
  EXPECT_TRUE(button->isTouchEnabled());
  h.complete(messagecode::C_UI_POSTFRIENDSTAMINA);
  EXPECT_FALSE(button->isTouchEnabled());
  EXPECT_EQ(button->getWidgetState(0)->id, 23);
  // The other friend's button is untouched.
  EXPECT_TRUE(h.widget("haoyou_main", "ListScroll323[0]/KXWidget346")->isTouchEnabled());
}

TEST(Friends, AnEmptyListShowsTheCountZeroAndTheEmptyText) {
  Harness h;
  openFriends(h, {});
  EXPECT_EQ(h.widget("haoyou_main", "KXLabel39")->getString(), "0/50");
  EXPECT_TRUE(h.widget("haoyou_main", "KXLabel615")->isVisible());
  // Exactly 0, not -1: the list widget is there with no rows in it.
  EXPECT_EQ(rows(h, "ListScroll323"), 0);
}

// Opening on tab 1 needs only the request list. The first switch to tab 0 asks for the friends
// once; after both lists have been read, switching back and forth sends nothing.
TEST(Friends, OpenedOnTheRequestsTheFriendsAreAskedForOnceAtTheFirstSwitch) {
  Harness h;
  h.client.get<playerinfo::GoodFriendHandle>().GoodFriend_Main(1);
  h.push(modcode::UI_TYPE_VIEW_FRIENDSASK, requestList(1));
  h.complete(messagecode::C_UI_VIEW_ALLFRIEND_ASK);
  ASSERT_TRUE(h.screen("haoyou_main"));
  EXPECT_EQ(h.widget("haoyou_main", "KXTablepage6")->getCurrentIndex(), 1);
  // No friend list read yet: none counted.
  EXPECT_EQ(h.widget("haoyou_main", "KXLabel238")->getString(), "0/50");
  h.mark();
  chooseTab(h, 0);
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_ALLFRIEND).size(), 1u);
  h.push(modcode::UI_TYPE_VIEW_FRIENDS, friendList(many(3)));
  h.complete(messagecode::C_UI_VIEW_ALLFRIEND);
  EXPECT_EQ(rows(h, "ListScroll323"), 3);
  h.mark();
  chooseTab(h, 1);
  chooseTab(h, 0);
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_ALLFRIEND).empty());
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_ALLFRIEND_ASK).empty());
}

TEST(Friends, TheAddPopupSendsAnEmptyNameAndStaysOpenWhenTheAddFails) {
  Harness h;
  openFriends(h, {});
  ASSERT_TRUE(h.tap("haoyou_main", "KXWidget297"));
  ASSERT_TRUE(h.screen("haoyou_tianjia"));
  EXPECT_EQ(h.widget("haoyou_tianjia", "ChatInput32")->getPlaceHolder(), "请输入好友名称：");
  h.mark();
  ASSERT_TRUE(h.tap("haoyou_tianjia", "KXWidget28"));
  auto sent = h.sent(messagecode::C_UI_ADD_FRIEND);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value("")}));
  // The 1 completes the request as failed. The wait after it gives a popup that was closing the
  // time to go, so finding it still there means it really stayed.
  h.complete(messagecode::C_UI_ADD_FRIEND, 1);
  h.wait(1);
  EXPECT_TRUE(h.screen("haoyou_tianjia"));
}

TEST(Friends, AnAnswerCompletedWhileTheScreenIsClosedOnlyChangesTheRecords) {
  Harness h;
  auto& friends = h.client.get<playerinfo::GoodFriendHandle>();
  h.push(modcode::UI_TYPE_VIEW_FRIENDSASK, requestList(2));
  h.push(modcode::UI_TYPE_VIEW_FRIENDS, friendList(many(4)));
  // Accepts request 201 while no screen is open. On completion it moves from the requests to the
  // friends: 4 become 5, and request 200 alone is left.
  friends.acceptApply({}, 201);
  h.mark();
  h.complete(messagecode::C_UI_AGREE_ADD_REIND);
  EXPECT_EQ(friends.friendCount(), 5);
  ASSERT_EQ(friends.goodfriend_data().apply.size(), 1u);
  EXPECT_EQ(friends.goodfriend_data().apply[0].id, 200);
  EXPECT_TRUE(h.sounds().empty());
  EXPECT_FALSE(h.screen("haoyou_main"));
  // Open, a refused request slides out of the request list.
  friends.GoodFriend_Main(1);
  // No new push comes before this completion, so the one row and the 5/50 are drawn from the
  // records changed while the screen was closed.
  h.complete(messagecode::C_UI_VIEW_ALLFRIEND_ASK);
  ASSERT_EQ(rows(h, "ListScroll352"), 1);
  EXPECT_EQ(h.widget("haoyou_main", "KXLabel238")->getString(), "5/50");
  tapRow(h, "ListScroll352", 0, "KXWidget409");
  h.complete(messagecode::C_UI_REFUSE_FRIEND_ASK);
  // The refused row slides out first, so the rows are counted only after the wait.
  h.wait(1);
  EXPECT_EQ(rows(h, "ListScroll352"), 0);
  EXPECT_TRUE(friends.goodfriend_data().apply.empty());
}

// The guide finds both pages under the screen, whether or not its entry is on the stack yet.
TEST(Friends, BothPagesAreFiledForTheGuideUnderTheScreen) {
  Harness h;
  openFriends(h, many(1));
  h.wait(1);
  const auto& ui = h.client.get<UIManager>();
  for (const char* page : {"haoyou_haoyouliebiao", "haoyou_haoyoushenqing"}) {
    SCOPED_TRACE(page);
    // The screen's entry may be on the stack or still in the buffer, so both are searched and a
    // hit in either will do. In the buffer the form must also be set, as a name alone gives the
    // guide no page.
    bool filed = false;
    for (const auto& entry : ui.MgrAllUI()) {
      if (entry->m_uiName == "haoyou_main" && entry->form(page)) filed = true;
    }
    for (const auto& child : ui.MgerBufferUI()) {
      if (child.name == "haoyou_main" && child.childName == page && child.form) filed = true;
    }
    EXPECT_TRUE(filed);
  }
}

}  // namespace
}  // namespace pilgrim::testing

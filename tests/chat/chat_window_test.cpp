// The chat window: what it shows of the chat's queues, the pushes it follows while open and not
// while closed, its tabs, unread dots, channel picker, emotes, head taps and links.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chat/chat_window.h"
#include "chat_fixture.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

using chat::ChatScreen;
using L = layouts::liaotianmain;

// The helpers take the chat's tab numbers, which start at 1, and turn them into the host's tab
// indexes, which start at 0. They look the window up again at each call, so after a close and a
// reopening they answer for the new window.
struct Window : ChatGame {
  std::shared_ptr<ChatScreen> open() { return ChatScreen::Chat_MainOpen(h.client); }
  std::shared_ptr<ChatScreen> shown() { return ChatScreen::find(h.client); }
  // With no window open this gives -1, which matches no expected row count, so the test fails with
  // a number instead of following a null pointer. The dot and tab helpers below need an open
  // window.
  int rows(int tab) {
    auto w = shown();
    return w ? w->list(tab)->getListNodeCount() : -1;
  }
  bool dot(int tab) {
    // The dots stand in tab order and are read at tab - 1: tab 1 reads KXWidget4 and tab 6 reads
    // KXWidget9. Only 1 to 6 are valid.
    static constexpr WidgetName<L> dots[] = {L::KXWidget4, L::KXWidget5, L::KXWidget6,
                                             L::KXWidget7, L::KXWidget8, L::KXWidget9};
    return shown()->w(dots[tab - 1])->isVisible();
  }
  void selectTab(int tab) {
    host::WidgetEvent ev;
    ev.index = tab - 1;
    auto t = std::static_pointer_cast<sim::Node>(shown()->w(L::KXTablepage3).ptr());
    // The new index is put on the node as well as in the event, so the handler finds the same tab
    // whichever of the two it reads.
    t->setCurrentSelectedIndex(tab - 1);
    t->fire(host::EventKind::TabIndex, 0, ev);
  }
};

TEST(ChatWindow, APushWhileOpenRedrawsTheBuiltTabsAndOneWhileClosedDrawsNothing) {
  Window g;
  g.receive({{.channel = 0, .name = "甲"}, {.channel = 1, .name = "乙"}});
  auto window = g.open();
  ASSERT_TRUE(window);
  EXPECT_EQ(g.rows(chat::All), 2);
  EXPECT_FALSE(window->built(chat::World)) << "a tab is built when it first shows";
  g.receive({{.channel = 0, .name = "丙"}});
  EXPECT_EQ(g.rows(chat::All), 3);
  g.selectTab(chat::World);
  // The queue holds 甲, 乙 and 丙 by now. 乙 came on channel 1, so the world tab draws two of the
  // three, and 甲, which arrived before the window opened, must be among them.
  EXPECT_EQ(g.rows(chat::World), 2) << "the world tab is built from its queue, in order";
  // The list is held across the close because the row helper finds no window afterwards and would
  // give -1 instead of the old count.
  auto list = window->list(chat::All);
  window->close();
  g.receive({{.channel = 0, .name = "丁"}});
  EXPECT_EQ(list->getListNodeCount(), 3) << "a message while closed draws nothing";
  // Filing a message does not depend on the window: the queue grows to four while the old list
  // stays at three, and the reopened window draws from the queue.
  EXPECT_EQ(g.chat().queue(chat::All).nodes.size(), 4u);
  // Opened again, the all tab shows the four; the world tab waits for its first showing.
  g.open();
  EXPECT_EQ(g.rows(chat::All), 4);
  EXPECT_FALSE(g.shown()->built(chat::World));
}

TEST(ChatWindow, ATabListKeepsTheNewestTwentyRows) {
  Window g;
  g.open();
  // 21 messages are one more than a list keeps. The all tab overflows row by row while it is
  // shown; the guild tab is built afterwards from its queue. The push after that covers a guild
  // list which is already built and full.
  for (int k = 0; k < 21; ++k) g.receive({{.channel = 2, .name = std::to_string(k)}});
  g.selectTab(chat::Guild);
  EXPECT_EQ(g.rows(chat::All), 20);
  EXPECT_EQ(g.rows(chat::Guild), 20);
  g.receive({{.channel = 2, .name = "new"}});
  EXPECT_EQ(g.rows(chat::Guild), 20);
}

// How many widgets each render batch under a widget draws, in the order they were added.
std::vector<int> batchesUnder(const host::WidgetPtr& node) {
  std::vector<int> out;
  for (const auto& child : node->getChildren()) {
    // Children that draw no batch count 0 and are left out, so the result lists the batches alone.
    if (child->getBatchNodeCount() > 0) out.push_back(child->getBatchNodeCount());
  }
  return out;
}

// The fixed backgrounds and the buttons in two batches, the 27 emote pictures in one under their
// list; the tab lists are chat logs, their rows kept at the bottom.
TEST(ChatWindow, FixedPicturesAreBatchedAndTheTabListsKeepTheirRowsAtTheBottom) {
  Window g;
  g.receive({{.channel = 0, .name = "甲"}});
  auto window = g.open();
  ASSERT_TRUE(window);
  // The whole vector is compared, so a picture moved from one batch to the other, an extra batch
  // or a changed order fails here.
  EXPECT_EQ(batchesUnder(window->w(L::KXWidget2).ptr()), (std::vector<int>{2, 7}));
  EXPECT_EQ(batchesUnder(window->w(L::ListScroll190).ptr()), (std::vector<int>{27}));
  EXPECT_EQ(window->list(chat::All)->getDirection(), 3);
  g.selectTab(chat::World);
  // The direction is checked for a tab built at the opening and for one built on its first
  // showing, since both must be laid out alike.
  EXPECT_EQ(window->list(chat::World)->getDirection(), 3);
}

TEST(ChatWindow, TheShownTabHasNoUnreadDotAnotherTabsGoesWhenItIsShown) {
  Window g;
  g.open();
  g.selectTab(chat::World);
  // Channel 0 belongs to the shown world tab and channel 1 to the scene tab. Both also count for
  // the all tab, so its dot lights even for the message the player can already see under world.
  g.receive({{.channel = 0}, {.channel = 1}});
  EXPECT_FALSE(g.dot(chat::World));
  EXPECT_TRUE(g.dot(chat::Scene));
  EXPECT_TRUE(g.dot(chat::All));
  g.selectTab(chat::Scene);
  EXPECT_FALSE(g.dot(chat::Scene));
  // Showing the tab has to clear the unread count in the chat's own state too; hiding the dot
  // alone would let the old count bring it back.
  EXPECT_EQ(g.chat().newinfo(chat::Scene), 0);
}

TEST(ChatWindow, ThePickersChannelShowsItsTabAndTheAllTabKeepsIt) {
  Window g;
  auto window = g.open();
  g.h.tap("liaotianmain", "chat_Putout_Channel");
  ASSERT_TRUE(chat::ChannelPicker::find(g.h.client));
  // The button shows picture 170 while the picker is open and 169 once it has closed; the end of
  // the test checks the other half of the pair.
  EXPECT_EQ(window->w(L::KXWidget11)->getWidgetState(0)->id, 170);
  ASSERT_TRUE(g.h.tap("pindaoxuanze", "KXWidget7"));  // "帮派"
  EXPECT_EQ(window->w(L::KXLabel12)->getString(), "帮派");
  EXPECT_EQ(window->w(L::KXTablepage3)->getCurrentIndex(), chat::Guild - 1);
  EXPECT_EQ(window->w(L::ChatInput14)->getColor(), (host::Color3{120, 212, 0}));
  // Moving to the all tab must leave the sending channel alone. A message typed there still goes
  // to the guild, and the label has to say so.
  g.selectTab(chat::All);
  EXPECT_EQ(g.chat().reqchannel(), chat::Guild);
  EXPECT_EQ(window->w(L::KXLabel12)->getString(), "帮派");
  // A tap on the picker outside its buttons closes it; the channel button looks closed again.
  ASSERT_TRUE(g.h.tap("pindaoxuanze", "pindaoxuanze_Widget_Event_TouchUpInside"));
  EXPECT_FALSE(chat::ChannelPicker::find(g.h.client));
  EXPECT_EQ(window->w(L::KXWidget11)->getWidgetState(0)->id, 169);
}

TEST(ChatWindow, PrivateChatNamesThePartnerAndRefusesTheSelf) {
  Window g;
  ChatScreen::chatprivateMain(g.h.client, kOwnId, "我");
  EXPECT_FALSE(g.shown());
  // Comparing the whole list proves that one notice was shown and no second one followed.
  EXPECT_EQ(g.floats, std::vector<std::string>{"嘘~~不能和自己聊天喔！"});
  g.receive({{.channel = 3, .name = "王五"}});
  g.open();
  // The window is already open here, so the call has to switch its tab and build the private rows
  // from the message received earlier.
  ChatScreen::chatprivateMain(g.h.client, 3003, "王五");
  auto window = g.shown();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->w(L::KXTablepage3)->getCurrentIndex(), chat::Private - 1);
  EXPECT_EQ(window->w(L::ChatInput14)->getPlaceHolder(), "对【王五】说:");
  EXPECT_EQ(g.rows(chat::Private), 1) << "the private tab's rows are built";
  // Closing forgets the partner; the next opening is on the world channel again.
  window->close();
  // The partner lives in the chat's state, not in the window, so closing has to clear it
  // explicitly; otherwise the next opening could still address 王五.
  EXPECT_FALSE(g.chat().otherRoleID());
  g.open();
  EXPECT_EQ(g.chat().reqchannel(), chat::World);
  EXPECT_EQ(g.shown()->w(L::ChatInput14)->getPlaceHolder(), "每条信息最多输入70个字符");
}

TEST(ChatWindow, AnEmoteOfThePanelGoesIntoTheInputAndWhileItShowsHeadsTakeNoTap) {
  Window g;
  g.receive({{.channel = 0, .name = "李四"}});
  auto window = g.open();
  ASSERT_TRUE(g.h.tap("liaotianmain", "chat_Putout_Expression"));
  EXPECT_TRUE(window->emotesShown());
  EXPECT_FALSE(window->list(chat::All)->isTouchEnabled());
  // Entry 7's second emote.
  host::WidgetEvent ev;
  ev.index = 6;
  auto emotes = std::static_pointer_cast<sim::Node>(window->w(L::ListScroll190).ptr());
  // Index 6 is the seventh entry. The event is fired before the cell is looked up, so that the
  // list has prepared that entry.
  emotes->fire(host::EventKind::ListIndex, 0, ev);
  auto cell = emotes->getNodeByIndex(6);
  auto second = std::static_pointer_cast<sim::Node>(cell->getNodeByTag(3));
  g.h.tap(*second, 5);
  // With three emotes to an entry, the second of entry 7 is at position 6 * 3 + 1 = 19, counted
  // from 0. Ids 0 to 17 take the first 18 positions and ids from 40 follow, so position 19 is 40 +
  // 1 = 41.
  EXPECT_EQ(window->w(L::ChatInput14)->getString(), "#41#");
  EXPECT_FALSE(window->emotesShown());
  EXPECT_TRUE(window->list(chat::All)->isTouchEnabled());
  // The panel shown again: a head tap opens no menu.
  g.h.tap("liaotianmain", "chat_Putout_Expression");
  g.h.tap("liaotianmain", "tab1/ListScroll2[0]/KXWidget2");
  EXPECT_FALSE(g.h.screen("chakan_main"));
  // A tap elsewhere on the window hides it.
  g.h.tap("liaotianmain", "liaotianmain_Widget_Event_TouchUpInside");
  EXPECT_FALSE(window->emotesShown());
}

TEST(ChatWindow, ALinkRunsItsQuickEntryWithItsValuesAndOnlyItsOwn) {
  Window g;
  // Entry 42 joins the team the link names, from the chat (source 1).
  auto joins = [&] { return g.h.sent(messagecode::C_UI_ENTER_TEAMING_DUNGEON); };
  g.h.mark();
  const std::string two =
      "<P><S s='20' t='a' r='0' g='0' b='0' u='1' /><S s='20' t='x' r='0' g='0' b='0' />"
      "<S s='20' t='b' r='0' g='0' b='0' u='1' /></P>";
  // The message carries one entry with one integer, 77, as the format "i" says. That serves the
  // first underlined span only.
  g.receive({{.sender = 2002, .content = two, .kind = 2, .entry = 42, .format = "i",
              .values = [](sim::PushWriter& w) { w.i(77); }}});
  g.open();
  auto area = g.h.widget("liaotianmain", "tab1/ListScroll2[0]/KXWidget6");
  ASSERT_TRUE(area);
  sim::NodePtr text;
  for (const auto& c : area->getChildren()) {
    auto n = std::static_pointer_cast<sim::Node>(c);
    if (!n->spans.empty()) text = n;
  }
  ASSERT_TRUE(text);
  // The second underlined span is link 2, which the message lacks: nothing runs.
  EXPECT_TRUE(text->tapSpan(2));
  // The ticks give a deferred jump time to run, so the empty result below is not just a check made
  // too early.
  g.h.tick(5);
  EXPECT_TRUE(joins().empty());
  EXPECT_TRUE(g.shown());
  EXPECT_TRUE(text->tapSpan(0));
  g.h.tick(5);
  EXPECT_FALSE(g.shown()) << "the window closes before the jump";
  ASSERT_EQ(joins().size(), 1u);
  EXPECT_EQ(joins()[0]->values, (List{Value(1), Value(77)}));
}

// The rich text of a row's content area.
sim::NodePtr rowText(Window& g, int row) {
  auto area = g.h.widget("liaotianmain", "tab1/ListScroll2[" + std::to_string(row) + "]/KXWidget6");
  // A missing row and a row without rich text both give null, so a caller needs a single assertion
  // before it reads the spans.
  if (!area) return nullptr;
  for (const auto& c : area->getChildren()) {
    auto n = std::static_pointer_cast<sim::Node>(c);
    if (!n->spans.empty()) return n;
  }
  return nullptr;
}

TEST(ChatWindow, ALinkInAnyFormTheServerWritesDrawsItsRowAndItsTapFollowsIt) {
  struct Case {
    const char* what;
    const char* content;
    const char* link;  // the underlined span's text
  };
  const Case cases[] = {
      {"no colour, double quotes",
       "<P><S t=\"王五邀请你组队\" s=\"20\" /><S t=\"[加入]\" s=\"20\" u=\"1\" /></P>", "[加入]"},
      {"unquoted numbers, blanks around the equals signs",
       "<P><S s=20 t = '队伍1001' r=255 g=255 b=0 /><S u = 1 t='[前往]' r=0 g=255 b=0 s=20 /></P>",
       "[前往]"},
  };
  for (const auto& c : cases) {
    // A new game for each case keeps queues and sent requests apart, so one row and one request
    // can only come from this case.
    Window g;
    auto joins = [&] { return g.h.sent(messagecode::C_UI_ENTER_TEAMING_DUNGEON); };
    g.receive({{.sender = 2002, .content = c.content, .kind = 2, .entry = 42, .format = "i",
                .values = [](sim::PushWriter& w) { w.i(1001); }}});
    // Rows are drawn at the opening, so the mark has to come before it to catch a complaint logged
    // while drawing.
    g.h.mark();
    g.open();
    ASSERT_EQ(g.rows(1), 1) << c.what;
    // The logged words mean that the chat content is empty. A row could still be counted after
    // such a complaint, so both are checked.
    EXPECT_FALSE(g.h.logged("聊天内容为空")) << c.what;
    auto text = rowText(g, 0);
    ASSERT_TRUE(text) << c.what;
    // A tap is addressed by the span's position among all spans, plain ones included. The link is
    // found by its underline and its position computed; in both cases that is 1, after the plain
    // text.
    const auto link = std::find_if(text->spans.begin(), text->spans.end(),
                                   [](const sim::TextSpan& s) { return s.underline; });
    ASSERT_NE(link, text->spans.end()) << c.what;
    EXPECT_EQ(link->text, c.link) << c.what;
    EXPECT_TRUE(text->tapSpan(static_cast<std::size_t>(link - text->spans.begin()))) << c.what;
    g.h.tick(5);
    ASSERT_EQ(joins().size(), 1u) << c.what;
    EXPECT_EQ(joins()[0]->values, (List{Value(1), Value(1001)})) << c.what;
  }
}

TEST(ChatWindow, AnotherPlayersWordsShowWhateverFormTheirSpanTakes) {
  Window g;
  g.receive({{.sender = 2002, .content = "<P><S t='没有颜色' s='20' /></P>"},
             {.sender = 2002, .content = "<P><S r=0 g=180 b=255 s=20 t=\"换了次序\" /></P>"}});
  g.h.mark();
  g.open();
  EXPECT_EQ(g.rows(1), 2);
  EXPECT_FALSE(g.h.logged("聊天内容为空"));
  const auto shown = g.h.shows("liaotianmain");
  // The window shows labels of its own as well, so each text is searched for instead of comparing
  // the whole list.
  for (const char* words : {"没有颜色", "换了次序"}) {
    EXPECT_NE(std::find(shown.begin(), shown.end(), words), shown.end()) << words;
  }
}

}  // namespace
}  // namespace pilgrim::testing

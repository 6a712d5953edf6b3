// The gift centre beyond its scenario: every type's state and texts as read, the claim table's
// sends and refusals, completions on the row tapped, the single-row update, rows never doubled,
// a type without a body left out and short pushes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gift/gift_handle.h"
#include "harness.h"
#include "messages/roll_messages.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

// Layout name of the centre, used both for widget paths and for screen lookups.
constexpr const char* kCentre = "libao_01";

// The body of a row after its type, as the server writes it.
using Body = std::function<void(sim::PushWriter&)>;
// The award block shared by several row types. The order of the writes is the order in which the
// reader takes them, and the text at the end is what a row reports as its `awardText`.
void award(sim::PushWriter& w, const char* text = "奖励") { w.h(10).b(2).i(5).s(text); }

// Holds a harness of its own, so a test that builds a new one for each case starts without rows,
// sent messages or sounds from the case before.
struct Centre {
  struct Row {
    int id;
    int type;
    // May be left empty, for types that have nothing after the row header.
    Body body;
  };
  gift::GiftHandle& handle() { return h.client.get<gift::GiftHandle>(); }
  // Mode 0 sends a full list and mode 1 a single-row update. The row count comes first, then for
  // each row its id, a second number, its name, its type and the body. Row 3, for example, is
  // written as 3, 103, "礼包3" and its type.
  void pushRows(int mode, const std::vector<Row>& rows) {
    sim::PushWriter w;
    w.b(mode).b(static_cast<int>(rows.size()));
    for (const Row& r : rows) {
      w.b(r.id).i(r.id + 100).s("礼包" + std::to_string(r.id)).b(r.type);
      // Calling an empty std::function throws, so a row without a body writes its header and
      // nothing more.
      if (r.body) r.body(w);
    }
    h.push(modcode::UI_TYPE_VIEW_GIFTPACKET, w);
  }
  // Plays the full exchange in its order: the request, the list, then the completion. The list
  // push draws nothing by itself, so it has to be stored before the completion if the rows are to
  // show it.
  void open(const std::vector<Row>& rows) {
    h.client.ops().call("Gift_Open");
    pushRows(0, rows);
    h.complete(messagecode::C_UI_VIEW_GIFTPACKET);
    h.wait(1);  // the rows slide in
  }
  std::string at(int row, const char* widget) {
    auto n = h.widget(kCentre, "ListScroll284[" + std::to_string(row) + "]/" + widget);
    return n ? n->getString() : "<none>";
  }
  // Unlike `at`, this needs the row to exist.
  host::Color3 colourAt(int row, const char* widget) {
    return h.widget(kCentre, "ListScroll284[" + std::to_string(row) + "]/" + widget)->getColor();
  }
  // The glow ring on the row's picture, shown.
  bool ring(int row) {
    // A ring that is present but hidden counts as no ring, so a claimed row passes whether its
    // ring was removed or just switched off.
    auto picture = h.widget(kCentre, "ListScroll284[" + std::to_string(row) + "]/KXWidget289");
    for (const auto& c : picture->getChildren()) {
      if (c->getString() == "da" && c->isVisible()) return true;
    }
    return false;
  }
  // The list reports the row, then its picture is touched.
  void tapRow(int row) {
    auto list = h.widget(kCentre, "ListScroll284");
    auto picture = h.widget(kCentre, "ListScroll284[" + std::to_string(row) + "]/KXWidget289");
    // In a helper, a failed ASSERT returns from the helper alone; the calling test goes on, and
    // its own checks then fail as well.
    ASSERT_TRUE(list && picture);
    host::WidgetEvent ev;
    ev.index = row;
    // The touch event below carries the picture but no row number, so the list has to report the
    // index first. Without this the tap would act on whichever row was selected before.
    list->fire(host::EventKind::ListIndex, 0, ev);
    host::WidgetEvent touch;
    touch.widget = picture.get();
    picture->fire(host::EventKind::Touch, static_cast<int>(TouchEvent::DownUpNoDrag), touch);
  }
  // Counts whatever sits in the roll hint layer, so the figure is meaningful in a harness where
  // nothing else has been put there.
  std::size_t flying() {
    return h.host.windows().getLayer(host::LayerId::RollHint)->getChildren().size();
  }
  Harness h;
};

TEST(GiftCentre, EachTypeReadsItsBodyIntoItsStateAndTexts) {
  // `flag` is the state after reading, not the number sent, and its meaning depends on the type: a
  // daily gift sent as 0 is claimable and reads as 1, while a level gift sent as 0 is claimable
  // and stays 0.
  struct Case {
    const char* what;
    int type;
    Body body;
    std::int64_t flag;
    const char* status;
    const char* awardText;
  };
  // The state decides what follows it. A month card carries its days in states 0 and 1 but not in
  // 2; a sign-in has an extra text in state 0; a level gift has a level in state 1, so 40 gives
  // "40级可领取", and nothing at all in state 2. An online gift with 0 seconds left is due and reads
  // as 1, while 30 seconds left reads as 0 with no status text.
  const Case cases[] = {
      {"an online gift due now", 1, [](sim::PushWriter& w) { w.b(0).i(0); award(w); }, 1, "可以领取", "奖励"},
      {"an online gift counting", 1, [](sim::PushWriter& w) { w.b(0).i(30); award(w); }, 0, "", "奖励"},
      {"an online gift all claimed", 1, [](sim::PushWriter& w) { w.b(1); }, -1, "奖励已全部领取", ""},
      {"a daily gift to claim", 2, [](sim::PushWriter& w) { w.b(0); award(w); }, 1, "可以领取", "奖励"},
      {"a daily gift claimed", 2, [](sim::PushWriter& w) { w.b(1); award(w); }, 0, "今日已领取", "奖励"},
      {"a login pack with days", 3, [](sim::PushWriter& w) { w.b(1); }, 1, "有可领取礼包", ""},
      {"another login pack without", 7, [](sim::PushWriter& w) { w.b(0); }, 0, "无可领取礼包", ""},
      {"a month card to claim", 4, [](sim::PushWriter& w) { w.b(0); award(w); w.h(9); }, 1, "可以领取", "奖励"},
      {"a month card claimed", 4, [](sim::PushWriter& w) { w.b(1); award(w); w.h(9); }, 0, "已领取", "奖励"},
      {"a month card not bought", 4, [](sim::PushWriter& w) { w.b(2); award(w); }, 2, "未购买", "奖励"},
      {"a sign-in with the server's text", 5, [](sim::PushWriter& w) { w.b(0).s("再签2天"); award(w); }, 0, "再签2天", "奖励"},
      {"a sign-in to claim", 5, [](sim::PushWriter& w) { w.b(1); award(w); }, 1, "可以领取", "奖励"},
      {"a sign-in claimed", 5, [](sim::PushWriter& w) { w.b(2); award(w); }, 2, "已领取", "奖励"},
      {"a sign-in for tomorrow", 5, [](sim::PushWriter& w) { w.b(3); award(w); }, 3, "明天记得来领哦", "奖励"},
      {"a level gift to claim", 6, [](sim::PushWriter& w) { w.b(0).s("金币x9"); }, 0, "可以领取", "金币x9"},
      {"a level gift not reached", 6, [](sim::PushWriter& w) { w.b(1).s("金币x9").h(40); }, 1, "40级可领取", "金币x9"},
      {"a level gift finished", 6, [](sim::PushWriter& w) { w.b(2); }, 2, "全部奖励领取完毕", ""},
  };
  for (const Case& c : cases) {
    // Names the case in a failure message, since the assertions below are shared by the whole
    // table.
    SCOPED_TRACE(c.what);
    Centre g;
    // A row after it shows the body was read to its end.
    g.pushRows(0, {{1, c.type, c.body}, {2, 3, [](sim::PushWriter& w) { w.b(1); }}});
    const auto& rows = g.handle().GiftData();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].flag, c.flag);
    EXPECT_EQ(rows[0].desc, c.status);
    EXPECT_EQ(rows[0].awardText, c.awardText);
    EXPECT_EQ(rows[1].desc, "有可领取礼包");
  }
}

TEST(GiftCentre, ARowOfATypeWithoutABodyIsLeftOutAndTheRestRead) {
  Centre g;
  g.h.mark();
  // The rows of types 0 and 9 consist of a header alone, so leaving one out must not consume
  // anything past it. Row 2 reading correctly after row 1 shows this.
  g.pushRows(0, {{1, 0, {}}, {2, 2, [](sim::PushWriter& w) { w.b(0); award(w); }}, {3, 9, {}}});
  EXPECT_TRUE(g.h.logged("gift 1 has the type 0, which has no body; it is left out"));
  EXPECT_TRUE(g.h.logged("gift 3 has the type 9"));
  ASSERT_EQ(g.handle().GiftData().size(), 1u);
  EXPECT_EQ(g.handle().GiftData()[0].id, 2);
}

TEST(GiftCentre, TheMonthCardShowsItsDaysLeftRedUpToFive) {
  Centre g;
  // Writes the days just for a bought card, as the reader expects none in state 2. The third row's
  // 0 is therefore not sent.
  auto card = [](int state, int days) {
    return [state, days](sim::PushWriter& w) {
      w.b(state);
      award(w);
      if (state != 2) w.h(days);
    };
  };
  // 5 and 6 days sit on either side of the colour change.
  g.open({{1, 4, card(0, 5)}, {2, 4, card(1, 6)}, {3, 4, card(2, 0)}});
  // The days line is a child added to this widget, so an empty child list means that no line was
  // made.
  auto days = [&](int row) { return g.h.widget(kCentre, "ListScroll284[" + std::to_string(row) + "]/KXTextPic8"); };
  ASSERT_EQ(days(0)->getChildren().size(), 1u);
  // The cast to the simulator's node gives access to the coloured spans. The number is the middle
  // one, so its colour is checked apart from the words around it.
  const auto& five = static_cast<sim::Node&>(*days(0)->getChildren()[0]).spans;
  ASSERT_EQ(five.size(), 3u);
  EXPECT_EQ(five[0].text + five[1].text + five[2].text, "剩余天数:5天");
  EXPECT_EQ(five[1].color, (host::Color3{255, 1, 1}));
  const auto& six = static_cast<sim::Node&>(*days(1)->getChildren()[0]).spans;
  EXPECT_EQ(six[1].color, (host::Color3{1, 255, 1}));
  EXPECT_TRUE(days(2)->getChildren().empty()) << "a card not bought has no days line";
  EXPECT_EQ(g.at(2, "KXLabel6"), "未购买");
  EXPECT_TRUE(g.ring(0));
  EXPECT_FALSE(g.ring(1));

  // The card not bought still asks the server; its completion closes the centre.
  g.h.mark();
  g.tapRow(2);
  ASSERT_EQ(g.h.sent(messagecode::C_UI_POST_GIFT).size(), 1u);
  // The message carries the gift's id, not its place in the list: row index 2 holds id 3.
  EXPECT_EQ(g.h.sent(messagecode::C_UI_POST_GIFT)[0]->values.at(0).as_int(), 3);
  EXPECT_TRUE(g.h.screen(kCentre));
  g.h.complete(messagecode::C_UI_POST_GIFT);
  EXPECT_FALSE(g.h.client.get<Screens>().getselfByxml(kCentre));
}

TEST(GiftCentre, RowsThatCannotBeClaimedRefuseOnTheClient) {
  struct Case {
    const char* what;
    int type;
    Body body;
    const char* floated;
    // Whether the refusal also plays a sound. In this table the two level gift cases are the
    // silent ones.
    bool sound;
  };
  const Case cases[] = {
      {"a month card claimed today", 4, [](sim::PushWriter& w) { w.b(1); award(w); w.h(9); }, "今日月卡奖励已领取", true},
      {"a level gift not reached", 6, [](sim::PushWriter& w) { w.b(1).s("x").h(40); }, "等级不足，无法领取", false},
      {"a level gift finished", 6, [](sim::PushWriter& w) { w.b(2); }, "奖励全部领取完毕", false},
      {"an online gift all claimed", 1, [](sim::PushWriter& w) { w.b(1); }, "今日奖励已全部领取", true},
      {"an online gift counting", 1, [](sim::PushWriter& w) { w.b(0).i(60); award(w); }, "未达到领取条件", true},
      {"a sign-in for tomorrow", 5, [](sim::PushWriter& w) { w.b(3); award(w); }, "今日奖励已全部领取", true},
      {"a sign-in not reached", 5, [](sim::PushWriter& w) { w.b(0).s("t"); award(w); }, "未达到领取条件", true},
      {"a sign-in claimed", 5, [](sim::PushWriter& w) { w.b(2); award(w); }, "未达到领取条件", true},
      {"a daily gift claimed", 2, [](sim::PushWriter& w) { w.b(1); award(w); }, "今日奖励已领取", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Centre g;
    g.open({{1, c.type, c.body}});
    // Set after opening, so that the checks below look at the tap and not at the opening exchange.
    g.h.mark();
    g.tapRow(0);
    EXPECT_TRUE(g.h.sent(messagecode::C_UI_POST_GIFT).empty());
    // One floating message is waiting, so the tap was answered on the client although nothing was
    // sent.
    EXPECT_EQ(g.h.client.get<RollMessages>().waiting(0), 1u);
    EXPECT_EQ(g.h.sounds().size(), c.sound ? 1u : 0u);
  }
}

TEST(GiftCentre, ASuccessfulClaimMarksTheRowTappedAndFliesItsAward) {
  struct Case {
    const char* what;
    int type;
    Body body;
    const char* status;
  };
  const Case cases[] = {
      {"a daily gift", 2, [](sim::PushWriter& w) { w.b(0); award(w); }, "今日已领取"},
      {"a month card", 4, [](sim::PushWriter& w) { w.b(0); award(w); w.h(9); }, "已领取"},
      {"a sign-in", 5, [](sim::PushWriter& w) { w.b(1); award(w); }, "已领取"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Centre g;
    g.open({{1, c.type, c.body}, {2, 2, [](sim::PushWriter& w) { w.b(0); award(w, "其他"); }}});
    // The ring has to be there before the claim, or its absence afterwards would prove nothing.
    ASSERT_TRUE(g.ring(0));
    g.tapRow(0);
    ASSERT_EQ(g.h.sent(messagecode::C_UI_POST_GIFT).size(), 1u);
    // Another row selected meanwhile: the completion still acts on the row tapped.
    auto list = g.h.widget(kCentre, "ListScroll284");
    host::WidgetEvent ev;
    // Moves the selection between the request and its completion. A handler that read the current
    // selection on completion would mark row 1 instead of row 0.
    ev.index = 1;
    list->fire(host::EventKind::ListIndex, 0, ev);
    // Changes the hero's value behind the open screen; the label reads "999" below only if the
    // completion refreshes it.
    g.h.host.gameCore().hero.props[5] = 999;
    g.h.mark();
    g.h.complete(messagecode::C_UI_POST_GIFT);
    EXPECT_EQ(g.h.sounds(), std::vector<std::string>{"caiji"});
    EXPECT_EQ(g.at(0, "KXLabel6"), c.status);
    EXPECT_EQ(g.colourAt(0, "KXLabel6"), (host::Color3{255, 1, 1}));
    EXPECT_FALSE(g.ring(0));
    // The flag becomes 0 for all three types. For a sign-in this differs from a claimed row read
    // from the server, which has flag 2, although the status text is the same.
    EXPECT_EQ(g.handle().GiftData()[0].flag, 0);
    EXPECT_EQ(g.at(1, "KXLabel6"), "可以领取") << "the row selected since is untouched";
    EXPECT_EQ(g.h.widget(kCentre, "KXLabel276")->getString(), "999");
    EXPECT_EQ(g.flying(), 1u);
  }
}

TEST(GiftCentre, AFailedClaimLeavesTheRowAsItWas) {
  Centre g;
  g.open({{1, 2, [](sim::PushWriter& w) { w.b(0); award(w); }}});
  g.tapRow(0);
  g.h.mark();
  // A result other than the default reports failure. The row keeps its text and ring, so the gift
  // can still be tapped.
  g.h.complete(messagecode::C_UI_POST_GIFT, 1);
  EXPECT_TRUE(g.h.sounds().empty());
  EXPECT_EQ(g.at(0, "KXLabel6"), "可以领取");
  EXPECT_TRUE(g.ring(0));
  EXPECT_EQ(g.flying(), 0u);
}

TEST(GiftCentre, ALevelGiftClaimDrawsTheServersUpdateWithoutSoundOrFly) {
  Centre g;
  g.open({{1, 6, [](sim::PushWriter& w) { w.b(0).s("金币x9"); }}});
  EXPECT_EQ(g.colourAt(0, "KXLabel6"), (host::Color3{0, 255, 0}));
  // This type is claimable at flag 0, so the tap is sent rather than refused.
  g.tapRow(0);
  ASSERT_EQ(g.h.sent(messagecode::C_UI_POST_GIFT).size(), 1u);
  // The server's single-row update does not redraw the open centre by itself.
  g.pushRows(1, {{1, 6, [](sim::PushWriter& w) { w.b(1).s("金币x20").h(50); }}});
  EXPECT_EQ(g.at(0, "KXLabel6"), "可以领取");
  g.h.mark();
  // The completion draws what the update stored. The level 50 gives "50级可领取", the award text
  // changes from "金币x9" to "金币x20", and the status turns from green to red as the next gift is not
  // reached yet.
  g.h.complete(messagecode::C_UI_POST_GIFT);
  EXPECT_TRUE(g.h.sounds().empty());
  EXPECT_EQ(g.flying(), 0u);
  EXPECT_EQ(g.at(0, "KXLabel6"), "50级可领取");
  EXPECT_EQ(g.at(0, "KXLabel31"), "金币x20");
  EXPECT_EQ(g.colourAt(0, "KXLabel6"), (host::Color3{255, 0, 0}));
  EXPECT_FALSE(g.ring(0));
}

TEST(GiftCentre, ASingleRowUpdateReplacesOnlyItsIdAndNeedsAList) {
  Centre g;
  // An update looks for a row with the same id, and with no list read there is none to replace; it
  // does not start a list of its own.
  g.pushRows(1, {{1, 3, [](sim::PushWriter& w) { w.b(1); }}});
  EXPECT_TRUE(g.handle().GiftData().empty()) << "no list: nothing to update";
  g.pushRows(0, {{1, 3, [](sim::PushWriter& w) { w.b(0); }}, {2, 3, [](sim::PushWriter& w) { w.b(0); }}});
  // Both ids exist in the list, so row 1 staying as it was shows that the second row of the update
  // was passed over, not that its id was unknown.
  g.pushRows(1, {{2, 3, [](sim::PushWriter& w) { w.b(1); }}, {1, 3, [](sim::PushWriter& w) { w.b(1); }}});
  ASSERT_EQ(g.handle().GiftData().size(), 2u);
  EXPECT_EQ(g.handle().GiftData()[0].desc, "无可领取礼包") << "only the first row of an update counts";
  EXPECT_EQ(g.handle().GiftData()[1].desc, "有可领取礼包");
  g.pushRows(0, {{5, 3, [](sim::PushWriter& w) { w.b(0); }}});
  EXPECT_EQ(g.handle().GiftData().size(), 1u) << "a full list replaces every row";
}

TEST(GiftCentre, AskedForWhileOpenTheCentreShowsEachGiftOnce) {
  Centre g;
  const std::vector<Centre::Row> rows = {{1, 3, [](sim::PushWriter& w) { w.b(1); }},
                                         {2, 2, [](sim::PushWriter& w) { w.b(0); award(w); }}};
  g.open(rows);
  EXPECT_EQ(g.h.widget(kCentre, "ListScroll284")->getListNodeCount(), 2);
  // Asking again with the screen open must clear the old rows before adding the new ones,
  // otherwise four would be listed.
  g.open(rows);
  EXPECT_EQ(g.h.widget(kCentre, "ListScroll284")->getListNodeCount(), 2);
  EXPECT_TRUE(g.ring(1));
  // The daily gift moves from index 1 to index 0, so the checks below also show that the row's
  // text and ring were rebuilt for its new place.
  g.open({rows[1]});
  EXPECT_EQ(g.h.widget(kCentre, "ListScroll284")->getListNodeCount(), 1) << "the new list shows";
  EXPECT_EQ(g.at(0, "KXLabel6"), "可以领取");
  EXPECT_TRUE(g.ring(0));
}

TEST(GiftCentre, TheListPushDrawsNothingByItself) {
  Centre g;
  g.h.mark();
  g.pushRows(0, {{1, 3, [](sim::PushWriter& w) { w.b(1); }}});
  EXPECT_FALSE(g.h.screen(kCentre)) << "closed: the push opens nothing";
  g.open({{1, 3, [](sim::PushWriter& w) { w.b(1); }}});
  // The second row is now in the stored list but not on the screen, which waits for a completion
  // before it draws.
  g.pushRows(0, {{1, 3, [](sim::PushWriter& w) { w.b(1); }}, {2, 3, [](sim::PushWriter& w) { w.b(0); }}});
  EXPECT_EQ(g.h.widget(kCentre, "ListScroll284")->getListNodeCount(), 1) << "open: nothing redrawn";
}

TEST(GiftCentre, AShortPushIsLoggedAndChangesNothing) {
  Centre g;
  g.pushRows(0, {{1, 3, [](sim::PushWriter& w) { w.b(1); }}});
  g.h.mark();
  // Announces two rows but stops inside the first one, after its type 2 and state 0 and before the
  // award. The old row with id 1 survives, so a list is taken over only once it has been read to
  // the end.
  g.h.push(modcode::UI_TYPE_VIEW_GIFTPACKET, sim::PushWriter().b(0).b(2).b(7).i(1).s("x").b(2).b(0));
  EXPECT_TRUE(g.h.logged("gift list: the push ended early"));
  ASSERT_EQ(g.handle().GiftData().size(), 1u);
  EXPECT_EQ(g.handle().GiftData()[0].id, 1);
}

}  // namespace
}  // namespace pilgrim::testing

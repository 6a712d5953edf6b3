// The welfare offers of types 1-4 beyond welfare.scn: each type's content record read whole or
// not at all, its rows and award cells, what a later show refreshes, the claims and the gold,
// the growth plan's purchase, the stage challenge and the recharge jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "layouts/fuli_04.h"
#include "layouts/fuli_05.h"
#include "layouts/fuli_06.h"
#include "layouts/fuli_07.h"
#include "layouts/fuli_08.h"
#include "layouts/fuli_09.h"
#include "layouts/fuli_10.h"
#include "network/codes.h"
#include "welfare/fuli_handle.h"
#include "welfare/type1_cumulative.h"
#include "welfare/type2_streak.h"
#include "welfare/type3_growth.h"
#include "welfare/type4_stage.h"
#include "welfare/welfare_window.h"

namespace pilgrim::testing {
namespace {

using welfare::FuliHandle;
using welfare::WelfareWindow;

// The index of the gold among the hero's properties, which the window's gold label shows.
constexpr int kGold = 5;

// An award: icon, name, grade, count, description.
void award(sim::PushWriter& w, std::int64_t count, const std::string& name = "仙桃") {
  // The description 回血 is the text the tips tests search for, so changing it here breaks them.
  w.h(310).s(name).b(2).i(count).s("回血");
}
void awards(sim::PushWriter& w, const std::vector<std::int64_t>& counts) {
  w.b(static_cast<int>(counts.size()));
  for (auto n : counts) award(w, n);
}

// The content bodies of each type (after the offer id), by rows' states.
sim::PushWriter cumulative(int id, const std::vector<int>& states, int leiji = 300,
                           const std::vector<std::int64_t>& rewards = {2},
                           const std::string& picname = "") {
  sim::PushWriter w;
  w.b(id).s(picname).s("时间").i(leiji).b(static_cast<int>(states.size()));
  for (int s : states) {
    w.b(s).i(100);
    awards(w, rewards);
  }
  return w;
}
// The header carries an award of its own (大礼) ahead of the row count, so this body holds an award
// record even when the states are empty.
sim::PushWriter streak(int id, const std::vector<int>& states, const std::vector<std::int64_t>& rewards = {2}) {
  sim::PushWriter w;
  w.b(id).s("").s("时间").b(2).b(1).b(1);
  award(w, 8, "大礼");
  w.b(static_cast<int>(states.size()));
  for (int s : states) {
    w.b(s).i(60).i(0);
    awards(w, rewards);
  }
  return w;
}
// Rows of this type have no award list, just two texts and an amount. The bought flag stands in
// the header, ahead of the rows.
sim::PushWriter growth(int id, int bought, const std::vector<int>& states) {
  sim::PushWriter w;
  w.b(id).s("").s("时间").b(bought).h(1000).b(static_cast<int>(states.size()));
  for (int s : states) w.b(s).s("等级10").s("领元宝").h(7);
  return w;
}
// The time text can be replaced so that a later body differs from the first one in its header too.
sim::PushWriter stage(int id, const std::vector<int>& states, const std::vector<std::int64_t>& rewards = {2},
                      const std::string& time = "时间") {
  sim::PushWriter w;
  w.b(id).s("").s(time).b(static_cast<int>(states.size()));
  for (int s : states) {
    w.b(s).h(5001).s("niumowang").s("火焰山");
    awards(w, rewards);
  }
  return w;
}

// Plays the server for a window with five offers. Offer t has id t, type t and index t-1 for the
// first four, so tests use c.type - 1 as the index. The fifth shares type 2 and serves as another
// offer to switch to.
struct Offers {
  // Offers 1-4 of types 1-4, and 5 of type 2; the window opened on `first` with `body`.
  void open(int first, const sim::PushWriter& body) {
    h.client.ops().call("fuli_01_Open", {Value(first)});
    sim::PushWriter list;
    list.b(5);
    for (int t = 1; t <= 4; ++t) list.b(t).b(t).h(t).s("福利" + std::to_string(t)).s("说明");
    list.b(5).b(2).h(5).s("福利5").s("说明");
    h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_LIST, list);
    h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT, body);
    h.complete(messagecode::C_UI_VIEW_WELFARE);
    h.wait(1);
  }
  std::shared_ptr<WelfareWindow> window() { return WelfareWindow::find(h.client); }
  host::WidgetPtr panelForm(int index) {
    auto w = window();
    auto p = w ? w->panelOf(index) : nullptr;
    return p ? p->panelForm() : nullptr;
  }
  sim::NodePtr at(int index, int tag) { return Harness::byTag(panelForm(index), tag); }
  // Widget `tag` of row `row` of the panel list `listTag`.
  sim::NodePtr rowAt(int index, int listTag, int row, int tag) {
    auto list = at(index, listTag);
    return list ? Harness::byTag(list->getNodeByIndex(row), tag) : nullptr;
  }
  // Touches widget `tag` of row `row` as the engine's list reports it.
  bool touchRow(int index, int listTag, int row, int tag, TouchEvent event = TouchEvent::DownUpNoDrag) {
    // Returns false when the list, row or widget is missing. The list event comes first because
    // the touch that follows does not say which row it belongs to.
    auto list = at(index, listTag);
    auto widget = rowAt(index, listTag, row, tag);
    if (!list || !widget) return false;
    host::WidgetEvent ev;
    ev.index = row;
    ev.widget = list.get();
    list->fire(host::EventKind::ListIndex, 0, ev);
    host::WidgetEvent touch;
    touch.widget = widget.get();
    widget->fire(host::EventKind::Touch, static_cast<int>(event), touch);
    return true;
  }
  bool tapOffer(int index) {
    auto list = h.widget("fuli_01", "ListScroll71");
    auto row = h.widget("fuli_01", "ListScroll71[" + std::to_string(index) + "]/KXWidget35");
    if (!list || !row) return false;
    host::WidgetEvent ev;
    ev.index = index;
    ev.widget = list.get();
    list->fire(host::EventKind::ListIndex, 0, ev);
    host::WidgetEvent touch;
    touch.widget = row.get();
    row->fire(host::EventKind::Touch, static_cast<int>(TouchEvent::DownUpNoDrag), touch);
    return true;
  }
  // Changes the value on the host without telling the window. The label keeps the old amount until
  // some code refreshes it, and the claim and purchase tests build on that.
  void setGold(std::int64_t gold) { h.host.gameCore().hero.props[kGold] = gold; }
  std::string gold() { return h.widget("fuli_01", "KXLabel314")->getString(); }
  // Dereferences the handle's answer, so the index must belong to an offer that is already in the
  // list.
  const welfare::Offer& offer(int index) { return *h.client.get<FuliHandle>().offer(index); }
  Harness h;
};

using T1 = layouts::fuli_05;
using T1R = layouts::fuli_06;
using T2R = layouts::fuli_04;
using T3 = layouts::fuli_07;
using T3R = layouts::fuli_08;
using T4 = layouts::fuli_09;
using T4R = layouts::fuli_10;

TEST(WelfareTypes, AContentRecordCutAnywhereLeavesTheOfferAsItWas) {
  struct Case {
    int type;
    sim::PushWriter body;
  };
  const Case cases[] = {
      {1, cumulative(1, {1, 0})},
      {2, streak(2, {1, 2})},
      {3, growth(3, 0, {1, 0})},
      {4, stage(4, {0, 1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const auto& bytes = c.body.bytes();
    // Tries each proper prefix, from the id byte alone up to one byte short of the whole record. A
    // reader that stored fields as it went would leave a half-filled offer at one of these cuts.
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
      Offers g;
      // The window opens on offer 5, so offers 1 to 4 are listed but have no content yet. A new
      // window for each cut keeps one attempt from hiding the next.
      g.open(5, streak(5, {1}));
      sim::PushWriter part;
      for (std::size_t k = 0; k < cut; ++k) part.b(bytes[k]);
      g.h.mark();
      g.h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT, part);
      const auto& o = g.offer(c.type - 1);
      ASSERT_FALSE(o.isINITed) << "cut after " << cut;
      ASSERT_FALSE(o.content) << "cut after " << cut;
      ASSERT_TRUE(g.h.logged("ended early")) << "cut after " << cut;
    }
    // The counterpart: the uncut record must be accepted, otherwise the refusals above could come
    // from a malformed body.
    Offers g;
    g.open(5, streak(5, {1}));
    g.h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT, c.body);
    EXPECT_TRUE(g.offer(c.type - 1).isINITed);
    EXPECT_TRUE(g.offer(c.type - 1).content);
  }
}

TEST(WelfareTypes, AHeadPictureIsReadOnlyByAPlainFileName) {
  struct Case {
    std::string name;
    bool shown;
    std::string file;  // under the package, when shown
  };
  const Case cases[] = {
      {"tou.png", true, "img/tou.png"},
      {"../a.png", true, "img/-7.png"},  // the placeholder
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Offers g;
    g.open(1, cumulative(1, {1}, 300, {2}, c.name));
    auto head = g.at(0, T1::KXWidget442.tag);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->isVisible(), c.shown);
    if (!c.shown) continue;
    auto look = head->getWidgetStateNode(0);
    ASSERT_TRUE(look);
    EXPECT_EQ(look->getName(), g.h.host.ext().packagePath + c.file);
  }
  Offers g;
  g.h.mark();
  g.open(1, cumulative(1, {1}, 300, {2}, "../a.png"));
  EXPECT_TRUE(g.h.logged("welfare head picture refused: ../a.png"));
  // The refused name may appear in the log but must not reach the host in any call. For that
  // reason entries of other kinds are skipped, the log line above being one that holds the name.
  for (const auto* e : g.h.since()) {
    if (e->kind != sim::JournalEntry::Kind::Host) continue;
    for (const auto& v : e->values) EXPECT_EQ(v.as_text().find("a.png"), std::string::npos) << e->what;
  }
}

TEST(WelfareTypes, AwardCellsShowTheFirstAwardsAndTheirCountTexts) {
  struct Case {
    std::vector<std::int64_t> counts;
    std::vector<std::string> shown;  // by cell: the count text, or "-" for a hidden cell
  };
  const Case cases[] = {
      {{1, 99999, 100000, 250000, 7}, {"", "99999", "10万", "25万"}},
      {{}, {"-", "-", "-", "-"}},
      {{3}, {"3", "-", "-", "-"}},
  };
  const int frames[] = {T2R::KXWidget249.tag, T2R::KXWidget259.tag, T2R::KXWidget262.tag, T2R::KXWidget265.tag};
  // Listed by cell from first to last. The label numbers do not rise with the cells, so the order
  // here must be kept in step with frames.
  const int labels[] = {T2R::KXLabel957.tag, T2R::KXLabel960.tag, T2R::KXLabel959.tag, T2R::KXLabel958.tag};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counts.size());
    Offers g;
    g.open(2, streak(2, {1}, c.counts));
    for (int k = 0; k < 4; ++k) {
      auto frame = g.rowAt(1, layouts::fuli_03::ListScroll353.tag, 0, frames[k]);
      ASSERT_TRUE(frame);
      if (c.shown[k] == "-") {
        EXPECT_FALSE(frame->isVisible()) << k;
      } else {
        EXPECT_TRUE(frame->isVisible()) << k;
        EXPECT_EQ(g.rowAt(1, layouts::fuli_03::ListScroll353.tag, 0, labels[k])->getString(), c.shown[k]) << k;
      }
    }
  }
  // A stage row has three cells: its fourth award is not shown.
  Offers g;
  // Four awards with counts 1 to 4: the third and last cell must show 3, so the surplus award
  // neither replaces nor shifts the others.
  g.open(4, stage(4, {1}, {1, 2, 3, 4}));
  EXPECT_TRUE(g.rowAt(3, T4::ListScroll139.tag, 0, T4R::KXWidget150.tag)->isVisible());
  EXPECT_EQ(g.rowAt(3, T4::ListScroll139.tag, 0, T4R::KXLabel153.tag)->getString(), "3");
}

TEST(WelfareTypes, ATouchedAwardShowsItsTipsAndAnEmptyCellNone) {
  Offers g;
  g.open(1, cumulative(1, {1}, 300, {2}));
  ASSERT_TRUE(g.touchRow(0, T1::ListScroll443.tag, 0, T1R::KXWidget860.tag, TouchEvent::Down));
  EXPECT_TRUE(g.h.screen("fuli_01") && !g.h.shows("fuli_01").empty());
  auto shown = g.h.shows("fuli_01");
  EXPECT_NE(std::find_if(shown.begin(), shown.end(), [](const std::string& s) { return s.find("回血") != std::string::npos; }), shown.end());
  // The release closes the first tip. Without it the description would still be on screen and the
  // check on the empty cell below would fail for the wrong reason.
  ASSERT_TRUE(g.touchRow(0, T1::ListScroll443.tag, 0, T1R::KXWidget860.tag, TouchEvent::UpInside));
  g.h.mark();
  // The row has one award, so this second cell has no item. The event is fired on the widget
  // directly, so it arrives whether or not the cell is visible.
  ASSERT_TRUE(g.touchRow(0, T1::ListScroll443.tag, 0, T1R::KXWidget863.tag, TouchEvent::Down));
  shown = g.h.shows("fuli_01");
  EXPECT_EQ(std::find_if(shown.begin(), shown.end(), [](const std::string& s) { return s.find("回血") != std::string::npos; }), shown.end())
      << "a cell without an item shows no tips";
}

TEST(WelfareTypes, AnAwardsTipClosesWhenTheFingerIsLiftedInsideOrOutsideItsCell) {
  struct Case {
    int type, index;
    sim::PushWriter body;
    int list, icon;
  };
  const Case cases[] = {
      {1, 0, cumulative(1, {1}), T1::ListScroll443.tag, T1R::KXWidget860.tag},
      {2, 1, streak(2, {1}), layouts::fuli_03::ListScroll353.tag, T2R::KXWidget250.tag},
      {4, 3, stage(4, {1}), T4::ListScroll139.tag, T4R::KXWidget143.tag},
  };
  // A tip counts as shown when the award's description appears among the texts of the window, as
  // the rows themselves do not print it.
  auto tipShown = [](Offers& g) {
    auto shown = g.h.shows("fuli_01");
    return std::any_of(shown.begin(), shown.end(),
                       [](const std::string& s) { return s.find("回血") != std::string::npos; });
  };
  for (const Case& c : cases) {
    // A finger may slide off the cell before it is lifted. Both releases must close the tip, and
    // each is tried in a window of its own.
    for (TouchEvent release : {TouchEvent::UpInside, TouchEvent::UpOutside}) {
      SCOPED_TRACE(std::to_string(c.type) + (release == TouchEvent::UpInside ? " inside" : " outside"));
      Offers g;
      g.open(c.type, c.body);
      ASSERT_TRUE(g.touchRow(c.index, c.list, 0, c.icon, TouchEvent::Down));
      EXPECT_TRUE(tipShown(g));
      ASSERT_TRUE(g.touchRow(c.index, c.list, 0, c.icon, release));
      EXPECT_FALSE(tipShown(g));
    }
  }
}

// The gold is 100 when the window opens and 700 before the claim completes, so the label tells
// whether the completion read it again. Type 1 is expected to keep 100.
TEST(WelfareTypes, AClaimRefreshesTheGoldForTypesTwoToFourOnly) {
  struct Case {
    int type;
    sim::PushWriter body;
    int list, row, button;
    bool goldRefreshed;
  };
  const Case cases[] = {
      {1, cumulative(1, {1}), T1::ListScroll443.tag, 0, T1R::KXWidget871.tag, false},
      {2, streak(2, {1}), layouts::fuli_03::ListScroll353.tag, 0, T2R::KXWidget269.tag, true},
      {3, growth(3, 1, {1}), T3::ListScroll11.tag, 0, T3R::KXWidget90.tag, true},
      {4, stage(4, {1}), T4::ListScroll139.tag, 0, T4R::KXWidget154.tag, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Offers g;
    g.setGold(100);
    g.open(c.type, c.body);
    g.setGold(700);
    g.h.mark();
    ASSERT_TRUE(g.touchRow(c.type - 1, c.list, c.row, c.button));
    auto sent = g.h.sent(messagecode::C_UI_POST_WELFARE_REWARD);
    ASSERT_EQ(sent.size(), 1u);
    // The request carries the offer, whose id equals its type in this fixture, and then the row
    // index counted from 0.
    EXPECT_EQ(sent[0]->values.at(0).as_int(), c.type);
    EXPECT_EQ(sent[0]->values.at(1).as_int(), c.row);
    g.h.complete(messagecode::C_UI_POST_WELFARE_REWARD);
    // The completion alone hides the button; no new content was pushed.
    EXPECT_FALSE(g.rowAt(c.type - 1, c.list, c.row, c.button)->isVisible());
    EXPECT_EQ(g.gold(), c.goldRefreshed ? "700" : "100");
  }
}

TEST(WelfareTypes, ALaterShowRefreshesTheHeaderOfItsTypeAndNeverTheRows) {
  struct Case {
    int type;
    sim::PushWriter first, later;
    int label;         // a header label the later content changes
    std::string shown;  // what it shows after the later show ("" : as it was)
    int list;
  };
  const Case cases[] = {
      {1, cumulative(1, {1}, 300), cumulative(1, {2, 2}, 900), T1::KXLabel448.tag, "900",
       T1::ListScroll443.tag},
      {4, stage(4, {1}), stage(4, {2, 2}, {2}, "新的时间"), T4::KXLabel179.tag, "", T4::ListScroll139.tag},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Offers g;
    g.open(c.type, c.first);
    const std::string before = g.at(c.type - 1, c.label)->getString();
    // Index 4 is offer 5, shown here for the first time, so it needs its own content and
    // completion before the switch back.
    ASSERT_TRUE(g.tapOffer(4));
    g.h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT, streak(5, {1}));
    g.h.complete(messagecode::C_UI_VIEW_WELFARE);
    // New content for the first offer comes while another shows (a later push rewrites it).
    g.h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT, c.later);
    ASSERT_TRUE(g.tapOffer(c.type - 1));
    EXPECT_EQ(g.at(c.type - 1, c.label)->getString(), c.shown.empty() ? before : c.shown);
    // Guards the test itself: if the old and the later header text were equal, the check above
    // would pass without proving anything.
    EXPECT_NE(before, c.shown.empty() ? std::string("新的时间") : c.shown) << "the later content differs";
    EXPECT_EQ(g.at(c.type - 1, c.list)->getListNodeCount(), 1) << "the rows are not redrawn";
  }
}

TEST(WelfareTypes, TheBoughtPlanHidesItsBuyButtonAndIsDrawnAgainWhole) {
  Offers g;
  g.setGold(5000);
  g.open(3, growth(3, 0, {0}));
  EXPECT_TRUE(g.at(2, T3::KXWidget104.tag)->isVisible());
  EXPECT_FALSE(g.at(2, T3::KXWidget15.tag)->isVisible());
  EXPECT_FALSE(g.rowAt(2, T3::ListScroll11.tag, 0, T3R::KXWidget90.tag)->isTouchEnabled());
  // The purchase is played by lowering the gold from 5000 to 4000 on the host. The label must
  // follow once the completion arrives.
  g.setGold(4000);
  g.h.mark();
  g.h.tap(*g.at(2, T3::KXWidget104.tag));
  ASSERT_EQ(g.h.sent(messagecode::C_UI_BUY_GROW_PLAN).size(), 1u);
  // The server's content push before the completion opens the plan's rows.
  g.h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT, growth(3, 0, {1, 0}));
  g.h.complete(messagecode::C_UI_BUY_GROW_PLAN);
  EXPECT_FALSE(g.at(2, T3::KXWidget104.tag)->isVisible());
  EXPECT_TRUE(g.at(2, T3::KXWidget15.tag)->isVisible());
  // Unlike a later show, the purchase does redraw the rows: one became two.
  EXPECT_EQ(g.at(2, T3::ListScroll11.tag)->getListNodeCount(), 2) << "rows refilled from the record";
  EXPECT_TRUE(g.rowAt(2, T3::ListScroll11.tag, 0, T3R::KXWidget90.tag)->isTouchEnabled());
  EXPECT_EQ(g.gold(), "4000");
  EXPECT_EQ(welfare::contentOf<welfare::GrowthContent>(g.offer(2))->isGoumai, 1);
  // Shown again later, it keeps that state.
  ASSERT_TRUE(g.tapOffer(0));
  g.h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT, cumulative(1, {1}));
  g.h.complete(messagecode::C_UI_VIEW_WELFARE);
  // No content is pushed this time, so the hidden buy button must come from what the record and
  // the panel kept.
  ASSERT_TRUE(g.tapOffer(2));
  EXPECT_FALSE(g.at(2, T3::KXWidget104.tag)->isVisible());
  EXPECT_TRUE(g.at(2, T3::KXWidget15.tag)->isVisible());
}

TEST(WelfareTypes, AStageToChallengeSendsItsRowAndItsCompletionClosesTheWindow) {
  Offers g;
  // One row for each state: 2 is already claimed, 0 is still to be challenged and 1 can be
  // claimed.
  g.open(4, stage(4, {2, 0, 1}));
  auto challenge = g.rowAt(3, T4::ListScroll139.tag, 1, T4R::KXWidget154.tag);
  auto claim = g.rowAt(3, T4::ListScroll139.tag, 2, T4R::KXWidget154.tag);
  ASSERT_TRUE(challenge && claim);
  // Challenge and claim share one button widget and differ in its picture, 31 against 4. A claimed
  // row hides that button and shows another widget in its place.
  EXPECT_EQ(challenge->getWidgetState(0)->id, 31);
  EXPECT_TRUE(challenge->isTouchEnabled());
  EXPECT_FALSE(challenge->isGray());
  EXPECT_EQ(claim->getWidgetState(0)->id, 4);
  EXPECT_FALSE(g.rowAt(3, T4::ListScroll139.tag, 0, T4R::KXWidget154.tag)->isVisible());
  EXPECT_TRUE(g.rowAt(3, T4::ListScroll139.tag, 0, T4R::KXWidget155.tag)->isVisible());
  g.h.mark();
  ASSERT_TRUE(g.touchRow(3, T4::ListScroll139.tag, 1, T4R::KXWidget154.tag));
  auto sent = g.h.sent(messagecode::C_UI_COME_LIMIT_CAMPAING);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values.at(0).as_int(), 1) << "the row index, not the stage's id";
  // Sending the challenge leaves the window open; it goes once the server has answered.
  EXPECT_TRUE(g.window());
  g.h.complete(messagecode::C_UI_COME_LIMIT_CAMPAING);
  g.h.wait(1);
  EXPECT_FALSE(g.h.screen("fuli_01"));
}

TEST(WelfareTypes, TheRechargeButtonsCloseTheWindowAndOpenTheRechargeList) {
  struct Case {
    int type;
    sim::PushWriter body;
    int button;
  };
  const Case cases[] = {
      {1, cumulative(1, {1}), T1::KXWidget444.tag},
      {3, growth(3, 0, {1}), T3::KXWidget55.tag},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Offers g;
    g.open(c.type, c.body);
    g.h.mark();
    g.h.tap(*g.at(c.type - 1, c.button));
    // Gives the window time to close. The recharge list must have been asked for exactly once by
    // then.
    g.h.wait(1);
    EXPECT_FALSE(g.h.screen("fuli_01"));
    EXPECT_EQ(g.h.sent(messagecode::C_UI_VIEW_CHARGE_VIP).size(), 1u);
  }
}

}  // namespace
}  // namespace pilgrim::testing

// The welfare handler and window beyond welfare.scn: the content push framed by the offer's
// type through the type registry, the marks (an unknown id among them), a panel drawn only for
// an offer whose content came, switching, closing and reopening, a claim's completion on the
// offer it was sent for, and failed requests.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/openers.h"
#include "harness.h"
#include "layouts/fuli_02.h"
#include "layouts/fuli_03.h"
#include "layouts/fuli_04.h"
#include "network/codes.h"
#include "welfare/fuli_handle.h"
#include "welfare/offer_types.h"
#include "welfare/type2_streak.h"
#include "welfare/welfare_window.h"
#include "welfare/install.h"

namespace pilgrim::testing {
namespace {

using welfare::FuliHandle;
using welfare::WelfareWindow;
using Panel = layouts::fuli_03;
using Day = layouts::fuli_04;
using ListRow = layouts::fuli_02;

constexpr const char* kWindow = "fuli_01";

// The defaults let a test write {11} for a type 2 offer; {21, 9} picks another type and {11, 2,
// "改名"} another name.
struct Listed {
  int id;
  int type = 2;
  std::string name = "福利";
};

// A client on the simulated host, with the pushes, taps and lookups the tests share. An opening
// takes its steps in this order: ask sends the request, list names the offers and their types,
// content fills one of them, and h.complete then lets the window show it. Indexes are places in
// the pushed list, from 0, while pushes and requests carry offer ids.
struct Welfare {
  FuliHandle& fuli() { return h.client.get<FuliHandle>(); }

  // The count goes first, then one record per offer. The type sent here later decides which reader
  // a content push gets, so a list must come before any content.
  void list(const std::vector<Listed>& offers) {
    sim::PushWriter w;
    w.b(static_cast<int>(offers.size()));
    for (const Listed& o : offers) w.b(o.id).b(o.type).h(3).s(o.name).s("说明");
    h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_LIST, w);
  }
  // A type 2 content: the day rows' states, the days reached and the streak reward's state.
  static sim::PushWriter streak(int id, const std::vector<int>& days, int reached = 1, int streakState = 0) {
    // The field order must match the type 2 reader: the streak reward comes first, then the row
    // count and one record per day. In a day's state 1 is claimable and 2 is claimed, so {1, 0}
    // makes two rows of which the first can be claimed.
    sim::PushWriter w;
    w.b(id).s("").s("时间").b(1).b(reached).b(streakState).h(310).s("仙桃").b(2).i(1).s("回血");
    w.b(static_cast<int>(days.size()));
    for (int state : days) w.b(state).i(60).i(0).b(0);
    return w;
  }
  void content(const sim::PushWriter& w) { h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT, w); }
  void marks(const std::vector<std::pair<int, int>>& flags) {
    sim::PushWriter w;
    w.b(static_cast<int>(flags.size()));
    for (const auto& [id, flag] : flags) w.b(id).b(flag);
    h.push(modcode::UI_TYPE_WELFARE_LIST_FLAG, w);
  }
  // Without an id the request carries -1 as the offer to show first.
  void ask(std::optional<std::int64_t> id = {}) {
    h.client.get<Openers>().open(openers::fuli_01_Open, id);
  }
  // Opens the window on offer 11 of offers 11, 12 and 13 (all type 2).
  void openThree() {
    // The content has to arrive before the completion, because the window shows only an offer
    // whose content is there. Offers 12 and 13 stay unloaded, so a first tap on either sends a
    // request.
    ask();
    list({{11}, {12}, {13}});
    content(streak(11, {1, 0}));
    h.complete(messagecode::C_UI_VIEW_WELFARE);
    h.wait(1);
  }
  std::shared_ptr<WelfareWindow> window() { return WelfareWindow::find(h.client); }
  // The list row of offer index `index`, touched as the engine's list reports it.
  bool tapOffer(int index) {
    // False means the list or the row was not found and no event was fired, as with an empty list.
    // Tests assert the result so that a missing row does not pass for a tap without effect.
    auto list = h.widget(kWindow, "ListScroll71");
    auto row = h.widget(kWindow, "ListScroll71[" + std::to_string(index) + "]/KXWidget35");
    if (!list || !row) return false;
    host::WidgetEvent ev;
    ev.index = index;
    ev.widget = list.get();
    // The index travels only in the list's event; the touch that follows names just the row's
    // widget. The list event therefore has to be fired first.
    list->fire(host::EventKind::ListIndex, 0, ev);
    host::WidgetEvent touch;
    touch.widget = row.get();
    row->fire(host::EventKind::Touch, static_cast<int>(TouchEvent::DownUpNoDrag), touch);
    return true;
  }
  // A widget of the panel of offer index `index`.
  sim::NodePtr panelWidget(int index, const WidgetName<Panel>& name) {
    // Offers of one type share a layout and so its tags. The search starts at the form of this
    // offer's own panel, which keeps the panels of offers 11 and 12 apart.
    auto w = window();
    auto panel = w ? w->panelOf(index) : nullptr;
    return panel ? Harness::byTag(panel->panelForm(), name.tag) : nullptr;
  }
  // A widget of day row `row` in the panel of offer index `index`.
  sim::NodePtr dayWidget(int index, int row, const WidgetName<Day>& name = Day::KXWidget269) {
    auto list = panelWidget(index, Panel::ListScroll353);
    return list ? Harness::byTag(list->getNodeByIndex(row), name.tag) : nullptr;
  }
  // Touches day row `row`'s claim button in the panel of offer index `index`.
  bool claimDay(int index, int row) {
    // The same two steps as tapOffer, but on the list inside the offer's panel: first the day's
    // index, then the touch on its button. Null lookups give false before anything is fired.
    auto list = panelWidget(index, Panel::ListScroll353);
    auto button = dayWidget(index, row, Day::KXWidget269);
    if (!list || !button) return false;
    host::WidgetEvent ev;
    ev.index = row;
    ev.widget = list.get();
    list->fire(host::EventKind::ListIndex, 0, ev);
    host::WidgetEvent touch;
    touch.widget = button.get();
    button->fire(host::EventKind::Touch, static_cast<int>(TouchEvent::DownUpNoDrag), touch);
    return true;
  }
  // A mark counts as shown when its widget has a node for state 0. A missing row also gives false,
  // so a negative check alone does not prove that the row exists.
  bool markShown(int index) {
    auto mark = h.widget(kWindow, "ListScroll71[" + std::to_string(index) + "]/KXWidget42");
    return mark && mark->getWidgetStateNode(0) != nullptr;
  }
  Harness h;
};

// A content record of a type the test adds to the registry, as a type built elsewhere does.
struct Probe : welfare::OfferContent {
  std::int64_t value = 0;
  std::int64_t kept = 0;  // not in every push: a push that leaves it out keeps it
};

// The record is edited in place of being built anew, which is how kept survives a push whose flag
// is not 1. The value is assigned before the optional field is read, so a push cut there has
// already changed p; the test below checks that the offer still holds the old value.
void readProbe(Client&, PushReader& in, welfare::Offer& offer) {
  Probe& p = welfare::editContent<Probe>(offer);
  p.value = in.h();
  if (in.b() == 1) p.kept = in.i();
}

TEST(WelfareHandler, TheContentPushIsReadByTheReaderOfTheTypeTheListGave) {
  Welfare g;
  // This test opens no window, so type 9 needs a reader but no panel maker.
  g.h.client.get<welfare::OfferTypes>().add(9, {.read = &readProbe, .makePanel = {}});
  g.list({{21, 9}, {22, 2}});
  // The first push gives value 300 and kept 77. The second has flag 0, so it changes value to 301
  // and leaves kept at 77.
  g.content(sim::PushWriter().b(21).h(300).b(1).i(77));
  g.content(sim::PushWriter().b(21).h(301).b(0));
  const welfare::Offer* o = g.fuli().offer(0);
  ASSERT_TRUE(o);
  ASSERT_TRUE(o->isINITed);
  const Probe* p = welfare::contentOf<Probe>(*o);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->value, 301);
  EXPECT_EQ(p->kept, 77) << "the type's own rule of what a push leaves as it was";
  EXPECT_EQ(g.fuli().curId(), 21);

  struct Case {
    const char* what;
    sim::PushWriter push;
    const char* logged;
  };
  // Each push carries a value other than 301, so one that got through would show. The first has
  // flag 1 but lacks the number that flag announces. The order matters too: the check of curId
  // after the loop relies on offer 31 coming last.
  const Case cases[] = {
      {"cut inside the type's record", sim::PushWriter().b(21).h(302).b(1), "ended early"},
      {"an offer the list lacks", sim::PushWriter().b(99).h(303).b(0), "not in the offer list"},
      {"a type no install added", sim::PushWriter().b(31).h(304).b(0), "whose content the layer does not read"},
  };
  // Offer 31 has type 8, which the test never registers. Offer 21 keeps its record through this
  // second list, so 301 is still there to compare with.
  g.list({{21, 9}, {22, 2}, {31, 8}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.h.mark();
    g.content(c.push);
    EXPECT_TRUE(g.h.logged(c.logged));
    EXPECT_EQ(welfare::contentOf<Probe>(*g.fuli().offer(0))->value, 301);
    EXPECT_FALSE(g.fuli().offer(2)->isINITed);
  }
  EXPECT_EQ(g.fuli().curId(), 31) << "an offer without a reader is still the one read last";
}

TEST(WelfareHandler, AListPushKeepsWhatContentsAddedAndTheOffersPastIt) {
  Welfare g;
  g.list({{11}, {12}});
  g.content(Welfare::streak(11, {1}));
  // The shorter list renames index 0 and leaves offer 12 at index 1, so the size stays 2.
  g.list({{11, 2, "改名"}});
  ASSERT_EQ(g.fuli().fuliWelfare().size(), 2u);
  EXPECT_EQ(g.fuli().offer(0)->name, "改名");
  EXPECT_TRUE(g.fuli().offer(0)->isINITed);
  EXPECT_EQ(g.fuli().offer(1)->id, 12);
  EXPECT_EQ(g.fuli().returnIndex(12), 1);
  EXPECT_EQ(g.fuli().returnIndex(99), -1);
  EXPECT_EQ(g.fuli().returnTypes(5), -1);
}

TEST(WelfareMarks, MarksOfAnUnknownIdAreDropped) {
  Welfare g;
  g.openThree();
  g.h.mark();
  // Ids 99 and 0 are both unknown; only 12 is listed.
  g.marks({{99, 1}, {12, 1}, {0, 1}});
  EXPECT_TRUE(g.h.logged("a mark for offer 99, which is not in the offer list, is dropped"));
  EXPECT_FALSE(g.markShown(0)) << "no row stands for an unknown id";
  EXPECT_TRUE(g.markShown(1));
  EXPECT_FALSE(g.markShown(2));
  // Marks are keyed by list index, not by id: offer 12 is stored under 1.
  EXPECT_EQ(g.fuli().fuliIsMark(), (std::map<int, std::int64_t>{{1, 1}}));
  // An offer listed later does not inherit a flag pushed for an id the list lacked.
  g.list({{11}, {12}, {13}, {99}});
  EXPECT_EQ(g.fuli().mark(3), 0);
}

TEST(WelfareMarks, OnlyFlagOneShowsTheMarkAndAnEqualFlagRedrawsNothing) {
  struct Case {
    int flag;
    bool shown;
  };
  // Each flag gets a fresh client, so no mark from an earlier case can decide the result.
  for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
    SCOPED_TRACE(c.flag);
    Welfare g;
    g.openThree();
    g.marks({{13, c.flag}});
    EXPECT_EQ(g.markShown(2), c.shown);
  }
  Welfare g;
  g.openThree();
  g.marks({{12, 1}});
  // h.mark() starts a new stretch of the host's record and has nothing to do with welfare marks.
  // Without it the drawing done for the first push would be counted.
  g.h.mark();
  g.marks({{12, 1}});
  EXPECT_TRUE(g.h.hostCalls("SkeletonPlayer.createInUI").empty()) << "the same flag draws nothing";
  g.marks({{12, 0}});
  EXPECT_FALSE(g.markShown(1));
}

TEST(WelfareMarks, AMarksPushWhileClosedIsOnlyStoredAndTheNextOpeningEmptiesIt) {
  Welfare g;
  g.list({{11}, {12}});
  g.h.mark();
  g.marks({{12, 1}});
  EXPECT_TRUE(g.h.hostCalls("SkeletonPlayer.createInUI").empty());
  EXPECT_EQ(g.fuli().mark(1), 1);
  // Opening empties the marks and the offers at once, before any answer comes. The list therefore
  // has to be pushed again before the content.
  g.ask();
  EXPECT_TRUE(g.fuli().fuliIsMark().empty());
  EXPECT_TRUE(g.fuli().fuliWelfare().empty());
  g.list({{11}, {12}});
  g.content(Welfare::streak(11, {1}));
  g.h.complete(messagecode::C_UI_VIEW_WELFARE);
  EXPECT_FALSE(g.markShown(1)) << "only the marks sent for this opening show";
}

TEST(WelfareWindow, TheOpenersSendTheOfferToShowFirst) {
  struct Case {
    const char* what;
    std::function<void(Welfare&)> open;
    std::int64_t sent;
  };
  const Case cases[] = {
      {"no id", [](Welfare& g) { g.ask(); }, -1},
      {"an id", [](Welfare& g) { g.ask(12); }, 12},
      {"quick entry 51 with its value",
       [](Welfare& g) { g.h.client.ops().call("EntryManager.quickEntry", {Value(51), Value(13)}); }, 13},
  };
  // A new client per case keeps the count of requests at exactly one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Welfare g;
    c.open(g);
    auto sent = g.h.sent(messagecode::C_UI_VIEW_WELFARE);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->values.at(0).as_int(), 0);
    EXPECT_EQ(sent[0]->values.at(2).as_int(), c.sent);
  }
}

TEST(WelfareWindow, APanelIsDrawnOnlyForAnOfferWhoseContentCame) {
  // An old curId: the offer read last before this opening is not loaded in it.
  {
    Welfare g;
    g.openThree();
    g.window()->close();
    g.h.wait(1);
    g.h.mark();
    // The handler still has offer 11 as the last one read, but this opening gets a list and a
    // completion with no content. Nothing may be shown, so the shown index is -1.
    g.ask();
    g.list({{11}, {12}});
    g.h.complete(messagecode::C_UI_VIEW_WELFARE);
    ASSERT_TRUE(g.window());
    EXPECT_EQ(g.window()->shownOffer(), -1);
    EXPECT_FALSE(g.window()->panelOf(0));
    EXPECT_EQ(g.h.widget(kWindow, "ListScroll71[0]/KXWidget35")->getWidgetState(0)->id, 6)
        << "no row is highlighted";
  }
  // A second tap while an offer loads takes the first one's completion.
  {
    Welfare g;
    g.openThree();
    // The opening already sent one request; from here only those of the two taps count, hence 2.
    g.h.mark();
    ASSERT_TRUE(g.tapOffer(1));
    ASSERT_TRUE(g.tapOffer(2));
    EXPECT_EQ(g.h.sent(messagecode::C_UI_VIEW_WELFARE).size(), 2u);
    // The content is for offer 12, but the second tap made index 2, offer 13, the one awaited. The
    // completion finds 13 unloaded and leaves index 0 shown, while 12's content stays stored for
    // the later tap.
    g.content(Welfare::streak(12, {1}));
    g.h.mark();
    g.h.complete(messagecode::C_UI_VIEW_WELFARE);
    EXPECT_TRUE(g.h.logged("offer index 2 is not loaded yet"));
    EXPECT_EQ(g.window()->shownOffer(), 0);
    EXPECT_FALSE(g.window()->panelOf(2));
    EXPECT_FALSE(g.window()->panelOf(1));
    // Offer 12 came: it shows at once, without asking again.
    g.h.mark();
    ASSERT_TRUE(g.tapOffer(1));
    EXPECT_TRUE(g.h.sent(messagecode::C_UI_VIEW_WELFARE).empty());
    EXPECT_EQ(g.window()->shownOffer(), 1);
    EXPECT_TRUE(g.window()->panelOf(1));
  }
}

TEST(WelfareWindow, SwitchingBackShowsThePanelAsLeftAndAFailedSwitchKeepsTheOfferShown) {
  Welfare g;
  g.openThree();
  auto first = g.window()->panelOf(0);
  ASSERT_TRUE(first);
  ASSERT_TRUE(g.tapOffer(1));
  // The second argument is the result code; a nonzero one stands for a failed request. Index 1
  // stays unloaded, so the next tap has to ask again.
  g.h.complete(messagecode::C_UI_VIEW_WELFARE, 1);
  EXPECT_EQ(g.window()->shownOffer(), 0) << "a failed request shows nothing new";
  EXPECT_TRUE(first->panelForm()->isVisible());

  ASSERT_TRUE(g.tapOffer(1));
  g.content(Welfare::streak(12, {1}));
  g.h.complete(messagecode::C_UI_VIEW_WELFARE);
  EXPECT_EQ(g.window()->shownOffer(), 1);
  EXPECT_FALSE(first->panelForm()->isVisible());
  g.h.mark();
  // Both offers are loaded by now, so switching only swaps which panel is visible.
  ASSERT_TRUE(g.tapOffer(0));
  EXPECT_TRUE(g.h.sent(messagecode::C_UI_VIEW_WELFARE).empty());
  EXPECT_EQ(g.window()->panelOf(0), first) << "shown again, not rebuilt";
  EXPECT_TRUE(first->panelForm()->isVisible());
  EXPECT_FALSE(g.window()->panelOf(1)->panelForm()->isVisible());
  // The row of the offer shown sends nothing and changes nothing.
  g.h.mark();
  ASSERT_TRUE(g.tapOffer(0));
  EXPECT_TRUE(g.h.sent(messagecode::C_UI_VIEW_WELFARE).empty());
  EXPECT_EQ(g.window()->panelOf(0), first);
  EXPECT_EQ(g.window()->shownOffer(), 0);
}

// Both offers are type 2 and use the same day widgets, so a completion applied to the panel on
// show would change offer 11 instead. The claim sends id 12 and row 0; its completion takes that
// row's state from 1 to 2 and leaves row 1 alone.
TEST(WelfareWindow, AClaimCompletionRedrawsTheOfferItWasSentFor) {
  Welfare g;
  g.openThree();
  ASSERT_TRUE(g.tapOffer(1));
  g.content(Welfare::streak(12, {1, 1}));
  g.h.complete(messagecode::C_UI_VIEW_WELFARE);
  // A claim on offer 12's first day, then offer 11 (of the same type) is shown before the answer.
  ASSERT_TRUE(g.claimDay(1, 0));
  auto sent = g.h.sent(messagecode::C_UI_POST_WELFARE_REWARD);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values.at(0).as_int(), 12);
  EXPECT_EQ(sent[0]->values.at(1).as_int(), 0);
  // Offer 11 was loaded at the opening, so this tap switches at once while the claim is still
  // unanswered.
  ASSERT_TRUE(g.tapOffer(0));
  g.h.complete(messagecode::C_UI_POST_WELFARE_REWARD);
  EXPECT_FALSE(g.dayWidget(1, 0)->isVisible()) << "offer 12's day shows its claimed mark";
  EXPECT_TRUE(g.dayWidget(1, 0, Day::KXWidget745)->isVisible());
  EXPECT_TRUE(g.dayWidget(0, 0)->isVisible()) << "offer 11's first day is as it was";
  EXPECT_FALSE(g.dayWidget(0, 0, Day::KXWidget745)->isVisible());
  EXPECT_TRUE(g.dayWidget(1, 1)->isVisible()) << "only the claimed row changes";
  const auto* streak = welfare::contentOf<welfare::StreakContent>(*g.fuli().offer(1));
  ASSERT_TRUE(streak);
  EXPECT_EQ(streak->rows[0].isLingQu, 2);
}

TEST(WelfareWindow, AFailedClaimLeavesTheButtonClaimable) {
  Welfare g;
  // This has to be set before the opening, which draws 100 in the label. Raising it to 900
  // afterwards makes a refresh visible: the label would no longer read 100.
  g.h.host.gameCore().hero.props[5] = 100;
  g.openThree();
  g.h.host.gameCore().hero.props[5] = 900;
  ASSERT_TRUE(g.claimDay(0, 0));
  g.h.complete(messagecode::C_UI_POST_WELFARE_REWARD, 1);
  EXPECT_TRUE(g.dayWidget(0, 0)->isVisible());
  EXPECT_TRUE(g.dayWidget(0, 0)->isTouchEnabled());
  EXPECT_EQ(welfare::contentOf<welfare::StreakContent>(*g.fuli().offer(0))->rows[0].isLingQu, 1);
  EXPECT_EQ(g.h.widget(kWindow, "KXLabel314")->getString(), "100") << "no gold refresh";
}

TEST(WelfareWindow, ClosingAndReopeningAsksForEverythingAndRebuildsThePanels) {
  Welfare g;
  g.openThree();
  auto before = g.window()->panelOf(0);
  g.window()->close();
  g.h.wait(1);
  g.h.mark();
  g.ask(11);
  g.list({{11}, {12}, {13}});
  // The first day was claimable in the earlier opening and is claimed in this one, so a hidden
  // button shows that the old panel and its content were not reused.
  g.content(Welfare::streak(11, {2, 0}));
  g.h.complete(messagecode::C_UI_VIEW_WELFARE);
  ASSERT_TRUE(g.window());
  auto after = g.window()->panelOf(0);
  ASSERT_TRUE(after);
  EXPECT_NE(after, before);
  EXPECT_FALSE(g.dayWidget(0, 0)->isVisible()) << "drawn from the new content";
  // Offer 12 is asked for again in this opening.
  ASSERT_TRUE(g.tapOffer(1));
  // One request is from the reopening and one from the tap.
  EXPECT_EQ(g.h.sent(messagecode::C_UI_VIEW_WELFARE).size(), 2u);
}

TEST(WelfareWindow, AnEmptyListOpensTheWindowWithNoRowsAndNoPanel) {
  Welfare g;
  g.ask();
  // Only a count of 0 is pushed and no content follows; the completion still opens the window.
  g.list({});
  g.h.complete(messagecode::C_UI_VIEW_WELFARE);
  ASSERT_TRUE(g.window());
  EXPECT_EQ(g.h.widget(kWindow, "ListScroll71")->getListNodeCount(), 0);
  EXPECT_EQ(g.window()->shownOffer(), -1);
  EXPECT_FALSE(g.tapOffer(0));
}

}  // namespace
}  // namespace pilgrim::testing

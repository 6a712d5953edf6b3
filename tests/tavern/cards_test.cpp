// The tavern's hero cards beyond tavern-recruit.scn: twelve cards a fill and the rest at a pull,
// the recruit's reply changing the dialog's card only while it is still the card of that id,
// the fragment-source dialog's two routes, the guide's new-screen event of the recruit dialog,
// the guide's wait when the tavern closes while the cells come in, and a push cut short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/feature_hooks.h"
#include "guide_tap.h"
#include "harness.h"
#include "network/codes.h"
#include "tavern/cards_handle.h"

namespace pilgrim::testing {
namespace {

constexpr const char* kTavern = "jiuguan_01";

struct CardIn {
  std::int64_t uid, state;
  std::int64_t grade = 2, needed = 30, owned = 30;
};

sim::PushWriter cardsPush(const std::vector<CardIn>& cards) {
  sim::PushWriter w;
  w.b(static_cast<std::int64_t>(cards.size()));
  for (const auto& c : cards) {
    w.b(c.uid).b(c.state);
    if (c.state > 1) w.w("说明" + std::to_string(c.uid));
    w.s("fig").s("fig").b(c.grade).b(1).s("将" + std::to_string(c.uid)).h(c.needed).h(c.owned);
  }
  return w;
}

// The tavern open on its card page with these cards; the cells have come in.
void openCards(Harness& h, const std::vector<CardIn>& cards) {
  h.client.ops().call("Tavern_Open", {});
  h.push(modcode::UI_TYPE_OPENTAVERN,
         sim::PushWriter().i(600).i(1800).i(3600).b(3).i(0).b(1).i(0).i(0).i(200).i(1800).i(100)
             .b(0).b(0).s("").s("").b(1));
  h.complete(messagecode::C_UI_OPEN_TAVERN);
  auto tabs = h.widget(kTavern, "KXTablePage5");
  ASSERT_TRUE(tabs);
  host::WidgetEvent ev;
  ev.index = 1;
  tabs->setCurrentSelectedIndex(1);
  tabs->fire(host::EventKind::TabIndex, 0, ev);
  h.push(modcode::UI_TYPE_VIEWALLPETS, cardsPush(cards));
  h.complete(messagecode::C_UI_OPEN_TAVERN);
  h.wait(3);
}

void tapCard(Harness& h, int cell, bool upper) {
  auto list = h.widget(kTavern, "ListScroll202");
  ASSERT_TRUE(list);
  host::WidgetEvent ev;
  ev.index = cell;
  list->fire(host::EventKind::ListIndex, 0, ev);
  auto border = h.widget(kTavern, "ListScroll202[" + std::to_string(cell) + "]/" +
                                      (upper ? "KXWidget914" : "KXWidget934"));
  ASSERT_TRUE(border);
  h.tap(*border, 5);
}

tavern::TavernCards& cards(Harness& h) { return h.client.get<tavern::TavernCards>(); }

TEST(TavernCards, TwelveCardsAFillAndTheRestAtAPullPastTheEnd) {
  for (int n : {12, 13}) {
    Harness h;
    std::vector<CardIn> in;
    for (int k = 0; k < n; ++k) in.push_back({k + 1, 0, 2, 30, 5});
    openCards(h, in);
    auto list = h.widget(kTavern, "ListScroll202");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getListNodeCount(), 6) << n;
    EXPECT_EQ(h.widget(kTavern, "KXWidget204")->isVisible(), n > 12) << n;
    EXPECT_FALSE(h.widget(kTavern, "KXWidget203")->isVisible()) << n;
    // pulled past its end and let go
    list->setContentOffset({-100000, 0});
    host::WidgetEvent ev;
    ev.x = 400;
    list->fire(host::EventKind::Touch, 0, ev);
    ev.x = 380;
    list->fire(host::EventKind::Touch, 1, ev);
    list->fire(host::EventKind::Touch, 3, ev);
    EXPECT_EQ(list->getListNodeCount(), n > 12 ? 7 : 6) << n;
    if (n > 12) {
      EXPECT_TRUE(h.widget(kTavern, "ListScroll202[6]/KXWidget914")->isVisible());
      EXPECT_FALSE(h.widget(kTavern, "ListScroll202[6]/KXWidget934")->isVisible());
    }
  }
}

TEST(TavernCards, TheRecruitChangesTheDialogsCardOnlyWhileItIsStillTheCardOfItsId) {
  {
    // another cell touched meanwhile: the dialog's card changes, not the one touched last
    Harness h;
    openCards(h, {{4, 0}, {5, 4}, {6, 0, 2, 30, 10}});
    tapCard(h, 0, false);
    ASSERT_TRUE(h.screen("jiuguan_05"));
    ASSERT_TRUE(h.tap("jiuguan_05", "KXWidget512"));
    ASSERT_EQ(h.sent(messagecode::C_UI_HIREMERCENARYSUCCESS).size(), 1u);
    EXPECT_EQ(h.sent(messagecode::C_UI_HIREMERCENARYSUCCESS)[0]->values[0].as_int(), 5);
    auto list = h.widget(kTavern, "ListScroll202");
    host::WidgetEvent ev;
    ev.index = 1;
    list->fire(host::EventKind::ListIndex, 0, ev);
    h.complete(messagecode::C_UI_HIREMERCENARYSUCCESS);
    h.wait(0.3);  // the dialog pops out
    EXPECT_FALSE(h.screen("jiuguan_05"));
    EXPECT_EQ(cards(h).card(1)->recruit, 3);  // open with a text (4) becomes recruited with one
    EXPECT_EQ(cards(h).card(1)->num, 0);
    EXPECT_EQ(cards(h).card(0)->recruit, 0);
    EXPECT_EQ(h.widget(kTavern, "ListScroll202[0]/KXLabel927")->getString(), "0/30");
    EXPECT_EQ(h.widget(kTavern, "ListScroll202[0]/KXLabel907")->getString(), "30/30");
    EXPECT_EQ(h.widget(kTavern, "ListScroll202[0]/KXWidget928")->getWidgetState(0)->id, 62);
    // state 3 now: a tap floats its text
    h.mark();
    tapCard(h, 0, false);
    EXPECT_FALSE(h.screen("jiuguan_05"));
    EXPECT_FALSE(h.screen("jiuguan_06"));
  }
  {
    // a card push meanwhile put another card in the dialog's place: nothing changes
    Harness h;
    openCards(h, {{4, 0}});
    tapCard(h, 0, true);
    ASSERT_TRUE(h.tap("jiuguan_05", "KXWidget512"));
    h.push(modcode::UI_TYPE_VIEWALLPETS, cardsPush({{8, 0}}));
    h.complete(messagecode::C_UI_HIREMERCENARYSUCCESS);
    EXPECT_EQ(cards(h).card(0)->uid, 8);
    EXPECT_EQ(cards(h).card(0)->num, 30);
    EXPECT_EQ(cards(h).card(0)->recruit, 0);
    EXPECT_TRUE(h.logged("recruited card 4 is no longer at its place"));
  }
  {
    // a refused recruit leaves the dialog open and the card as it was
    Harness h;
    openCards(h, {{4, 0}});
    tapCard(h, 0, true);
    ASSERT_TRUE(h.tap("jiuguan_05", "KXWidget512"));
    h.complete(messagecode::C_UI_HIREMERCENARYSUCCESS, 1);
    EXPECT_TRUE(h.screen("jiuguan_05"));
    EXPECT_EQ(cards(h).card(0)->num, 30);
  }
}

TEST(TavernCards, TheRecruitDialogTellsTheGuideOfTheNewScreen) {
  Harness h;
  std::vector<std::int64_t> events;
  bool dialogOpen = false;
  auto& hooks = h.client.get<FeatureHooks>().guide;
  hooks.dispatchPauseEvent = [&, real = hooks.dispatchPauseEvent](int id, const GuideEventArg& a) {
    events.push_back(id);
    if (events.size() == 1) dialogOpen = h.screen("jiuguan_05") != nullptr;
    real(id, a);
  };
  openCards(h, {{4, 0}});
  events.clear();
  tapCard(h, 0, true);
  ASSERT_TRUE(h.screen("jiuguan_05"));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), 3);
  EXPECT_TRUE(dialogOpen);
}

TEST(TavernCards, TheFragmentSourcesLeadToTheBoxPageOrTheDemonRecord) {
  {
    Harness h;
    openCards(h, {{4, 0, 2, 30, 10}});
    tapCard(h, 0, true);
    ASSERT_TRUE(h.screen("jiuguan_06"));
    h.mark();
    ASSERT_TRUE(h.tap("jiuguan_06", "KXWidget604"));
    EXPECT_FALSE(h.screen("jiuguan_06"));
    // the tavern's own tab change: its sound, and the card tab asked for again by a select
    EXPECT_FALSE(h.sounds().empty());
    EXPECT_EQ(h.widget(kTavern, "KXTablePage5")->getSelectedIndex(), 0);
  }
  {
    Harness h;
    openCards(h, {{4, 1}});
    tapCard(h, 0, true);
    ASSERT_TRUE(h.screen("jiuguan_06"));
    h.mark();
    ASSERT_TRUE(h.tap("jiuguan_06", "KXWidget606"));
    EXPECT_TRUE(h.screen(kTavern));
    h.complete(messagecode::C_UI_ATTEND_ACTIVITY, 1);
    EXPECT_TRUE(h.screen("jiuguan_06"));
    EXPECT_TRUE(h.screen(kTavern));
    ASSERT_TRUE(h.tap("jiuguan_06", "KXWidget606"));
    h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
    h.wait(1);
    EXPECT_FALSE(h.screen("jiuguan_06"));
    EXPECT_FALSE(h.screen(kTavern));
  }
}

TEST(TavernCards, ClosingTheTavernWhileTheCellsComeInEndsTheGuidesWait) {
  Harness h;
  testing::GuideTap tap(h.client);
  const int& ended = tap.waitEnds;
  h.client.ops().call("Tavern_Open", {});
  h.push(modcode::UI_TYPE_OPENTAVERN,
         sim::PushWriter().i(600).i(1800).i(3600).b(3).i(0).b(1).i(0).i(0).i(200).i(1800).i(100)
             .b(0).b(0).s("").s("").b(1));
  h.complete(messagecode::C_UI_OPEN_TAVERN);
  h.wait(1);
  auto tabs = h.widget(kTavern, "KXTablePage5");
  host::WidgetEvent ev;
  ev.index = 1;
  tabs->setCurrentSelectedIndex(1);
  tabs->fire(host::EventKind::TabIndex, 0, ev);
  h.push(modcode::UI_TYPE_VIEWALLPETS, cardsPush({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}));
  h.complete(messagecode::C_UI_OPEN_TAVERN);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(tap.waiting());
  // A guide step that comes while the cards come in waits for them.
  h.entry("script_beginExecByName", {Value("gs_guide1")});
  EXPECT_EQ(tap.guide().pauseID, 68);
  ASSERT_TRUE(h.tap(kTavern, "tavernClose_Event_TouchUpInside"));
  h.wait(1);
  EXPECT_FALSE(h.screen(kTavern));
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(tap.waiting());
  // The step ran again: out of the world it now waits for the game state.
  EXPECT_EQ(tap.guide().pauseID, 2);
}

TEST(TavernCards, ACutPushChangesNothingAndTheSourcesAreOnlyStored) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEWALLPETS, cardsPush({{4, 2}, {5, 0}}));
  ASSERT_EQ(cards(h).cards().size(), 2u);
  EXPECT_EQ(cards(h).card(0)->desc, "说明4");
  auto whole = cardsPush({{9, 3}});
  auto bytes = whole.bytes();
  bytes.pop_back();
  sim::PushWriter cut;
  for (auto b : bytes) cut.b(b);
  h.push(modcode::UI_TYPE_VIEWALLPETS, cut);
  EXPECT_EQ(cards(h).cards().size(), 2u);
  EXPECT_TRUE(h.logged("tavern cards: the hero-card push ended early"));
  h.mark();
  h.push(modcode::UI_TYPE_HIREMERCENARY, sim::PushWriter().h(2).h(1).s("降魔录").s("每日").h(2).s("酒馆").s("宝箱"));
  ASSERT_EQ(cards(h).cards_fuben().size(), 2u);
  EXPECT_EQ(cards(h).cards_fuben()[1].name, "酒馆");
  EXPECT_TRUE(h.sent(messagecode::C_UI_HIREMERCENARY).empty());
  EXPECT_TRUE(h.hostCalls("UIFactory.createForm").empty());
}

}  // namespace
}  // namespace pilgrim::testing

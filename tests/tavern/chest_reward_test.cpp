/*
 * These tests drive the chest popup and the hero reveal on a simulated client and check what the
 * widgets show at chosen moments. Rows are built as values, or pushed as the tavern's result, and
 * the harness clock is then moved on: the chest plays for 2 s, the cells spin out one by one, and
 * the buttons return. A hero row halts that chain until its own reveal closes. The fixture wraps
 * the guide's hooks, so a test can count when the guide's wait is set and ended. Tests of opening
 * again need the tavern opened first, because the prices and the gold come from there.
 */
#include "framework/openers.h"
#include "tavern/chest_reward.h"
#include "framework/widgets/dialogs.h"

#include <gtest/gtest.h>

#include "framework/countdown.h"
#include "framework/screen_registry.h"
#include "framework/screens.h"
#include "framework/ui_manager.h"
#include "guide/guide.h"
#include "framework/feature_hooks.h"
#include "harness.h"
#include "network/codes.h"
#include "tavern/tavern_handle.h"
#include "layouts/jiuguan_07.h"
#include "layouts/jiuguan_tankuang2.h"
#include "layouts/jiuiguan_tanchu.h"
#include "layouts/tips.h"
#include "kit/openers.h"
#include "tavern/install.h"

namespace pilgrim::tavern {
namespace {

using Popup = layouts::jiuiguan_tanchu;
using Cell = layouts::jiuguan_tankuang2;
using Reveal = layouts::jiuguan_07;

using testing::Harness;

// The index makes each row recognisable later: reward(9) has picture 109 and the name 奖励9, so a
// test can tell which row reached which cell. Without a num the row carries a null value, which
// the cell shows as no count.
Value reward(int i, Value num = Value()) {
  return Value::table({{"iconid", Value(100 + i)},
                       {"num", num},
                       {"name", Value("奖励" + std::to_string(i))},
                       {"namecolor", Value(0x00FF00)},
                       {"desc", Value("说明" + std::to_string(i))},
                       {"types", Value(1)}});
}
// Unlike a plain reward this row carries a figure in aniactor and -1 in types, and its cell is
// followed by the hero reveal before the chain goes on.
Value hero(const std::string& figure, const std::string& name, const std::string& hint = {}) {
  return Value::table({{"iconid", Value(7)}, {"name", Value(name)}, {"namecolor", Value(0xFF8000)},
                       {"types", Value(-1)}, {"aniactor", Value(figure)}, {"hint", Value(hint)}});
}
List rewards(int n) {
  List l;
  for (int i = 1; i <= n; ++i) l.push_back(reward(i));
  return l;
}

// A layer whose guide hooks are watched (the effect-wait flag and events) and, when a test asks,
// the tavern open on its box page, which answers the popup's open-again.
struct ChestFixture {
  Harness h;
  // The two counters differ: waitSets rises on each call of the set hook, whatever it passes,
  // while waitClears rises only when a call finds the flag on. Repeated clears after the wait has
  // ended therefore leave waitClears at 1.
  int waitSets = 0, waitClears = 0;
  std::vector<std::int64_t> guideEvents;
  std::vector<std::int64_t> rechargePages;

  // Each wrapper copies the hook it replaces into real and calls it, so the guide still works
  // while being watched. The wrappers hold this, so the fixture must stay where it was built for
  // as long as the client can call them.
  ChestFixture() {
    auto& hooks = h.client.get<FeatureHooks>().guide;
    hooks.setScriptEffectWiatState = [this, real = hooks.setScriptEffectWiatState](bool on) {
      ++waitSets;
      real(on);
    };
    hooks.disScriptEffctWait = [this, real = hooks.disScriptEffctWait] {
      // The flag is read before real() runs; afterwards a clear that ended a wait would look the
      // same as one that found nothing to end.
      if (waitFlag()) ++waitClears;
      real();
    };
    hooks.dispatchPauseEvent = [this, real = hooks.dispatchPauseEvent](int id,
                                                                       const GuideEventArg& a) {
      guideEvents.push_back(id);
      real(id, a);
    };
  }
  // The guide's effect-wait flag.
  bool waitFlag() { return h.client.get<guide::Guide>().m_isScriptEffectWiat; }
  // The tavern open with a gold single of `one` (not free now), a gold ten of `ten` and `has`
  // gold told.
  void withTavern(std::int64_t one, std::int64_t ten, std::int64_t has) {
    // Recharge_Main is answered by a recorder, so a test sees which page was asked for without a
    // shop screen. A call without a page is kept as -1, which stays distinct from a real page such
    // as 2.
    h.client.get<Openers>().add(openers::Recharge_Main,
                                [this](std::optional<std::int64_t> page, std::optional<std::int64_t>) {
                                  rechargePages.push_back(page.value_or(-1));
                                });
    h.client.get<Openers>().open(openers::Tavern_Open);
    sim::PushWriter w;
    // The values go by position, so one, ten and has must stay ninth, tenth and eleventh. With
    // withTavern(100, 900, 5000) the popup for ten chests later shows 900 as its price.
    w.i(600).i(1800).i(3600).b(3).i(0).b(1).i(0).i(1000).i(one).i(ten).i(has).b(0).b(0);
    w.s("").s("").b(1);
    // The data is pushed before the request is completed, the same order in which a chest's result
    // is delivered further down.
    h.push(modcode::UI_TYPE_OPENTAVERN, w);
    h.complete(messagecode::C_UI_OPEN_TAVERN);
    h.wait(0.5);
  }
  ProxyPtr tavernScreen() { return h.client.get<Screens>().getselfByxml("jiuguan_01"); }
  // The server's result of an opening: goods of these names, the hint, the recruit flag.
  void pushResult(const std::vector<std::string>& names, const std::string& hint, int recruit = 0) {
    sim::PushWriter w;
    // The row count comes from the names themselves, so the header always agrees with the rows
    // written after it. The hint follows the last row and has to stay there.
    w.b(static_cast<std::int64_t>(names.size())).b(1).b(recruit);
    int i = 0;
    for (const std::string& name : names) {
      ++i;
      w.b(1).b(0).h(100 + i).s(name).b(1).i(0).h(0).i(i).w("说明" + std::to_string(i));
    }
    w.s(hint);
    h.push(modcode::UI_TYPE_OPENTREASUREBOX, w);
  }
  // Counting starts at 1 to match the popup's cells, which are held from node[1]: named("新奖", 10)
  // puts 新奖1 in the first cell.
  static std::vector<std::string> named(const std::string& stem, int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(stem + std::to_string(i));
    return out;
  }

  ChestRewards& chests() { return h.client.get<ChestRewards>(); }
  // This goes straight to the popup without a server result. A count of nullopt leaves the number
  // of cells to the rows, and again decides whether the popup offers another opening: 0 leaves
  // only the confirm button.
  std::shared_ptr<ChestRewardScreen> open(const Value& rows, std::optional<int> count, int box,
                                          int again) {
    return chests().boxAwardsMain(ChestResult::from(rows), count, box, again);
  }
  static host::WidgetPtr at(const host::WidgetPtr& form, const WidgetInfo& w) {
    return widgetIn(form, w);
  }
  // A missing widget counts as not shown, so the checks built on this fail as an expectation
  // instead of following a null pointer.
  static bool shown(const host::WidgetPtr& w) { return w && w->isVisible(); }
  // The confirm button alone is the sign of a finished reveal, because it returns in both kinds of
  // popup; the open-again button and its cost appear only in one.
  bool buttonsBack(const ChestRewardScreen& p) const {
    return shown(at(p.form, Popup::KXWidget95));
  }
  std::shared_ptr<HeroRevealScreen> reveal() {
    return h.client.get<Screens>().getselfAs<HeroRevealScreen>("jiuguan_07");
  }
  // Long enough for a reveal of n plain rewards: 2 s of chest, then a spin of 0.16 s a cell on
  // the 20 ms frames.
  void revealAll(int n) { h.wait(2.0 + 0.16 * n + 0.2); }
};

host::Point pos(const host::WidgetPtr& w) { return w->getPosition(); }

// ---------------------------------------------------------------- opening and reveal

TEST(ChestReward, OpeningOpensThePopupWithItsButtonsAwayAndTellsTheGuide) {
  ChestFixture f;
  auto p = f.open(Value(rewards(1)), 1, 0, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(f.h.client.get<ScreenRegistry>().find("jiuiguan_tanchu"), p);
  EXPECT_TRUE(f.waitFlag()) << "the guide waits for the reveal";
  // Event 3 is the one the guide gets for a new screen, and exactly one is expected per popup
  // opened.
  EXPECT_EQ(f.guideEvents, (std::vector<std::int64_t>{3}));
  ASSERT_NE(f.h.client.get<UIManager>().getTopUI(), nullptr);
  EXPECT_EQ(f.h.client.get<UIManager>().getTopUI()->m_uiName, "jiuiguan_tanchu");
  EXPECT_FALSE(f.buttonsBack(*p));
  EXPECT_FLOAT_EQ(p->silpsBtn->getScaleX(), 0.6f);
  // The chest stands big in the middle and plays its opening, the opened loop hidden.
  EXPECT_FLOAT_EQ(p->btn->getScaleX(), 1.6f);
  EXPECT_EQ(pos(p->btn), (host::Point{540, 280}));
  ASSERT_NE(p->openAnim, nullptr);
  ASSERT_NE(p->loopAnim, nullptr);
  // The leading digit follows the chest kind plus one: kind 0 plays the animations starting with
  // 1, and kind 2 those starting with 3. The ending -2 is the opening and -5 the opened loop.
  EXPECT_EQ(p->openAnim->getString(), "1haoxiangzi-2");
  EXPECT_EQ(p->loopAnim->getString(), "1haoxiangzi-5");
  EXPECT_FALSE(p->loopAnim->isVisible());
  // The animation hangs on the chest widget, so its place is relative to the chest and it moves
  // and scales along with it.
  EXPECT_EQ(p->openAnim->getParent(), p->btn.get());
  EXPECT_EQ(pos(p->openAnim), (host::Point{60, 50}));
}

TEST(ChestReward, TheChestOpensFliesUpAndTheCellsFollowOneAfterAnother) {
  ChestFixture f;
  // The length is fixed before the popup opens, so the end of the opening can be checked from both
  // sides: still there at 0.78 s, gone at 0.82 s. The key names kind 2's opening.
  f.h.host.animations().lengths["jiuguanxiangzi/3haoxiangzi-2"] = 0.8;
  auto p = f.open(Value(rewards(3)), 3, 2, 0);
  f.h.wait(0.78);
  EXPECT_NE(p->openAnim, nullptr) << "still opening";
  f.h.wait(0.04);
  EXPECT_EQ(p->openAnim, nullptr) << "the watcher removed the opening once it played out";
  EXPECT_TRUE(p->loopAnim->isVisible());
  EXPECT_EQ(p->loopAnim->getString(), "3haoxiangzi-5");

  f.h.wait(0.68);  // 1.5 s: the chest shrinks back and moves up in 0.2 s
  EXPECT_FLOAT_EQ(p->btn->getScaleX(), 1.6f);
  f.h.wait(0.22);
  EXPECT_FLOAT_EQ(p->btn->getScaleX(), 1.f);
  EXPECT_EQ(pos(p->btn), (host::Point{565, 500}));
  EXPECT_EQ(p->node[1], nullptr) << "no cell before 2 s";

  // The waits add up from the opening: 0.78 + 0.04 + 0.68 + 0.22 + 0.32 = 2.04 s. Changing one of
  // them shifts every later check in this test.
  f.h.wait(0.32);  // 2.04 s: the cells are there, the first spinning out of the chest
  for (int k = 1; k <= 3; ++k) ASSERT_NE(p->node[k], nullptr);
  EXPECT_EQ(p->node[4], nullptr);
  EXPECT_TRUE(p->node[1]->isVisible());
  EXPECT_FALSE(p->node[2]->isVisible());
  EXPECT_FALSE(p->node[3]->isVisible());
  // hasGet is the number of the cell now being revealed, not of those finished: it is already 1
  // while the first still spins, and 2 once the second starts.
  EXPECT_EQ(f.chests().hasGet(), 1);
  // The name stays hidden during the spin and appears when the cell has landed, as the check at
  // 2.20 s shows.
  EXPECT_FALSE(widgetIn(p->node[1], Cell::KXLabel111)->isVisible());

  f.h.wait(0.16);  // 2.20 s: the first is in place, the second spins
  EXPECT_EQ(f.chests().hasGet(), 2);
  EXPECT_TRUE(p->node[2]->isVisible());
  EXPECT_FALSE(p->node[3]->isVisible());
  EXPECT_FLOAT_EQ(p->node[1]->getRotation(), 360.f);
  EXPECT_TRUE(widgetIn(p->node[1], Cell::KXLabel111)->isVisible());
  EXPECT_FALSE(f.buttonsBack(*p));

  f.h.wait(0.16);  // 2.36 s: the third spins
  EXPECT_EQ(f.chests().hasGet(), 3);
  EXPECT_TRUE(p->node[3]->isVisible());
  EXPECT_FALSE(f.buttonsBack(*p));
  EXPECT_TRUE(f.waitFlag());

  f.h.wait(0.16);  // 2.52 s: all shown, the buttons are back
  EXPECT_TRUE(f.buttonsBack(*p));
  EXPECT_EQ(f.chests().hasGet(), 1) << "back to 1 after a complete reveal";
  EXPECT_FALSE(f.chests().chainWaiting());
  EXPECT_FALSE(f.waitFlag());
  EXPECT_EQ(f.waitClears, 1);
  // The buttons return as soon as the last spin ends, but that cell still has to shrink to its
  // normal size, so the final look is read only after this extra wait.
  f.h.wait(0.2);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(pos(p->node[k]), ChestRewards::slotOf(k, 3)) << k;
    EXPECT_FLOAT_EQ(p->node[k]->getScaleX(), 1.f) << k;
    EXPECT_FLOAT_EQ(static_cast<sim::Node&>(*p->node[k]).fade(), 1.f) << k;
    auto name = widgetIn(p->node[k], Cell::KXLabel111);
    // The row's colour is one number split into red, green and blue: 0x00FF00 gives 0, 255, 0.
    EXPECT_EQ(name->getColor(), (host::Color3{0, 255, 0}));
  }
  // The glow behind the hint loops from its start.
  ASSERT_NE(p->glow, nullptr);
  EXPECT_EQ(p->glow->getParent(), p->silpsBtn.get());
  EXPECT_EQ(p->glow->getString(), "jingxing");
  EXPECT_EQ(pos(p->glow), (host::Point{-20, 250}));
}

TEST(ChestReward, EachCellSpinsOutOfTheChestWithItsGlow) {
  ChestFixture f;
  auto p = f.open(Value(rewards(1)), 1, 0, 0);
  f.h.wait(2.0);
  auto cell = p->node[1];
  ASSERT_NE(cell, nullptr);
  // One 20 ms frame into the spin the values are between start and end, so they are compared as
  // ranges rather than exact numbers.
  f.h.wait(0.02);
  // Started at (620, 480), half size, faint, on its way to the slot.
  EXPECT_GT(cell->getPosition().y, 255.f);
  EXPECT_LT(cell->getScaleX(), 1.2f);
  EXPECT_LT(static_cast<sim::Node&>(*cell).fade(), 1.f);
  auto glow = static_cast<sim::Node*>(widgetIn(cell, Cell::KXWidget117).get());
  EXPECT_EQ(glow->getWidgetStateNode(0), nullptr) << "the glow restarts once the cell is in place";
  // This completes the 0.16 s spin, at 2.16 s in all. The cell lands at 1.2 times its size and
  // only then settles to 1, so the scale is checked once here and again later.
  f.h.wait(0.14);
  EXPECT_EQ(pos(cell), (host::Point{635, 255}));
  ASSERT_NE(glow->getWidgetStateNode(0), nullptr);
  EXPECT_EQ(glow->getWidgetStateNode(0)->getWidgetState(0)->atlas, "jiuguan");
  EXPECT_EQ(glow->getWidgetStateNode(0)->getWidgetState(0)->id, 11);
  EXPECT_FLOAT_EQ(cell->getScaleX(), 1.2f);
  f.h.wait(0.3);
  EXPECT_FLOAT_EQ(cell->getScaleX(), 1.f) << "settles in 0.1 s";
  EXPECT_FLOAT_EQ(glow->fade(), 0.f) << "the glow faded out in 0.2 s";
  EXPECT_TRUE(f.buttonsBack(*p)) << "one reward: the confirm button comes back after one reveal";
}

TEST(ChestReward, CellsSitInTheirSlotsForOneFiveAndTenRewards) {
  struct Case {
    int n;
    std::vector<host::Point> slots;
  };
  // Cells stand 120 apart around x = 635. Five fill one row at y = 255; ten make two rows at 370
  // and 230, so the sixth cell starts the lower row at (395, 230).
  const std::vector<Case> cases{
      {1, {{635, 255}}},
      {5, {{395, 255}, {515, 255}, {635, 255}, {755, 255}, {875, 255}}},
      {10,
       {{395, 370}, {515, 370}, {635, 370}, {755, 370}, {875, 370},
        {395, 230}, {515, 230}, {635, 230}, {755, 230}, {875, 230}}},
  };
  for (const auto& c : cases) {
    // Each case gets a fixture of its own, because a popup that is still open would take the new
    // result instead of opening afresh.
    ChestFixture f;
    auto p = f.open(Value(rewards(c.n)), c.n, 1, 0);
    f.revealAll(c.n);
    for (int k = 1; k <= c.n; ++k) {
      ASSERT_NE(p->node[k], nullptr) << c.n << " cell " << k;
      // Cells count from 1 and the expected slots from 0, hence k - 1.
      EXPECT_EQ(pos(p->node[k]), c.slots[k - 1]) << c.n << " cell " << k;
      EXPECT_EQ(p->node[k]->getParent(), p->awdBtn.get());
    }
    EXPECT_TRUE(f.buttonsBack(*p)) << c.n;
  }
}

TEST(ChestReward, CellsShowCountsIconsNamesAndFragments) {
  struct Case {
    Value num;
    std::string count;
  };
  // Nothing and 1 show no count. Numbers are written out up to 99999; from 100000 on they are
  // counted in ten thousands and cut, not rounded up: 123456 / 10000 = 12.3 gives 12万.
  const std::vector<Case> cases{
      {Value(), ""}, {Value(1), ""}, {Value(25), "25"}, {Value(99999), "99999"},
      {Value(100000), "10万"}, {Value(123456), "12万"},
  };
  List rows;
  for (std::size_t i = 0; i < cases.size(); ++i) rows.push_back(reward(static_cast<int>(i) + 1, cases[i].num));
  ChestFixture f;
  auto p = f.open(Value(rows), static_cast<int>(rows.size()), 1, 0);
  f.revealAll(static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    auto cell = p->node[i + 1];
    EXPECT_EQ(widgetIn(cell, Cell::KXLabel90)->getString(), cases[i].count) << i;
    EXPECT_EQ(widgetIn(cell, Cell::KXLabel111)->getString(), "奖励" + std::to_string(i + 1));
    auto icon = widgetIn(cell, Cell::KXWidget116)->getWidgetState(0);
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->atlas, "icon");
    EXPECT_EQ(icon->id, 101 + static_cast<int>(i));
  }

  // A fragment keeps its badge, anything else loses it; a reward without a picture shows none.
  ChestFixture g;
  Value fragment = reward(1);
  // The debris field is what sets a fragment apart from the plain reward beside it; it is added
  // before the popup opens, since the rows are read then.
  fragment.table_ptr()->fields["debris"] = Value(20);
  Value bare = Value::table({{"name", Value("无图")}});
  auto q = g.open(Value(List{fragment, reward(2), bare}), 3, 1, 0);
  g.revealAll(3);
  EXPECT_TRUE(widgetIn(q->node[1], Cell::KXWidget7)->getWidgetState(0)->id >= 0);
  auto badge2 = widgetIn(q->node[2], Cell::KXWidget7)->getWidgetState(0);
  // Either no state at all or a state with an empty atlas counts as no picture, so the test does
  // not depend on how the badge is taken away. The third row's icon is judged the same way.
  EXPECT_TRUE(!badge2 || badge2->atlas.empty());
  auto icon3 = widgetIn(q->node[3], Cell::KXWidget116)->getWidgetState(0);
  EXPECT_TRUE(!icon3 || icon3->atlas.empty());
  EXPECT_EQ(widgetIn(q->node[3], Cell::KXLabel90)->getString(), "");
}

TEST(ChestReward, ShortOrEmptyRewardListsShowWhatThereIsAndGiveTheButtonsBack) {
  {  // ten cells asked, three rewards given
    ChestFixture f;
    auto p = f.open(Value(rewards(3)), 10, 2, 0);
    // Marking after the opening still catches the message, since the cells are only made at about
    // 2 s.
    f.h.mark();
    // Time for three is enough although ten were asked for, because the chain runs over the cells
    // that exist.
    f.revealAll(3);
    EXPECT_TRUE(f.h.logged("chest reward: 10 cells asked, 3 shown (3 rewards given)"));
    EXPECT_NE(p->node[3], nullptr);
    EXPECT_EQ(p->node[4], nullptr);
    EXPECT_EQ(pos(p->node[1]), (host::Point{515, 255})) << "laid out as the three there are";
    EXPECT_TRUE(f.buttonsBack(*p));
    EXPECT_FALSE(f.waitFlag());
  }
  {  // no reward at all: nothing to reveal, the buttons come back with the cells' time
    ChestFixture f;
    auto p = f.open(Value(List{}), std::nullopt, 0, 0);
    // The check stands on both sides of the 2 s mark, at 1.96 s and 2.02 s. With no cell to spin,
    // that moment itself must return the buttons and end the guide's wait, or the popup could not
    // be left.
    f.h.wait(1.96);
    EXPECT_FALSE(f.buttonsBack(*p));
    EXPECT_TRUE(f.waitFlag());
    f.h.wait(0.06);
    EXPECT_EQ(p->node[1], nullptr);
    EXPECT_TRUE(f.buttonsBack(*p));
    EXPECT_FALSE(f.waitFlag());
    EXPECT_EQ(f.chests().hasGet(), 1);
  }
  {  // more than ten: the grid holds ten
    ChestFixture f;
    auto p = f.open(Value(rewards(12)), 12, 2, 0);
    // The wait is 3.8 s, while twelve spins would last until 3.92 s. The buttons being back by now
    // shows that the chain ends at the tenth cell.
    f.revealAll(10);
    EXPECT_NE(p->node[10], nullptr);
    EXPECT_TRUE(f.buttonsBack(*p));
  }
  {  // a record that is no list is an empty one
    ChestFixture f;
    auto p = f.open(Value("奖励"), 3, 0, 0);
    f.revealAll(0);
    EXPECT_TRUE(f.buttonsBack(*p));
  }
}

TEST(ChestReward, AFreeChestOrAnotherCallerShowsOnlyTheConfirmButton) {
  ChestFixture f;
  // The last argument, kept as restNum, is 0 here, so the open-again button and its cost must stay
  // hidden even after the reveal is complete.
  auto p = f.open(Value(rewards(2)), 2, 0, 0);
  auto confirm = f.at(p->form, Popup::KXWidget95);
  EXPECT_EQ(pos(confirm), (host::Point{552, 85}));
  f.revealAll(2);
  EXPECT_TRUE(confirm->isVisible());
  EXPECT_FALSE(f.at(p->form, Popup::KXWidget75)->isVisible());
  EXPECT_FALSE(f.at(p->form, Popup::KXWidget715)->isVisible());
}

TEST(ChestReward, TouchingACellShowsItsTipsAndLettingGoClosesThem) {
  ChestFixture f;
  auto p = f.open(Value(rewards(2)), 2, 1, 0);
  f.revealAll(2);
  // The second cell is touched on purpose: a handler that always showed the first row would pass
  // unnoticed on cell 1.
  auto icon = std::static_pointer_cast<sim::Node>(widgetIn(p->node[2], Cell::KXWidget116));
  ASSERT_EQ(icon->binding(host::EventKind::Touch, 0)->handlerName, "Jiuguan_ViewEquip");
  EXPECT_EQ(icon->binding(host::EventKind::Touch, 3)->handlerName, "tips_close");
  EXPECT_EQ(icon->binding(host::EventKind::Touch, 4)->handlerName, "tips_close");
  host::WidgetEvent ev;
  ev.x = 700;
  ev.y = 300;
  icon->fire(host::EventKind::Touch, 0, ev);
  const Dialogs::TipsShown* shown = f.h.client.get<Dialogs>().tipsOf(*p);
  ASSERT_NE(shown, nullptr) << "each cell shows its own row";
  // The form is held on its own because the tips record goes away on closing: tipsOf returns null
  // afterwards, so shown must not be used again.
  host::WidgetPtr tips = shown->form;
  EXPECT_EQ(widgetIn(tips, layouts::tips::KXLabel2)->getString(), "奖励2");
  EXPECT_EQ(widgetIn(tips, layouts::tips::KXLabel2)->getColor(), (host::Color3{0, 255, 0}));
  f.h.tap(*icon, 4);
  EXPECT_FALSE(tips->isLive());
  EXPECT_EQ(f.h.client.get<Dialogs>().tipsOf(*p), nullptr);
}

TEST(ChestReward, ConfirmClosesThePopupAndEverythingItRuns) {
  ChestFixture f;
  auto p = f.open(Value(rewards(1)), 1, 1, 0);
  f.revealAll(1);
  // Form and chest are kept here so that they can still be examined once the popup has been
  // closed.
  auto form = p->form;
  auto chest = p->btn;
  std::size_t before = f.h.client.get<Countdowns>().table().size();
  f.h.tap(*Harness::byTag(form, Popup::KXWidget95.tag));
  EXPECT_FALSE(f.h.client.get<ScreenRegistry>().find("jiuiguan_tanchu"));
  EXPECT_FALSE(form->isLive());
  EXPECT_TRUE(chest->getChildren().empty()) << "both chest animations are gone";
  EXPECT_EQ(f.h.client.get<UIManager>().getTopUI(), nullptr);
  EXPECT_LE(f.h.client.get<Countdowns>().table().size(), before);
  // Nothing of it runs on.
  f.h.mark();
  // Three seconds is longer than the whole run for one reward, so a timer left behind would have
  // had time to act on the closed popup and show up in happened().
  f.h.wait(3);
  EXPECT_EQ(f.h.happened(), std::vector<std::string>{});
  EXPECT_TRUE(chest->getChildren().empty());
}

TEST(ChestReward, ClosedInTheMiddleOfARevealTheGuideStopsWaiting) {
  ChestFixture f;
  auto p = f.open(Value(rewards(5)), 5, 1, 0);
  // Five spins last until 2.8 s, so at 2.2 s the chain is in its middle. The popup is then closed
  // through Screens and not by its button, which must tidy up just the same.
  f.h.wait(2.2);
  ASSERT_TRUE(f.waitFlag());
  f.h.client.get<Screens>().close(p);
  EXPECT_FALSE(f.waitFlag());
  // The count has to return to 1 on closing as well as after a full reveal, since the next popup
  // reads the same shared chain state and would otherwise start from a later cell.
  EXPECT_EQ(f.chests().hasGet(), 1);
  EXPECT_FALSE(f.chests().chainWaiting());
  f.h.wait(2);
  auto again = f.open(Value(rewards(1)), 1, 1, 0);
  f.revealAll(1);
  EXPECT_TRUE(f.buttonsBack(*again)) << "the next popup starts from the first cell";
}

TEST(ChestReward, ANewResultWhileThePopupShowsReplacesTheOldOne) {
  ChestFixture f;
  auto p = f.open(Value(rewards(5)), 5, 1, 0);
  // All five cells exist at 2.1 s although only the first is spinning, so the new result has to
  // remove hidden cells as well as visible ones.
  f.h.wait(2.1);
  ASSERT_NE(p->node[5], nullptr);
  List other{reward(8), reward(9)};
  auto q = f.open(Value(other), 2, 2, 0);
  EXPECT_EQ(q, p) << "the open popup takes the new result";
  EXPECT_EQ(p->node[1], nullptr);
  EXPECT_EQ(p->loopAnim->getString(), "3haoxiangzi-5");
  EXPECT_EQ(f.h.client.get<UIManager>().m_uiCount(), 1);
  EXPECT_EQ(f.guideEvents.size(), 1u);
  f.revealAll(2);
  EXPECT_EQ(p->node[3], nullptr);
  EXPECT_EQ(widgetIn(p->node[2], Cell::KXLabel111)->getString(), "奖励9");
  EXPECT_TRUE(f.buttonsBack(*p));
  // The reveal that was replaced does not end the guide's wait; only the completed second one
  // does, so there is a single clear.
  EXPECT_EQ(f.waitClears, 1);
}

// ---------------------------------------------------------------- the hero reveal

TEST(ChestReward, AHeroInTheMiddleWaitsForItsRevealThenTheRestFollows) {
  for (bool touched : {false, true}) {
    SCOPED_TRACE(touched ? "touched" : "5 s");
    ChestFixture f;
    List rows{reward(1), hero("wukong", "孙悟空", "已转化为碎片"), reward(3)};
    auto p = f.open(Value(rows), 3, 1, 0);
    // The mark comes after the popup has opened, so the sounds listed below belong to the reveal
    // alone.
    f.h.mark();
    // At 2.34 s two spins of 0.16 s are over, and the hero is the second row.
    f.h.wait(2.0 + 0.16 * 2 + 0.02);
    auto r = f.reveal();
    ASSERT_NE(r, nullptr) << "the hero's cell has spun: its reveal opens";
    // isbacfun says that closing this reveal must hand back to the chest chain. A reveal opened on
    // its own has it false.
    EXPECT_TRUE(r->isbacfun);
    EXPECT_EQ(f.h.sounds(), (std::vector<std::string>{"uiopen", "shenjiang"}));
    EXPECT_FALSE(p->node[3]->isVisible());
    // The count stays on the hero's cell while the reveal is open and moves to 3 only when it
    // closes, whether by touch or by time.
    EXPECT_EQ(f.chests().hasGet(), 2);
    auto top = f.h.client.get<UIManager>().getTopUI();
    EXPECT_EQ(top->m_uiName, "jiuguan_07");
    if (touched) {
      f.h.wait(1.0);
      f.h.tap(*Harness::byTag(r->form, Reveal::KXWidget87.tag));
      EXPECT_FALSE(f.reveal()) << "a touch closes it at once";
    } else {
      // The reveal opened at about 2.32 s, so this reaches roughly 4.8 s of its 5, and the next
      // 0.2 s passes the end.
      f.h.wait(4.8);
      EXPECT_TRUE(f.reveal()) << "the reveal lasts 5 s";
      EXPECT_FALSE(p->node[3]->isVisible());
      f.h.wait(0.2);
      EXPECT_FALSE(f.reveal());
    }
    EXPECT_EQ(f.chests().hasGet(), 3);
    EXPECT_TRUE(p->node[3]->isVisible()) << "the last reward follows";
    EXPECT_EQ(f.h.client.get<UIManager>().getTopUI()->m_uiName, "jiuiguan_tanchu")
        << "closing the reveal leaves the popup's stack entry";
    EXPECT_FALSE(f.buttonsBack(*p));
    f.h.wait(0.2);
    EXPECT_TRUE(f.buttonsBack(*p));
    EXPECT_FALSE(f.waitFlag());
    f.h.tap(*Harness::byTag(p->form, Popup::KXWidget95.tag));
    EXPECT_EQ(f.h.client.get<UIManager>().getTopUI(), nullptr);
  }
}

TEST(ChestReward, TheHeroRevealFlashesShowsTheFigureAndTheNameThenClosesItself) {
  ChestFixture f;
  auto r = f.chests().cardSkeletonAnimation(
      HeroCard::from(Value(List{Value("bajie"), Value("猪八戒"), Value(0xFF0000), Value("")})),
      false);
  ASSERT_NE(r, nullptr);
  auto form = r->form;
  auto holder = f.at(form, Reveal::KXWidget88), flash = f.at(form, Reveal::KXWidget92),
       name = f.at(form, Reveal::KXLabel89), hint = f.at(form, Reveal::KXLabel110),
       backdrop = f.at(form, Reveal::KXWidget87);
  EXPECT_EQ(name->getString(), "猪八戒");
  EXPECT_EQ(name->getColor(), (host::Color3{255, 0, 0}));
  EXPECT_FALSE(name->isVisible());
  EXPECT_FALSE(hint->isVisible());
  EXPECT_EQ(holder->getAnchorPoint(), (host::Point{0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(holder->getScaleX(), 0.5f);
  EXPECT_EQ(flash->getOpacity(), 155);
  EXPECT_EQ(flash->getColor(), (host::Color3{255, 255, 255}));
  // The light behind, the gained-hero turn and the flash's own animation.
  std::vector<std::pair<std::string, int>> back;
  // The negative orders put both animations behind the backdrop's content, with the light lowest.
  for (const auto& c : backdrop->getChildren()) back.emplace_back(c->getString(), c->getZOrder());
  EXPECT_EQ(back, (std::vector<std::pair<std::string, int>>{{"jingxing", -202}, {"xuanzhuan", -201}}));
  ASSERT_EQ(flash->getChildren().size(), 1u);
  EXPECT_EQ(flash->getChildren()[0]->getString(), "qianxi");
  // No frame animation of the figure: its skeleton, with the reveal's sound.
  ASSERT_EQ(holder->getChildren().size(), 1u);
  EXPECT_EQ(holder->getChildren()[0]->getName(), "bajie");
  EXPECT_EQ(pos(holder->getChildren()[0]), (host::Point{70, -130}));

  // The flash first jumps from 155 up to 240 on the first frame and then falls to 10, so it is
  // read at the start, at the peak and at the end.
  f.h.wait(0.02);
  EXPECT_EQ(flash->getOpacity(), 240);
  f.h.wait(0.5);
  EXPECT_EQ(flash->getOpacity(), 10) << "the flash fades to 10 and stops";
  f.h.wait(0.7);  // 1.22 s
  EXPECT_TRUE(name->isVisible());
  // The hint label becomes visible along with the name even though this hero's hint text is empty.
  EXPECT_TRUE(hint->isVisible());
  EXPECT_FLOAT_EQ(holder->getScaleX(), 0.8f);
  EXPECT_EQ(pos(holder), (host::Point{670, 400}));
  EXPECT_FLOAT_EQ(name->getScaleX(), 1.f) << "swelled in from 0.5 at 0.7 s";
  EXPECT_EQ(name->getAnchorPoint(), (host::Point{0.5f, 0.5f}));
  f.h.wait(3.7);
  EXPECT_TRUE(f.reveal());
  f.h.wait(0.1);
  EXPECT_FALSE(f.reveal()) << "closed itself at 5 s";
  EXPECT_FALSE(form->isLive());
}

TEST(ChestReward, AHeroWithAFrameAnimationShowsItWithoutTheSound) {
  ChestFixture f;
  // The host answers 4 for this one figure and null for others. That answer chooses the branch: a
  // number becomes the picture id in the holder's state, while null leads to the skeleton and its
  // sound.
  f.h.host.ext().answers["getSkeletonActorPlay"] = [](const List& a) -> Value {
    return !a.empty() && a[0] == Value("shaseng") ? Value(4) : Value();
  };
  f.h.mark();
  auto r = f.chests().cardSkeletonAnimation(
      HeroCard::from(Value::table({{"aniactor", Value("shaseng")}, {"name", Value("沙僧")}})), false);
  ASSERT_NE(r, nullptr);
  auto holder = f.at(r->form, Reveal::KXWidget88);
  EXPECT_TRUE(holder->getChildren().empty());
  auto look = holder->getWidgetStateNode(0);
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->getWidgetState(0)->atlas, "shaseng");
  EXPECT_EQ(look->getWidgetState(0)->id, 4);
  EXPECT_EQ(f.h.sounds(), (std::vector<std::string>{"uiopen"}));
  f.h.wait(1.22);
  // A frame animation ends at another size and place than a skeleton: 1.5 at (645, 230) here,
  // against 0.8 at (670, 400).
  EXPECT_FLOAT_EQ(holder->getScaleX(), 1.5f);
  EXPECT_EQ(pos(holder), (host::Point{645, 230}));
  EXPECT_TRUE(f.at(r->form, Reveal::KXLabel89)->isVisible());
}

// A figure name from the server is a plain file name: anything else reaches no host call, shows
// no figure and is logged printably, while the name and the hint show as after the flight.
TEST(ChestReward, AHeroRevealRefusesAFigureThatIsNoPlainName) {
  struct Case {
    std::string figure;
    std::string logged;  // "" when nothing is logged
  };
  // A path, even one with a single slash, and a control character are refused and logged; an empty
  // name just means no figure and stays silent. The escape byte must appear in the log as the four
  // characters \x1b, not as the byte itself.
  const std::vector<Case> cases = {
      {"../../../../etc/passwd", "hero reveal figure refused: ../../../../etc/passwd"},
      {"heroes/bajie", "hero reveal figure refused: heroes/bajie"},
      {"bajie\x1b[2J", "hero reveal figure refused: bajie\\x1b[2J"},
      {"", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.figure);
    ChestFixture f;
    f.h.mark();
    auto r = f.chests().cardSkeletonAnimation(
        HeroCard::from(Value(List{Value(k.figure), Value("猪八戒"), Value(0xFF0000), Value("天蓬元帅")})),
        false);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(f.h.hostCalls("ExtensionLib.getSkeletonActorPlay").empty());
    std::vector<std::string> skeletons;
    for (auto* e : f.h.hostCalls("SkeletonPlayer.createInUI")) skeletons.push_back(e->values[0].as_text());
    // These three belong to the reveal's own background, so the list proves that no fourth call
    // was made for the figure.
    EXPECT_EQ(skeletons, (std::vector<std::string>{"tongyongguangxiao", "yihuodewujiang", "huodewujiang"}))
        << "the light, the turn and the flash, and no figure";
    auto holder = f.at(r->form, Reveal::KXWidget88);
    EXPECT_TRUE(holder->getChildren().empty());
    EXPECT_EQ(holder->getWidgetStateNode(0), nullptr);
    EXPECT_EQ(f.h.sounds(), (std::vector<std::string>{"uiopen"})) << "no figure, no figure sound";
    auto name = f.at(r->form, Reveal::KXLabel89), hint = f.at(r->form, Reveal::KXLabel110);
    // Without a figure there is no flight to wait for, so name and hint are visible at once
    // instead of after about 1.2 s.
    EXPECT_TRUE(name->isVisible());
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(name->getString(), "猪八戒");
    EXPECT_EQ(hint->getString(), "天蓬元帅");
    if (k.logged.empty()) {
      EXPECT_FALSE(f.h.logged("refused"));
    } else {
      // The whole log is compared, so a refusal must write exactly one line.
      EXPECT_EQ(f.h.logs(), (std::vector<std::string>{k.logged}));
    }
    f.h.wait(5.0);
    EXPECT_FALSE(f.reveal()) << "it still closes itself at 5 s";
  }
}

TEST(ChestReward, AHeroRevealClosedByAnotherRoadStillHandsOver) {
  ChestFixture f;
  auto p = f.open(Value(List{hero("wukong", "孙悟空"), reward(2)}), 2, 1, 0);
  f.h.wait(2.2);
  auto r = f.reveal();
  ASSERT_NE(r, nullptr);
  f.h.client.get<Screens>().close(r);  // a jump that closes every screen, say
  // The hand-over happens on closing itself, not in the touch or the timer, so the second cell
  // starts whichever way the reveal ends.
  EXPECT_EQ(f.chests().hasGet(), 2);
  f.h.wait(0.3);
  EXPECT_TRUE(f.buttonsBack(*p));
  EXPECT_FALSE(f.waitFlag());
}

// ---------------------------------------------------------------- opening again

TEST(ChestReward, OpeningAgainWithEnoughGoldReplaysTheChestWithTheNewResult) {
  ChestFixture f;
  f.withTavern(100, 900, 5000);
  ASSERT_TRUE(f.tavernScreen());
  // The gold ten from the tavern's box page.
  ASSERT_TRUE(f.h.tap("jiuguan_01", "KXWidget113"));
  // The result is pushed before the reply completes, so the popup that opens on the reply finds
  // its rows and hint ready.
  f.pushResult(ChestFixture::named("奖励", 10), "<P><S t='十连必得' s='20'/></P>");
  f.h.complete(messagecode::C_UI_OPENTREASUREBOX);
  auto p = f.h.client.get<Screens>().getselfAs<ChestRewardScreen>("jiuiguan_tanchu");
  ASSERT_NE(p, nullptr);
  auto form = p->form;
  auto again = f.at(form, Popup::KXWidget75), cost = f.at(form, Popup::KXWidget715);
  EXPECT_EQ(again->getWidgetState(0)->id, 56) << "the pictures for more than one chest";
  EXPECT_EQ(again->getWidgetState(1)->id, 57);
  EXPECT_EQ(f.at(form, Popup::KXLabel717)->getString(), "900");
  EXPECT_EQ(f.at(form, Popup::KXWidget716)->getWidgetState(0)->id, 73);
  EXPECT_FALSE(again->isVisible());
  EXPECT_FALSE(cost->isVisible());
  f.revealAll(10);
  ASSERT_TRUE(f.buttonsBack(*p));
  EXPECT_TRUE(again->isVisible());
  EXPECT_TRUE(cost->isVisible());
  // The hint shows once: a popup after it shows none.
  auto hint = static_cast<sim::Node*>(f.at(form, Popup::KXTextPic74).get());
  ASSERT_EQ(hint->getChildren().size(), 1u);
  EXPECT_EQ(static_cast<sim::Node&>(*hint->getChildren()[0]).spans.at(0).text, "十连必得");
  // The stored hint is emptied once it has been shown, so a later result without one cannot repeat
  // it.
  EXPECT_EQ(f.h.client.get<tavern::TavernHandle>().box_awards_data().boxDesc, "");
  EXPECT_EQ(f.waitSets, 1);
  EXPECT_EQ(f.waitClears, 1);
  const int entries = f.h.client.get<UIManager>().m_uiCount();

  f.h.mark();
  f.h.tap(*Harness::byTag(form, Popup::KXWidget75.tag));
  auto sent = f.h.sent(messagecode::C_UI_OPENTREASUREBOX);
  ASSERT_EQ(sent.size(), 1u);
  // The request repeats the count and the kind of the first opening: ten chests of kind 2.
  EXPECT_EQ(sent[0]->values, (List{Value(10), Value(2)}));
  EXPECT_TRUE(p->node[10]) << "everything else waits for the reply";
  EXPECT_TRUE(f.h.sounds().empty());

  // The gold is lowered before the reply because the tavern reads it again while handling that
  // reply; changed later, the label would not show 4100.
  f.h.host.gameCore().hero.props[5] = 4100;
  f.pushResult(ChestFixture::named("新奖", 10), "<P><S t='再来一次' s='20'/></P>", 1);
  f.h.complete(messagecode::C_UI_OPENTREASUREBOX);
  EXPECT_EQ(f.h.sounds(), (std::vector<std::string>{"anniu"}));
  EXPECT_EQ(p->node[1], nullptr) << "the old cells are gone";
  EXPECT_EQ(p->glow, nullptr);
  EXPECT_EQ(f.h.widget("jiuguan_01", "KXLabel10")->getString(), "4100") << "the gold read again";
  EXPECT_EQ(f.h.widget("jiuguan_01", "KXWidget6")->getChildren().size(), 1u)
      << "the card tab's mark set again";
  EXPECT_FALSE(f.buttonsBack(*p));
  EXPECT_FALSE(again->isVisible());
  EXPECT_FLOAT_EQ(p->btn->getScaleX(), 1.6f) << "the chest opens again";
  EXPECT_EQ(pos(p->btn), (host::Point{540, 280}));
  EXPECT_EQ(p->btn->getChildren().size(), 2u) << "the opened loop stays, a new opening plays";
  f.revealAll(10);
  EXPECT_TRUE(f.buttonsBack(*p));
  EXPECT_TRUE(again->isVisible());
  EXPECT_EQ(widgetIn(p->node[1], Cell::KXLabel111)->getString(), "新奖1");
  EXPECT_EQ(f.at(form, Popup::KXLabel717)->getString(), "900") << "the same price";
  EXPECT_EQ(f.waitSets, 1) << "opening again does not set the guide's wait again";
  EXPECT_FALSE(f.waitFlag());
  EXPECT_EQ(f.h.client.get<UIManager>().m_uiCount(), entries) << "no stack entry more";
}

TEST(ChestReward, OpeningAgainPricesByChestKindAndCount) {
  struct Case {
    int count, box;
    std::int64_t has;
    bool enough;
  };
  // one gold chest 100, ten 900 (the single is not free now); a free chest costs nothing
  const std::vector<Case> cases{
      {1, 2, 100, true}, {1, 2, 99, false}, {10, 2, 899, false}, {10, 2, 900, true},
      {1, 0, 0, true},
  };
  // Having exactly the price is enough, and one less is not. Ten chests cost their own price of
  // 900 and not ten singles, which would be 1000, so 900 gold goes through. Kind 0 passes with no
  // gold at all.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " of kind " << c.box << " with " << c.has);
    ChestFixture f;
    f.withTavern(100, 900, c.has);
    // The screen is held from here because it can no longer be looked up after closing, yet
    // wiped() still has to be asked of it.
    auto tavernScreen = f.tavernScreen();
    ASSERT_TRUE(tavernScreen);
    auto p = f.open(Value(rewards(c.count)), c.count, c.box, 1);
    EXPECT_EQ(f.at(p->form, Popup::KXWidget75)->getWidgetState(0)->id, c.count == 1 ? 54 : 56);
    f.revealAll(c.count);
    f.h.mark();
    f.h.tap(*Harness::byTag(p->form, Popup::KXWidget75.tag));
    auto sent = f.h.sent(messagecode::C_UI_OPENTREASUREBOX);
    if (c.enough) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0]->values, (List{Value(c.count), Value(c.box)}));
      EXPECT_TRUE(p->alive());
      EXPECT_TRUE(f.rechargePages.empty());
    } else {
      EXPECT_TRUE(sent.empty()) << "nothing is sent";
      EXPECT_FALSE(p->alive()) << "the popup closes";
      EXPECT_FALSE(f.tavernScreen()) << "and the tavern with it";
      // The tavern is out of the lookup at once, but its wipe and the shop page are checked only
      // after this second has passed.
      f.h.wait(1);
      EXPECT_TRUE(tavernScreen->wiped());
      EXPECT_EQ(f.rechargePages, (std::vector<std::int64_t>{2})) << "the VIP shop page";
      EXPECT_EQ(f.h.hostCalls("ExtensionLib.setHeroPathStop").size(), 1u);
      EXPECT_FALSE(f.waitFlag());
    }
  }
}

TEST(ChestReward, AChestRequestWithoutAReplyChangesNothing) {
  ChestFixture f;
  f.withTavern(100, 900, 5000);
  auto p = f.open(Value(rewards(1)), 1, 2, 1);
  f.revealAll(1);
  f.h.mark();
  f.h.tap(*Harness::byTag(p->form, Popup::KXWidget75.tag));
  EXPECT_EQ(f.h.sent(messagecode::C_UI_OPENTREASUREBOX).size(), 1u);
  // No reply is completed here, so the old cells and the buttons must stay: the popup is reset by
  // the reply and not by the tap.
  f.h.wait(3);
  EXPECT_TRUE(f.buttonsBack(*p));
  EXPECT_TRUE(f.at(p->form, Popup::KXWidget75)->isVisible());
  EXPECT_NE(p->node[1], nullptr);
  EXPECT_TRUE(f.h.sounds().empty());
  // Locked until the reply: another tap sends nothing.
  f.h.mark();
  f.h.tap(*Harness::byTag(p->form, Popup::KXWidget75.tag));
  EXPECT_TRUE(f.h.sent(messagecode::C_UI_OPENTREASUREBOX).empty());
}

}  // namespace
}  // namespace pilgrim::tavern

namespace pilgrim::tavern {
namespace {

// The other features' chests (the vitality's, a dungeon's star box, the welfare's elite draw) and
// heroes (the first recharge's partner) reach the popup and the reveal through the registry alone.
TEST(ChestReward, TheOtherFeaturesOpenThePopupAndTheRevealThroughTheirOpeners) {
  ChestFixture f;
  auto& openers = f.h.client.get<Openers>();
  ASSERT_TRUE(openers.registered("boxAwardsMain"));
  ASSERT_TRUE(openers.registered("cardSkeletonAnimation"));
  f.h.mark();
  // The count is less than the rows given: two cells are revealed, while the result keeps all
  // three rows.
  openers.open(openers::boxAwardsMain, rewards(3), std::optional<std::int64_t>(2), 1, 0);
  auto p = f.h.client.get<Screens>().getselfAs<ChestRewardScreen>("jiuiguan_tanchu");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->boxNum, 2);
  EXPECT_EQ(p->boxName, 1);
  EXPECT_EQ(p->restNum, 0);
  EXPECT_EQ(p->result.rows.size(), 3u);
  f.revealAll(2);
  EXPECT_TRUE(f.buttonsBack(*p));
  EXPECT_FALSE(f.h.logged("unresolved operation"));
  f.h.client.get<Screens>().close(p);

  // The opener takes plain texts and a colour in the order figure, name, colour, hint, and the
  // card must hold each in its own field.
  openers.open(openers::cardSkeletonAnimation, std::string("bajie"), std::string("猪八戒"),
               std::optional<std::int64_t>(0xFF0000), std::string("新伙伴"));
  auto r = f.reveal();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->card.figure, "bajie");
  EXPECT_EQ(r->card.name, "猪八戒");
  EXPECT_EQ(r->card.color, std::optional<std::int64_t>(0xFF0000));
  EXPECT_EQ(r->card.hint, "新伙伴");
  EXPECT_FALSE(r->isbacfun) << "a reveal of its own hands over to no chest";
}

TEST(ChestReward, AResultIsReadFromAListOrFromTheTavernsRecord) {
  Value coins = Value::table({{"name", Value("铜钱")}, {"num", Value(5)}, {"iconid", Value(3)}});
  ChestResult plain = ChestResult::from(Value(List{coins}));
  ASSERT_EQ(plain.rows.size(), 1u);
  EXPECT_EQ(plain.rows[0].name, "铜钱");
  EXPECT_EQ(plain.rows[0].num, std::optional<double>(5));
  EXPECT_EQ(plain.gold, "");
  ChestResult record =
      ChestResult::from(Value::table({{"rows", Value(List{coins, coins})}, {"gold", Value(900)}}));
  EXPECT_EQ(record.rows.size(), 2u);
  // The price arrives as a number and is kept as text; a plain list has none and leaves it empty.
  EXPECT_EQ(record.gold, "900");
  // Text and null are read as a result without rows, which is why a popup given such a record
  // still gets its buttons back.
  EXPECT_TRUE(ChestResult::from(Value("not rewards")).rows.empty());
  EXPECT_TRUE(ChestResult::from(Value()).rows.empty());
}

}  // namespace
}  // namespace pilgrim::tavern

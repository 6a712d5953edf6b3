// The elite draw: its panel, one or ten draws through the chest-reward popup of the gold box
// without open-again, the lock of the draw buttons, and the rules buttons of the two ranked games.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/constants.h"
#include "framework/formats.h"
#include "framework/screens.h"
#include "framework/openers.h"
#include "tavern/chest_reward.h"
#include "harness.h"
#include "layouts/fuli_11.h"
#include "layouts/fuli_13.h"
#include "layouts/fuli_14.h"
#include "network/codes.h"
#include "welfare/type5_elite_draw.h"
#include "welfare/welfare_window.h"
#include "welfare/install.h"

namespace pilgrim::testing {
namespace {

using tavern::ChestRewards;
using tavern::ChestRewardScreen;

using welfare::WelfareWindow;
using Elite = layouts::fuli_14;
using RankRow = layouts::fuli_13;

// Plays the elite draw from the welfare window to the popup with the rewards. The EliteDraw
// fixture opens the window with two offers, whose ids here tie each content body and draw request
// to its offer. A draw runs in steps: a tap sends the request and locks both draw buttons, the box
// result and the new ranking arrive as pushes, and the completion opens the popup, refreshes the
// panel and frees the buttons. The tests break off or vary these steps, and the last one switches
// to the slot machine.
constexpr int kEliteId = 41, kSlotId = 42;

// Each test makes its own object, so every one starts from the same panel: score 120, rank 5 and
// two ranking rows.
struct EliteDraw {
  // Offers: the elite draw (index 0) and a slot machine (1); the window opens on the draw.
  EliteDraw() {
    h.client.get<Openers>().open(openers::fuli_01_Open, std::optional<std::int64_t>{});
    sim::PushWriter list;
    // Each offer is its id, its type (5 for the elite draw, 6 for the slot machine), a number, a
    // name and a description. Their order here gives the row index used later.
    list.b(2).b(kEliteId).b(5).h(7).s("精英抽奖").s("说明").b(kSlotId).b(6).h(5).s("老虎机").s("说明");
    h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_LIST, list);
    sim::PushWriter body;
    // The 0 after the id marks a body with the header: time, title, the prices 50 and 450, the
    // featured reward and its grade, sent as 3. The ranking follows in the next line.
    body.b(kEliteId).b(0).s("12月28日-12月31日").s("限时抽奖").h(50).h(450).s("jl_1001").s("紫霞").b(3);
    body.i(120).h(5).b(2).b(1).s("悟空").i(900).b(2).s("八戒").i(800);
    h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT, body);
    h.complete(messagecode::C_UI_VIEW_WELFARE);
    h.wait(1);
  }
  // The panel is looked up again on every call, so no test holds on to an old one. The result is
  // null while the window or its first panel is absent, and callers use it unchecked, so they need
  // the panel to be up.
  sim::NodePtr widget(const WidgetName<Elite>& name) {
    auto w = WelfareWindow::find(h.client);
    auto panel = w ? w->panelOf(0) : nullptr;
    return panel ? Harness::byTag(panel->panelForm(), name.tag) : nullptr;
  }
  // The tavern's box result of `n` copper rewards, and the draw's new score and ranking.
  void result(int n) {
    sim::PushWriter box;
    box.b(n).b(0).b(0);
    // All rewards are alike, since the tests look only at how many arrive.
    for (int k = 0; k < n; ++k) box.b(1).b(0).h(12).s("铜钱").b(1).i(0).h(0).i(5000).w("钱");
    box.s("");
    h.push(modcode::UI_TYPE_OPENTREASUREBOX, box);
    sim::PushWriter body;
    // Mode 1 carries no header, only the ranking: score 300, rank 2 and a single row. The panel's
    // earlier two rows must give way to it.
    body.b(kEliteId).b(1).i(300).h(2).b(1).b(1).s("唐僧").i(300);
    h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT, body);
  }
  Harness h;
};

TEST(EliteDraw, ThePanelShowsTheEventTheFeaturedRewardAndTheRanking) {
  EliteDraw e;
  EXPECT_EQ(e.widget(Elite::KXLabel95)->getString(), "12月28日-12月31日");
  EXPECT_EQ(e.widget(Elite::KXLabel253)->getString(), "限时抽奖");
  EXPECT_EQ(e.widget(Elite::KXLabel94)->getString(), "50");
  EXPECT_EQ(e.widget(Elite::KXLabel101)->getString(), "450");
  EXPECT_EQ(e.widget(Elite::KXLabel90)->getString(), "120");
  EXPECT_EQ(e.widget(Elite::KXLabel91)->getString(), "5");
  auto name = e.widget(Elite::KXLabel107);
  EXPECT_EQ(name->getString(), "紫霞");
  // The grade is sent as 3 and stored as 4, which picks the colour row; the ring's animation
  // further down keeps the number as sent.
  EXPECT_EQ(name->getColor(), formats::ConvertRGB(PET_QUALITY[4].nameColor));
  EXPECT_FLOAT_EQ(e.widget(Elite::KXWidget105)->getAnchorPoint().y, 0.5f);
  // the quality ring: the grade as sent, 40 above the ring widget's origin, looping
  bool ring = false;
  for (auto* c : e.h.hostCalls("SkeletonPlayer.createInUI")) {
    if (c->values[0].to_display() == "pinzhiguang") {
      ring = true;
      EXPECT_EQ(c->values[1].to_display(), "3");
      EXPECT_EQ(c->values[4].to_display(), "true");
    }
  }
  EXPECT_TRUE(ring);
  EXPECT_FLOAT_EQ(e.widget(Elite::KXWidget103)->getWidgetStateNode(0)->getPosition().y, 40);
  EXPECT_EQ(e.widget(Elite::ListScroll92)->getListNodeCount(), 2);
}

TEST(EliteDraw, TenDrawsOpenTheGoldBoxPopupWithTenCellsAndNoOpenAgain) {
  EliteDraw e;
  e.h.mark();
  e.h.tap(*e.widget(Elite::KXWidget46));
  auto sent = e.h.sent(messagecode::C_UI_ELITE_DRAW);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values[0].as_int(), kEliteId);
  EXPECT_EQ(sent[0]->values[1].as_int(), 10);
  // no second draw of either kind while this one is out
  e.h.mark();
  // The first request hasn't completed yet, so both buttons must stay silent, the one for ten
  // draws and the one for a single draw.
  e.h.tap(*e.widget(Elite::KXWidget46));
  e.h.tap(*e.widget(Elite::KXWidget44));
  EXPECT_TRUE(e.h.sent(messagecode::C_UI_ELITE_DRAW).empty());

  e.result(10);
  // The hero's value changes before the completion because that is when the window's label is
  // brought up to date.
  e.h.host.gameCore().hero.props[5] = 430;
  e.h.complete(messagecode::C_UI_ELITE_DRAW);
  auto popup = e.h.client.get<Screens>().getselfAs<ChestRewardScreen>(ChestRewards::kPopup);
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->boxNum, 10);
  EXPECT_EQ(popup->boxName, 2);
  EXPECT_EQ(popup->restNum, 0);
  EXPECT_EQ(popup->result.rows.size(), 10u);
  EXPECT_EQ(e.h.widget("fuli_01", "KXLabel314")->getString(), "430");
  EXPECT_EQ(e.widget(Elite::KXLabel90)->getString(), "300");
  EXPECT_EQ(e.widget(Elite::KXLabel91)->getString(), "2");
  auto list = e.widget(Elite::ListScroll92);
  ASSERT_EQ(list->getListNodeCount(), 1);
  EXPECT_EQ(Harness::byTag(list->getNodeByIndex(0), RankRow::KXLabel479.tag)->getString(), "唐僧");
  // Time passes before the check, so the button is shown to stay hidden after the popup has
  // opened, not just at its first moment.
  e.h.wait(6);
  EXPECT_FALSE(e.h.widget(std::string(ChestRewards::kPopup), "KXWidget75")->isVisible());

  e.h.mark();
  // The popup is still up, yet the next draw goes out: the completion frees the buttons, not the
  // closing of the popup.
  e.h.tap(*e.widget(Elite::KXWidget44));
  sent = e.h.sent(messagecode::C_UI_ELITE_DRAW);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values[1].as_int(), 1);
}

TEST(EliteDraw, AFailedDrawOpensNothingAndLetsTheButtonsGo) {
  EliteDraw e;
  e.h.tap(*e.widget(Elite::KXWidget44));
  // The non-zero code makes the request fail. No push came before it, so the panel must still show
  // the score 120.
  e.h.complete(messagecode::C_UI_ELITE_DRAW, 1);
  EXPECT_FALSE(e.h.client.get<Screens>().getselfAs<ChestRewardScreen>(ChestRewards::kPopup));
  EXPECT_EQ(e.widget(Elite::KXLabel90)->getString(), "120");
  e.h.mark();
  e.h.tap(*e.widget(Elite::KXWidget46));
  EXPECT_EQ(e.h.sent(messagecode::C_UI_ELITE_DRAW).size(), 1u);
}

// A box result that opened nothing (a negative count) reveals nothing, never the result shown
// before it.
TEST(EliteDraw, ADrawWhoseBoxResultBroughtNothingOpensNoPopup) {
  EliteDraw e;
  e.h.tap(*e.widget(Elite::KXWidget44));
  // This first draw leaves a real result behind, which the second draw could wrongly show again.
  e.result(1);
  e.h.complete(messagecode::C_UI_ELITE_DRAW);
  auto& screens = e.h.client.get<Screens>();
  auto popup = screens.getselfAs<ChestRewardScreen>(ChestRewards::kPopup);
  ASSERT_TRUE(popup) << "a draw that brought a result shows it";
  popup->close();
  e.h.wait(1);
  ASSERT_FALSE(screens.getselfAs<ChestRewardScreen>(ChestRewards::kPopup));
  e.h.tap(*e.widget(Elite::KXWidget44));
  // The count of -1 stands where the number of rewards belongs, and no reward follows it.
  e.h.push(modcode::UI_TYPE_OPENTREASUREBOX, sim::PushWriter().b(-1).b(0).b(0));
  // The mark comes just before the completion, so the log line checked below belongs to this draw.
  e.h.mark();
  e.h.complete(messagecode::C_UI_ELITE_DRAW);
  EXPECT_FALSE(screens.getselfAs<ChestRewardScreen>(ChestRewards::kPopup));
  EXPECT_TRUE(e.h.logged("brought no box result"));
  // and the buttons are free again
  e.h.mark();
  e.h.tap(*e.widget(Elite::KXWidget44));
  EXPECT_EQ(e.h.sent(messagecode::C_UI_ELITE_DRAW).size(), 1u);
}

TEST(EliteDraw, TheRulesButtonsAskForTheirTopics) {
  EliteDraw e;
  e.h.mark();
  e.h.tap(*e.widget(Elite::KXWidget163));
  auto asked = e.h.sent(messagecode::C_UI_VIEW_ACTIVITY_RULE);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]->values[0].as_int(), 17);

  // the slot machine's, once its offer came
  auto list = e.h.widget("fuli_01", "ListScroll71");
  auto row = e.h.widget("fuli_01", "ListScroll71[1]/KXWidget35");
  ASSERT_TRUE(list && row);
  host::WidgetEvent ev;
  // Rows count from 0, so 1 is the slot machine. The list is told the index first and the row is
  // touched after, because the touch opens the offer chosen last.
  ev.index = 1;
  ev.widget = list.get();
  list->fire(host::EventKind::ListIndex, 0, ev);
  host::WidgetEvent touch;
  touch.widget = row.get();
  row->fire(host::EventKind::Touch, static_cast<int>(TouchEvent::DownUpNoDrag), touch);
  sim::PushWriter slot;
  // A slot machine body of mode 0 with the price 20, no prizes and an empty ranking: enough for
  // the panel to appear with its rules button.
  slot.b(kSlotId).b(0).s("时间").h(20).b(0).i(0).h(0).b(0);
  e.h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT, slot);
  e.h.complete(messagecode::C_UI_VIEW_WELFARE);
  // Choosing the offer may send requests of its own; the mark leaves only what the rules button
  // asks for.
  e.h.mark();
  ASSERT_TRUE(e.h.tap("fuli_01", "fuli_11_KXWidget39_Event_TouchUpInside"));
  asked = e.h.sent(messagecode::C_UI_VIEW_ACTIVITY_RULE);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]->values[0].as_int(), 18);
}

}  // namespace
}  // namespace pilgrim::testing

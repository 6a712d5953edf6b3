/*
 * Drives the sell and use count dialogs and the goods tooltip with simulated taps, then checks
 * label texts, the answer given to the opener and the message sent. A coroutine spawned on a proxy
 * asks for the count and appends the answer to a vector, so a test can tell "not answered yet"
 * from "answered twice". The dialog is up as soon as the coroutine is spawned, but a tick has to
 * pass before it can answer, and another before the answer arrives. The last two tests walk the
 * whole sale from tooltip to count to confirmation to send, once by hand and once as a script.
 */
#include "fixtures/screens/fixture_screens.h"
#include "framework/widgets/tooltips.h"

#include <gtest/gtest.h>

#include <sstream>

#include "framework/screens.h"
#include "harness.h"
#include "network/codes.h"
#include "pilgrim-sim/scenario.h"

namespace pilgrim {
namespace {

using testing::Harness;

// `held` caps the count and `price` is per piece, so five held at 30 start as "1/5" and "30". The
// uid 12 comes back as the first value of the sell message.
Value goods(int held, int price = 30) {
  return Value::table({{"types", Value(3)}, {"name", Value("还魂丹")}, {"equipgrade", Value(2)},
                       {"num", Value(held)}, {"price", Value(price)}, {"uid", Value(12)},
                       {"desc", Value("回复气血")}, {"sell", Value(1)}, {"use", Value(1)}});
}

// The tag has to exist on the form, because the result is dereferenced without a check.
sim::Node& tagged(const host::WidgetPtr& form, int tag) { return *Harness::byTag(form, tag); }

// The client, proxy and record are taken by value, so the coroutine frame keeps its own copies
// across the suspension. `got` is a bare pointer and must stay alive until the answer has been
// pushed.
Task askCount(Client* c, ProxyPtr self, Value record, int mode, std::vector<ModalAnswer>* got) {
  ModalAnswer n = co_await c->get<Tooltips>().Sell_goods(self, record, mode);
  got->push_back(n);
}

TEST(CountDialog, TheOpenerResumesOnTheNextTickWithTheCountOnce) {
  Harness h;
  auto opener = h.client.treller().create_proxy();
  std::vector<ModalAnswer> got;
  Client* c = &h.client;
  h.client.treller().spawn(opener, &askCount, c, opener, goods(5), 0, &got);
  auto d = h.client.get<Screens>().getselfByxml("chushou");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(tagged(d->form, 7).getString(), "1/5");
  EXPECT_EQ(tagged(d->form, 8).getString(), "30");
  h.tick();  // `show` runs: the dialog can answer now
  // Two steps from the starting count of 1 give 3, and the total follows as 3 x 30 = 90.
  h.tap(tagged(d->form, 11));
  h.tap(tagged(d->form, 11));
  EXPECT_EQ(tagged(d->form, 7).getString(), "3/5");
  EXPECT_EQ(tagged(d->form, 8).getString(), "90");
  auto okButton = Harness::byTag(d->form, 13);
  h.tap(*okButton);
  EXPECT_TRUE(got.empty()) << "answers arrive with the tick, never inline";
  h.mark();
  // The dialog is still up until the next tick, so a second press can reach it. It is logged and
  // adds no second answer.
  h.tap(*okButton);  // a second press
  EXPECT_TRUE(h.logged("you have returned more than once"));
  h.tick();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], ModalAnswer(3));
  EXPECT_FALSE(h.client.get<Screens>().getselfByxml("chushou")) << "closed once answered";
  // Extra ticks give a late duplicate the chance to show up.
  h.tick(3);
  EXPECT_EQ(got.size(), 1u);
}

TEST(CountDialog, StepsWrapAndCloseAnswersFalse) {
  Harness h;
  auto opener = h.client.treller().create_proxy();
  std::vector<ModalAnswer> got;
  Client* c = &h.client;
  h.client.treller().spawn(opener, &askCount, c, opener, goods(5), 0, &got);
  auto d = h.client.get<Screens>().getselfByxml("chushou");
  h.tick();
  h.tap(tagged(d->form, 10));  // minus from 1 wraps to the held count
  EXPECT_EQ(tagged(d->form, 7).getString(), "5/5");
  h.tap(tagged(d->form, 11));  // plus from the held count wraps to 1
  EXPECT_EQ(tagged(d->form, 7).getString(), "1/5");
  // This button jumps straight to the held count, here from 1 to 5.
  h.tap(tagged(d->form, 12));
  EXPECT_EQ(tagged(d->form, 7).getString(), "5/5");
  h.tap(tagged(d->form, 14));
  h.tick();
  ASSERT_EQ(got.size(), 1u);
  // Closing still resumes the opener, with an empty answer instead of a count, so the coroutine is
  // not left waiting.
  EXPECT_EQ(got[0], std::nullopt);
}

TEST(CountDialog, TheUseDialogStepsByTheSharedRuleAndRepeatsOnALongPress) {
  Harness h;
  auto opener = h.client.treller().create_proxy();
  std::vector<ModalAnswer> got;
  Client* c = &h.client;
  // Mode 1 opens the use dialog, which has its own layout and tags; mode 0 in the tests above
  // opens the sell dialog.
  h.client.treller().spawn(opener, &askCount, c, opener, goods(7), 1, &got);
  auto d = h.client.get<Screens>().getselfByxml("shiyong");
  ASSERT_NE(d, nullptr);
  h.tick();
  EXPECT_EQ(tagged(d->form, 5).getString(), "1/7");
  h.tap(tagged(d->form, 7));
  EXPECT_EQ(tagged(d->form, 5).getString(), "7/7");
  h.tap(tagged(d->form, 8), 6);  // long press on plus: a step every 0.1 s
  // Three steps fit in 0.3 s: 7 wraps to 1, then 2, then 3.
  h.wait(0.3);
  EXPECT_EQ(tagged(d->form, 5).getString(), "3/7");
  h.tap(tagged(d->form, 8));  // the release only ends the repeat
  EXPECT_EQ(tagged(d->form, 5).getString(), "3/7");
  // A repeat still running would have moved the count five more steps by now.
  h.wait(0.5);
  EXPECT_EQ(tagged(d->form, 5).getString(), "3/7");
  h.tap(tagged(d->form, 10));
  h.tick();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], ModalAnswer(3));
}

TEST(Stepping, SingleStepsWithOneToBuyStillAnswer) {
  Harness h;
  auto p = h.client.treller().create_proxy();
  // Returns the count it is handed, so the result of the call shows which count the stepping
  // chose. A nil result means no count was passed back.
  auto onChange = [](Proxy&, int n, int) -> Value { return Value(n); };
  auto& t = h.client.get<Tooltips>();
  EXPECT_EQ(t.Num_increase_or_decrease(*p, 1, 7, -1, onChange), Value(7));
  EXPECT_EQ(t.Num_increase_or_decrease(*p, 7, 7, 1, onChange), Value(1));
  // 1 + 5 = 6 would fit under 7, yet a step of this size gives nil; the wrapping shown above is
  // for steps of one.
  EXPECT_TRUE(t.Num_increase_or_decrease(*p, 1, 7, 5, onChange).is_nil());
  EXPECT_EQ(t.Num_increase_or_decrease(*p, 1, 1, 1, onChange), Value(1))
      << "one to buy: the floating message, and the count stays 1";
}

TEST(GoodsTooltip, SellAsksTheCountThenConfirmsAndSends) {
  Harness h;
  auto& t = h.client.get<Tooltips>();
  t.ViewGoodDetails(goods(4));
  auto tip = h.client.get<Screens>().getselfByxml("wupinchakan");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tagged(tip->form, 3).getString(), "还魂丹");
  EXPECT_FALSE(tagged(tip->form, 10).isVisible()) << "sellable goods hide the note";
  h.tap(tagged(tip->form, 11));
  auto d = h.client.get<Screens>().getselfByxml("chushou");
  ASSERT_NE(d, nullptr);
  h.tick();
  // Raises the count from 1 to 2, which is the second value expected in the message below.
  h.tap(tagged(d->form, 11));
  h.tap(tagged(d->form, 13));
  h.tick();
  EXPECT_FALSE(h.client.get<Screens>().getselfByxml("wupinchakan"));
  // The confirmation is looked up among the host's newest forms, after the tick that resumed the
  // sale and closed the tooltip.
  auto confirm = h.host.layouts().newestForm("querenjiemian");
  ASSERT_NE(confirm, nullptr);
  h.mark();
  h.tap(tagged(confirm, 4));
  h.wait(1);
  auto sent = h.sent(messagecode::C_SELL_STORE);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value(12), Value(2)}));
  // Goods that may not be sold or used.
  auto fixed = goods(1);
  // The table is edited in place before it is shown; with both flags at 0 the two buttons are
  // hidden.
  fixed.table_ptr()->fields["sell"] = Value(0);
  fixed.table_ptr()->fields["use"] = Value(0);
  t.ViewGoodDetails(fixed);
  tip = h.client.get<Screens>().getselfByxml("wupinchakan");
  EXPECT_FALSE(tagged(tip->form, 8).isVisible());
  EXPECT_FALSE(tagged(tip->form, 12).isVisible());
  t.ViewGoodDetails(Value::table({{"types", Value(0)}}));  // equipment: not this tooltip
}

// The sell road as a player walks it: the bag's tooltip stands in for the bag screen, which
// is not built yet.
TEST(GoodsTooltip, SellRoadScenario) {
  // Two steps take the count from 1 to 3 of 6. Nothing may be sent on the count alone: the message
  // leaves after the confirmation, and the closing ticks check that it is not repeated.
  const char* text = R"(
call ceshi_showGoods
tap wupinchakan Wpck_KXWidget99_Widget_Event_TouchUpInside
tick
tap chushou Sell_AddInsideUp
tap chushou Sell_AddInsideUp
expect text chushou KXLabel22 "3/6"
tap chushou Sell_MakeSure
expect nosent
tap chushou Sell_MakeSure
expect log "you have returned more than once"
tick
expect closed chushou
expect shows querenjiemian "是否确认出售该物品？"
tap querenjiemian Make_Sure_Ok
expect sent C_SELL_STORE b:12 h:3
tick 3
expect nosent
)";
  scenario::RunOptions options;
  options.modules = fixtures::testModules();
  options.quiet = true;
  options.setup = [](sim::Host&, Client& c) {
    // The operation outlives this setup call, so it captures the client's address rather than the
    // reference parameter.
    Client* cp = &c;
    c.ops().define("ceshi_showGoods", [cp](const List&) -> Value {
      cp->get<Tooltips>().ViewGoodDetails(goods(6));
      return {};
    });
  };
  std::ostringstream out;
  EXPECT_EQ(scenario::play(text, "sell-road", out, options), scenario::Outcome::Passed) << out.str();
}

}  // namespace
}  // namespace pilgrim

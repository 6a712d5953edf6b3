// The item tooltips and the modal count dialogs over the bag records: the asking handler waits
// for the dialog's answer and resumes with the tick; the goods tooltip's sell flow.
#include "rolescreen/item_tooltips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/screens.h"
#include "harness.h"
#include "layouts/querenjiemian.h"
#include "layouts/zhuangbeichakan.h"
#include "network/codes.h"

namespace pilgrim {
namespace {

using rolescreen::ItemTooltips;
using testing::Harness;
using S = layouts::chushou;
using U = layouts::shiyong;
using G = layouts::wupinchakan;

role::EquipPtr goods(int held, int price = 30) {
  auto r = std::make_shared<role::EquipRecord>();
  r->uid = 12;
  r->types = 3;
  r->name = "还魂丹";
  r->equipgrade = 2;
  r->num = held;
  r->price = price;
  r->desc = "回复气血";
  r->sell = 1;
  r->use = 1;
  return r;
}

sim::Node& at(const host::WidgetPtr& form, const WidgetInfo& w) {
  return *std::static_pointer_cast<sim::Node>(widgetIn(form, w));
}
std::string textOf(const host::WidgetPtr& form, const WidgetInfo& w) {
  return at(form, w).getString();
}

Task askCount(Client* c, ProxyPtr self, role::EquipPtr record, int mode, std::vector<rolescreen::ModalAnswer>* got) {
  rolescreen::ModalAnswer n = co_await c->get<ItemTooltips>().Sell_goods(self, record, mode);
  got->push_back(n);
}

// A handler that asks for a count and waits; `got` holds the answers it has resumed with.
class CountDialog : public ::testing::Test {
 protected:
  // Starts the asking handler over `held` goods (`mode` 0 sells, 1 uses) and returns the dialog
  // "layout" it opened.
  ProxyPtr ask(int held, int mode, std::string_view layout) {
    opener = h.client.treller().create_proxy();
    h.client.treller().spawn(opener, &askCount, &h.client, opener, goods(held), mode, &got);
    return h.client.get<Screens>().getselfByxml(layout);
  }

  Harness h;
  ProxyPtr opener;
  std::vector<rolescreen::ModalAnswer> got;
};

TEST_F(CountDialog, TheOpenerResumesOnTheNextTickWithTheCountOnce) {
  auto d = ask(5, 0, "chushou");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(textOf(d->form, S::KXLabel22), "1/5");
  EXPECT_EQ(textOf(d->form, S::KXLabel23), "30");
  h.tick();  // `show` runs: the dialog can answer now
  h.tap(at(d->form, S::KXWidget21));
  h.tap(at(d->form, S::KXWidget21));
  EXPECT_EQ(textOf(d->form, S::KXLabel22), "3/5");
  EXPECT_EQ(textOf(d->form, S::KXLabel23), "90");
  auto& ok = at(d->form, S::KXWidget121);
  h.tap(ok);
  EXPECT_TRUE(got.empty()) << "answers arrive with the tick, never inline";
  h.mark();
  h.tap(ok);  // a second press
  EXPECT_TRUE(h.logged("you have returned more than once"));
  h.tick();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], rolescreen::ModalAnswer(3));
  EXPECT_FALSE(h.client.get<Screens>().getselfByxml("chushou")) << "closed once answered";
  h.tick(3);
  EXPECT_EQ(got.size(), 1u);
}

TEST_F(CountDialog, StepsWrapAndCloseAnswersFalse) {
  auto d = ask(5, 0, "chushou");
  h.tick();
  h.tap(at(d->form, S::KXWidget20));  // minus from 1 wraps to the held count
  EXPECT_EQ(textOf(d->form, S::KXLabel22), "5/5");
  h.tap(at(d->form, S::KXWidget21));  // plus from the held count wraps to 1
  EXPECT_EQ(textOf(d->form, S::KXLabel22), "1/5");
  h.tap(at(d->form, S::KXWidget22));
  EXPECT_EQ(textOf(d->form, S::KXLabel22), "5/5");
  h.tap(at(d->form, S::KXWidget65));
  h.tick();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], std::nullopt);
}

TEST_F(CountDialog, TheSellRepeatStepsOnceMoreOnAReleaseInsideAndEndsWithTheDialog) {
  auto d = ask(50, 0, "chushou");
  ASSERT_NE(d, nullptr);
  h.tick();
  auto& plus = at(d->form, S::KXWidget21);
  h.tap(plus, 6);  // a long press: a step every frame
  h.wait(0.1);
  const std::string held = textOf(d->form, S::KXLabel22);
  const int during = std::stoi(held);
  EXPECT_GT(during, 1);
  h.tap(plus, 3);  // released inside: one step more, and the repeat ends
  EXPECT_EQ(textOf(d->form, S::KXLabel22), std::to_string(during + 1) + "/50");
  h.wait(0.2);
  EXPECT_EQ(textOf(d->form, S::KXLabel22), std::to_string(during + 1) + "/50");
  // A repeat that runs when the dialog closes ends with it.
  h.tap(plus, 6);
  h.tap(at(d->form, S::KXWidget65));
  h.wait(1);
  EXPECT_EQ(h.client.get<Countdowns>().ownedBy(*d), 0u);
  EXPECT_EQ(got.size(), 1u);
}

TEST_F(CountDialog, TheUseDialogStepsByTheSharedRuleAndRepeatsOnALongPress) {
  auto d = ask(7, 1, "shiyong");
  ASSERT_NE(d, nullptr);
  h.tick();
  EXPECT_EQ(textOf(d->form, U::KXLabel119), "1/7");
  h.tap(at(d->form, U::KXWidget124));
  EXPECT_EQ(textOf(d->form, U::KXLabel119), "7/7");
  h.tap(at(d->form, U::KXWidget125), 6);  // long press on plus: a step every 0.1 s
  h.wait(0.3);
  EXPECT_EQ(textOf(d->form, U::KXLabel119), "3/7");
  h.tap(at(d->form, U::KXWidget125));  // the release only ends the repeat
  EXPECT_EQ(textOf(d->form, U::KXLabel119), "3/7");
  h.wait(0.5);
  EXPECT_EQ(textOf(d->form, U::KXLabel119), "3/7");
  h.tap(at(d->form, U::KXWidget138));
  h.tick();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], rolescreen::ModalAnswer(3));
}

TEST(EquipTooltip, APieceOutsidePositionZeroHidesTheGemsAndMovesTheDecorationOnce) {
  using E = layouts::zhuangbeichakan;
  Harness h;
  auto piece = [](std::int64_t uid) {
    auto r = std::make_shared<role::EquipRecord>();
    r->uid = uid;
    r->types = 0;
    r->name = "金箍棒";
    r->equipgrade = 3;
    r->body = role::EquipBody{};
    return r;
  };
  auto& tips = h.client.get<ItemTooltips>();
  struct Case {
    std::int64_t uid;
    bool gems;
    float x;  // the decoration's place: the layout's 20, or 97 further right
    int picture;
  };
  // One tooltip filled again and again, as it is while it stays open.
  for (const Case c : {Case{0, true, 20, 349}, Case{3, false, 117, 401}, Case{5, false, 117, 401},
                       Case{0, true, 20, 349}}) {
    tips.ViewEquipDetails(piece(c.uid), std::nullopt);
    auto form = h.host.layouts().newestForm("zhuangbeichakan");
    ASSERT_TRUE(form);
    EXPECT_EQ(at(form, E::KXWidget61).isVisible(), c.gems) << c.uid;
    auto& decoration = at(form, E::KXWidget349);
    EXPECT_FLOAT_EQ(decoration.getPosition().x, c.x) << c.uid;
    EXPECT_FLOAT_EQ(decoration.getPosition().y, 10) << c.uid;
    ASSERT_TRUE(decoration.getWidgetState(0)) << c.uid;
    EXPECT_EQ(decoration.getWidgetState(0)->id, c.picture) << c.uid;
  }
}

TEST(GoodsTooltip, SellAsksTheCountThenConfirmsAndSendsTheRecordsOwnPosition) {
  Harness h;
  auto& t = h.client.get<ItemTooltips>();
  auto record = goods(4);
  t.ViewGoodDetails(record);
  auto tip = h.client.get<Screens>().getselfByxml("wupinchakan");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(textOf(tip->form, G::KXLabel167), "还魂丹");
  EXPECT_FALSE(at(tip->form, G::KXLabel287).isVisible()) << "sellable goods hide the note";
  h.tap(at(tip->form, G::KXWidget99));
  auto d = h.client.get<Screens>().getselfByxml("chushou");
  ASSERT_NE(d, nullptr);
  h.tick();
  h.tap(at(d->form, S::KXWidget21));
  h.tap(at(d->form, S::KXWidget121));
  h.tick();
  EXPECT_FALSE(h.client.get<Screens>().getselfByxml("wupinchakan"));
  auto confirm = h.host.layouts().newestForm("querenjiemian");
  ASSERT_NE(confirm, nullptr);
  auto texts = h.shows("querenjiemian");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "是否确认出售该物品？"), texts.end());
  h.mark();
  h.tap(at(confirm, layouts::querenjiemian::KXWidget3));
  h.wait(1);
  auto sent = h.sent(messagecode::C_SELL_STORE);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value(12), Value(2)}));
  // Goods that may not be sold or used.
  auto fixed = goods(1);
  fixed->sell = 0;
  fixed->use = 0;
  t.ViewGoodDetails(fixed);
  tip = h.client.get<Screens>().getselfByxml("wupinchakan");
  EXPECT_FALSE(at(tip->form, G::KXWidget61).isVisible());
  EXPECT_FALSE(at(tip->form, G::KXWidget100).isVisible());
  h.mark();
  h.tap(at(tip->form, G::KXWidget99));
  EXPECT_TRUE(h.sent(messagecode::C_SELL_STORE).empty());
  auto equipment = goods(1);
  equipment->types = 0;
  t.ViewGoodDetails(equipment);  // equipment: not this tooltip
  EXPECT_EQ(std::static_pointer_cast<rolescreen::GoodsTooltipScreen>(
                h.client.get<Screens>().getselfByxml("wupinchakan"))
                ->data(),
            fixed);
}

TEST(GoodsTooltip, ClosingTheSellDialogClosesTheTooltipAndSendsNothing) {
  Harness h;
  h.client.get<ItemTooltips>().ViewGoodDetails(goods(4));
  auto tip = h.client.get<Screens>().getselfByxml("wupinchakan");
  ASSERT_NE(tip, nullptr);
  h.tap(at(tip->form, G::KXWidget99));
  auto d = h.client.get<Screens>().getselfByxml("chushou");
  ASSERT_NE(d, nullptr);
  h.tick();
  h.mark();
  h.tap(at(d->form, S::KXWidget65));
  h.wait(1);
  EXPECT_FALSE(h.client.get<Screens>().getselfByxml("wupinchakan"));
  EXPECT_FALSE(h.host.layouts().newestForm("querenjiemian"));
  EXPECT_TRUE(h.sent(messagecode::C_SELL_STORE).empty());
}

}  // namespace
}  // namespace pilgrim

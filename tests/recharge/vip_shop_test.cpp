// The VIP shop and the buy-quantity dialog beyond their scenario: the buy button held while its
// purchase is out and let go when it fails, the purchase short of gold, totals past 32 bits,
// the largest count without a price, sold-out goods, what a purchase leaves, the long press,
// the other shops' purchase (flag 1), the page changes and short pushes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/openers.h"
#include "harness.h"
#include "messages/roll_messages.h"
#include "network/codes.h"
#include "recharge/quantity_dialog.h"
#include "recharge/recharge_handle.h"
#include "recharge/recharge_screen.h"

namespace pilgrim::testing {
namespace {

constexpr const char* kWindow = "cz_01";
constexpr const char* kDialog = "cz_08";
// Index into hero.props that the Shop constructor fills with gold. props[0] is a different slot:
// two tests set it to 777 to follow that number into a request.
constexpr int kGoldProp = 5;

// Each instance owns its own Harness, so a loop that builds a Shop per case starts with fresh
// goods, gold and messages.
struct Shop {
  struct G {
    std::int64_t id = 7;
    std::int64_t price = 300;
    // Without a value the goods are unlimited and the dialog shows a limit of 999. That differs
    // from 0, which is a real count and means sold out.
    std::optional<int> left;  // limited goods: what is left
    int vip = 0;
  };
  explicit Shop(std::int64_t gold = 1000) { h.host.gameCore().hero.props[kGoldProp] = gold; }
  recharge::RechargeHandle& handle() { return h.client.get<recharge::RechargeHandle>(); }

  // Writes the goods in the order the client reads them. The count goes out only behind a flag of
  // 1, so unlimited goods are one field shorter and a reader that ignored the flag would misread
  // everything after it.
  void pushShop(const std::vector<G>& goods) {
    sim::PushWriter w;
    w.b(static_cast<int>(goods.size()));
    for (const G& g : goods) {
      w.i(g.id).i(g.price).b(g.vip).b(g.left ? 1 : 0);
      if (g.left) w.b(*g.left);
      w.h(10).s("物品" + std::to_string(g.id)).b(1).i(1).s("说明");
    }
    h.push(modcode::UI_TYPE_VIEW_VIPSHOP, w);
  }
  // Opens the window on the VIP shop with the goods.
  void open(const std::vector<G>& goods) {
    handle().Recharge_Main(2, std::nullopt);
    pushShop(goods);
    h.push(modcode::UI_TYPE_VIEW_CHARGE, sim::PushWriter().b(0).b(1).s("a").i(300).i(200).i(500).b(0));
    // The completion comes last: it opens the window, which then builds its rows from the data
    // both pushes have already delivered. A failing completion at this point opens no window,
    // however good the pushes were.
    h.complete(messagecode::C_UI_VIEW_VIPSHOP);
    h.wait(1);  // the rows slide in
  }
  // Touches goods row `row` as the engine's list reports it: the row first, then its button.
  bool tapRow(int row) {
    auto list = h.widget(kWindow, "ListScroll97");
    auto button = h.widget(kWindow, "ListScroll97[" + std::to_string(row) + "]/KXWidget511");
    // Gives false when the window is closed or the row was not built, so callers can assert on it.
    // True means only that the touches were delivered, not that the shop accepted them.
    if (!list || !button) return false;
    host::WidgetEvent ev;
    // Rows count from 0, as in the "ListScroll97[0]" path.
    ev.index = row;
    ev.widget = list.get();
    list->fire(host::EventKind::ListIndex, 0, ev);
    host::WidgetEvent touch;
    touch.widget = button.get();
    button->fire(host::EventKind::Touch, static_cast<int>(TouchEvent::DownUpNoDrag), touch);
    return true;
  }
  // The widget and every parent are visible.
  bool shown(const std::string& target) {
    auto node = h.widget(kWindow, target);
    // A widget can be hidden through a parent while its own flag still says visible, so the whole
    // chain is walked. A missing widget skips the loop and gives false at the end.
    for (host::Widget* n = node.get(); n; n = n->getParent()) {
      if (!n->isVisible()) return false;
    }
    return node != nullptr;
  }
  // Reads "chosen/largest", such as "1/999". The dialog must be open, since the widget is used
  // without a null check.
  std::string countText() { return h.widget(kDialog, "KXLabel487")->getString(); }
  std::string totalText() { return h.widget(kDialog, "KXLabel473")->getString(); }
  // Sends one chosen touch event, so a test can press, let time pass with h.wait, and then lift as
  // a separate step.
  void touch(const char* target, TouchEvent ev) {
    h.tap(*h.widget(kDialog, target), static_cast<int>(ev));
  }
  Harness h;
};

TEST(VipShop, AFailedBuyUnlocksAndKeepsTheDialog) {
  Shop s;
  // One row with the defaults of G: id 7, price 300, unlimited. The default 1000 gold pays for it.
  s.open({{}});
  ASSERT_TRUE(s.tapRow(0));
  s.h.mark();
  ASSERT_TRUE(s.h.tap(kDialog, "VipShop_BuyNow"));
  ASSERT_EQ(s.h.sent(messagecode::C_UI_BUY_VIPSHOP).size(), 1u);
  s.h.tap(kDialog, "VipShop_BuyNow");
  EXPECT_EQ(s.h.sent(messagecode::C_UI_BUY_VIPSHOP).size(), 1u) << "held while the purchase is out";
  // The second argument is the result of the request: 1 stands for a refusal, and leaving it out
  // for success.
  s.h.complete(messagecode::C_UI_BUY_VIPSHOP, 1);
  ASSERT_TRUE(s.h.screen(kDialog)) << "a refused purchase leaves the dialog open";
  EXPECT_TRUE(s.h.widget(kDialog, "KXWidget476")->isTouchEnabled());
  // Restarts the count of sent messages. Without it the first buy would still be counted and the
  // check below would find two.
  s.h.mark();
  ASSERT_TRUE(s.h.tap(kDialog, "VipShop_BuyNow"));
  EXPECT_EQ(s.h.sent(messagecode::C_UI_BUY_VIPSHOP).size(), 1u) << "the buy goes out again";
  s.h.complete(messagecode::C_UI_BUY_VIPSHOP);
  EXPECT_FALSE(s.h.screen(kDialog));
}

TEST(VipShop, ShortOfGoldStillBuysAndItsCompletionGoesToTheRechargeList) {
  Shop s(100);
  // A value unlike the gold and the price, so that finding it in the request below shows it came
  // from props[0].
  s.h.host.gameCore().hero.props[0] = 777;
  s.open({{.id = 9, .price = 300, .left = 2}});
  ASSERT_TRUE(s.tapRow(0));
  s.h.mark();
  ASSERT_TRUE(s.h.tap(kDialog, "VipShop_BuyNow"));
  ASSERT_EQ(s.h.sent(messagecode::C_UI_BUY_VIPSHOP).size(), 1u) << "the server judges";
  // The purchase succeeds, yet with 100 gold against a price of 300 the client takes the short
  // step: it closes the dialog, asks for the recharge list and leaves its own stock count alone.
  s.h.complete(messagecode::C_UI_BUY_VIPSHOP);
  EXPECT_FALSE(s.h.screen(kDialog));
  ASSERT_EQ(s.h.sent(messagecode::C_UI_VIEW_CHARGE_VIP).size(), 1u);
  EXPECT_EQ(s.h.sent(messagecode::C_UI_VIEW_CHARGE_VIP)[0]->values.at(0).as_int(), 777);
  EXPECT_EQ(s.handle().CZ_ShopData()[0].leftCount, 2) << "what is left stays until a purchase with the gold for it";
}

TEST(VipShop, TotalsPastThirtyTwoBitsPickTheirStepAndColour) {
  // 2 x 2,000,000,000 overflows 32 bits: the total is red and the buy takes the short step.
  Shop s(3'000'000'000LL);
  s.open({{.price = 2'000'000'000}});
  ASSERT_TRUE(s.tapRow(0));
  ASSERT_TRUE(s.h.tap(kDialog, "VipShop_BuyMax"));
  EXPECT_EQ(s.countText(), "1/999") << "3,000,000,000 held buys one";
  // The plus button may pass what the gold pays for; unlike the max button it does not stop at 1
  // here.
  ASSERT_TRUE(s.h.tap(kDialog, "VipShop_BuyUp1"));
  // In 32 signed bits 4,000,000,000 would wrap to -294,967,296, which looks cheaper than the gold
  // held and would pick the wrong colour and the wrong step.
  EXPECT_EQ(s.totalText(), "4000000000");
  EXPECT_EQ(s.h.widget(kDialog, "KXLabel473")->getColor(), (host::Color3{255, 1, 1}));
  s.h.mark();
  ASSERT_TRUE(s.h.tap(kDialog, "VipShop_BuyNow"));
  s.h.complete(messagecode::C_UI_BUY_VIPSHOP);
  EXPECT_EQ(s.h.sent(messagecode::C_UI_VIEW_CHARGE_VIP).size(), 1u) << "short of gold";
}

TEST(VipShop, TheLargestCount) {
  struct Case {
    const char* what;
    Shop::G goods;
    std::int64_t gold;
    const char* shown;
  };
  // The count is gold / price, kept between 1 and the limit: 1000 / 300 gives 3, 100 / 300 gives 0
  // and is raised to 1, 1000 / 10 gives 100 and is cut to the 4 left. A price of 0 or less must
  // skip the division and take the limit itself.
  const Case cases[] = {
      {"what the gold pays for", {.price = 300}, 1000, "3/999"},
      {"at least one", {.price = 300}, 100, "1/999"},
      {"no more than is left", {.price = 10, .left = 4}, 1000, "4/4"},
      {"a price of nothing takes the largest", {.price = 0}, 0, "999/999"},
      {"a price below nothing takes the largest", {.price = -5, .left = 6}, 1000, "6/6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop s(c.gold);
    s.open({c.goods});
    ASSERT_TRUE(s.tapRow(0));
    ASSERT_TRUE(s.h.tap(kDialog, "VipShop_BuyMax"));
    EXPECT_EQ(s.countText(), c.shown);
  }
}

TEST(VipShop, OneLeftRefusesEveryStepWithItsReason) {
  Shop s;
  s.open({{.left = 1}});
  ASSERT_TRUE(s.tapRow(0));
  for (const char* button : {"VipShop_BuyMax", "VipShop_BuyUp1", "VipShop_BuyDown1"}) {
    SCOPED_TRACE(button);
    auto& floats = s.h.client.get<RollMessages>();
    // Read again for each button, so the check is for exactly one new message whatever the earlier
    // taps left waiting.
    const auto before = floats.waiting(0);
    ASSERT_TRUE(s.h.tap(kDialog, button));
    EXPECT_EQ(floats.waiting(0), before + 1) << "该物品最多只能购买一份";
    EXPECT_EQ(s.countText(), "1/1");
  }
}

TEST(VipShop, GoodsWithNothingLeftAreSoldOutEverywhere) {
  // A count below zero must be treated like zero, not as unlimited.
  for (int left : {0, -1}) {
    SCOPED_TRACE(left);
    Shop s;
    s.open({{.left = left}});
    EXPECT_TRUE(s.h.widget(kWindow, "ListScroll97[0]/KXWidget520")->isVisible());
    EXPECT_TRUE(s.h.widget(kWindow, "ListScroll97[0]/KXWidget513")->isGray());
    s.h.mark();
    // The row exists, so the touch is delivered; the refusal comes from the shop, as the missing
    // dialog and the one waiting message show.
    ASSERT_TRUE(s.tapRow(0));
    EXPECT_FALSE(s.h.screen(kDialog));
    EXPECT_EQ(s.h.client.get<RollMessages>().waiting(0), 1u) << "您选择的物品已售罄 ";
    // Nor does another shop open the dialog on them.
    auto window = recharge::RechargeScreen::find(s.h.client);
    // Calls the dialog directly with flag 1, past the list, so the sold-out check has to sit in
    // cz_08_Open itself and not only in the row's touch.
    EXPECT_FALSE(recharge::QuantityDialog::cz_08_Open(s.h.client, window, 1, s.handle().CZ_ShopData()[0]));
  }
}

TEST(VipShop, APurchaseLowersWhatIsLeftAndMarksTheLastSoldOut) {
  struct Case {
    int taps;  // plus taps from a count of 1
    std::int64_t left;
    bool soldOut;
  };
  // The count bought is 1 + taps, so of 2 in stock the cases leave 2 - 1 = 1 and 2 - 2 = 0.
  for (const Case& c : {Case{0, 1, false}, Case{1, 0, true}}) {
    SCOPED_TRACE(c.taps);
    Shop s;
    // 1000 gold covers two at 10, so the purchase takes the step that lowers the stock. The second
    // goods are unlimited and must stay unmarked.
    s.open({{.id = 3, .price = 10, .left = 2}, {.id = 4, .price = 10}});
    ASSERT_TRUE(s.tapRow(0));
    for (int k = 0; k < c.taps; ++k) s.h.tap(kDialog, "VipShop_BuyUp1");
    ASSERT_TRUE(s.h.tap(kDialog, "VipShop_BuyNow"));
    s.h.complete(messagecode::C_UI_BUY_VIPSHOP);
    EXPECT_FALSE(s.h.screen(kDialog));
    // No new shop push arrives after the purchase, so the client lowers this count and redraws the
    // row by itself.
    EXPECT_EQ(s.handle().CZ_ShopData()[0].leftCount, c.left);
    EXPECT_EQ(s.h.widget(kWindow, "ListScroll97[0]/KXWidget520")->isVisible(), c.soldOut);
    EXPECT_FALSE(s.h.widget(kWindow, "ListScroll97[1]/KXWidget520")->isVisible());
  }
}

TEST(VipShop, ALongPressStepsUntilLetGoOutside) {
  Shop s;
  // At a price of 1 and with no stock limit, the count has room to climb for the whole hold.
  s.open({{.price = 1}});
  ASSERT_TRUE(s.tapRow(0));
  s.touch("KXWidget489", TouchEvent::LongTime);
  s.h.wait(0.5);
  // The exact text is kept, so even one repeat step after the lift would fail the later
  // comparison.
  const std::string held = s.countText();
  EXPECT_NE(held, "1/999") << "the count goes up while held";
  s.touch("KXWidget489", TouchEvent::UpOutside);
  s.h.wait(0.5);
  EXPECT_EQ(s.countText(), held) << "let go outside: the repeat stops";
  // Held again and let go inside: the lift only stops the repeat, it adds no step.
  s.touch("KXWidget488", TouchEvent::LongTime);
  s.h.wait(0.3);
  const std::string down = s.countText();
  s.touch("KXWidget488", TouchEvent::UpInside);
  EXPECT_EQ(s.countText(), down);
  s.h.wait(0.5);
  EXPECT_EQ(s.countText(), down);
}

TEST(VipShop, AnotherShopBuysThroughItsOwnPurchase) {
  Shop s;
  s.open({{}});
  auto window = recharge::RechargeScreen::find(s.h.client);
  ASSERT_TRUE(window);
  // Stores what the dialog hands over instead of answering at once, so the test can look at the
  // waiting state and then choose failure or success.
  struct Asked {
    std::int64_t id = 0, count = 0;
    std::function<void()> done, failed;
    ProxyPtr refreshed;
  } asked;
  recharge::Goods goods;
  goods.id = 31;
  goods.price = 50;
  goods.moneyType = 0;
  goods.leftCount = 5;
  // The callbacks hold asked by reference, so it must stay alive for as long as the dialog may
  // call them.
  recharge::OtherShopPurchase purchase{
      .buy = [&asked](const recharge::Goods& g, std::int64_t count, std::function<void()> done,
                      std::function<void()> failed) {
        asked.id = g.id;
        asked.count = count;
        asked.done = std::move(done);
        asked.failed = std::move(failed);
      },
      .refresh = [&asked](const ProxyPtr& parent) { asked.refreshed = parent; }};
  ASSERT_TRUE(recharge::QuantityDialog::cz_08_Open(s.h.client, window, 1, goods, purchase));
  EXPECT_EQ(s.countText(), "1/5");
  EXPECT_EQ(s.h.widget(kDialog, "KXWidget474")->getWidgetState(0)->id, 25) << "copper";
  ASSERT_TRUE(s.h.tap(kDialog, "VipShop_BuyUp1"));
  s.h.mark();
  ASSERT_TRUE(s.h.tap(kDialog, "VipShop_BuyNow"));
  EXPECT_TRUE(s.h.sent(messagecode::C_UI_BUY_VIPSHOP).empty()) << "the other shop sends its own";
  EXPECT_EQ(asked.id, 31);
  // The count opened at 1 and one plus tap made it 2; the dialog passes the count on and leaves
  // the sending to the callback.
  EXPECT_EQ(asked.count, 2);
  ASSERT_TRUE(asked.failed);
  // Calling failed must free the buy button just as a refused server purchase does, with the
  // dialog still open for another try.
  asked.failed();
  EXPECT_TRUE(s.h.widget(kDialog, "KXWidget476")->isTouchEnabled());
  ASSERT_TRUE(s.h.tap(kDialog, "VipShop_BuyNow"));
  // The second tap on buy stored a new pair of callbacks, so this is the done of the retry.
  ASSERT_TRUE(asked.done);
  asked.done();
  EXPECT_FALSE(s.h.screen(kDialog));
  EXPECT_EQ(asked.refreshed, window) << "the shop redraws its list";
}

TEST(VipShop, ThePageChangesAskForTheShopOnceAWindow) {
  Shop s;
  s.h.host.gameCore().hero.props[0] = 777;
  s.handle().Recharge_Main(0, std::nullopt);
  s.h.push(modcode::UI_TYPE_VIEW_CHARGE_VIP, sim::PushWriter().i(88).s("").b(0));
  s.h.push(modcode::UI_TYPE_VIEW_CHARGE, sim::PushWriter().b(0).b(1).s("a").i(300).i(200).i(500).b(0));
  s.h.complete(messagecode::C_UI_VIEW_CHARGE_VIP);
  s.h.wait(1);
  s.h.mark();
  ASSERT_TRUE(s.h.tap(kWindow, "Recharge_ToVipShop"));
  ASSERT_EQ(s.h.sent(messagecode::C_UI_VIEW_VIPSHOP).size(), 1u);
  // The goods arrive before the completion, as in open(), so the rows exist as soon as the page is
  // shown.
  s.pushShop({{}});
  s.h.complete(messagecode::C_UI_VIEW_VIPSHOP);
  EXPECT_TRUE(s.h.widget(kWindow, "ListScroll97[0]/KXWidget511"));
  EXPECT_FALSE(s.shown("ListScroll55")) << "the recharge list is hidden";
  EXPECT_FALSE(s.h.widget(kWindow, "KXWidget353")->isVisible()) << "no shop button on the shop";
  s.h.wait(1);
  ASSERT_TRUE(s.h.tap(kWindow, "To_RechargeNow"));
  EXPECT_TRUE(s.shown("ListScroll55"));
  EXPECT_FALSE(s.shown("ListScroll97"));
  s.h.wait(1);
  // Drops the first shop request from the count, so an empty result proves that coming back sent
  // nothing.
  s.h.mark();
  ASSERT_TRUE(s.h.tap(kWindow, "Recharge_ToVipShop"));
  EXPECT_TRUE(s.h.sent(messagecode::C_UI_VIEW_VIPSHOP).empty()) << "shown again, not asked for";
  EXPECT_TRUE(s.shown("ListScroll97"));
  EXPECT_FALSE(s.shown("ListScroll55"));
  EXPECT_EQ(s.h.sounds(), std::vector<std::string>{"shop"});
}

TEST(VipShop, AFailedShopRequestOpensNothing) {
  Shop s;
  s.handle().Recharge_Main(2, std::nullopt);
  // The goods do arrive, which shows that data alone never opens the window when the request
  // fails.
  s.pushShop({{}});
  s.h.complete(messagecode::C_UI_VIEW_VIPSHOP, 1);
  EXPECT_FALSE(s.h.screen(kWindow));
}

TEST(VipShop, AShortPushIsLoggedAndChangesNothing) {
  struct Case {
    const char* what;
    std::uint16_t module;
    sim::PushWriter body;
    const char* logged;
  };
  Shop s;
  // A whole push first, so there is something to lose: the cut push carries id 6, and id 5 must
  // still be there afterwards.
  s.pushShop({{.id = 5}});
  // Each body stops inside an entry it has announced: before the goods' name, inside the first of
  // two rewards, and before a decoration's last field. A reader that stored entries as it went
  // would leave half-filled data behind.
  const Case cases[] = {
      {"goods cut in their name", modcode::UI_TYPE_VIEW_VIPSHOP,
       sim::PushWriter().b(1).i(6).i(10).b(0).b(1).b(2).h(3), "VIP shop: the push ended early"},
      {"a level without its rewards", modcode::UI_TYPE_VIEW_VIPS,
       sim::PushWriter().b(1).w("desc").b(1).b(2).h(4).s("x"), "VIP levels: the push ended early"},
      {"a decoration without its state", modcode::UI_TYPE_VIP_ROUND_EFFECTS,
       sim::PushWriter().b(1).b(1).s("n").s("d").b(3), "decorations: the push ended early"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.h.mark();
    s.h.push(c.module, c.body);
    EXPECT_TRUE(s.h.logged(c.logged));
  }
  ASSERT_EQ(s.handle().CZ_ShopData().size(), 1u);
  EXPECT_EQ(s.handle().CZ_ShopData()[0].id, 5);
  // These two had no earlier push, so they must stay empty and unset rather than hold the part
  // that was read.
  EXPECT_TRUE(s.handle().CZ_VipData().empty());
  EXPECT_FALSE(s.handle().DecorateData());
}

TEST(VipShop, ThePushesAreReadWhole) {
  Shop s;
  s.h.push(modcode::UI_TYPE_VIEW_VIPS,
           sim::PushWriter().b(2).w("一级").b(1).b(1).h(10).s("金疮药").b(1).i(100000).s("回复").w("二级").b(2).b(0));
  ASSERT_EQ(s.handle().CZ_VipData().size(), 2u);
  EXPECT_EQ(s.handle().CZ_VipData()[0].awards.at(0).numstr, "10万");
  // The second level's flag comes right after the first level's reward, so it reads as 2 only if
  // that reward was consumed to its last field.
  EXPECT_EQ(s.handle().CZ_VipData()[1].flag, 2);
  s.h.push(modcode::UI_TYPE_VIP_ROUND_EFFECTS,
           sim::PushWriter().b(4).b(2).s("金光").s("环绕").b(1).b(0).s("紫气").s("升腾").b(4).b(2));
  ASSERT_TRUE(s.handle().DecorateData());
  EXPECT_EQ(s.handle().DecorateData()->myDecor, 4);
  // The flag is the second of the two numbers behind the texts: the last decoration sends 4 and
  // then 2.
  EXPECT_EQ(s.handle().DecorateData()->list.at(1).flag, 2);
  // Limited goods come before unlimited ones, so the second entry lines up only if the reader
  // takes the optional count for the first and skips it for the second.
  s.pushShop({{.id = 1, .left = 3}, {.id = 2}});
  EXPECT_EQ(s.handle().CZ_ShopData().at(0).leftCount, 3);
  EXPECT_FALSE(s.handle().CZ_ShopData().at(1).leftCount) << "unlimited goods carry no count";
}

}  // namespace
}  // namespace pilgrim::testing

// The limited-time shop and the gift-code dialog beyond their scenarios: the shop's record
// emptied at each opening, its countdown, the rows as the goods say, sold-out goods refused
// (also with a count below nothing), purchases lowering what is left and redrawing the open
// shop, a refused purchase changing nothing; the gift code sent as typed, an over-long one
// refused whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/countdown.h"
#include "framework/openers.h"
#include "harness.h"
#include "messages/roll_messages.h"
#include "network/codes.h"
#include "recharge/limited_shop.h"
#include "recharge/limited_shop_screen.h"
#include "recharge/install.h"

namespace pilgrim::testing {
namespace {

// Runs the shop and the gift-code dialog against a scripted host: a test opens a screen, pushes
// the server's data, completes the request, then reads widgets, sent messages, sounds and log
// lines. The shop tests start from a fixture that has gone through that opening and holds the
// harness they share with the handle, its record and the screen. A push fills the record and the
// completion acts on it, so the push has to come first. A second argument of 1 to complete stands
// for a refusal, and sent messages are counted from the last mark.
constexpr const char* kShop = "xssc_01";

struct Item {
  int id = 7;
  int moneyType = 1;
  int price = 200;
  std::optional<int> left;  // a limited goods' units left
  int num = 1;
};

// Writes the fields in the order the shop reads them. The byte after the price says whether a
// units-left byte follows: left 3 writes 1 and 3, no left writes a single 0. A field added on one
// side alone would shift everything after it.
sim::PushWriter shopPush(int time, const std::vector<Item>& goods) {
  sim::PushWriter w;
  w.i(time).s("限时特惠").b(static_cast<int>(goods.size()));
  for (const Item& g : goods) {
    w.i(g.id).b(0).b(g.moneyType).i(g.price).b(g.left ? 1 : 0);
    if (g.left) w.b(*g.left);
    w.h(12).s("金箍棒").b(2).i(g.num).s("神兵");
  }
  return w;
}

struct Shop {
  // The two balances put prices on a known side: 100 does not pay 200 in moneyType 1, while 5000
  // pays 300 in moneyType 0. The opener sends the request, the push fills the record and the
  // completion builds the screen from it. The default time of 3661 seconds is one hour, one minute
  // and one second.
  explicit Shop(std::vector<Item> goods, int time = 3661) {
    h.host.gameCore().hero.props[4] = 5000;
    h.host.gameCore().hero.props[5] = 100;
    h.client.get<Openers>().open(openers::xssc_01_Open);
    h.push(modcode::UI_TYPE_VIEW_SHOP, shopPush(time, goods));
    h.complete(messagecode::C_UI_VIEW_SHOP);
    h.wait(0.5);  // the rows slide in
  }
  recharge::LimitedShopHandle& handle() { return h.client.get<recharge::LimitedShopHandle>(); }
  std::string text(const std::string& target) { return h.widget(kShop, target)->getString(); }
  bool visible(const std::string& target) { return h.widget(kShop, target)->isVisible(); }
  // Touches goods row `row` as the engine's list reports it: the row first, then its cell.
  void tapRow(int row) {
    auto list = h.widget(kShop, "ListScroll352");
    auto cell = h.widget(kShop, "ListScroll352[" + std::to_string(row) + "]/KXWidget402");
    // A failed assertion here leaves the helper, not the test, so the lines after the call still
    // run.
    ASSERT_TRUE(list && cell);
    host::WidgetEvent ev;
    ev.index = row;
    ev.widget = list.get();
    // The row number travels with this event; the cell's touch below carries none. Fired the other
    // way round, the touch would arrive before the row is known.
    list->fire(host::EventKind::ListIndex, 0, ev);
    host::WidgetEvent touch;
    touch.widget = cell.get();
    cell->fire(host::EventKind::Touch, static_cast<int>(TouchEvent::DownUpNoDrag), touch);
  }
  Harness h;
};

TEST(LimitedShop, TheOpeningEmptiesTheShopAndOnlyTheCompletionOpensIt) {
  Shop g({Item{}});
  ASSERT_TRUE(g.h.screen(kShop));
  // Asked for again over a window already on screen, so an emptied record can be told from one
  // that was never filled.
  g.h.client.get<Openers>().open(openers::xssc_01_Open);
  EXPECT_FALSE(g.handle().Xssc_data()) << "emptied before the request goes";
  g.h.push(modcode::UI_TYPE_VIEW_SHOP, shopPush(10, {Item{}, Item{}}));
  // The record now holds two goods while the list still has the single row of the first opening.
  EXPECT_EQ(g.handle().Xssc_data()->goods.size(), 2u);
  EXPECT_EQ(g.h.widget(kShop, "ListScroll352")->getListNodeCount(), 1) << "the push draws nothing";
  g.h.complete(messagecode::C_UI_VIEW_SHOP);
  EXPECT_EQ(g.h.widget(kShop, "ListScroll352")->getListNodeCount(), 1)
      << "an open shop is not filled again";

  g.h.mark();
  // two goods promised, the first ending after its limit
  g.h.push(modcode::UI_TYPE_VIEW_SHOP, sim::PushWriter().i(10).s("").b(2).i(1).b(0).b(0).i(5).b(1));
  // The reader runs out where the first goods' units-left byte should stand. What it had read by
  // then is dropped as a whole, so the two goods of the previous push remain.
  EXPECT_TRUE(g.h.logged("limited shop: the push ended early"));
  EXPECT_EQ(g.handle().Xssc_data()->goods.size(), 2u) << "the shop stays as it was";
}

TEST(LimitedShop, TheCountdownShowsTheTimeLeftAndEndsAtNothing) {
  struct Case {
    int time;
    double after;
    const char* shown;
  };
  // 90000 seconds are over a day (86400), so whole days are shown and the odd hour is left out.
  // The fixture has already waited 0.5 seconds: 3661 still stands at 0.5, reads 3660 at 1.5, and 2
  // has stopped at zero by 3.5 instead of going negative.
  const Case cases[] = {
      {90000, 0, "活动倒计时： 1天"},
      {3661, 0, "活动倒计时：01:01:01"},
      {3661, 1, "活动倒计时：01:01:00"},
      {2, 3, "活动倒计时：00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.time) + " after " + std::to_string(c.after));
    Shop g({Item{}}, c.time);
    g.h.wait(c.after);
    EXPECT_EQ(g.text("KXLabel420"), c.shown);
  }
  // A label at zero does not show whether the countdown behind it still runs, so a last shop asks
  // the screen itself.
  Shop g({Item{}}, 2);
  auto screen = recharge::LimitedShopScreen::find(g.h.client);
  ASSERT_TRUE(screen);
  g.h.wait(3);
  EXPECT_FALSE(screen->counting())
      << "the countdown ends once the event is over";
}

TEST(LimitedShop, EachRowShowsItsGoodsAsTheRecordSays) {
  Shop g({{7, 1, 200, 3, 1}, {8, 0, 300, std::nullopt, 5}});
  // gold 100 below 200: red, and still buyable; copper 5000 pays 300: green
  EXPECT_EQ(g.h.widget(kShop, "ListScroll352[0]/KXLabel407")->getColor(), (host::Color3{255, 1, 1}));
  EXPECT_EQ(g.h.widget(kShop, "ListScroll352[1]/KXLabel407")->getColor(), (host::Color3{1, 255, 1}));
  EXPECT_TRUE(g.visible("ListScroll352[0]/KXWidget411"));
  EXPECT_FALSE(g.visible("ListScroll352[1]/KXWidget411")) << "not limited: no mark";
  // No limit is an empty optional and not 0, because 0 would make the row sold out.
  EXPECT_FALSE(g.handle().Xssc_data()->goods[1].leftCount) << "and no units left";
  EXPECT_EQ(g.text("ListScroll352[0]/KXLabel410"), "") << "one item a unit shows no count";
  EXPECT_EQ(g.text("ListScroll352[1]/KXLabel410"), "5");
  // The money picture follows moneyType: 26 for type 1, 25 for type 0.
  EXPECT_EQ(g.h.widget(kShop, "ListScroll352[0]/KXWidget408")->getWidgetState(0)->id, 26);
  EXPECT_EQ(g.h.widget(kShop, "ListScroll352[1]/KXWidget408")->getWidgetState(0)->id, 25);
  EXPECT_EQ(g.text("KXLabel276"), "5000");
  EXPECT_EQ(g.text("KXLabel278"), "100");
}

TEST(LimitedShop, GoodsWithNothingLeftShowSoldOutAndRefuseTheTap) {
  // A count of -1 has to behave like 0; a check for exactly 0 would leave such goods on sale.
  for (int left : {0, -1}) {
    SCOPED_TRACE(left);
    Shop g({{7, 1, 200, left}});
    EXPECT_TRUE(g.visible("ListScroll352[0]/KXWidget415"));
    EXPECT_TRUE(g.h.widget(kShop, "ListScroll352[0]/KXWidget402")->isGray());
    g.h.mark();
    g.tapRow(0);
    // The tap is still answered with its click and one floating message; what it does not do is
    // open the quantity dialog.
    EXPECT_EQ(g.h.sounds(), std::vector<std::string>{"anniu"});
    EXPECT_EQ(g.h.client.get<RollMessages>().waiting(0), 1u) << "您选择的物品已售罄 ";
    EXPECT_FALSE(g.h.screen("cz_08"));
  }
}

TEST(LimitedShop, APurchaseLowersWhatIsLeftAndTheOpenShopRedraws) {
  struct Case {
    int left, count, after;
  };
  // The last case buys more than is left: 3 less 5 stops at 0 and does not become -2.
  const Case cases[] = {{3, 1, 2}, {3, 3, 0}, {3, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + " less " + std::to_string(c.count));
    Shop g({{7, 1, 200, c.left}});
    int done = 0;
    g.h.mark();
    // Called on the handle and not through the dialog, so that a count above the units left can be
    // sent at all.
    g.handle().buy([&] { ++done; }, 7, c.count);
    ASSERT_EQ(g.h.sent(messagecode::C_UI_BUY_SHOP).size(), 1u);
    EXPECT_EQ(g.h.sent(messagecode::C_UI_BUY_SHOP)[0]->values,
              (List{Value(7), Value(c.count)}));
    EXPECT_EQ(*g.handle().Xssc_data()->goods[0].leftCount, c.left) << "nothing changes before";
    g.h.complete(messagecode::C_UI_BUY_SHOP);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(*g.handle().Xssc_data()->goods[0].leftCount, c.after);
    // The same window is read without being opened again, so the sold-out mark can appear here
    // just by the purchase redrawing the row.
    EXPECT_EQ(g.visible("ListScroll352[0]/KXWidget415"), c.after == 0);
  }
}

TEST(LimitedShop, ARefusedPurchaseOrNoCountChangesNothing) {
  Shop g({{7, 1, 200, 3}});
  int done = 0, failed = 0;
  g.h.mark();
  // A missing count and an unknown id both end before a request is sent. The completion further
  // down can therefore answer nothing but the third call, and done has to stay 0 over all three.
  g.handle().buy([&] { ++done; }, 7, std::nullopt);
  g.handle().buy([&] { ++done; }, 9, 1);  // goods the shop does not hold
  EXPECT_TRUE(g.h.sent(messagecode::C_UI_BUY_SHOP).empty());
  EXPECT_TRUE(g.h.logged("limited shop: goods 9 is not in the shop"));
  g.handle().buy([&] { ++done; }, 7, 2, [&] { ++failed; });
  g.h.complete(messagecode::C_UI_BUY_SHOP, 1);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(*g.handle().Xssc_data()->goods[0].leftCount, 3);
}

TEST(LimitedShop, ATapBuysThroughTheQuantityDialogWhichARefusalLeavesOpen) {
  Shop g({{7, 1, 200, 3}});
  g.tapRow(0);
  ASSERT_TRUE(g.h.screen("cz_08"));
  ASSERT_TRUE(g.h.tap("cz_08", "KXWidget489"));  // two
  g.h.mark();
  ASSERT_TRUE(g.h.tap("cz_08", "KXWidget476"));
  ASSERT_EQ(g.h.sent(messagecode::C_UI_BUY_SHOP).size(), 1u);
  EXPECT_EQ(g.h.sent(messagecode::C_UI_BUY_SHOP)[0]->values, (List{Value(7), Value(2)}));
  g.h.complete(messagecode::C_UI_BUY_SHOP, 1);
  ASSERT_TRUE(g.h.screen("cz_08")) << "a refused purchase keeps the dialog";
  EXPECT_EQ(*g.handle().Xssc_data()->goods[0].leftCount, 3);
  g.h.mark();
  // The count chosen before the refusal is still in the dialog: the second request goes without
  // touching the quantity again, and 3 less 2 leaves the 1 checked below.
  ASSERT_TRUE(g.h.tap("cz_08", "KXWidget476")) << "and lets its buy button go";
  ASSERT_EQ(g.h.sent(messagecode::C_UI_BUY_SHOP).size(), 1u);
  g.h.complete(messagecode::C_UI_BUY_SHOP);
  EXPECT_FALSE(g.h.screen("cz_08"));
  EXPECT_EQ(*g.handle().Xssc_data()->goods[0].leftCount, 1);
  EXPECT_FALSE(g.visible("ListScroll352[0]/KXWidget415"));
}

// ---------------------------------------------------------------- the gift code

TEST(GiftCode, ACodeGoesAsTypedUpToTheLongestARequestCarries) {
  struct Case {
    std::string code;
    bool sent;
  };
  // The single space shows that the code is neither trimmed nor taken for empty. The other two
  // stand on either side of the limit: 255 bytes go, 256 do not.
  const Case cases[] = {
      {" ", true},
      {std::string(255, 'A'), true},
      {std::string(256, 'A'), false},  // refused whole, never cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code.size());
    Harness h;
    h.client.ops().call("duihuanma_Open");
    ASSERT_TRUE(h.screen("duihuan"));
    h.widget("duihuan", "ChatInput52")->setString(c.code);
    h.mark();
    ASSERT_TRUE(h.tap("duihuan", "KXWidget15"));
    const auto sent = h.sent(messagecode::C_UI_INPUT_ACTIVATION_CODE);
    // Asserted before sent[0] is read, since an empty list has no first element.
    ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
    if (c.sent) {
      EXPECT_EQ(sent[0]->values.at(0).as_text(), c.code);
    } else {
      EXPECT_TRUE(h.logged("gift code: 256 bytes are more than a request carries"));
    }
    // No completion is delivered in this test, so the dialog has to stay both after a code was
    // sent and after one was refused.
    EXPECT_TRUE(h.screen("duihuan")) << "open until the server has answered";
  }
}

}  // namespace
}  // namespace pilgrim::testing

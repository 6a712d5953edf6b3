// The recharge centre beyond its scenarios: one payment a window, the refused products, the
// progress bar's marker, another player's list over an open window, the order records emptied
// before each list, the ranking screen and short pushes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/openers.h"
#include "harness.h"
#include "messages/roll_messages.h"
#include "network/codes.h"
#include "recharge/recharge_handle.h"
#include "recharge/recharge_screen.h"
#include "kit/openers.h"

namespace pilgrim::testing {
namespace {

// Drives the recharge window and the ranking screen through pushes and completions and checks what
// is shown, sent and paid. The fixture scripts the two pushes a list needs, the products and the
// progress, and delivers both before the completion that builds the window from them. The handle
// keeps the latest records while the window keeps what it drew, and several tests turn on the two
// being different. The player a list is for decides the header, the title, the page buttons and
// whether a later progress is drawn.
constexpr const char* kWindow = "cz_01";

struct Centre {
  // 777 is the own player's id, which a request carries when no player is named.
  Centre() { h.host.gameCore().hero.props[0] = 777; }
  recharge::RechargeHandle& handle() { return h.client.get<recharge::RechargeHandle>(); }

  // The defaults make a product that can be paid: type 1 is an ingot pack, type 0 a month card. A
  // buyMark of 1 stands for not for sale now, and for a card, not yet renewable.
  struct P {
    int type = 1;
    int money = 6;
    int buyMark = 0;
  };
  void pushList(std::vector<P> products) {
    sim::PushWriter w;
    w.i(88).s("").b(static_cast<int>(products.size()));
    int id = 1;
    for (const P& p : products) {
      w.i(id).s("ico").s("ord" + std::to_string(id)).w("d").s("商品" + std::to_string(id)).b(p.type).s("60").b(3);
      // A month card carries one more number than an ingot pack, so the reader has to look at the
      // type before it can find the price.
      if (p.type == 0) w.i(30);
      w.h(p.money).b(p.buyMark);
      ++id;
    }
    // One closing byte for each product comes after the whole list, not inside the entries.
    // Leaving this loop out would make the push end early, and a short push is dropped whole.
    for (std::size_t k = 0; k < products.size(); ++k) w.b(1);
    h.push(modcode::UI_TYPE_VIEW_CHARGE_VIP, w);
  }
  // The 300 is the amount the header asks for and comes from the push as it is: with 100 of 500 it
  // still reads 300, not 400. The level named in the text is vip plus one, so vip 1 gives VIP2. A
  // name is written behind a byte of 1, and an empty one leaves just a 0.
  void pushProgress(int recharge, int need, int flag = 0, const std::string& other = "",
                    int vip = 1) {
    sim::PushWriter w;
    w.b(flag).b(vip).s("a").i(300).i(recharge).i(need).b(other.empty() ? 0 : 1);
    if (!other.empty()) w.s(other);
    h.push(modcode::UI_TYPE_VIEW_CHARGE, w);
  }
  // Opens the window on page 0 with the products and a progress.
  void open(std::vector<P> products, int recharge = 200, int need = 500,
            std::optional<std::int64_t> player = {}) {
    // The request empties the earlier records, so the pushes have to follow it. The completion
    // comes last because it fills the window from what they brought.
    h.client.get<Openers>().open(openers::Recharge_Main, std::optional<std::int64_t>(0), player);
    pushList(std::move(products));
    pushProgress(recharge, need);
    h.complete(messagecode::C_UI_VIEW_CHARGE_VIP);
    h.wait(1);  // the rows slide in
  }
  // Touches product row `row` as the engine's list reports it: the row first, then its button.
  bool tapRow(int row) {
    auto list = h.widget(kWindow, "ListScroll55");
    auto button = h.widget(kWindow, "ListScroll55[" + std::to_string(row) + "]/KXWidget98");
    // A missing row gives false instead of failing the test, which lets a caller tap a window that
    // may already be closing.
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
  Harness h;
};

TEST(Recharge, OneWindowPaysOnceAndClosesAtOnce) {
  Centre g;
  g.open({{}, {}});
  g.h.mark();
  ASSERT_TRUE(g.tapRow(0));
  g.tapRow(1);  // the window is going: the list takes nothing more
  // Both rows could be paid, so a single call shows that the first tap shut out the second.
  EXPECT_EQ(g.h.hostCalls("ExtensionLib.pay").size(), 1u);
  EXPECT_FALSE(g.h.screen(kWindow));
}

TEST(Recharge, ARefusedProductPaysNothingAndKeepsTheWindow) {
  struct Case {
    const char* what;
    Centre::P product;
    const char* floated;  // what the scenarios see floating, or nullptr for a log line only
  };
  // The fields are type, money and buyMark. The third product has nothing marked against it and is
  // stopped by its price of 0 alone.
  const Case cases[] = {
      {"a month card not yet renewable", {0, 25, 1}, "月卡剩余3天才能续费"},
      {"an ingot pack not for sale now", {1, 6, 1}, "当前不能购买"},
      {"a price of nothing", {1, 0, 0}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Centre g;
    g.open({c.product});
    g.h.mark();
    ASSERT_TRUE(g.tapRow(0));
    EXPECT_TRUE(g.h.hostCalls("ExtensionLib.pay").empty());
    EXPECT_TRUE(g.h.screen(kWindow));
    if (c.floated) {
      // A null text picks the other branch, where the refusal is found in the log and not on the
      // screen.
      EXPECT_EQ(g.h.client.get<RollMessages>().waiting(0), 1u) << "one floating message";
    } else {
      EXPECT_TRUE(g.h.logged("nothing is paid"));
    }
  }
}

TEST(Recharge, OnlyPagesZeroToTwoOpenAndTheOwnPlayerIsTheDefault) {
  Centre g;
  g.h.mark();
  // Page 3 is refused before a request goes out, so the single message counted further down comes
  // from the call without a page.
  g.handle().Recharge_Main(3, std::nullopt);
  EXPECT_TRUE(g.h.sent(messagecode::C_UI_VIEW_CHARGE_VIP).empty());
  g.handle().Recharge_Main(std::nullopt, std::nullopt);
  ASSERT_EQ(g.h.sent(messagecode::C_UI_VIEW_CHARGE_VIP).size(), 1u);
  EXPECT_EQ(g.h.sent(messagecode::C_UI_VIEW_CHARGE_VIP)[0]->values.at(0).as_int(), 777);
}

TEST(Recharge, TheMarkerStandsAtTheProgressAndHidesAtItsEnds) {
  struct Case {
    int recharge, need;
    bool shown;
    float x;  // of the marker, when shown: track width x ratio - 9
  };
  // 300 is half of a track 600 wide: 250 of 500 gives 0.5 x 600 - 9 = 291. At 0 and at the full
  // amount the marker is hidden. A need of 0 would divide by nothing and has to end as an empty
  // bar.
  const Case cases[] = {{0, 500, false, 0}, {250, 500, true, 300 - 9}, {500, 500, false, 0},
                        {10, 0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.recharge) + "/" + std::to_string(c.need));
    Centre g;
    g.open({{}}, c.recharge, c.need);
    auto marker = g.h.widget(kWindow, "KXWidget379");
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->isVisible(), c.shown);
    if (c.shown) EXPECT_FLOAT_EQ(marker->getPosition().x, c.x);
    if (c.need == 0) {
      EXPECT_FLOAT_EQ(g.h.widget(kWindow, "KXScrollBar398")->getPercentage(), 0) << "an empty bar";
    }
  }
  // The highest level has no next amount, so the flag of 1 replaces the text and hides the
  // figures. Neither page nor player is given here, and the own recharge list is what gets
  // requested.
  Centre top;
  top.h.client.get<Openers>().open(openers::Recharge_Main, std::optional<std::int64_t>(), std::optional<std::int64_t>());
  top.pushList({{}});
  top.pushProgress(0, 0, 1);
  top.h.complete(messagecode::C_UI_VIEW_CHARGE_VIP);
  EXPECT_EQ(top.h.widget(kWindow, "KXLabel375")->getString(), "恭喜您，您的VIP等级已达最高级");
  EXPECT_FALSE(top.h.widget(kWindow, "KXLabel397")->isVisible());
}

TEST(Recharge, AnotherPlayersListOverAnOpenWindowRefillsItsPageAndHeader) {
  Centre g;
  g.open({{}, {}});
  g.h.client.get<Openers>().open(openers::Recharge_Main, std::optional<std::int64_t>(0),
                                 std::optional<std::int64_t>(555));
  // Between request and push there is nothing to pay, so a tap in that gap cannot order the
  // earlier player's goods.
  EXPECT_FALSE(g.handle().CZ_RechargeData()) << "the earlier player's products go before the list";
  g.pushList({{}});
  g.pushProgress(100, 500, 0, "张三");
  g.h.complete(messagecode::C_UI_VIEW_CHARGE_VIP);
  g.h.wait(1);
  ASSERT_TRUE(g.h.screen(kWindow));
  EXPECT_EQ(g.h.widget(kWindow, "KXLabel375")->getString(), "张三:再充值300元宝即可成为VIP2");
  EXPECT_FALSE(g.h.widget(kWindow, "KXWidget365")->isVisible());
  // Two rows were there and one was pushed; adding instead of refilling would give 3.
  EXPECT_EQ(g.h.widget(kWindow, "ListScroll55")->getListNodeCount(), 1) << "one page, refilled";
  g.h.mark();
  ASSERT_TRUE(g.tapRow(0));
  ASSERT_EQ(g.h.hostCalls("ExtensionLib.pay").size(), 1u);
  // The order text paid with belongs to the row of the new list.
  EXPECT_EQ(g.h.hostCalls("ExtensionLib.pay")[0]->values.at(1).as_text(), "ord1");
}

// The header shows the progress it was first filled with while the window stays open, whatever
// progress later page builds bring, as long as the list is for the same player.
TEST(Recharge, TheProgressHeaderIsFilledOnceAWindowForOnePlayer) {
  struct Case {
    const char* what;
    std::function<void(Centre&)> buildAgain;  // a later page build, a newer progress pushed first
  };
  // Every figure differs from the first progress, so a header filled again would read VIP2 and
  // 400/500 with the bar at 80.
  const auto newer = [](Centre& g) { g.pushProgress(400, 500, 0, "", 2); };
  const Case cases[] = {
      {"the VIP page",
       [&](Centre& g) {
         ASSERT_TRUE(g.h.tap(kWindow, "To_RechargeNow"));
         g.h.push(modcode::UI_TYPE_VIEW_VIPS,
                  sim::PushWriter().b(1).w("VIP1特权").b(0).b(1).h(10).s("金疮药").b(1).i(5).s("回复"));
         // Pushed before the completion, because that is when the page is built and could pick it
         // up.
         newer(g);
         g.h.complete(messagecode::C_VIEW_VIP_UI);
         // Proves that the page data did arrive; otherwise an unchanged header would prove
         // nothing.
         ASSERT_EQ(g.h.client.get<recharge::RechargeHandle>().CZ_VipData().size(), 1u);
       }},
      {"the VIP shop",
       [&](Centre& g) {
         ASSERT_TRUE(g.h.tap(kWindow, "Recharge_ToVipShop"));
         g.h.push(modcode::UI_TYPE_VIEW_VIPSHOP,
                  sim::PushWriter().b(1).i(7).i(300).b(0).b(0).h(10).s("物品").b(1).i(1).s("说明"));
         newer(g);
         g.h.complete(messagecode::C_UI_VIEW_VIPSHOP);
         ASSERT_TRUE(g.h.widget(kWindow, "ListScroll97[0]/KXWidget511"));
       }},
      {"the own list again",
       [&](Centre& g) {
         g.handle().Recharge_Main(0, std::nullopt);
         g.pushList({{}, {}, {}});
         newer(g);
         g.h.complete(messagecode::C_UI_VIEW_CHARGE_VIP);
         ASSERT_EQ(g.h.widget(kWindow, "ListScroll55")->getListNodeCount(), 3) << "list refilled";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Centre g;
    g.open({{}}, 200, 500);
    ASSERT_EQ(g.h.widget(kWindow, "KXLabel373")->getString(), "VIP1");
    g.h.wait(1);  // the page buttons take touches again
    g.h.mark();
    c.buildAgain(g);
    // The record has moved on while the labels below still show the first progress: 200 of 500 is
    // 40 percent.
    ASSERT_EQ(g.handle().CZ_MyData()->vip, 2) << "the newer progress is the record";
    EXPECT_EQ(g.h.widget(kWindow, "KXLabel373")->getString(), "VIP1");
    EXPECT_EQ(g.h.widget(kWindow, "KXLabel375")->getString(), "再充值300元宝即可成为VIP2");
    EXPECT_EQ(g.h.widget(kWindow, "KXLabel397")->getString(), "200/500");
    EXPECT_FLOAT_EQ(g.h.widget(kWindow, "KXScrollBar398")->getPercentage(), 40);
  }
}

// A list for another player than the header shows fills it again, and so does the own list after
// it: the header is always the progress of the player the products are for, and his list keeps
// his title when it is built again.
TEST(Recharge, TheProgressHeaderFollowsTheListToAnotherPlayerAndBack) {
  Centre g;
  g.open({{}}, 200, 500);
  struct Step {
    std::optional<std::int64_t> player;
    const char* name;  // the other player's, else ""
    const char* text;
    bool pageButtons;
    int title;
  };
  // The first two steps ask for the same other player, whose title picture 85 must outlast the
  // second build. The last returns to the own list, where 100/500 replaces the 200/500 of the
  // opening, so the header was filled again and not just left alone.
  const Step steps[] = {{555, "张三", "张三:再充值300元宝即可成为VIP3", false, 85},
                        {555, "张三", "张三:再充值300元宝即可成为VIP3", false, 85},
                        {std::nullopt, "", "再充值300元宝即可成为VIP2", true, 19}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.text);
    g.h.client.get<Openers>().open(openers::Recharge_Main, std::optional<std::int64_t>(0), s.player);
    g.pushList({{}});
    // The vip of 2 for the other player and 1 for the own one gives VIP3 and VIP2 in the texts,
    // which keeps the two headers apart.
    g.pushProgress(100, 500, 0, s.name, s.player ? 2 : 1);
    g.h.complete(messagecode::C_UI_VIEW_CHARGE_VIP);
    g.h.wait(1);
    EXPECT_EQ(g.h.widget(kWindow, "KXLabel375")->getString(), s.text);
    EXPECT_EQ(g.h.widget(kWindow, "KXLabel397")->getString(), "100/500");
    EXPECT_EQ(g.h.widget(kWindow, "KXWidget365")->isVisible(), s.pageButtons);
    EXPECT_EQ(g.h.widget(kWindow, "KXWidget138")->isVisible(), s.pageButtons);
    EXPECT_EQ(g.h.widget(kWindow, "KXWidget270")->getWidgetState(0)->id, s.title);
  }
}

TEST(Recharge, AFailedListRequestLeavesNothingToPay) {
  Centre g;
  g.open({{}});
  // Closed first, so that a window found at the end could have been opened by the failed request
  // alone.
  g.h.client.get<Screens>().APPCloseForm(g.h.client.get<Screens>().getselfByxml(kWindow), true);
  g.handle().Recharge_Main(0, std::nullopt);
  g.h.complete(messagecode::C_UI_VIEW_CHARGE_VIP, 1);
  EXPECT_FALSE(g.h.screen(kWindow));
  // Both records were filled by the first opening. They went when the new request was made, and
  // the failure brings nothing to put in their place.
  EXPECT_FALSE(g.handle().CZ_RechargeData());
  EXPECT_FALSE(g.handle().CZ_MyData());
}

TEST(Recharge, TheRankingPushOpensItsScreenWithThreePlacesAtMost) {
  Centre g;
  sim::PushWriter w;
  // Four places are promised though three are kept. The fourth still has to be read to its end, or
  // the two list rows behind it would be taken from the wrong bytes.
  w.s("12:00").i(9000).b(4);
  for (int k = 1; k <= 4; ++k) {
    w.i(100 + k).b(1).s("actor").s("玩家" + std::to_string(k)).b(0).b(0).b(0).s("豪");
  }
  w.b(2).i(201).s("甲").i(600).i(202).s("乙").i(300);
  // This push opens the screen by itself; no request was made and no completion follows.
  g.h.push(modcode::UI_TYPE_VIEW_TODAY_CHARGE_RANKS, w);
  ASSERT_TRUE(g.h.screen("czb_01"));
  EXPECT_EQ(g.handle().CZ_RankData()->Top3.size(), 3u);
  EXPECT_EQ(g.h.widget("czb_01", "KXLabel277")->getString(), "玩家3");
  EXPECT_EQ(g.h.widget("czb_01", "KXLabel296")->getString(), "头衔:豪");
  EXPECT_EQ(g.h.widget("czb_01", "KXLabel220")->getString(), "12:00");
  EXPECT_EQ(g.h.widget("czb_01", "KXLabel115")->getString(), "9000");
  EXPECT_EQ(g.h.widget("czb_01", "ListScroll356[1]/KXLabel367")->getString(), "2");
  EXPECT_EQ(g.h.widget("czb_01", "ListScroll356[1]/KXLabel375")->getString(), "300元宝");
  g.h.mark();
  ASSERT_TRUE(g.h.tap("czb_01", "KXWidget272"));
  ASSERT_EQ(g.h.sent(messagecode::C_UI_VIEW_PLAYER_MERGODHOOD).size(), 1u);
  // The places carry the ids 101 to 104, so 102 is the second place.
  EXPECT_EQ(g.h.sent(messagecode::C_UI_VIEW_PLAYER_MERGODHOOD)[0]->values.at(0).as_int(), 102);
}

TEST(Recharge, AShortPushIsLoggedAndChangesNothing) {
  Centre g;
  g.pushList({{}});
  ASSERT_TRUE(g.handle().CZ_RechargeData());
  g.h.mark();
  g.h.push(modcode::UI_TYPE_VIEW_CHARGE_VIP, sim::PushWriter().i(99).s("").b(2).i(1));
  EXPECT_TRUE(g.h.logged("recharge list: the push ended early"));
  // The short push had already given 99 as its first number. Finding 88 shows that fields do not
  // reach the record until the whole push has been read.
  EXPECT_EQ(g.handle().CZ_RechargeData()->appId, 88);
  g.h.push(modcode::UI_TYPE_VIEW_TODAY_CHARGE_RANKS, sim::PushWriter().s("t").i(1).b(1).i(5));
  EXPECT_FALSE(g.h.screen("czb_01"));
}

}  // namespace
}  // namespace pilgrim::testing

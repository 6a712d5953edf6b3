// The guild's shop view and its exchange popup: the count within the good's limit, the maximum
// the contribution buys, the held buttons, what an exchange leaves in the shop, and the shop's
// pushes while the window is open and after it closed.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "guild/faction_handle.h"
#include "guild/guild_shop.h"
#include "guild/guild_window.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

using guild::ExchangePopup;
using guild::GuildWindow;

struct Good {
  std::int64_t price, limit;
  std::string desc = "仙果";
};

// The goods in slots 0, 1, ..., each with its price and daily limit.
sim::PushWriter shopPush(std::initializer_list<Good> goods) {
  sim::PushWriter p;
  p.i(static_cast<std::int64_t>(goods.size()));
  std::int64_t slot = 0;
  for (const Good& g : goods) {
    p.b(slot).i(3000 + slot).h(60).s("蟠桃").i(g.price).h(0).b(1).w(g.desc).h(1).b(g.limit);
    ++slot;
  }
  return p;
}

// A member of guild 7 with 250 contribution, in the guild window.
struct Shop {
  Harness h;
  Shop() {
    auto& hero = h.host.gameCore().hero;
    hero.props[31] = 7;
    hero.props[33] = 250;
    h.client.setObserver([this](std::string_view what, const List& v) {
      if (what == "float") floated.push_back(v.empty() ? "" : v[0].as_text());
    });
  }
  std::vector<std::string> floated;  // the floating messages raised since the last `floats()`
  void enter(std::initializer_list<Good> goods) {
    h.client.ops().call("Faction_main_Open", {});
    h.push(modcode::UI_TYPE_VIEW_MYALLY_INFO,
           sim::PushWriter().b(0).b(4).l(1200).l(98765).h(18).h(0).s("旧"));
    h.complete(messagecode::C_UI_VIEW_MYALLY_INFO);
    auto list = h.widget("bangpai_main", "bangpai_wdbp/ListScroll100");
    ASSERT_TRUE(list);
    host::WidgetEvent ev;
    ev.index = 2;
    list->fire(host::EventKind::ListIndex, 0, ev);
    h.tap(*h.widget("bangpai_main", "bangpai_wdbp/ListScroll100[2]/KXWidget97"), 5);
    h.push(modcode::UI_TYPE_Ally_STORE, shopPush(goods));
    h.complete(messagecode::C_UI_ALLY_ACTIVITY_EVENT);
    ASSERT_EQ(GuildWindow::find(h.client)->currentView(), 7);
    h.wait(1);
    h.mark();
  }
  std::string cell(int entry, const std::string& target) {
    return "bangpai_shangdian/ListScroll90[" + std::to_string(entry) + "]/" + target;
  }
  // Taps good `index` of the shop (its entry reported first), as the list reports the touch.
  void tapGood(int index) {
    auto list = h.widget("bangpai_main", "bangpai_shangdian/ListScroll90");
    ASSERT_TRUE(list);
    host::WidgetEvent ev;
    ev.index = index / 2;
    list->fire(host::EventKind::ListIndex, 0, ev);
    auto area = h.widget("bangpai_main", cell(index / 2, index % 2 ? "KXWidget173" : "KXWidget158"));
    ASSERT_TRUE(area);
    h.tap(*area, 5);
  }
  std::shared_ptr<ExchangePopup> popup() { return ExchangePopup::find(h.client); }
  std::string quantity() {
    auto n = h.widget("bangpai_duihuan", "KXLabel54");
    return n && popup() ? n->getString() : "(closed)";
  }
  void press(const char* button, int event = 3) {
    auto n = h.widget("bangpai_duihuan", button);
    ASSERT_TRUE(n) << button;
    h.tap(*n, event);
  }
  std::vector<std::string> floats() { return std::exchange(floated, {}); }
};

struct GuildShop : ::testing::Test, Shop {};

TEST(GuildShopPopup, TheMaximumIsWhatTheContributionBuysWithinTheLimit) {
  struct Case {
    std::optional<std::int64_t> contribution;
    std::int64_t price;
    const char* shown;
  };
  const Case cases[] = {
      {250, 100, "2/5"}, {50, 100, "1/5"}, {10000, 100, "5/5"},
      // No price, or a contribution the host never gave: the limit.
      {250, 0, "5/5"}, {std::nullopt, 100, "5/5"},
  };
  for (const Case& c : cases) {
    Shop s;
    if (c.contribution) {
      s.h.host.gameCore().hero.props[33] = *c.contribution;
    } else {
      s.h.host.gameCore().hero.props.erase(33);
    }
    s.enter({{c.price, 5}});
    s.tapGood(0);
    ASSERT_TRUE(s.popup());
    s.press("KXWidget58");
    EXPECT_EQ(s.quantity(), c.shown) << c.price;
  }
}

// The server writes a good's description in markup, which draws as written; one that is not
// markup shows as itself in one span of size 20.
TEST(GuildShopPopup, TheDescriptionDrawsItsMarkupOrElseShowsAsOnePlainSpan) {
  const host::Color3 white{255, 255, 255};
  struct Case {
    const char* what;
    std::string desc;
    std::vector<sim::TextSpan> spans;
  };
  const Case cases[] = {
      {"markup", "<P><S s='18' t='回血' r='255' g='1' b='1'/><S t='500'/></P>",
       {{"回血", 18, {255, 1, 1}}, {"500", 20, white}}},
      {"plain text with brackets", "<灵根> & '果'", {{"<灵根> & '果'", 20, white}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop s;
    s.enter({{100, 5, c.desc}});
    s.tapGood(0);
    ASSERT_TRUE(s.popup());
    auto holder = s.h.widget("bangpai_duihuan", "KXTextPic237");
    ASSERT_TRUE(holder);
    const auto shown = holder->getChildren();
    ASSERT_EQ(shown.size(), 1u);
    const auto& spans = static_cast<sim::Node&>(*shown[0]).spans;
    ASSERT_EQ(spans.size(), c.spans.size());
    for (std::size_t k = 0; k < spans.size(); ++k) {
      EXPECT_EQ(spans[k].text, c.spans[k].text) << k;
      EXPECT_EQ(spans[k].size, c.spans[k].size) << k;
      EXPECT_EQ(spans[k].color, c.spans[k].color) << k;
    }
  }
}

TEST_F(GuildShop, TheCountWrapsAndAGoodOfOneRefusesEveryChange) {
  enter({{100, 3}, {100, 1}});
  tapGood(0);
  press("KXWidget56");
  EXPECT_EQ(quantity(), "3/3") << "minus from 1";
  press("KXWidget57");
  EXPECT_EQ(quantity(), "1/3") << "plus from 3";
  press("KXWidget1155");
  h.wait(0.5);

  tapGood(1);
  floats();
  for (const char* button : {"KXWidget57", "KXWidget56", "KXWidget58"}) {
    press(button);
    EXPECT_EQ(floats(), std::vector<std::string>{"该物品最多只能购买一份"}) << button;
    EXPECT_EQ(quantity(), "1/1") << button;
  }
}

TEST_F(GuildShop, AHeldButtonStepsEveryTenthOfASecondAndItsLiftAddsNoStep) {
  enter({{1, -1}});
  tapGood(0);
  press("KXWidget57", 0);
  press("KXWidget57", 6);
  EXPECT_EQ(quantity(), "1/999");
  h.wait(0.35);
  EXPECT_EQ(quantity(), "4/999");
  press("KXWidget57", 3);
  h.wait(1);
  EXPECT_EQ(quantity(), "4/999");
  // Held minus, lifted outside.
  press("KXWidget56", 0);
  press("KXWidget56", 6);
  h.wait(0.25);
  press("KXWidget56", 4);
  h.wait(1);
  EXPECT_EQ(quantity(), "2/999");
}

TEST_F(GuildShop, AnExchangeLowersTheLimitAndTheLastOneGreysTheGood) {
  h.host.gameCore().hero.props[33] = 10000;
  enter({{100, 5}});
  tapGood(0);
  press("KXWidget58");
  press("KXWidget1166");
  ASSERT_EQ(h.sent(messagecode::C_UI_ALLY_STORE_EXCHANGE).size(), 1u);
  EXPECT_EQ(h.sent(messagecode::C_UI_ALLY_STORE_EXCHANGE)[0]->values, values(0, 3000, 5));

  // Refused: the popup stays with its count, the limit stays, and the next tap is sent.
  h.complete(messagecode::C_UI_ALLY_STORE_EXCHANGE, 1);
  EXPECT_EQ(quantity(), "5/5");
  EXPECT_EQ(h.client.get<guild::FactionHandle>().Faction_shangdian().items[0].xianliang, 5);
  h.mark();
  press("KXWidget1166");
  ASSERT_EQ(h.sent(messagecode::C_UI_ALLY_STORE_EXCHANGE).size(), 1u);
  h.complete(messagecode::C_UI_ALLY_STORE_EXCHANGE);
  h.wait(0.5);
  EXPECT_FALSE(popup());
  EXPECT_TRUE(h.widget("bangpai_main", cell(0, "KXWidget44"))->isVisible());
  EXPECT_TRUE(h.widget("bangpai_main", cell(0, "KXWidget158"))->isGray());
  EXPECT_FALSE(GuildWindow::find(h.client)->entered(2));
  floats();
  tapGood(0);
  EXPECT_EQ(floats(), std::vector<std::string>{"此物品每天只可以兑换一次"});
  EXPECT_FALSE(popup());

  // A push that fills the cell with a good that has some left draws it afresh, not greyed.
  h.push(modcode::UI_TYPE_Ally_STORE, shopPush({{100, 2}}));
  EXPECT_FALSE(h.widget("bangpai_main", cell(0, "KXWidget44"))->isVisible());
  EXPECT_FALSE(h.widget("bangpai_main", cell(0, "KXWidget158"))->isGray());
}

TEST_F(GuildShop, APushWhileTheWindowIsOpenRedrawsItAndOneAfterItClosedDrawsNothing) {
  enter({{100, 5}, {100, 5}, {100, 5}});
  EXPECT_EQ(h.widget("bangpai_main", "bangpai_shangdian/ListScroll90")->getListNodeCount(), 2);
  h.push(modcode::UI_TYPE_Ally_STORE, shopPush({{100, 5}}));
  EXPECT_EQ(h.widget("bangpai_main", "bangpai_shangdian/ListScroll90")->getListNodeCount(), 1);
  ASSERT_TRUE(h.tap("bangpai_main", "KXWidget2"));
  h.wait(1);
  ASSERT_FALSE(GuildWindow::find(h.client));
  h.mark();
  h.push(modcode::UI_TYPE_Ally_STORE, shopPush({{100, 5}, {1, 1}}));
  EXPECT_EQ(h.client.get<guild::FactionHandle>().Faction_shangdian().items.size(), 2u);
  for (auto* e : h.since()) EXPECT_NE(e->kind, sim::JournalEntry::Kind::Host) << e->what;
}

}  // namespace
}  // namespace pilgrim::testing

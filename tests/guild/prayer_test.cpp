// The guild's prayer view: its figures and cost colours, the censers' animations, one prayer at
// a time, and the event that shows the view again without asking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guild/faction_handle.h"
#include "guild/guild_window.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

using guild::GuildWindow;

// A tap on event row `row` of the my-guild page, the list told of the row first.
void tapEvent(Harness& h, int row) {
  auto list = h.widget("bangpai_main", "bangpai_wdbp/ListScroll100");
  ASSERT_TRUE(list);
  host::WidgetEvent ev;
  ev.index = row;
  list->fire(host::EventKind::ListIndex, 0, ev);
  auto button = h.widget("bangpai_main", "bangpai_wdbp/ListScroll100[" + std::to_string(row) + "]/KXWidget97");
  ASSERT_TRUE(button);
  h.tap(*button, 5);
}

// Censer k costs copper (1 and 2) or gold (3); each adds construction and contribution.
sim::PushWriter prayerPush(std::int64_t left = 2) {
  return sim::PushWriter()
      .i(10).i(1).i(1000)
      .i(20).i(2).i(2000)
      .i(50).i(5).i(30)
      .b(left)
      .l(4444);
}

struct PrayerView : ::testing::Test {
  Harness h;
  void SetUp() override {
    auto& hero = h.host.gameCore().hero;
    hero.props[31] = 7;
    hero.props[32] = 2;
    hero.props[33] = 60;
    hero.props[4] = 1500;  // copper
    hero.props[5] = 40;    // gold
    openWindow();
  }
  void openWindow() {
    h.client.ops().call("Faction_main_Open", {});
    h.push(modcode::UI_TYPE_VIEW_MYALLY_INFO,
           sim::PushWriter().b(0).b(4).l(1200).l(98765).h(18).h(0).s("旧"));
    h.complete(messagecode::C_UI_VIEW_MYALLY_INFO);
    ASSERT_TRUE(GuildWindow::find(h.client));
    enterPrayer(true);
  }
  // The prayer event of the my-guild page; the first entry of a window asks the server.
  void enterPrayer(bool asks) {
    tapEvent(h, 0);
    if (asks) {
      h.push(modcode::UI_TYPE_Ally_Bless, prayerPush());
      h.complete(messagecode::C_UI_ALLY_ACTIVITY_EVENT);
    }
    ASSERT_EQ(GuildWindow::find(h.client)->currentView(), 5);
    h.mark();
  }
  std::string text(const std::string& target) {
    auto n = h.widget("bangpai_main", "bangpai_qifu/" + target);
    return n ? n->getString() : "(none)";
  }
  host::Color3 colour(const std::string& target) {
    auto n = h.widget("bangpai_main", "bangpai_qifu/" + target);
    return n ? n->getColor() : host::Color3{0, 0, 0};
  }
  // The animation each censer's figure plays.
  std::vector<std::string> figures() {
    std::vector<std::string> out;
    for (const char* holder : {"KXWidget48", "KXWidget72", "KXWidget85"}) {
      auto n = h.widget("bangpai_main", std::string("bangpai_qifu/") + holder);
      std::string shown = "(none)";
      if (n) {
        for (const auto& child : n->getChildren()) {
          if (child->getClassName() == "SkeletonPlayer") shown = child->getString();
        }
      }
      out.push_back(shown);
    }
    return out;
  }
  void pray(const char* button) { ASSERT_TRUE(h.tap("bangpai_main", std::string("bangpai_qifu/") + button)); }
};

const host::Color3 kRed{255, 1, 1}, kWhite{255, 255, 255};

TEST_F(PrayerView, ShowsTheRecordAndColoursACostByTheMoneyThatPaysIt) {
  EXPECT_EQ(text("KXLabel1792"), "10");
  EXPECT_EQ(text("KXLabel1806"), "5");
  EXPECT_EQ(text("KXLabel259"), "2");
  EXPECT_EQ(text("KXLabel45"), "4444");
  EXPECT_EQ(text("KXLabel1812"), "60");
  // Copper 1500: censer 1 (1000) white, censer 2 (2000) red; gold 40 covers censer 3 (30).
  EXPECT_EQ(colour("KXLabel1772"), kWhite);
  EXPECT_EQ(colour("KXLabel1783"), kRed);
  EXPECT_EQ(colour("KXLabel1788"), kWhite);

  struct Case {
    std::int64_t copper, gold;
    host::Color3 first, second, third;
    const char* copperText;
  };
  const Case cases[] = {
      // A cost equal to the money is white; gold alone decides censer 3.
      {1000, 29, kWhite, kRed, kRed, "1000"},
      {123456789, 30, kWhite, kWhite, kWhite, "12345万"},
      {99999999, 0, kWhite, kWhite, kRed, "99999999"},
  };
  for (const Case& c : cases) {
    h.host.gameCore().hero.props[4] = c.copper;
    h.host.gameCore().hero.props[5] = c.gold;
    h.push(modcode::UI_TYPE_Ally_Bless, prayerPush());
    EXPECT_EQ(colour("KXLabel1772"), c.first) << c.copper;
    EXPECT_EQ(colour("KXLabel1783"), c.second) << c.copper;
    EXPECT_EQ(colour("KXLabel1788"), c.third) << c.gold;
    EXPECT_EQ(text("KXLabel1664"), c.copperText);
  }
}

TEST_F(PrayerView, APrayerOpensItsCensersLidThenBurnsIncenseThereUntilTheWindowCloses) {
  EXPECT_EQ(figures(), (std::vector<std::string>{"xianglu", "xianglu2", "xianglu3"}));
  h.host.animations().lengths["bangpai_qifu/xianglukaigai2"] = 0.5;
  pray("KXWidget74");
  EXPECT_EQ(h.sent(messagecode::C_UI_ALLY_BLESS).size(), 1u);
  h.host.gameCore().hero.props[33] = 62;
  h.complete(messagecode::C_UI_ALLY_BLESS);
  EXPECT_EQ(figures(), (std::vector<std::string>{"xianglu", "xianglukaigai2", "xianglu3"}));
  EXPECT_EQ(text("KXLabel259"), "1");
  EXPECT_EQ(text("KXLabel45"), "4464");
  EXPECT_EQ(text("KXLabel1812"), "62");
  h.wait(0.6);
  EXPECT_EQ(figures(), (std::vector<std::string>{"xianglu", "shangxiang2", "xianglu3"}));

  // Away and back in the same window: still burning, and no request.
  ASSERT_TRUE(h.tap("bangpai_main", "KXWidget182"));
  h.complete(messagecode::C_UI_VIEW_MYALLY_INFO);
  enterPrayer(false);
  EXPECT_TRUE(h.sent(messagecode::C_UI_ALLY_ACTIVITY_EVENT).empty());
  EXPECT_EQ(figures(), (std::vector<std::string>{"xianglu", "shangxiang2", "xianglu3"}));

  // A new window starts idle.
  ASSERT_TRUE(h.tap("bangpai_main", "KXWidget2"));
  h.wait(1);
  openWindow();
  EXPECT_EQ(figures(), (std::vector<std::string>{"xianglu", "xianglu2", "xianglu3"}));
}

TEST_F(PrayerView, OnePrayerAtATimeAndARefusedOneFreesTheNextTap) {
  pray("KXWidget50");
  pray("KXWidget87");
  EXPECT_EQ(h.sent(messagecode::C_UI_ALLY_BLESS).size(), 1u) << "the second waits for nothing";
  ASSERT_EQ(h.sent(messagecode::C_UI_ALLY_BLESS)[0]->values, values(0));

  // Refused: nothing moves, and the next tap is sent.
  h.complete(messagecode::C_UI_ALLY_BLESS, 1);
  EXPECT_EQ(text("KXLabel259"), "2");
  EXPECT_EQ(text("KXLabel45"), "4444");
  EXPECT_EQ(figures(), (std::vector<std::string>{"xianglu", "xianglu2", "xianglu3"}));
  h.mark();
  pray("KXWidget87");
  ASSERT_EQ(h.sent(messagecode::C_UI_ALLY_BLESS).size(), 1u);
  EXPECT_EQ(h.sent(messagecode::C_UI_ALLY_BLESS)[0]->values, values(2));

  // It goes through for censer 3 alone; with no prayers left the count stays at 0.
  h.push(modcode::UI_TYPE_Ally_Bless, prayerPush(0));
  h.complete(messagecode::C_UI_ALLY_BLESS);
  EXPECT_EQ(text("KXLabel259"), "0");
  EXPECT_EQ(text("KXLabel45"), "4494");
  EXPECT_EQ(figures(), (std::vector<std::string>{"xianglu", "xianglu2", "xianglukaigai3"}));
  h.mark();
  pray("KXWidget50");
  EXPECT_EQ(h.sent(messagecode::C_UI_ALLY_BLESS).size(), 1u) << "answered, so the next one goes";
}

TEST_F(PrayerView, APrayerForgetsBothPagesSoThatBackAsksForTheGuildAgain) {
  ASSERT_TRUE(h.tap("bangpai_main", "KXWidget182"));
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_MYALLY_INFO).empty()) << "the page was shown before";
  enterPrayer(false);
  pray("KXWidget50");
  h.complete(messagecode::C_UI_ALLY_BLESS);
  auto window = GuildWindow::find(h.client);
  EXPECT_FALSE(window->entered(2));
  EXPECT_FALSE(window->entered(3));
  h.mark();
  ASSERT_TRUE(h.tap("bangpai_main", "KXWidget182"));
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_MYALLY_INFO).size(), 1u);
}

TEST_F(PrayerView, APushWhileTheWindowIsOpenRedrawsItAndOneAfterItClosedDrawsNothing) {
  h.push(modcode::UI_TYPE_Ally_Bless, prayerPush(7));
  EXPECT_EQ(text("KXLabel259"), "7");
  ASSERT_TRUE(h.tap("bangpai_main", "KXWidget2"));
  h.wait(1);
  ASSERT_FALSE(GuildWindow::find(h.client));
  h.mark();
  h.push(modcode::UI_TYPE_Ally_Bless, prayerPush(3));
  EXPECT_EQ(h.client.get<guild::FactionHandle>().Faction_qifu().prayersLeft, 3);
  for (auto* e : h.since()) {
    EXPECT_NE(e->kind, sim::JournalEntry::Kind::Host) << e->what;
  }
}

}  // namespace
}  // namespace pilgrim::testing

// The own guild's countdown of the war, challenge and boss views.
#include <gtest/gtest.h>

#include "framework/countdown.h"
#include "framework/screens.h"
#include "guild/my_guild.h"
#include "harness.h"
#include "layouts/ceshi_main.h"

namespace pilgrim::guild {
namespace {

using testing::Harness;

struct GuildCountdown : ::testing::Test {
  Harness h;
  ProxyPtr window;
  host::WidgetPtr label;
  void SetUp() override {
    window = h.client.get<Screens>().openForm("ceshi_main").proxy;
    ASSERT_TRUE(window);
    label = widgetIn(window->form, layouts::ceshi_main::KXLabel3);
  }
  // The label's text at once and after each of `seconds` whole seconds.
  std::vector<std::string> watch(int seconds) {
    std::vector<std::string> seen{label->getString()};
    for (int s = 0; s < seconds; ++s) {
      h.wait(1);
      seen.push_back(label->getString());
    }
    return seen;
  }
};

TEST_F(GuildCountdown, ShowsZeroForOneTickBeforeItEnds) {
  Faction_bangzhan_CDtime(h.client, window, label, 3, kBattleCountdown);
  EXPECT_EQ(watch(4), (std::vector<std::string>{"00:00:03", "00:00:02", "00:00:01", "00:00:00",
                                                "00:00:00"}));
  EXPECT_FALSE(window->countdownIds.contains(kBattleCountdown)) << "it ended";
  label->setString("x");
  h.wait(3);
  EXPECT_EQ(label->getString(), "x");

  // Hours and minutes of at least two digits each.
  Faction_bangzhan_CDtime(h.client, window, label, 3 * 3600 + 61, kBossCountdown);
  EXPECT_EQ(label->getString(), "03:01:01");
}

TEST_F(GuildCountdown, AStartUnderTheSameKeyReplacesTheRunningOneAndTheWindowEndsIt) {
  Faction_bangzhan_CDtime(h.client, window, label, 100, kBattleCountdown);
  h.wait(2);
  Faction_bangzhan_CDtime(h.client, window, label, 5, kBattleCountdown);
  EXPECT_EQ(watch(2), (std::vector<std::string>{"00:00:05", "00:00:04", "00:00:03"}))
      << "the first one ticks no more";
  const auto id = window->countdownIds.at(kBattleCountdown);
  h.client.get<Screens>().close(window);
  h.wait(1);
  EXPECT_FALSE(h.client.get<Countdowns>().running(static_cast<int>(id)));
}

}  // namespace
}  // namespace pilgrim::guild

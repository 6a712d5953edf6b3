// The screen kit's count stepper: a tap steps once and wraps, a held button repeats every 0.1 s
// until the next call or the screen's close, and a count of one to buy says so.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/screens.h"
#include "harness.h"
#include "kit/count_stepper.h"

namespace pilgrim::kit {
namespace {

using testing::Harness;

struct CountStepperTest : ::testing::Test {
  Harness h;
  ProxyPtr screen;
  std::vector<std::string> floated;
  void SetUp() override {
    screen = h.client.get<Screens>().openForm("ceshi_main").proxy;
    ASSERT_TRUE(screen);
    h.client.setObserver([this](std::string_view what, const List& v) {
      if (what == "float") floated.push_back(v.empty() ? "" : v[0].as_text());
    });
  }
  Screen& holder() { return dynamic_cast<Screen&>(*screen); }
};

TEST_F(CountStepperTest, EachTapAndEachHold) {
  struct Case {
    std::string road;
    std::optional<int> count, max;
    int dir;
    std::optional<int> answer;      // what the call returns
    std::vector<int> counted;       // what reached the owner, after 0.35 s
    std::vector<std::string> floats;
  };
  const std::vector<Case> cases{
      {"minus from 1 wraps to the max", 1, 7, -1, 7, {7}, {}},
      {"plus from the max wraps to 1", 7, 7, 1, 1, {1}, {}},
      {"plus steps one up", 3, 7, 1, 4, {4}, {}},
      {"one to buy stays 1 and says so", 1, 1, 1, 1, {1}, {"该物品最多只能购买一份"}},
      {"a held plus steps every 0.1 s", 5, 7, 2, std::nullopt, {6, 7, 1}, {}},
      {"a held minus steps down", 2, 7, -2, std::nullopt, {1, 7, 6}, {}},
      {"dir 0 does nothing", 3, 7, 0, std::nullopt, {}, {}},
      {"a dir outside -2..2 does nothing", 3, 7, 5, std::nullopt, {}, {}},
      {"no count does nothing", std::nullopt, 7, 1, std::nullopt, {}, {}},
      {"a max of 0 does nothing", 1, 0, 1, std::nullopt, {}, {}},
  };
  for (const auto& c : cases) {
    CountStepper stepper(holder());
    std::vector<int> seen;
    floated.clear();
    EXPECT_EQ(stepper.step(c.count, c.max, c.dir, [&seen](int n) { seen.push_back(n); }), c.answer)
        << c.road;
    h.wait(0.35);
    EXPECT_EQ(seen, c.counted) << c.road;
    EXPECT_EQ(floated, c.floats) << c.road;
    stepper.step(1, 1, 0, nullptr);  // ends a repeat the case left running
  }
}

TEST_F(CountStepperTest, AHoldEndsAtTheNextCallOrTheClose) {
  std::vector<int> seen;
  auto count = [&seen](int n) { seen.push_back(n); };
  CountStepper stepper(holder());
  stepper.step(1, 9, 2, count);
  h.wait(0.25);
  EXPECT_EQ(seen, (std::vector<int>{2, 3}));
  // The release: a call during the repeat only ends it, whatever it asks.
  EXPECT_EQ(stepper.step(3, 9, 1, count), std::nullopt);
  EXPECT_FALSE(stepper.repeating());
  h.wait(0.3);
  EXPECT_EQ(seen, (std::vector<int>{2, 3}));

  stepper.step(1, 9, 2, count);
  EXPECT_TRUE(stepper.repeating());
  h.client.get<Screens>().close(screen);
  h.wait(0.3);
  EXPECT_EQ(seen, (std::vector<int>{2, 3})) << "the close ends the repeat";
  EXPECT_FALSE(stepper.repeating());
}

}  // namespace
}  // namespace pilgrim::kit

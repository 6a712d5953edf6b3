// The growth dialogs' bars: a bar climbs to its new place in half a second, a bar going down
// starts again from 0, a zero maximum is an empty bar, and the steps end with their dialog.
#include <gtest/gtest.h>

#include <vector>

#include "framework/screens.h"
#include "harness.h"
#include "pet/pet_bars.h"

namespace pilgrim::testing {
namespace {

using pet::PetBars;

// The step callback captures this, so a Bars must stay where it is while a bar moves. The dialog
// is opened through h, so h has to be declared before it.
struct Bars {
  Harness h;
  ProxyPtr dialog = h.client.get<Screens>().openForm("ceshi_main").proxy;
  PetBars bars;
  std::vector<float> drawn;
  void change(std::int64_t value, std::int64_t maximum) {
    bars.change(h.client, dialog, 1, value, maximum, [this](std::size_t bar, float p) {
      EXPECT_EQ(bar, 1u);
      drawn.push_back(p);
    });
  }
};

TEST(PetBars, ABarClimbsToItsNewPlaceInHalfASecond) {
  Bars b;
  b.bars.set(1, 20, 100);
  b.change(80, 100);
  // 0.2 s falls inside the climb, so the bar is strictly between 20 and 80; the further 0.4 s
  // passes the half second.
  b.h.wait(0.2);
  ASSERT_FALSE(b.drawn.empty());
  EXPECT_GT(b.bars.shown(1), 20.0f);
  EXPECT_LT(b.bars.shown(1), 80.0f);
  EXPECT_TRUE(b.bars.moving(1));
  b.h.wait(0.4);
  EXPECT_FALSE(b.bars.moving(1));
  EXPECT_EQ(b.drawn.back(), 80.0f);
  EXPECT_TRUE(std::is_sorted(b.drawn.begin(), b.drawn.end()));
  // Ended: no more steps.
  const auto steps = b.drawn.size();
  b.h.wait(1);
  EXPECT_EQ(b.drawn.size(), steps);
}

TEST(PetBars, ABarGoingDownStartsAgainFromZero) {
  struct Case {
    const char* what;
    std::int64_t from, to, maximum;
  };
  // The share of the maximum decides, not the value: 150 of 300 is 50, below the full 100 although
  // the value rose; 30 of 100 is below 70.
  const Case cases[] = {
      {"a full bar whose maximum rose", 100, 150, 300},
      {"a bar under full whose value fell", 70, 30, 100},
  };
  for (const Case& c : cases) {
    Bars b;
    b.bars.set(1, c.from, 100);
    b.change(c.to, c.maximum);
    b.h.wait(0.6);
    const float target = static_cast<float>(c.to) * 100.0f / static_cast<float>(c.maximum);
    ASSERT_FALSE(b.drawn.empty()) << c.what;
    // A bar sliding down from its old place would first draw near 100 or 70; one restarted from 0
    // first draws under 25 or 15.
    EXPECT_LT(b.drawn.front(), target / 2) << c.what;
    EXPECT_TRUE(std::is_sorted(b.drawn.begin(), b.drawn.end())) << c.what;
    EXPECT_FLOAT_EQ(b.drawn.back(), target) << c.what;
  }
}

TEST(PetBars, AZeroMaximumIsAnEmptyBar) {
  Bars b;
  b.bars.set(1, 5, 0);
  EXPECT_EQ(b.bars.shown(1), 0.0f);
  b.bars.set(1, 40, 100);
  b.change(5, 0);
  b.h.wait(0.6);
  EXPECT_EQ(b.drawn.back(), 0.0f);
}

TEST(PetBars, TheStepsEndWithTheirDialog) {
  Bars b;
  b.change(90, 100);
  // Closing at 0.1 s leaves most of the climb undone, so a step that outlived the dialog would add
  // to drawn.
  b.h.wait(0.1);
  const auto steps = b.drawn.size();
  b.h.client.get<Screens>().close(b.dialog);
  b.h.wait(1);
  EXPECT_EQ(b.drawn.size(), steps);
}

}  // namespace
}  // namespace pilgrim::testing

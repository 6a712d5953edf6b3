// The hero's values by name read the hero's numbered properties, 0 where the hero has none.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "kit/hero.h"

namespace pilgrim::kit {
namespace {

using testing::Harness;

// Sets one numbered hero property at a time and reads it back through the getter that carries its
// name. Each round starts on a fresh harness, where the getter must first give 0.
TEST(KitHero, EachValueReadsItsOwnPropertyAndNoneReadsZero) {
  struct Case {
    std::string name;
    int property;
    std::function<std::int64_t(const Hero&)> read;
  };
  const std::vector<Case> cases{
      {"copper", 4, [](const Hero& h) { return h.copper(); }},
      {"gold", 5, [](const Hero& h) { return h.gold(); }},
      {"level", 6, [](const Hero& h) { return h.level(); }},
      {"vip", 20, [](const Hero& h) { return h.vip(); }},
  };
  for (const auto& c : cases) {
    Harness h;
    EXPECT_EQ(c.read(Hero(h.client)), 0) << c.name << " before the hero has it";
    // The number needs more than 32 bits, so a getter that narrowed it on the way would fail.
    h.host.gameCore().hero.props[c.property] = 1234567890123;
    EXPECT_EQ(c.read(Hero(h.client)), 1234567890123) << c.name;
    // The other three must still give 0, which catches two getters reading one number.
    for (const auto& other : cases) {
      if (other.property != c.property) {
        EXPECT_EQ(other.read(Hero(h.client)), 0) << other.name << " reads " << c.name;
      }
    }
  }
}

}  // namespace
}  // namespace pilgrim::kit

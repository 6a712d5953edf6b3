/*
 * Pins how Value tests as true, prints, compares and converts: nil and false are untrue, while 0
 * and an empty text are true.
 */
#include <gtest/gtest.h>

#include "host/value.h"

namespace pilgrim {
namespace {

TEST(Value, TruthAndDisplayFollowTheScriptLayer) {
  EXPECT_FALSE(Value().truthy());
  EXPECT_FALSE(Value(false).truthy());
  EXPECT_TRUE(Value(0).truthy());
  EXPECT_TRUE(Value("").truthy());
  EXPECT_EQ(Value(42).to_display(), "42");
  EXPECT_EQ(Value(2.0).to_display(), "2");
  EXPECT_EQ(Value(0.5).to_display(), "0.5");
  EXPECT_EQ(Value(true).to_display(), "true");
  EXPECT_EQ(Value("悟空").to_debug(), "\"悟空\"");
  EXPECT_EQ(Value(List{Value(1), Value("a")}).to_debug(), "{1, \"a\"}");
}

TEST(Value, NumbersCompareAcrossIntegerAndReal) {
  EXPECT_EQ(Value(3), Value(3.0));
  EXPECT_NE(Value(3), Value("3"));
  // Text that is no number gives the caller's fallback, and a list read as text gives an empty
  // string.
  EXPECT_EQ(Value("x").as_int(7), 7);
  EXPECT_EQ(Value(List{}).as_text(), "");
}

}  // namespace
}  // namespace pilgrim

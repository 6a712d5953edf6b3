// The screen kit's exclamation badge: a looping skeleton on the node asked, where asked.
#include <gtest/gtest.h>

#include "harness.h"
#include "kit/exclamation.h"

namespace pilgrim::kit {
namespace {

using testing::Harness;

TEST(ExclamationMark, ALoopingBadgeAddedWhereAsked) {
  Harness h;
  auto node = h.host.factory().createNode("Widget");
  auto at = kit::addExcalmatoryMark(h.client, *node, 12, 34);
  ASSERT_TRUE(at);
  EXPECT_EQ(at->getParent(), node.get());
  auto plain = kit::addExcalmatoryMark(h.client, *node);
  // A second call adds a second badge: callers remove their own.
  EXPECT_EQ(node->getChildren().size(), 2u);
  auto calls = h.hostCalls("SkeletonPlayer.createInUI");
  h.mark();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0]->values, (List{Value("gantanhao"), Value("animation"), Value(12), Value(34),
                                    Value(true)}));
  EXPECT_EQ(calls[1]->values.at(2), Value(0));
  EXPECT_NE(plain, at);
}

}  // namespace
}  // namespace pilgrim::kit

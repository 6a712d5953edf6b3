#include <gtest/gtest.h>

#include "apps/fixture_screens.h"
#include "harness.h"

namespace pilgrim {
namespace {

// The harness reaches widgets the way a player and the scenario runner do: by the handler bound
// to them, by name or by tag.
TEST(Harness, TapsByHandlerNameAndReadsWhatTheScreenShows) {
  testing::Harness h;
  testing::openFixtureScreens(h.host, h.client);
  EXPECT_NE(h.widget("ceshi_opener", "#5"), nullptr);
  EXPECT_EQ(h.widget("ceshi_opener", "KXLabel5"), h.widget("ceshi_opener", "#5"));
  auto shown = h.shows("ceshi_dialog");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "确定"), shown.end());
  EXPECT_FALSE(h.tap("ceshi_opener", "no_such_widget"));
  ASSERT_TRUE(h.tap("ceshi_opener", "ceshi_opener_KXWidget3_Event_TouchUpInside"));
  h.tick();
  ASSERT_TRUE(h.tap("ceshi_dialog", "ceshi_dialog_KXWidget3_Event_TouchUpInside"));
  h.mark();
  h.tick();
  auto sent = h.sent(messagecode::C_SELL_STORE);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, List{Value(5)});
}

}  // namespace
}  // namespace pilgrim

// The flower dialog (reached from the player action menu, which is not built: the tests open it
// as the menu will), the gift code and the share's record at the change of account.
#include <gtest/gtest.h>

#include "framework/feature_hooks.h"
#include "harness.h"
#include "network/codes.h"
#include "playerinfo/chakan_handle.h"
#include "playerinfo/flowers_share.h"

namespace pilgrim::testing {
namespace {

using playerinfo::FlowerDialog;

// Keeps one dialog open for player 77, with the given gold in props[5]. The callback captures this
// to count into done, so a Flowers must stay where it was built and not be copied.
struct Flowers {
  explicit Flowers(std::int64_t gold) {
    h.host.gameCore().hero.props[5] = gold;
    FlowerDialog::FlowersMain(h.client, 77, [this] { ++done; });
  }
  std::string text(const char* target) { return h.widget("xianhuazengsong", target)->getString(); }
  // Event 3 is the plain tap or lift, 6 starts a hold. A missing widget fails and leaves only this
  // helper, so the test itself carries on.
  void tap(const char* target, int event = 3) {
    auto node = h.widget("xianhuazengsong", target);
    ASSERT_TRUE(node);
    h.tap(*node, event);
  }
  Harness h;
  int done = 0;
};

// One rose costs 20, so 99 cost 1980, over the 100 gold, and the total turns red. One step down
// still costs 1960, yet the request goes out: the colour does not block sending.
TEST(FlowerDialog, TheMaximumInRedThenOneLessSent) {
  Flowers g(100);
  EXPECT_EQ(g.text("KXLabel226"), "1");
  EXPECT_EQ(g.text("KXLabel212"), "20");
  EXPECT_EQ(g.h.widget("xianhuazengsong", "KXLabel212")->getColor(), (host::Color3{255, 255, 255}));
  g.tap("KXWidget229");
  EXPECT_EQ(g.text("KXLabel226"), "99");
  EXPECT_EQ(g.text("KXLabel212"), "1980");
  EXPECT_EQ(g.h.widget("xianhuazengsong", "KXLabel212")->getColor(), (host::Color3{255, 1, 1}));
  g.tap("KXWidget228");  // plus at 99 changes nothing
  EXPECT_EQ(g.text("KXLabel226"), "99");
  g.tap("KXWidget227");
  g.h.mark();
  g.tap("KXWidget215");
  auto sent = g.h.sent(messagecode::C_UI_SEND_FLOWER);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, values(77, 98));
  // Sending alone does not report back; the callback runs on the completion, and the dialog is
  // gone after it.
  EXPECT_EQ(g.done, 0);
  g.h.complete(messagecode::C_UI_SEND_FLOWER);
  EXPECT_EQ(g.done, 1);
  EXPECT_FALSE(FlowerDialog::find(g.h.client));
}

TEST(FlowerDialog, AHeldButtonRepeatsToItsBoundAndTheLiftOnlyStopsIt) {
  Flowers g(10000);
  g.tap("KXWidget228", 6);  // held: every 0.1 s
  // 0.35 s holds three full steps of 0.1 s, so 1 becomes 4, and the wait ends clear of the next
  // step.
  g.h.wait(0.35);
  EXPECT_EQ(g.text("KXLabel226"), "4");
  g.tap("KXWidget228", 3);  // the lift stops it, adding none
  g.h.wait(0.5);
  EXPECT_EQ(g.text("KXLabel226"), "4");
  g.tap("KXWidget228", 6);
  // From 4 to 99 takes 95 steps, under 10 s, so 20 s runs well past the bound.
  g.h.wait(20);
  EXPECT_EQ(g.text("KXLabel226"), "99");
  EXPECT_EQ(g.text("KXLabel212"), "1980");
  // The plus button was not lifted after its second hold, so reaching 1 also shows that its repeat
  // no longer adds.
  g.tap("KXWidget227", 6);
  g.h.wait(20);
  EXPECT_EQ(g.text("KXLabel226"), "1");
  // Opened again: reset to one rose.
  g.tap("KXWidget229");
  FlowerDialog::FlowersMain(g.h.client, 78, {});
  EXPECT_EQ(g.text("KXLabel226"), "1");
}

TEST(GiftCode, TheCodeGoesAsTyped) {
  Harness h;
  int done = 0;
  h.client.get<playerinfo::ChakanHandle>().inputduihuan([&] { ++done; }, "ABC-123");
  auto sent = h.sent(messagecode::C_UI_INPUT_ACTIVATION_CODE);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, values("ABC-123"));
  h.complete(messagecode::C_UI_INPUT_ACTIVATION_CODE);
  EXPECT_EQ(done, 1);
}

TEST(SharePrompt, ItShowsOnlyInTheRunningGameOutsideAScriptedScene) {
  struct Case {
    const char* what;
    int state;
    bool scripted;
    bool shown;
  };
  const Case cases[] = {
      {"running", 2, false, true},     {"battle", 3, false, false},
      {"loading cover", 13, false, false}, {"game opening", 5, false, false},
      {"scripted scene", 2, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new harness for each case keeps an earlier prompt or sound out of the next. The state is
    // set before the push, because the prompt is decided with no completion following.
    Harness h;
    h.host.gameCore().state = c.state;
    h.host.ext().scripted = c.scripted;
    h.mark();
    h.push(modcode::UI_TYPE_VIEW_SHARE, sim::PushWriter().b(3).w("一").w("二").w("三").w("四").i(1));
    EXPECT_EQ(h.screen("fx_01") != nullptr, c.shown);
    // A held prompt sends nothing and plays nothing; its record is kept all the same.
    EXPECT_TRUE(h.sent(messagecode::C_UI_SHARE).empty());
    EXPECT_EQ(h.sounds().empty(), !c.shown);
    EXPECT_TRUE(h.client.get<playerinfo::ShareHandle>().data());
  }
}

TEST(SharePrompt, TheChangeOfAccountDropsTheShare) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_SHARE, sim::PushWriter().b(3).w("一").w("二").w("三").w("四").i(1));
  ASSERT_TRUE(h.client.get<playerinfo::ShareHandle>().data());
  h.client.get<Resets>().run(Reset::ScriptTables);
  EXPECT_FALSE(h.client.get<playerinfo::ShareHandle>().data());
}

}  // namespace
}  // namespace pilgrim::testing

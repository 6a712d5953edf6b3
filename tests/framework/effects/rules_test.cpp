// The rules popup: the request, the rule push and the popup that opens when the request
// completes.
#include "framework/effects/rules.h"

#include "framework/screen_registry.h"
#include "framework/feature_hooks.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim {
namespace {

using testing::Harness;

// The three steps, asking, pushing the text and completing, are separate helpers so that a test
// can repeat, skip or reorder them. The readers below need an open popup, so check popup() before
// using them.
class RulesTest : public ::testing::Test {
 protected:
  void ask(int topic) { h.client.get<Rules>().getEventRule(topic); }
  void rulePush(const std::string& title, const std::string& desc) {
    h.push(modcode::UI_TYPE_HINT_TEXT, sim::PushWriter().s(title).w(desc));
  }
  void complete(int status = 0) { h.complete(messagecode::C_UI_VIEW_ACTIVITY_RULE, status); }
  ProxyPtr popup() { return h.client.get<ScreenRegistry>().find("guize"); }
  std::string title() { return popup()->form->getNodeByTag(4)->getString(); }
  host::WidgetPtr list() { return popup()->form->getNodeByTag(5); }
  std::string text() {
    // An empty list yields an empty string, because index 0 would not exist.
    auto l = list();
    return l->getListNodeCount() ? l->getNodeByIndex(0)->getString() : std::string();
  }

  Harness h;
};

TEST_F(RulesTest, TheRuleOpensWhenTheRequestCompletesWithTheTextPushedBefore) {
  ask(5);
  auto sent = h.sent(messagecode::C_UI_VIEW_ACTIVITY_RULE);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->letters, "b");
  EXPECT_EQ(sent[0]->values, List{Value(5)});
  rulePush("多人副本", "<P><S t='每日可进入三次。'/></P>");
  EXPECT_FALSE(popup()) << "nothing opens before the completion";
  EXPECT_EQ(h.client.get<Rules>().GameRule.title, "多人副本");
  complete();
  ASSERT_TRUE(popup());
  EXPECT_EQ(title(), "多人副本");
  EXPECT_EQ(list()->getDirection(), 1);
  ASSERT_EQ(list()->getListNodeCount(), 1);
  EXPECT_EQ(text(), "每日可进入三次。");
  auto node = list()->getNodeByIndex(0);
  // The text has to be laid out at the full width of the list, since its wrapped height decides
  // whether the list scrolls.
  EXPECT_EQ(node->getContentSize().width, list()->getContentSize().width);
  EXPECT_FALSE(list()->isEnabled()) << "a text no taller than the list does not scroll";

  // Tag 6 is the control that closes the popup.
  h.tap(static_cast<sim::Node&>(*popup()->form->getNodeByTag(6)));
  EXPECT_FALSE(popup());
}

TEST_F(RulesTest, ATallTextScrolls) {
  std::string desc;
  // Forty paragraphs are enough to make the text taller than the list, the opposite case to the
  // one-line rule above.
  for (int i = 0; i < 40; ++i) desc += "<P><S t='第" + std::to_string(i) + "条'/></P>";
  ask(1);
  rulePush("锁妖塔", "<C>" + desc + "</C>");
  complete();
  ASSERT_TRUE(popup());
  EXPECT_GT(list()->getNodeByIndex(0)->getContentSize().height, list()->getContentSize().height);
  EXPECT_TRUE(list()->isEnabled());
}

TEST_F(RulesTest, AnOpenPopupKeepsItsTextWhileTheRuleIsUpdated) {
  ask(1);
  rulePush("锁妖塔", "<P><S t='旧'/></P>");
  complete();
  ask(2);
  rulePush("大闹天宫", "<P><S t='新'/></P>");
  // The second completion finds the popup open and leaves it as it is. The stored rule is already
  // the new one, so the popup and GameRule differ from here on.
  complete();
  EXPECT_EQ(h.client.get<Rules>().GameRule.title, "大闹天宫");
  EXPECT_EQ(title(), "锁妖塔");
  EXPECT_EQ(text(), "旧");
}

TEST_F(RulesTest, TwoAsksBeforeTheCompletionOpenOnePopupWithTheLastText) {
  ask(1);
  ask(2);
  rulePush("锁妖塔", "<P><S t='一'/></P>");
  rulePush("大闹天宫", "<P><S t='二'/></P>");
  complete();
  complete();
  // The first completion opens the popup with the text pushed last. The second must not fill it
  // again, hence one node in the list and not two.
  EXPECT_EQ(title(), "大闹天宫");
  EXPECT_EQ(list()->getListNodeCount(), 1);
}

TEST_F(RulesTest, AFailedRequestOpensNothingAndMarkupThatDoesNotRenderShowsTheTitleOnly) {
  ask(3);
  rulePush("龙门镖局", "<P><S t='x'/></P>");
  complete(1);
  EXPECT_FALSE(popup());

  ask(3);
  // The markup breaks off inside an attribute. The popup still opens, with its title and an empty
  // list.
  rulePush("龙门镖局", "<P><S t='broken");
  complete();
  ASSERT_TRUE(popup());
  EXPECT_EQ(title(), "龙门镖局");
  EXPECT_EQ(list()->getListNodeCount(), 0);
}

TEST_F(RulesTest, AShortPushKeepsTheLastRuleAndTheServiceDialogGetsTheText) {
  rulePush("锁妖塔", "<P><S t='一'/></P>");
  // The description is missing, so the title that was read must not be stored on its own.
  h.push(modcode::UI_TYPE_HINT_TEXT, sim::PushWriter().s("只有标题"));
  EXPECT_EQ(h.client.get<Rules>().GameRule.title, "锁妖塔");
  EXPECT_TRUE(h.logged("rule text: the push ended early"));

  // The customer service follows the rules' changes and reads the text.
  std::string filtered;
  auto follower = h.client.get<Screens>().openForm("ceshi_main").proxy;
  ASSERT_TRUE(follower);
  // The follower is tied to an open screen and reads the raw text from GameRule, so the stars
  // arrive unchanged and no request or popup is involved.
  h.client.get<Rules>().changes.follow(follower, [&](Proxy&, const RuleTextChange&) {
    filtered = h.client.get<Rules>().GameRule.desc;
  });
  rulePush("客服", "你好**");
  EXPECT_EQ(filtered, "你好**");
  EXPECT_EQ(h.client.get<Rules>().GameRule.title, "客服");
}

TEST(RuleTopics, TheTableCarriesTheTwentyTwoTopics) {
  // Checks both ends of the table and one row inside it, so a shifted or lost row is noticed.
  EXPECT_EQ(kRuleTopics.front().name, "锁妖塔");
  EXPECT_EQ(kRuleTopics[16].name, "限时抽奖(普通模式)");
  EXPECT_EQ(kRuleTopics.back().id, 22);
}

}  // namespace
}  // namespace pilgrim

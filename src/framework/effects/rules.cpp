/*
 * Keeps one current rule text per client and shows it in a popup. The request carries only a topic
 * number; the text arrives by a separate push, which getEventRuleMode stores in GameRule. When the
 * request completes, its callback opens GuizeScreen on whatever GameRule holds then, so the push
 * has to be read before the completion runs or the popup shows the previous rule.
 */
#include "framework/effects/rules.h"

#include "framework/feature_hooks.h"
#include "framework/install.h"

#include "core/client.h"
#include "framework/effects/requests.h"
#include "framework/screens.h"
#include "core/value_args.h"
#include "network/codes.h"
#include "network/push_reader.h"
#include "network/response_service.h"

namespace pilgrim {

const std::array<RuleTopic, 22> kRuleTopics{{
    {1, "锁妖塔"},
    {2, "大闹天宫"},
    {3, "龙门镖局"},
    {4, "决战凌霄"},
    {5, "多人副本"},
    {6, "点将台"},
    {7, "帮派战"},
    {8, "帮派BOSS"},
    {9, "帮派挑战"},
    {10, "降魔录"},
    {11, "喜结良缘"},
    {12, "邀请码"},
    {13, "神兵"},
    {14, "藏宝阁"},
    {15, "无底洞"},
    {16, "抽奖"},
    {17, "限时抽奖(普通模式)"},
    {18, "限时抽奖(疯狂拉霸)"},
    {19, "助阵第六人"},
    {20, "跨服战"},
    {21, "西天秘境"},
    {22, "秘境黑市"},
}};

namespace {

constexpr float kTextInset = 26;

}  // namespace

void Rules::getEventRule(std::int64_t topic) {
  Client* c = &client_;
  // The topic travels as one byte, so only 0-255 pass unchanged: 257 would go out as 1.
  client_.get<ResponseService>().send(
      requests::ActivityRule{.topic = static_cast<std::uint8_t>(topic)}, [c] {
        auto& rules = c->get<Rules>();
        rules.CommonRules_Main(rules.GameRule);
      });
}

void Rules::getEventRuleMode() {
  PushReader in(client_.host().network());
  // Read into a local so that a push cut short leaves GameRule with its old title and text
  // together, never a mix.
  GameRuleText rule;
  rule.title = in.s();
  rule.desc = in.w();
  if (in.exhausted()) {
    client_.log().line("rule text: the push ended early, the last rule stays");
    return;
  }
  GameRule = rule;
  // The notice carries no data, so GameRule must be assigned before listeners hear of it.
  changes.notify(RuleTextChange{});
}

void Rules::CommonRules_Main(const GameRuleText& rule) { GuizeScreen::open(client_, rule); }

void GuizeScreen::onOpen(const GameRuleText& rule) {
  w(Layout::KXLabel536)->setString(rule.title);
  host::WidgetPtr list = w(Layout::ListScroll8);
  list->setDirection(1);
  float width = list->getContentSize().width;
  // Wrapped narrower than the list, then widened back to it: a 400-wide list wraps at 374.
  host::WidgetPtr text =
      client().host().factory().CreateUtf8Text(rule.desc, true, width - kTextInset);
  if (!text) return;
  float height = text->getContentSize().height;
  text->setContentSize({width, height});
  // Scrolling is on only when the text is taller than the list.
  list->setEnabled(height > list->getContentSize().height);
  list->addNode(text);
  list->RefreshLayout();
}

void GuizeScreen::bind(Binder<GuizeScreen, Layout>& b) {
  b.touch(Layout::KXWidget12, TouchEvent::UpInside, "CommonRules_closeEvent",
          &GuizeScreen::CommonRules_closeEvent);
}

void GuizeScreen::CommonRules_closeEvent(host::WidgetEvent) { close(); }


void installRules(Client& client) {
  client.install<Rules>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<GuizeScreen>();
  client.ops().bind("getEventRuleMode", &Rules::getEventRuleMode);
  // The service desk's switch and its text filter belong to the chat.
}

}  // namespace pilgrim

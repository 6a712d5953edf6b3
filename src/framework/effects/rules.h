// The rules popup: a feature's rules button asks the server for the rule of its topic; the server
// pushes the title and text (UI_TYPE_HINT_TEXT) and then completes the request, and the popup
// "guize" opens with the title and the text in a scrolling list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/changes.h"
#include "framework/screen_base.h"
#include "layouts/guize.h"

namespace pilgrim {

class Client;

// `GameRule`: the last rule text the server sent, whoever asked for it.
struct GameRuleText {
  std::string title;
  std::string desc;  // rich-text markup
};

// A rule text came (the rules-text push).
struct RuleTextChange {};

struct RuleTopic {
  int id;
  std::string_view name;
};
// The topics the layer asks by id; the texts live on the server.
extern const std::array<RuleTopic, 22> kRuleTopics;

class Rules {
 public:
  explicit Rules(Client& client) : client_(client) {}

  // Asks the server for the rule of the topic; the popup opens when the request completes.
  void getEventRule(std::int64_t topic);
  // The reader of UI_TYPE_HINT_TEXT: title (s), text (w). The same push answers a
  // customer-service message; its dialog, when open, takes the text too.
  void getEventRuleMode();
  // Opens the popup with the rule; a popup already open keeps its text.
  void CommonRules_Main(const GameRuleText& rule);

  GameRuleText GameRule;
  // Notified whenever a rule text came; the customer service follows it.
  Changes<RuleTextChange> changes;

 private:
  Client& client_;
};

class GuizeScreen : public ScreenOf<GuizeScreen, layouts::guize> {
 public:
  using ScreenOf::ScreenOf;
  static void bind(Binder<GuizeScreen, Layout>& b);
  // Shows the rule's title and text.
  void onOpen(const GameRuleText& rule);

 private:
  void CommonRules_closeEvent(host::WidgetEvent ev);
};

}  // namespace pilgrim

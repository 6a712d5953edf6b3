// The customer-service dialog "lianxikefu": a message of at most 100 characters that the server
// filters while it is typed (each change asks, the rules-text push answers with the filtered
// form) and receives when the player sends it.
#pragma once

#include <optional>
#include <string>

#include "framework/effects/rules.h"
#include "framework/screen_base.h"
#include "layouts/lianxikefu.h"

namespace pilgrim::playerinfo {

class ServiceDialog : public ScreenOf<ServiceDialog, layouts::lianxikefu> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr int kChars = 100;
  static constexpr int kInputTag = 903;
  static void bind(Binder<ServiceDialog, Layout>& b);
  // `contactServicerMain`.
  static void contactServicerMain(Client& client);
  // `filtIllegalitys`: the server's filtered form of the text asked about last.
  void filtIllegalitys(const std::string& text) { filtered_ = text; }
  // The rules-text push answers a filter request with the filtered text.
  void redraw(const RuleTextChange&);

  void onOpen();
  void onEdited(host::WidgetEvent ev);
  void onSend(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void filterAnswered(std::string asked);
  void sent();
  host::WidgetPtr input_;
  std::string text_;                     // `text`: as typed
  std::optional<std::string> filtered_;  // `TextPic`
};

}  // namespace pilgrim::playerinfo

// A fixture screen for the messaging scenario files: its buttons send one request with callbacks
// that float a text, with and without the screen as owner, and register a once-only hook, so that
// a scenario can see which callback or hook ran. It is not a game screen.
#include "framework/screen_binding.h"
#include "framework/screens.h"
#include "network/codes.h"
#include "network/handle_base.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "messages/roll_messages.h"

namespace pilgrim {
namespace {

class CeshiXiaoxi : public Screen {
 public:
  using Screen::Screen;
  static constexpr std::uint32_t kRequest = messagecode::C_UI_VIEW_SKILL;

  static void bind(Binder<CeshiXiaoxi>& b) {
    b.touch("KXWidget2", TouchEvent::UpInside, "ceshi_xiaoxi_send_first", &CeshiXiaoxi::onFirst);
    b.touch("KXWidget3", TouchEvent::UpInside, "ceshi_xiaoxi_send_second", &CeshiXiaoxi::onSecond);
    b.touch("KXWidget4", TouchEvent::UpInside, "ceshi_xiaoxi_send_owned", &CeshiXiaoxi::onOwned);
    b.touch("KXWidget5", TouchEvent::UpInside, "ceshi_xiaoxi_hook", &CeshiXiaoxi::onHook);
    b.touchOp("KXWidget6", TouchEvent::UpInside, "close");
  }

 private:
  ResponseService::Callback floating(std::string text) {
    Client* c = &client();
    return [c, text] { c->get<RollMessages>().msgBoxRoll_main(text); };
  }
  void onFirst(host::WidgetEvent) {
    client().get<ResponseService>().send(kRequest, floating("回调一"), "b", {1});
  }
  void onSecond(host::WidgetEvent) {
    client().get<ResponseService>().send(kRequest, floating("回调二"), "b", {2});
  }
  void onOwned(host::WidgetEvent) {
    client().get<ResponseService>().send(kRequest, floating("回调屏"), "pb", {Value(self()), 3});
  }
  void onHook(host::WidgetEvent) {
    Client* c = &client();
    c->get<ModuleHooks>().set(modcode::AttACHMENT_MOD, [c] {
      PushReader r(c->host().network());
      std::string text = r.w();
      c->get<RollMessages>().msgBoxRoll_main("附件:" + text);
    });
  }
};

PILGRIM_SCREEN(CeshiXiaoxi, "ceshi_xiaoxi");

}  // namespace
}  // namespace pilgrim

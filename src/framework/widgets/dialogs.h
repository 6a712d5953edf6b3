// The small popups every screen shares: the confirm dialog (`querenjiemian`) and the tips popup
// shown near a held icon. The player action menu is the screen kit's (`kit/menu_target.h`).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/screen_binding.h"
#include "framework/widgets/lists.h"
#include "host/value.h"

namespace pilgrim {

// A confirm dialog. Dialogs are not registered screens: several may be open at once, each with
// its own callbacks.
class MakeSureScreen : public Screen {
 public:
  using Screen::Screen;
  static void bind(Binder<MakeSureScreen>& b);

  host::WidgetPtr tpnode, queren, quxiao, guanbi;  // text holder, OK, Cancel, close
  std::function<void()> backcall;                  // run after OK
  std::optional<std::int64_t> entryId;             // quick entry of an OK that leads somewhere
  bool closing = false;                            // a button answered: later presses do nothing

  void Make_Sure_Ok();
  void Make_Sure_cancel();
  void wipe() override;
};

class Dialogs {
 public:
  explicit Dialogs(Client& client) : client_(client) {}

  // Opens a new confirm dialog. `text` is markup or plain text; kind 0 shows OK, Cancel and
  // close, 1 and 4 OK (centred) and close, 2 OK only and keeps the dialog above every window, 3
  // like 1 with the "ui" OK pictures. `onClose` runs whenever the dialog closes.
  std::shared_ptr<MakeSureScreen> popMakeSureForm(const std::string& text,
                                                  std::function<void()> onOk = {}, int kind = 0,
                                                  std::optional<std::int64_t> entryId = {},
                                                  std::function<void()> onClose = {});
  // "logintip_main": the host's server or network tip; OK leaves for the login screen (except
  // under the loading cover).
  void localMsgTipsMakeSure(const Value& code);
  // "downLoadFollowUpRes": the prompt before further resources are downloaded.
  void downLoadFollowUpRes(const Value& part);

  // The tips popup on the screen of `proxy` near the touch point (x, y) in screen pixels.
  // A title without a colour is white.
  void popTipsForm(const ProxyPtr& proxy, const std::string& title,
                   std::optional<host::Color3> titleColour, const std::string& text, float x,
                   float y);
  void tips_close(Proxy& proxy);
  // The handler name of every release that closes the tips popup.
  static constexpr std::string_view kTipsClose = "tips_close";
  // The screen is torn down: the tips popup it showed is no longer kept.
  void releaseScreen(const Proxy& proxy);
  // The tips popup a screen shows: its form, the text and the frame of the last text.
  struct TipsShown {
    std::weak_ptr<Proxy> owner;
    host::WidgetPtr form, text, frame;
  };
  // The tips popup on the screen of `proxy`, or null when it shows none.
  const TipsShown* tipsOf(const Proxy& proxy) const;
  // A nine-slice frame of the picture at `path`, `width` x `height`.
  host::WidgetPtr makeTipsBackground(float width, float height, const std::string& path,
                                     float inset = 20);

 private:
  Client& client_;
  // Open confirm dialogs: they are in no registry, so this keeps them (and their handlers)
  // alive until they close.
  std::vector<std::shared_ptr<MakeSureScreen>> confirms_;
  // One tips popup per screen that shows one.
  std::vector<TipsShown> tips_;
  TipsShown* shownOn(const Proxy& proxy);
};

}  // namespace pilgrim

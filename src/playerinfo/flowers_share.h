// Three small dialogs of player info: the flower dialog "xianhuazengsong" (1 to 99 roses at 20
// gold each, sent to another player), the share prompt "fx_01" (`ShareHandle`: the server asks
// for a share to the host's messenger; the player shares or declines) and the gift-code request.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "framework/screen_base.h"
#include "kit/timer.h"
#include "layouts/fx_01.h"
#include "layouts/xianhuazengsong.h"

namespace pilgrim::playerinfo {

class FlowerDialog : public ScreenOf<FlowerDialog, layouts::xianhuazengsong> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;
  static constexpr std::int64_t kUnitPrice = 20;
  static constexpr std::int64_t kMaxRoses = 99;
  static void bind(Binder<FlowerDialog, Layout>& b);
  // `FlowersMain(player, done)`: the dialog for that player, reset; `done` runs when the roses
  // have gone.
  static void FlowersMain(Client& client, std::int64_t player, std::function<void()> done);

  void onOpen(std::int64_t player, std::function<void()> done);
  void onMinus(host::WidgetEvent ev);
  void onPlus(host::WidgetEvent ev);
  void onMinusHeld(host::WidgetEvent ev);
  void onPlusHeld(host::WidgetEvent ev);
  void onReleasedOutside(host::WidgetEvent ev);
  void onMaximum(host::WidgetEvent ev);
  void onSend(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

  std::int64_t count() const { return num_; }

 private:
  void refresh();
  bool stopRepeat();
  void startRepeat(int dir);
  void repeatStep(int dir, double);
  void sent();
  std::int64_t player_ = 0;
  std::int64_t num_ = 1;
  std::function<void()> done_;
  kit::Timer repeat_{*this};  // the held button's repeat
};

// `_data` of `ShareHandle`.
struct ShareData {
  std::int64_t id = 0;
  std::array<std::string, 4> texts;
  std::int64_t number = 0;
};

class ShareHandle {
 public:
  explicit ShareHandle(Client& client) : client_(client) {}
  // UI_TYPE_VIEW_SHARE: stored, and the prompt shown unless the game is in battle, under the
  // loading cover, opening, or a scripted scene plays.
  void getSvrData(std::int64_t code);
  // The two answers: the share goes to the server then to the host; a decline closes first.
  void share();
  void cancle();
  const std::optional<ShareData>& data() const { return data_; }
  void forget() { data_.reset(); }

 private:
  Client& client_;
  std::optional<ShareData> data_;
};

class SharePrompt : public ScreenOf<SharePrompt, layouts::fx_01> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;
  static void bind(Binder<SharePrompt, Layout>& b);
  void onOpen();
  void onShare(host::WidgetEvent ev);
  void onCancel(host::WidgetEvent ev);
};

}  // namespace pilgrim::playerinfo

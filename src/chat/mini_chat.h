// Chat outside the chat window: the mini chat `liaotianyulan` on the main face (`MiniChat`), the
// loudspeaker (`HornHandle`: its push, its queue, its request) with its banner `laba`
// (`HornBanner`) and the loudspeaker popup `tanchuang` (`HornPopup`).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "chat/records.h"
#include "framework/screen_base.h"
#include "host/widget.h"
#include "layouts/laba.h"
#include "layouts/liaotianyulan.h"
#include "layouts/tanchuang.h"

namespace pilgrim {

class Client;

namespace chat {

// The mini chat: an overlay of the main face fed with every message the chat files, while
// setting 4 is on. It lives with the main face; the setting turned off removes it at the next
// pull of the host.
class MiniChat {
 public:
  using Layout = layouts::liaotianyulan;
  static constexpr int kSetting = 4;
  static constexpr int kZOrder = -200;
  static constexpr float kX = 13, kY = 12;
  static constexpr float kWrap = 300;

  explicit MiniChat(Client& client) : client_(client) {}

  void xiaoliaotianpopminichat(const ChatRecord& record);
  void mini_chatclose();
  // 1 slides the overlay out of view to the left, any other mode back to its place.
  void setminiChatVisible(std::int64_t mode);
  // The account changes: its lines go.
  void forgetAccount();

  host::WidgetPtr overlay() const { return form_; }
  int rows() const { return rows_; }

 private:
  bool settingOn() const;
  host::WidgetPtr get();
  Client& client_;
  host::WidgetPtr form_;
  std::deque<float> heights_;
  float total_ = 0;
  int rows_ = 0;
};

// The loudspeaker: messages that wait for the banner, each (title, content) markup.
class HornHandle {
 public:
  // The waiting messages never pile past this many; the oldest goes first.
  static constexpr std::size_t kMaxWaiting = 50;
  explicit HornHandle(Client& client) : client_(client) {}

  void getSvrData();  // CHAT_TIP
  void requestHore(std::function<void()> done, const std::string& text);
  // Opens the banner, unless the game is in battle, under the loading cover, opening, or in a
  // scripted scene.
  void openTrumpetForm();

  std::deque<std::pair<std::string, std::string>>& waiting() { return waiting_; }
  const std::deque<std::pair<std::string, std::string>>& waiting() const { return waiting_; }
  bool held() const;

 private:
  Client& client_;
  std::deque<std::pair<std::string, std::string>> waiting_;
};

class HornBanner : public ScreenOf<HornBanner, layouts::laba> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr const char* kSkeleton = "laba";
  static constexpr float kHeight = 140;
  static void bind(Binder<HornBanner, Layout>&) {}
  void onOpen();
  // Starts the tick again when the banner has none.
  void ensureTick();
  void tick(double);
  bool ticking() const { return countdown_ > 0; }
  std::int64_t shownCount() const { return shown_; }

 private:
  void endTick();
  int countdown_ = 0;
  double times_ = 0;
  int curtimes_ = 3;
  std::int64_t shown_ = 0;
  host::WidgetPtr skeleton_, title_, content_;
};

class HornPopup : public ScreenOf<HornPopup, layouts::tanchuang> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr int kMaxChars = 50;
  static void bind(Binder<HornPopup, Layout>& b);
  void onOpen();
  void onSend(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void sent();
  host::WidgetPtr input() const { return input_; }

 private:
  host::WidgetPtr input_;
};

}  // namespace chat
}  // namespace pilgrim

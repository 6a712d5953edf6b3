// The server's tip popup "xiaotieshi" and the story cut-in "renwuzhuanyong".
//
// The server pushes a tip with a text, up to four rewards and one action button, which leads to
// a quick entry, sends the tip back to the server, or only closes. The host starts the cut-in: a
// book opens with three names in it, two fixed ones and the hero's; a tap closes the book and the
// layer tells the host that it has closed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "layouts/renwuzhuanyong.h"
#include "layouts/xiaotieshi.h"
#include "rewards/rewards.h"

namespace pilgrim::tasks {

// `AFewTips`: the last tip push.
struct TipRecord {
  std::int64_t id = 0;
  std::int64_t types = 0, isHide = 0;
  std::string title;
  std::string desc;  // markup
  std::string picname, btnact;
  std::int64_t icon0 = 0, icon1 = 0;
  std::int64_t entryid = 0;  // > 0 a quick entry, 0 only close, < 0 send the tip back
  std::vector<rewards::RewardRecord> awards;
};

// What changed in the tips, for the popup.
enum class TipChange {
  Tip,  // a new tip came
};

class TipPopupScreen : public ScreenOf<TipPopupScreen, layouts::xiaotieshi> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr int kCells = 4;

  static void bind(Binder<TipPopupScreen, Layout>& b);
  // Follows the tip handler and draws its tip.
  void onOpen();
  // A push while the popup is open draws the new tip.
  void redraw(TipChange what);

  void onAction(host::WidgetEvent ev);
  // What cell `index` (from 0) shows when pressed.
  std::optional<kit::Tip> tipOf(int index);
  void onClose(host::WidgetEvent ev);

 private:
  void draw();
  // The action's request completed (or entry 0): the popup closes.
  void closeAfterAction();

  bool figureAdded_ = false;
};

class TipPopup {
 public:
  static constexpr const char* kFigureSkeleton = "xiaotieshi";

  explicit TipPopup(Client& client) : client_(client) {}
  // UI_TYPE_WAKEY_SHOW: reads the tip and opens the popup; the open one draws the new tip.
  void xiaotieshi_getSurData();
  void xiaotieshi_Main();
  // The action button: nothing without an id or an entry; a positive entry closes the popup and
  // then jumps; 0 runs `close` at once; a negative one sends the tip back (C_UI_WAKEY_EXECUTE
  // "i" id) and `close` runs when that completes.
  void xiaotieshi_goto(const std::shared_ptr<TipPopupScreen>& popup, std::function<void()> close,
                       std::optional<std::int64_t> id, std::optional<std::int64_t> entryid);
  const std::optional<TipRecord>& AFewTips() const { return tip_; }
  // At a change of account the former account's tip goes.
  void forgetAccount() { tip_.reset(); }

  // The popup follows it.
  Changes<TipChange> changes;

 private:
  Client& client_;
  std::optional<TipRecord> tip_;
};

class CutInScreen : public ScreenOf<CutInScreen, layouts::renwuzhuanyong> {
 public:
  using ScreenOf::ScreenOf;
  static void bind(Binder<CutInScreen, Layout>& b);
  void onOpen();
  void onTap(host::WidgetEvent ev);

 private:
  // The book stands open: taps go through, the finger shows, the names are written.
  void onBookStandsOpen();
  // The book has closed: the hero puts it away and the cut-in closes.
  void onBookClosed();
  void writeNames();
  host::WidgetPtr book_;
  host::WidgetPtr player_;  // the book's skeletal player
};

class StoryCutIn {
 public:
  static constexpr double kBookOpen = 0.7;  // seconds until the book stands open
  static constexpr const char* kBookSkeleton = "renwuzhuanyong";
  static constexpr const char* kFingerSkeleton = "shouzhi";
  static constexpr const char* kSecondName = "孙悟空";
  static constexpr const char* kThirdName = "紫霞";

  explicit StoryCutIn(Client& client) : client_(client) {}
  // The host's entry "renwuzhuanyongOpen".
  void renwuzhuanyongOpen();
  // Whether a tap goes through now: from the book standing open until the first tap.
  bool tapOpen() const { return tapOpen_; }
  void setTapOpen(bool open) { tapOpen_ = open; }

  // The timing step on the book node: mode 0 waits `t`, then sets the player's time to `t` and
  // runs `then`; mode 1 sets the time at once and runs `then` after the rest of the player's
  // duration.
  void timeStep(host::Widget& book, host::Widget& player, double t, int mode,
                std::function<void()> then);

 private:
  Client& client_;
  bool tapOpen_ = false;
};

}  // namespace pilgrim::tasks

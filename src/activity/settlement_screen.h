// The settlement of an activity run "huodong_jiesuan": the banner, four rows that slide in one
// after another, three rewards, and a countdown after which the screen leaves by itself. Leaving
// (by the countdown or the continue button) sends the quit of the activity; its completion
// closes the screen. A settlement pushed while one is shown draws it again with the entrance.
#pragma once

#include <array>
#include <optional>

#include "activity/huodong_handle.h"
#include "framework/screen_base.h"
#include "kit/timer.h"
#include "kit/tip_cells.h"
#include "layouts/huodong_jiesuan.h"

namespace pilgrim::activity {

class SettlementScreen : public ScreenOf<SettlementScreen, layouts::huodong_jiesuan> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;
  static constexpr int kRows = 4;
  static constexpr int kRewards = 3;

  static void bind(Binder<SettlementScreen, Layout>& b);

  // `activity_JSMain`: opens the settlement `Clear` (or draws it again when it is shown).
  static void activity_JSMain(Client& client);
  void onOpen();

  void onContinue(host::WidgetEvent ev);
  // What reward cell `cell` (from 0) of the clearing shows when pressed.
  std::optional<kit::Tip> tipOf(int cell);

 private:
  void draw(const SettlementRecord& r);
  void bannerIn();
  void slideRow(std::size_t k);
  void rowsIn();
  void tick(std::int64_t elapsed);
  void leave();
  void quitDone();
  void showContinue();

  bool homesTaken_ = false;
  std::array<host::Point, kRows> rowHome_{};
  host::Point bannerHome_{};
  std::int64_t counttime_ = 0;
  kit::Timer leaveCountdown_{*this};
  std::int64_t uid_ = 0;
};

}  // namespace pilgrim::activity

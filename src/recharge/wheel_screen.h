// The lucky wheel "choujiang_01": the pointer that spins to a sector of the prize level the
// server reports, the event's description, the draws left, the add-draws button, and the
// winners ticker (rows "choujiang_02") with its 5 s poll while the ticker is idle.
#pragma once

#include <memory>

#include "framework/screen_base.h"
#include "kit/timer.h"
#include "layouts/choujiang_01.h"
#include "layouts/choujiang_02.h"
#include "recharge/wheel.h"

namespace pilgrim::recharge {

class WheelScreen : public ScreenOf<WheelScreen, layouts::choujiang_01> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::choujiang_02;
  static constexpr float kRestAngle = 60.0f;  // the centre of sector 2
  static constexpr float kTurns = 1080.0f;    // three full turns before the sector
  static constexpr double kSpinSeconds = 4.0;
  static constexpr double kPollSeconds = 5.0;
  static constexpr double kTickerSeconds = 3.0;
  static constexpr int kTickerRows = 3;
  static constexpr int kLightParticle = 298;
  static constexpr float kDescWidth = 300.0f;
  static constexpr int kDescSize = 20;
  static constexpr int kRulesTopic = 16;

  static void bind(Binder<WheelScreen, Layout>& b);
  // `choujiang_01_Main`: opens the wheel; an open one is not drawn again.
  static void choujiang_01_Main(Client& client);

  void onOpen();
  void redraw(WheelChange what);

  // `refresh_choujiang_times`.
  void refresh_choujiang_times();
  // `refresh_choujiang_huojiang`: starts the ticker unless it runs.
  void refresh_choujiang_huojiang();
  // `refreshHuojiang`: ends the poll and, unless `restart` is false, starts it again.
  void refreshHuojiang(bool restart);

  bool tickerRunning() const { return is_running; }

  void onDraw(host::WidgetEvent ev);
  void onAddDraws(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);

 private:
  void spin();
  void spun();
  void drawRefused();
  void tickerRow(const host::WidgetPtr& row, int position, int nth);
  void tickerDone();

  bool is_running = false;
  kit::Timer poll_{*this};  // asks for the winners while the wheel is idle
};

}  // namespace pilgrim::recharge

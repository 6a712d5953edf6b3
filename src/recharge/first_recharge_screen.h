// The first-recharge screen "sc": the four rewards of the record with their tips, and the main
// button that claims them once they are claimable (then closes and reveals the first partner
// card) or else leads to the recharge centre. Each push of the record redraws it.
#pragma once

#include <memory>

#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "layouts/sc.h"
#include "recharge/first_recharge.h"

namespace pilgrim::recharge {

class FirstRechargeScreen : public ScreenOf<FirstRechargeScreen, layouts::sc> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr float kRewardScale = 0.8f;
  static constexpr int kClaimSound = 27;

  static void bind(Binder<FirstRechargeScreen, Layout>& b);
  // `sc_Main`: opens the screen (or takes the open one) and fills it from the record.
  static void sc_Main(Client& client);

  void onOpen();
  void redraw(FirstRechargeChange what);

  // What cell `index` (from 0) shows when pressed.
  std::optional<kit::Tip> tipOf(int index);
  void onMain(host::WidgetEvent ev);

 private:
  void fill();
  void claimed();
  void claimRefused();
};

}  // namespace pilgrim::recharge

// The sweep dialog "fuben_sd" (battle rows "fuben_08", banner "fuben_09"): one sweep or the
// larger count of a stage won with three stars, the stamina checked first, then the sweep's
// battles one row at a time; the controls are locked while the rows come.
#pragma once

#include <cstdint>
#include <string>

#include "dungeon/copy_handle.h"
#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "layouts/fuben_08.h"
#include "layouts/fuben_09.h"
#include "layouts/fuben_sd.h"

namespace pilgrim::dungeon {

// What the stage list gives the dialog.
struct SweepStage {
  std::int64_t page = 0;  // 0 normal, 1 elite
  std::int64_t stageId = 0;
  std::string name;
  std::int64_t cost = 0;  // stamina of one battle
  std::size_t index = 0;  // the stage's position in the page
};

class SweepScreen : public ScreenOf<SweepScreen, layouts::fuben_sd> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::fuben_08;
  using Banner = layouts::fuben_09;
  static constexpr double kRowInterval = 0.7;
  static constexpr double kBannerDelay = 0.3;
  static constexpr double kUnlockDelay = 0.35;

  static void bind(Binder<SweepScreen, Layout>& b);
  static void bindRow(Binder<SweepScreen, Row>& b);

  // `fuben_sd_Open`.
  static void fuben_sd_Open(Client& client, const SweepStage& stage);
  void onOpen(const SweepStage& stage);

  std::int64_t sweeptimes() const { return sweeptimes_; }
  bool moving() const { return moving_; }

  void onOne(host::WidgetEvent ev);
  void onLarger(host::WidgetEvent ev);
  void onSweep(host::WidgetEvent ev);
  void onBuyStamina(host::WidgetEvent ev);
  void onBuyAttempts(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void onIndexSelected(host::WidgetEvent ev);
  // What cell `index` (from 0) shows when pressed.
  std::optional<kit::Tip> tipOf(int index);

 private:
  void draw();
  void drawStamina();
  void drawCost();
  void drawAttempts();
  void choose(std::int64_t times);
  void swept(std::int64_t asked);
  void fillRow(const host::WidgetPtr& row, int nth);
  void showDrops(const host::WidgetPtr& row, int nth);
  void showBanner();
  void lock(bool on);
  DungeonStageRecord* stage() const;

  SweepStage stage_;
  std::int64_t sweeptimes_ = 1;
  bool tilibuzu_ = false;
  bool moving_ = false;
  std::size_t recorded_ = 0;
};

}  // namespace pilgrim::dungeon

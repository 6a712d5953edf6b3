// The vitality screen "huoyuedu_main" (task rows "huoyuedu_liebiao"): the points, the three
// chests and the day's tasks as the record held them when the screen opened; a claimed chest
// closes with its claimed mark.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "activity/vitality.h"
#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "host/widget.h"
#include "layouts/huoyuedu_liebiao.h"
#include "layouts/huoyuedu_main.h"

namespace pilgrim::activity {

class VitalityScreen : public ScreenOf<VitalityScreen, layouts::huoyuedu_main> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::huoyuedu_liebiao;
  static constexpr const char* kChestSkeleton = "huoyuedubaoxiang";
  static constexpr const char* kClosedChest = "haoxiangzi-3";
  static constexpr const char* kGlowingChest = "haoxiangzi-4";

  static void bind(Binder<VitalityScreen, Layout>& b);
  static void bindRow(Binder<VitalityScreen, Row>& b);

  // `Activity_Main`: fills the screen from the record.
  void onOpen();
  // Only a claim redraws: a new push shows when the screen opens again.
  void redraw(const VitalityChange& what);

  // The animation of chest n's figure: n followed by the closed or glowing look.
  static std::string chestAnimation(std::int64_t n, bool glowing);

  void onIndexSelected(host::WidgetEvent ev);
  void onTaskTouched(host::WidgetEvent ev);
  // The press of chest `chestIndex` (from 0): a chest not yet earned shows its goal, one that is
  // ready is claimed.
  std::optional<kit::Tip> tipOf(int chestIndex);
  void onClose(host::WidgetEvent ev);

  // The chest figures go with the screen.
  void wipe() override;

 private:
  void drawChest(std::size_t k, const VitalityChest& chest);
  void fillTasks();

  // The chests' figures, kept so that a claim replaces its chest's one.
  std::array<host::WidgetPtr, ActivityHandle::kChests> figures_;
  std::vector<std::int64_t> taskIds_;  // the quick entry of each row shown
  int index_ = 0;                      // the row of the list's last index event
};

}  // namespace pilgrim::activity

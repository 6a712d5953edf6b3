// The General's Stage "huodong_dianjiangtai": the three arenas as columns on their pedestals,
// drawn from the stage's record and redrawn by every arena push; each column's hold counts down
// and asks the server again when it runs out.
#pragma once

#include <map>
#include <array>
#include <cstdint>
#include <optional>

#include "events/general_stage.h"
#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "kit/timer.h"
#include "layouts/huodong_dianjiangtai.h"

namespace pilgrim::events {

class GeneralStageScreen : public ScreenOf<GeneralStageScreen, layouts::huodong_dianjiangtai> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;
  static constexpr int kRulesTopic = 6;

  static void bind(Binder<GeneralStageScreen, Layout>& b);
  // `callMusterMain(activity, mode)`: opens the stage (or takes the open one) and draws it; mode
  // 1 hides Back.
  static void callMusterMain(Client& client, std::int64_t activityId,
                             std::optional<std::int64_t> mode);
  void onOpen(std::int64_t activityId, std::optional<std::int64_t> mode);
  // `callMusterData`: the three columns from the record, the holds counting down again.
  void redraw(StageChange what);

  // What reward `reward` (from 0) of column `column` shows when pressed.
  std::optional<kit::Tip> tipOf(std::int64_t column, int reward);
  void onChallenge(int column, host::WidgetEvent ev);
  void onBack(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);

 private:
  struct Column {
    std::optional<std::int64_t> arena;  // the arena drawn there; none while vacant
    std::int64_t hold = -1;             // the pushed hold time
    bool mayRejoin = true;              // a hold at 0 in an answer to a re-join asks none again
  };
  void drawColumns();
  void vacate(int column);
  void tick(int column, std::int64_t elapsed);
  void backDone();
  void closeDone();

  std::int64_t uid_ = GeneralStageHandle::kActivityId;
  bool pedestals_ = false;
  std::array<Column, GeneralStageHandle::kArenas> columns_{};
  // Each held column's count of its holding time, by column.
  std::map<int, kit::Timer> holdTimers_;
  kit::Timer& holdTimer(int column);
};

}  // namespace pilgrim::events

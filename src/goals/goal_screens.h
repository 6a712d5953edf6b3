// The multi-day goal event's screens: the event "fs_01" with its day rows "fs_02" and goal rows
// "fs_03", and the final reward popup "fs_04" over it. Both draw from `FsHandle` and follow its
// changes; neither writes the records.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/screen_base.h"
#include "kit/timer.h"
#include "kit/tip_cells.h"
#include "goals/fs_handle.h"
#include "host/widget.h"
#include "layouts/fs_01.h"
#include "layouts/fs_02.h"
#include "layouts/fs_03.h"
#include "layouts/fs_04.h"

namespace pilgrim::goals {

class EventScreen : public ScreenOf<EventScreen, layouts::fs_01> {
 public:
  using ScreenOf::ScreenOf;
  using DayRow = layouts::fs_02;
  using GoalRow = layouts::fs_03;
  static constexpr int kTabs = 4;
  static constexpr int kRewardSlots = 4;

  static void bind(Binder<EventScreen, Layout>& b);
  static void bindDayRow(Binder<EventScreen, DayRow>& b);
  static void bindGoalRow(Binder<EventScreen, GoalRow>& b);

  // `fs_01_Main` on a newly opened screen: the opening's day selected, then the header, the
  // days, the groups and goals.
  void onOpen();
  // The marks and states pushed while the screen shows them.
  void redraw(const GoalsChange& what);

  // From 0, as the screen keeps them.
  int selectedDay() const { return daySelected_; }
  int selectedGroup() const { return rewardSelect_; }

  void onClose(host::WidgetEvent ev);
  void onFinalReward(host::WidgetEvent ev);
  void onDayIndex(host::WidgetEvent ev) { netSelected_ = ev.index; }
  void onGoalIndex(host::WidgetEvent ev) { receiveSelect_ = ev.index; }
  void onDay(host::WidgetEvent ev);
  void onGroup(int group, host::WidgetEvent ev);
  void onClaim(host::WidgetEvent ev);
  // What reward cell `cell` (from 0) shows when pressed.
  std::optional<kit::Tip> tipOf(int cell);
  void onGoalBackground(host::WidgetEvent) {}

 private:
  void drawHeader();
  void tick(std::int64_t elapsed);
  void drawDays();
  void drawGroups();
  void drawTabPictures();
  void drawGoals();
  void drawGoalState(const FormOf<GoalRow>& row, std::int64_t goal);
  void dayLoaded();
  void daySelected();
  void claimed(std::int64_t day, std::int64_t group, std::int64_t goal);
  void finalLoaded();

  int daySelected_ = 0;    // `day_selected`
  int netSelected_ = 0;    // `net_selected`: the day row last touched
  int rewardSelect_ = 0;   // `reward_select`: the group shown
  int receiveSelect_ = 0;  // `receive_select`: the goal row last touched
  std::int64_t startTime_ = 0;  // the time left when the screen opened
  std::weak_ptr<host::Widget> highlighted_;  // `_lastfs1_selected`
  kit::Timer countdown_{*this};

 public:
  // Whether the event's time is still counted down.
  bool counting() const { return countdown_.running(); }
};

class FinalRewardPopup : public ScreenOf<FinalRewardPopup, layouts::fs_04> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;
  static constexpr int kSlots = 4;

  static void bind(Binder<FinalRewardPopup, Layout>& b);
  // `fs_04_Main`: the final reward as the records hold it.
  void onOpen();
  // A new final state shows on the claim button and the claimed mark.
  void redraw(const GoalsChange& what);

  void onClaim(host::WidgetEvent ev);
  // What reward cell `cell` (from 0) shows when pressed.
  std::optional<kit::Tip> tipOf(int cell);
  void onClose(host::WidgetEvent ev);

 private:
  void drawState();
  void claimed();
  void flown();
};

}  // namespace pilgrim::goals

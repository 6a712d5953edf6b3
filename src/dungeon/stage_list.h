// The stage list "fuben_02" (cells "fuben_03"): one page of one chapter from the chapter cache.
// It follows the dungeon's records and draws the page on show (`Copy_Data`) in one place. The
// stages the latest battle opened unlock one after another, the list scrolling 0.1 s a cell
// between them, before the selection settles on the stage to start from.
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <vector>

#include "dungeon/copy_handle.h"
#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "layouts/fuben_02.h"
#include "layouts/fuben_03.h"

namespace pilgrim::dungeon {

class StageListScreen : public ScreenOf<StageListScreen, layouts::fuben_02> {
 public:
  using ScreenOf::ScreenOf;
  // The guide sees the chapter's page shown: 0 normal, 1 elite; none before a chapter came.
  ShownTabs shownTabs() const override;
  using Cell = layouts::fuben_03;
  static constexpr int kRewardSlots = 5;
  static constexpr double kScrollPerCell = 0.1;

  static void bind(Binder<StageListScreen, Layout>& b);
  static void bindCell(Binder<StageListScreen, Cell>& b);

  // `transcriptMain`: opens the stage list on the page on show, or draws it again when open.
  static void transcriptMain(Client& client);

  void onOpen();
  void redraw(CopyChange what);

  // The selected stage (from 0), none right after each show.
  std::optional<std::size_t> selected() const { return selected_; }

  // handlers
  void onIndexSelected(host::WidgetEvent ev);
  void onCell(host::WidgetEvent ev);
  void onEnter(host::WidgetEvent ev);
  void onSweep(host::WidgetEvent ev);
  void onBuyStamina(host::WidgetEvent ev);
  void onBuyAttempts(host::WidgetEvent ev);
  void onRaisePower(host::WidgetEvent ev);
  void onTab(int tab, host::WidgetEvent ev);  // 0 the normal stages, 1 the elite
  // The press of star box `index` (from 0): a box ready is claimed, another shows its rewards.
  std::optional<kit::Tip> boxTip(int index);
  // What reward cell `index` (from 0) of the stage shows when pressed.
  std::optional<kit::Tip> tipOf(int index);
  void onClose(host::WidgetEvent ev);
  void onListTouched(host::WidgetEvent ev);

  // `fuben_02_setphypower`: the stamina, the hero's power, and the stage's cost and attempts.
  void setphypower(std::optional<std::size_t> stage);

 private:
  DungeonPageRecord* page() const;
  const DungeonStageRecord* selectedStage() const;
  void drawPage();
  void drawCell(const FormOf<Cell>& cell, std::size_t index);
  void drawBoxes();
  void select(std::size_t index);
  void drawDetails(std::size_t index);
  void boxClaimed(std::size_t box);
  void batchFixed();
  void batchCells();
  void drawArrows();
  // The selection step: after the stage at `previous` (none at a show), the next stage to
  // unlock, else the stage to start from; the list scrolls to it and then `step` runs.
  void selectionStep(std::optional<std::size_t> previous);
  void step(std::size_t target, std::optional<std::size_t> previous, bool unlocking);
  // `jieLockSkeleton_show`: the lock of the cell opens, then the next selection step.
  void jieLockSkeleton_show(std::size_t index);
  void lockHalfOpen(std::size_t index);
  void lockOpen(std::size_t index);
  // Whether the player chose a stage before the last one this show opened.
  bool playerChoseEarlier() const;

  std::optional<std::size_t> selected_;
  std::size_t recorded_ = 0;  // the row the list reported last
  std::size_t startIndex_ = 0;
  std::optional<std::size_t> taskIndex_;
  std::array<bool, 2> pageDrawn_{};  // `isINITed_page`: drawn on this open screen
  std::size_t shownCount_ = 0;
  std::array<host::WidgetPtr, 3> chests_;  // each box's chest animation
  std::deque<std::size_t> unlocking_;      // the stages this show opened, in page order
  std::size_t lastUnlocked_ = 0;           // the last of them (0 when none)
  std::optional<std::size_t> playerChoice_;  // the stage the player touched since the show
  std::vector<host::WidgetPtr> figures_;  // each cell's figure skeleton, when it has one
  host::WidgetPtr cellBatch_;
};

}  // namespace pilgrim::dungeon

// The stage list "fuben_02" (cells "fuben_03"): one page of one chapter from the chapter cache.
// It follows the dungeon's records and draws the page on show (`Copy_Data`) in one place.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "dungeon/copy_handle.h"
#include "framework/screen_base.h"
#include "layouts/fuben_02.h"
#include "layouts/fuben_03.h"

namespace pilgrim::dungeon {

class StageListScreen : public ScreenOf<StageListScreen, layouts::fuben_02> {
 public:
  using ScreenOf::ScreenOf;
  using Cell = layouts::fuben_03;
  static constexpr int kRewardSlots = 5;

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
  void onTab(host::WidgetEvent ev);
  void onBoxDown(host::WidgetEvent ev);
  void onTipsUp(host::WidgetEvent ev);
  void onRewardDown(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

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

  std::optional<std::size_t> selected_;
  std::size_t recorded_ = 0;  // the row the list reported last
  std::size_t startIndex_ = 0;
  std::optional<std::size_t> taskIndex_;
  std::array<bool, 2> pageDrawn_{};  // `isINITed_page`: drawn on this open screen
  std::size_t shownCount_ = 0;
  std::array<host::WidgetPtr, 3> chests_;  // each box's chest animation
};

}  // namespace pilgrim::dungeon

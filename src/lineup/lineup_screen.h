// The lineup screen "zhenxingmain": the partner list (rows "zhenxingliebiao") down one side, a top
// bar with the first amount (copper, or formation scrolls on the change-formation tab) and the
// gold ingots, the close, get-gold and shared buttons, and a holder in which the two tab forms
// slide past each other: the current-lineup tab "dangqianzhenxing" (`CurrentLineupPage`: the six
// cells on the drag grid, the counters, the markers, the current-formation panel) and the
// change-formation tab "huanzhen" (`FormationListPage`).
//
// The screen draws from the lineup model when it is built and follows the lineup's changes
// (`FormationHandle::changes`), which its own completed requests make; a push changes the model
// only. During a slide a touch blocker covers the screen; it belongs to the screen and goes at its
// close.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/guide_constant.h"
#include "framework/batch_tools.h"
#include "framework/screen_base.h"
#include "kit/swap_grid.h"
#include "kit/timer.h"
#include "layouts/dangqianzhenxing.h"
#include "layouts/huanzhen.h"
#include "layouts/huanzhenliebiao.h"
#include "layouts/zhenxingliebiao.h"
#include "layouts/zhenxingmain.h"
#include "lineup/formation_handle.h"

namespace pilgrim::lineup {

class LineupScreen;

// Fixed looks and numbers of the lineup screen.
namespace look {
inline constexpr int kButtonSound = 3;
inline constexpr int kOpenLevel = 30;  // the change-formation tab opens at this hero level
inline constexpr int kWingProp = 37;
inline constexpr float kSlide = 853;
inline constexpr double kSlideSeconds = 0.3;
inline constexpr double kFlashSeconds = 0.3;
inline constexpr int kTakeOffParticle = 608;
inline constexpr double kTakeOffParticleSeconds = 0.4;
inline constexpr int kBadgeStanding = 115;  // "ui"
inline constexpr int kBadgeSupport = 0;     // "newui"
inline constexpr int kCopperIcon = 25, kScrollIcon = 227;  // "ui"
inline constexpr int kSharedNormal = 207, kSharedPressed = 208;  // "buttontpz"
inline constexpr int kRowNormal = 229, kRowSelected = 235;       // "ui"
inline constexpr int kLockedButton = 139, kLockedButtonPressed = 141;  // "buttontpz"
inline constexpr int kUseButton = 223, kUseButtonPressed = 224;        // "buttontpz"
inline constexpr int kRed = 0xFF0000, kShortRed = 0xFF0101, kWhite = 0xFFFFFF, kGrey = 0x808080;
inline constexpr int kScrollHintRow = 8;
inline constexpr int kSpiritIcon = 29, kScrollSourcesIcon = 43;
inline constexpr std::int64_t kScrollResource = 14;
inline constexpr int kSupportRules = 19;
inline constexpr int kEventAfterNet = guide::EventID_AfterNet;  // the guide's event at the end of the slide
inline constexpr const char* kOpenAt30 = "该功能30级开启";
inline constexpr const char* kSupportOpen = "已开启助阵位";
inline constexpr const char* kSupportClosed = "提升到鸿蒙圣仙境界可开启助阵位";
inline constexpr const char* kUnlocked = "成功激活阵型：";
inline constexpr const char* kNeedsUnlock = "需要解锁";
}  // namespace look

// The current-lineup tab: the six cells on the drag grid, their figures and markers, the
// counters and support labels, the next-widening text and the current-formation panel.
class CurrentLineupPage : public PageOf<LineupScreen, layouts::dangqianzhenxing>,
                          kit::SwapGrid::Owner {
 public:
  using PageOf::PageOf;
  static void bind(Binder<CurrentLineupPage, Layout>& b);

  // The first fill of an opening: rectangles, figures, markers, counters, the panel.
  void fill();
  // `then` (an action of the owner) runs a frame later, after a move of no length on the first
  // cell's frame.
  void nextFrame(host::ActionPtr then);
  // What the model holds now, drawn again.
  void drawMembers();
  void drawFormation();

  // ----- the drag grid, shared with the partner list of the frame
  std::vector<host::WidgetPtr> holders() const;
  // A partner row's drag: the picture under the finger, the highlight.
  void listMove(const LineupMember& partner, host::Point p);
  void listPress(const LineupMember& partner, host::Point p);
  void listCancel();
  // A partner row released outside itself: the drop from the list.
  void listDrop(std::int64_t partner, host::Point p);
  // The placement flash of a cell (1-6).
  void flash(int cell);

  // ----- the guide's replay
  void guideIndex(std::int64_t source);
  void guideSlither(host::Point p, std::int64_t phase, bool drop);

  // handlers
  void onChangeTab(host::WidgetEvent ev);
  void onAddPeople(host::WidgetEvent ev);
  void onSupportRules(host::WidgetEvent ev);

 private:
  const LineupModel& model() const;
  FormationHandle& handle() const;
  std::optional<kit::SwapGrid::HeroLook> heroLook() const;
  void showFigure(int cell, const LineupMember& member);
  void drawCounters();
  void drawEmptyMarkers();
  void drawSupportMarkers();
  void drawEyeMarkers();
  const LineupMember* memberIn(int cell) const;
  // The cells' drag (grid cells from 0 are lineup cells 1-6): the hero's picture is dressed when
  // the drag starts with a press on his cell.
  std::optional<kit::SwapGrid::Figure> lift(int cell, bool press) override;
  void lifted(int cell) override;
  void putBack(int cell, bool held) override;
  void dropping(int cell) override;
  void missed(int from, bool held) override;
  void droppedOnList(int from) override;
  void moved(int from, int to) override;
  void takenOff(std::int64_t partner);
  void placedFromList(std::int64_t partner, int cell);
  void flashEnd(double);
  void particleEnd(std::int64_t partner, std::shared_ptr<host::Widget> particle, double);
  void batchPanels();

  std::unique_ptr<kit::SwapGrid> grid_;
  std::optional<int> liftedCell_;   // the cell whose member is being dragged
  std::array<host::WidgetPtr, kCells> emptyMarkers_{};
  std::array<host::WidgetPtr, kCells> supportMarkers_{};
  std::vector<host::WidgetPtr> eyeMarkers_;
  std::optional<int> flashCell_;
  kit::Timer flashTimer_{*this};
  std::map<std::int64_t, kit::Timer> takeOffTimers_;  // each taken-off partner's particle
  // the guide's replay
  bool guideCells_ = false;
  std::optional<int> guideStart_;
  bool guideMoves_ = false;
  std::optional<std::size_t> guideRow_;
};

// The change-formation tab: the formation list, the activate-or-use button and its cost.
class FormationListPage : public PageOf<LineupScreen, layouts::huanzhen> {
 public:
  using PageOf::PageOf;
  using Row = layouts::huanzhenliebiao;
  static void bind(Binder<FormationListPage, Layout>& b);
  static void bindRow(Binder<FormationListPage, Row>& b);

  // Built once per opening, at the first entry.
  void build();
  bool built() const { return built_; }
  void drawRows();
  void drawButton();

  // the selected formation and the one the tab was last drawn for (from 0)
  std::size_t findex = 0, flastindex = 0;

  void onIndex(host::WidgetEvent ev) { pendingIndex_ = ev.index; }
  void onRow(host::WidgetEvent ev);
  void onButton(host::WidgetEvent ev);
  void onBack(host::WidgetEvent ev);

 private:
  const LineupModel& model() const;
  void drawRow(const FormOf<Row>& row, std::size_t index);
  void unlocked(std::int64_t formation, std::string name);
  void inUse(std::int64_t formation);
  void batchPictures();

  BatchSet frameBatches_;  // the rows' frames ("zhenfaListbatch")

  bool built_ = false;
  int pendingIndex_ = -1;
};

class LineupScreen : public ScreenOf<LineupScreen, layouts::zhenxingmain> {
 public:
  using ScreenOf::ScreenOf;
  // The guide sees the tab shown (`curTabIdx`).
  ShownTabs shownTabs() const override { return {curTabIdx, {}}; }
  using Row = layouts::zhenxingliebiao;

  static void bind(Binder<LineupScreen, Layout>& b);
  static void bindRow(Binder<LineupScreen, Row>& b);

  // `Formation_Main(flag)`: opens the screen from the model the opener built.
  static void Formation_Main(Client& client, std::optional<std::int64_t> flag);
  // The guide's calls into the drag replay; nothing while the lineup is not open.
  static void GuideScriptWaitSlitherIndex(Client& client, std::int64_t source);
  static void GuideScriptWaitSlither(Client& client, float x, float y, std::int64_t phase,
                                     bool drop);

  void onOpen(std::optional<std::int64_t> flag);
  void redraw(LineupChange what);
  void wipe() override;

  // ----- what the pages share
  const LineupModel& model() const;
  FormationHandle& handle() const;
  std::optional<std::int64_t> flag() const { return flag_; }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  // "node1" while the current-lineup tab is shown, "node2" from the moment the change-formation
  // tab is asked for.
  bool onFormationTab() const { return onFormationTab_; }
  // 0 the current-lineup tab, 1 the change-formation tab (the guide reads it).
  int curTabIdx = 0;
  CurrentLineupPage& lineupTab() { return *lineupTab_; }
  // The partner rows' badges; the figure widget of a partner's row.
  void drawBadges();
  host::WidgetPtr rowFigure(std::int64_t partner) const;
  // The slides between the tabs.
  void Node1ToNode2Effect();
  void Node2ToNode1Effect();
  // The first amount: copper or formation scrolls.
  void showTopBar();
  void showScrolls(std::int64_t scrolls);
  void SetBackGroundByNode();
  // The formation list page's slide back after a formation is put in use.
  void slideBack() { Node2ToNode1Effect(); }

  // handlers
  void onClose(host::WidgetEvent ev);
  void onGetGold(host::WidgetEvent ev);
  void onShared(host::WidgetEvent ev);
  void onListIndex(host::WidgetEvent ev) { listIndex_ = ev.index; }
  void onListScroll(host::WidgetEvent ev);
  void onRowLongPress(host::WidgetEvent ev);
  void onRowDrag(host::WidgetEvent ev);
  void onRowUpInside(host::WidgetEvent ev);
  void onRowUpOutside(host::WidgetEvent ev);
  void openFormationTab();
  // The partner rows' static pictures, drawn again after a drop from the list that lands nowhere.
  void batchRows();

 private:
  void fillRows();
  void batchFrame();
  // The row's partner when its row handlers may act (the lineup tab shown, the partner off).
  const LineupMember* draggable(const host::WidgetEvent& ev);
  void slideStep(bool toFormations);
  void slidOut();
  void slidBack();
  void slidBackSettled();
  void releaseBlocker();

  std::optional<std::int64_t> flag_;
  float scaleX_ = 1, scaleY_ = 1;
  bool onFormationTab_ = false;
  int listIndex_ = -1;
  std::shared_ptr<CurrentLineupPage> lineupTab_;
  std::shared_ptr<FormationListPage> formationTab_;
  host::WidgetPtr blocker_;
  BatchSet rowBatches_;  // the partner rows' ("rolebatch")
};

}  // namespace pilgrim::lineup

// The magic treasure screen "fabao2". Two views take turns inside it: the upgrade view (the
// current-treasure panel "fabaomain" with the divine-power bar, and the upgrade panel
// "fabaomain1" with the eight values, the stars and the two upgrade buttons) and the grid view
// (the paged grid "fabaomain2" of every treasure, six a page, and the detail panel "fabaomain3"
// with the unlock condition and the unlock-or-use button). A picture of the treasure in use flies
// between its place in the current-treasure panel and its grid cell when the view changes.
//
// The screen draws `magic_data` (`FabaoHandle`) and talks to the server only through it; it
// redraws in the completions of its own requests (the readers only store) and when the
// treasures' marks change (`FabaoHandle::changes`). The 1 s divine-power countdown and the bar's
// 0.05 s animation are the screen's own and end with it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/batch_tools.h"
#include "framework/guide_constant.h"
#include "framework/effects/effects.h"
#include "framework/screen_base.h"
#include "kit/timer.h"
#include "layouts/fabao2.h"
#include "layouts/fabaoliebiao2.h"
#include "layouts/fabaomain.h"
#include "layouts/fabaomain1.h"
#include "layouts/fabaomain2.h"
#include "layouts/fabaomain3.h"
#include "treasure/fabao_handle.h"

namespace pilgrim::treasure {

namespace fabao_look {
inline constexpr int kQilingIcon = 141, kFragmentIcon = 473;       // "ui"
inline constexpr int kStarLit = 43, kDotLight = 55, kCellFrame = 139;  // "ui"
inline constexpr int kInUseBadge = 100;                                // "buttontpz"
inline constexpr int kUnlockFace[2] = {140, 142}, kUseFace[2] = {143, 144};
inline constexpr int kRed = 0xFF0101, kWhite = 0xFFFFFF;
inline constexpr int kTapSound = 3;
inline constexpr std::int64_t kQilingRow = 7, kFragmentRow = 9;        // resource-hint rows
inline constexpr std::int64_t kQilingResource = 11;
inline constexpr int kEventTabIndexChange = guide::EventID_TabIndexChange;  // the guide's tab event
inline constexpr const char* kLevelUpSkeleton = "shengjitexiao";
inline constexpr const char* kLevelUpAnimation = "shengjichenggong";
inline constexpr float kLevelUpX = 640, kLevelUpY = 400;
inline constexpr const char* kChainSkeleton = "suolian";
inline constexpr const char* kChainAnimation = "danzhen-2";
inline constexpr const char* kChainShake = "huangdong-2";
inline constexpr int kChainTag = -100;
inline constexpr float kChainX = 83, kChainY = -47;
inline constexpr const char* kUnlockSkeleton = "jiesuo";
inline constexpr const char* kUnlockAnimation = "zuoqi2-copy";
inline constexpr float kUnlockX = 84, kUnlockY = 83;
inline constexpr float kGridMarkX = 165, kGridMarkY = 50, kCellMarkX = 158, kCellMarkY = 158;
// The flights: the current-treasure picture's place and the six cell places, in "fabao2".
inline constexpr host::Point kPicturePlace{-26, 215};
inline constexpr host::Point kCellPlaces[6] = {{-15, 300}, {175, 300}, {360, 300},
                                               {-15, 60},  {175, 60},  {360, 60}};
inline constexpr double kFlight = 0.3, kHalfScale = 0.15, kBarStep = 0.05, kPowerTick = 1.0;
inline constexpr float kPictureScale = 1.4f, kMidScale = 1.2f;
// The page dots: three holders; one page centres its dot, two stand apart.
inline constexpr int kDots = 3;
inline constexpr float kOneDotX = 281, kTwoDotsX[2] = {246, 316}, kThreeDotsX[3] = {246, 281, 316};
inline constexpr int kCellsPerPage = 6;
}  // namespace fabao_look

class FabaoScreen;

// The current-treasure panel: picture, caption, stage, description and the divine-power bar.
class CurrentPanel : public PageOf<FabaoScreen, layouts::fabaomain> {
 public:
  using PageOf::PageOf;
  static void bind(Binder<CurrentPanel, Layout>& b);
  void onBuyPower(host::WidgetEvent ev);
  void onGoToGrid(host::WidgetEvent ev);
  // The treasure in use: its picture (the actor, drawn as the owner draws a treasure's look),
  // caption and stage.
  void showTreasure(const std::string& actor, const std::string& caption, const std::string& stage);
  void showStage(const std::string& stage);
  // The divine-power bar at `value` of `top`.
  void showBar(std::int64_t value, std::int64_t top);
  // The description: the server's markup, shown as plain text when it is not markup.
  void showDescription(const std::string& markup);
  // The treasure's picture shows, or not while a copy of it flies to or from the grid.
  void showPicture(bool shown);
  // The grid button's exclamation mark, made on it.
  host::WidgetPtr markGridButton();
};

// The upgrade panel: the eight values, stage, qiling needed, stars and the upgrade buttons.
class UpgradePanel : public PageOf<FabaoScreen, layouts::fabaomain1> {
 public:
  using PageOf::PageOf;
  static void bind(Binder<UpgradePanel, Layout>& b);
  void onUpgradeAtOnce(host::WidgetEvent ev);
  void onUpgradeStep(host::WidgetEvent ev);
  // The values of the stage, its text, the qiling needed (red when short) and the buttons, which
  // take no touches at the top stage.
  void show(const TreasureUpgrade& fore, bool atTop, bool short_);
  // Star k of five lit for k up to `stars`; a partial draw lights only the new star and, from a
  // single star, empties the others.
  void showStars(std::int64_t stars, bool full);
  // Its backgrounds and buttons in render batches of the owner.
  void batch(BatchTools& batches);
};

// The grid: the page view of treasure cells and its three page dots.
class GridPanel : public PageOf<FabaoScreen, layouts::fabaomain2> {
 public:
  using PageOf::PageOf;
  using Cell = layouts::fabaoliebiao2;
  static void bind(Binder<GridPanel, Layout>& b);
  static void bindCell(Binder<GridPanel, Cell>& b);
  void onPageShown(host::WidgetEvent ev);
  void onCellIndex(host::WidgetEvent ev);
  void onCell(host::WidgetEvent ev);
  // Binds every cell of the view's three page nodes to this panel.
  void bindCells();
  // The view's pages: `pages` of them, the dots placed for that count (a single page does not
  // bounce).
  void setUpPages(int pages);
  // The view turns to page `page` (from 1).
  void toPage(int page);
  // The page on show (from 0), and the page node of an id (null for none).
  int currentPage() const;
  host::WidgetPtr pageNode(int node) const;
  // The dot of page `off` goes dark and the dot of page `on` lights (pages from 0).
  void lightDot(std::optional<int> off, int on);
};

// The detail panel of the selected treasure and its unlock-or-use button.
class DetailPanel : public PageOf<FabaoScreen, layouts::fabaomain3> {
 public:
  using PageOf::PageOf;
  static void bind(Binder<DetailPanel, Layout>& b);
  void onUnlockOrUse(host::WidgetEvent ev);
  // The treasure's name, values and description, the button's unlock or use face, and the two
  // lines under it (the first in `colour`).
  void show(const TreasureDetail& d, bool locked, const std::string& line1, const std::string& line2,
            int colour);
  // The treasure was just unlocked: the lines say so and the button turns to use.
  void showUnlocked();
  void batch(BatchTools& batches);
};

// Where each of the page dots stands for a page count, and which dot a page lights.
struct PageDots {
  std::array<bool, fabao_look::kDots> shown{};
  std::array<float, fabao_look::kDots> x{};
  bool bounces = true;
  static PageDots forPages(int pages);
  // The dot a page (from 0) lights; none for a page past the dots.
  static std::optional<int> lightOf(int page);
};

class FabaoScreen : public ScreenOf<FabaoScreen, layouts::fabao2> {
 public:
  using ScreenOf::ScreenOf;
  // The guide sees the inner panel as the second index: 0 the upgrade view ("fabaomain1"), 1
  // the grid view with the detail panel ("fabaomain3").
  ShownTabs shownTabs() const override { return {{}, view_ == View::Upgrade ? 0 : 1}; }
  using Cell = layouts::fabaoliebiao2;

  static void bind(Binder<FabaoScreen, Layout>& b);
  // `MagicKeyMain`: opened once the treasure in use has been fetched.
  void onOpen();
  void redraw(const TreasureChange& what);

  FabaoHandle& fabao() const;

  // ----- what the panels ask
  void buyPower();
  void goToGrid();
  void upgrade(std::int64_t mode);
  void pageShown(int page, int node);
  void cellIndex(int index) { touchedCell_ = index; }
  void cellTouched();
  void unlockOrUse();
  void bindCells();

  // ----- handlers of the frame
  void onBack(host::WidgetEvent ev);
  void onMore(host::WidgetEvent ev);
  void onRecharge(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

  enum class View { Upgrade, Grid };
  View view() const { return view_; }
  // The value the bar shows now.
  std::int64_t barValue() const { return barValue_; }

 private:
  friend class CurrentPanel;
  const TreasureEntry* selected() const { return fabao().entry(currentIndex_ + 1); }
  void toggleView();
  void batchPictures();
  void topBar();
  void gridMark();
  void fillCurrentPanel();
  void fillUpgrade(bool full);
  void drawBar(std::int64_t value);
  void powerTick(std::int64_t elapsed);
  void animateBar(std::int64_t from, std::int64_t to);
  void barStep(double);
  void endBarAnimation();
  void bought();
  void upgraded(bool full);
  void gridListed();
  void setUpPages();
  void pointsExchange();
  void fillPage(const host::WidgetPtr& node, int page);
  void manageMarks();
  void highlight();
  void showDetail();
  void detailFetched(std::int64_t position);
  void shake(std::int64_t position);
  void changed(std::int64_t position, std::int64_t state, std::optional<TreasureDetail> detail);
  void drawBadge(std::int64_t position);
  void flyToGrid(const TreasureEntry& entry, int place);
  void halfwayToGrid();
  void landedInGrid();
  void flyBack(std::int64_t position);
  void halfwayBack(std::int64_t position);
  void landedBack();
  void showLook(const host::WidgetPtr& widget, const std::string& actor);
  void guideEvent(const host::WidgetPtr& panelForm);
  host::WidgetPtr cellOf(std::int64_t position) const;

  std::shared_ptr<CurrentPanel> current_;
  std::shared_ptr<UpgradePanel> upgrade_;
  std::shared_ptr<GridPanel> grid_;
  std::shared_ptr<DetailPanel> detail_;

  View view_ = View::Grid;
  std::int64_t currentIndex_ = 0;      // position - 1 of the selected (or in-use) treasure
  int pageIndex_ = 0;                  // the page view's current page, from 0
  int curPage_ = 1;                    // the page, from 1, holding the treasure in use
  int pages_ = 0;
  int shownNode_ = 1;                  // the page node showing the current page
  std::optional<std::int64_t> lastIndex_;
  host::WidgetPtr lastCellForm_;
  std::optional<int> lastLitPage_;
  bool settingPages_ = false;
  bool gridReady_ = false;
  bool canBack_ = true;
  std::int64_t currIndex_ = 1;         // the treasure in use when the grid was entered
  int touchedCell_ = 1;
  std::int64_t barValue_ = 0, barTarget_ = 0;
  bool barRunning_ = false;
  host::WidgetPtr gridMark_;
  std::map<std::int64_t, host::WidgetPtr> cells_;       // position -> its cell form
  std::map<std::int64_t, host::WidgetPtr> chains_;      // position -> lock-chain skeleton
  std::map<std::int64_t, host::WidgetPtr> cellMarks_;   // position -> exclamation mark
  host::WidgetPtr inUseIcon_;
  SkeletonSlot levelUp_;
  kit::Timer powerTimer_{*this};  // the combat power's tick
  kit::Timer barTimer_{*this};    // the experience bar's animation
};

}  // namespace pilgrim::treasure

// The mount screen "zuoqi": the ridden mount with its level-up panel and follow switch (view 1),
// and the mount shapes as pages of six cells with the chosen shape's detail, which unlocks or
// rides it (view 2). Its four panels are pages of the screen: "zuoqiLeft1" (the figure, the
// follow switch and the list button), "zuoqiRight1" (the level-up panel), "zuoqiLeft2" (the page
// view of cells "zuoqi2" and its dots) and "zuoqiRight2" (the detail and its action button).
//
// It draws the mounts' records (`RideHandle`) in the completions of its own requests, changes them
// through the handler's members, and follows the handler's changes: the follow switch's answer,
// the shapes' marks. The two 0.3 s flights between the views are actions of its own widgets, and
// the unlock's watcher is a countdown of its proxy, so all of it ends with the screen.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "framework/batch_tools.h"
#include "framework/effects/effects.h"
#include "framework/screen_base.h"
#include "kit/timer.h"
#include "layouts/zuoqi.h"
#include "layouts/zuoqi2.h"
#include "layouts/zuoqiLeft1.h"
#include "layouts/zuoqiLeft2.h"
#include "layouts/zuoqiRight1.h"
#include "layouts/zuoqiRight2.h"
#include "kit/follow_switch.h"
#include "treasure/ride_handle.h"

namespace pilgrim::treasure {

namespace mount_look {
inline constexpr int kFruitPicture = 151, kFragmentPicture = 472;  // "ui"
inline constexpr int kKnobOff = 154, kKnobOn = 155;
inline constexpr int kCell = 138, kCellChosen = 139, kEmptyCell = 400;
inline constexpr int kDot = 54, kDotShown = 55;
inline constexpr int kUnlockNormal = 140, kUnlockPressed = 142;  // "buttontpz"
inline constexpr int kRideNormal = 143, kRidePressed = 144;
inline constexpr int kWhite = 0xFFFFFF, kRed = 0xFF0101, kGreen = 0x00FF00;
inline constexpr int kTapSound = 3, kLevelSound = 6;
inline constexpr std::int64_t kFruitRow = 5, kFragmentRow = 10;  // resource-hint rows
inline constexpr std::int64_t kFruitResource = 13;
inline constexpr std::int64_t kVipEntry = 41;
inline constexpr const char* kSoon = "敬请期待";
inline constexpr const char* kTop = "已满级";
inline constexpr const char* kLevelSuffix = "级";
inline constexpr const char* kSuccessSkeleton = "shengjitexiao";
inline constexpr const char* kSuccessAnimation = "shengjichenggong";
inline constexpr float kSuccessX = 640, kSuccessY = 400;
inline constexpr const char* kLockSkeleton = "zuoqisuolian";
inline constexpr const char* kLockAnimation = "danzhen-2";
inline constexpr const char* kLockShake = "huangdong-2";
inline constexpr float kLockX = 100, kLockY = 67;
inline constexpr const char* kUnlockSkeleton = "zuoqijiesuo";
inline constexpr const char* kUnlockAnimation = "zuoqi2-copy";
inline constexpr float kUnlockX = 90, kUnlockY = 95;
inline constexpr float kFigureScale = 1.2f;
inline constexpr double kFlight = 0.3, kKnobSlide = 0.2;
inline constexpr int kCellsPerPage = 6;
// Where the figure flies to and from for cells 1-6 of a page, in the left panel.
inline constexpr host::Point kCellPlaces[kCellsPerPage] = {{0, 300},   {210, 300}, {420, 300},
                                                            {0, 100},   {210, 100}, {420, 100}};
}  // namespace mount_look

// The page dots in use for a number of pages (1-based dot numbers, left to right): one page uses
// dot 2, two pages dots 2 and 3, three dots 1-3, four all four; more than four use none.
std::vector<int> mountPageDots(int pages);

class MountScreen;

// "zuoqiLeft1": the ridden mount's figure, the follow switch and the list button.
class MountPanel : public PageOf<MountScreen, layouts::zuoqiLeft1> {
 public:
  using PageOf::PageOf;
  static void bind(Binder<MountPanel, Layout>& b);

  void draw();
  // The knob and the follow mark for the state, the knob sliding to its side.
  void followAnswered();
  void showListMark(bool on);
  // Where the figure stands at home.
  host::Point figureHome() const;
  // The switch, the list button and their labels show, or not while the shapes show.
  void showControls(bool shown);
  // The figure flies to `to` at `scale` (from `from` at half size when given), then `landed`
  // (an action of the owner) runs.
  void flyFigure(std::optional<host::Point> from, host::Point to, float scale,
                 host::ActionPtr landed);

 private:
  void followLook(std::int64_t state);
  void decide(std::int64_t wanted);
  void onKnobDown(host::WidgetEvent ev);
  void onKnobDrag(host::WidgetEvent ev);
  void onKnobUp(host::WidgetEvent ev);
  void onTrackTap(host::WidgetEvent ev);
  void onList(host::WidgetEvent ev);

  kit::FollowSwitch followSwitch_;
};

// "zuoqiRight1": the level, the eight values, the fruit the next level costs and the two
// level-up buttons.
class LevelPanel : public PageOf<MountScreen, layouts::zuoqiRight1> {
 public:
  using PageOf::PageOf;
  static void bind(Binder<LevelPanel, Layout>& b);

  void draw();
  // Its pictures in a render batch of the owner.
  void batch(BatchTools& batches);

 private:
  void onLevelUp(host::WidgetEvent ev);
  void onOneKey(host::WidgetEvent ev);
  void levelled();

  bool atTop_ = false;  // once at the highest level the buttons stay off while the screen is open
  SkeletonSlot success_;
};

// "zuoqiLeft2": the page view of shape cells and its dots.
class ShapesPanel : public PageOf<MountScreen, layouts::zuoqiLeft2> {
 public:
  using PageOf::PageOf;
  using Cell = layouts::zuoqi2;
  static void bind(Binder<ShapesPanel, Layout>& b);
  static void bindCell(Binder<ShapesPanel, Cell>& b);

  // Binds every cell form of the view's three page nodes.
  void bindCells();
  // The dots for the page count; the view turned to page `shown` (from 0).
  void showPages(int pages, int shown);
  void markDot(int page);  // from 1
  // The cell form drawn for list position n, or null.
  host::WidgetPtr cellOf(int n) const;
  // The cell of list position n on the shown page node.
  host::WidgetPtr shownCell(int n) const;
  // Shape n's cell on the page shown: its figure, and its ridden mark (none: as it is); nothing
  // for a shape on another page.
  void showCellFigure(int n, bool figure, std::optional<bool> ridden);
  // Shape n is owned now: its cell shows it so.
  void showOwned(int n);
  void cellLook(const host::WidgetPtr& cell, std::int64_t state, int n);
  void drawMarks();
  // The unlock skeleton on the chosen cell's button; its watcher removes it once it has played.
  void playUnlock(int n);
  void removeUnlock();
  void dropLock(int n);
  void shakeLock(int n);
  void highlight(int previous, int chosen);

 private:
  void drawPage(const host::WidgetPtr& node, int page);
  void drawCell(const host::WidgetPtr& cell, int n);
  void unlockTick(double);
  void onItem(host::WidgetEvent ev);
  void onPage(host::WidgetEvent ev);
  void onCell(host::WidgetEvent ev);
  void chosen(int n, bool first);

  std::vector<int> dots_;                      // the dots in use, in page order
  std::map<int, host::WidgetPtr> cells_;       // the cell form drawn for each list position
  std::map<int, host::WidgetPtr> lockChains_;  // the lock animation of each locked position
  host::WidgetPtr unlockPlayer_;
  int touchedCell_ = 0;  // within its page, from 0
  int touchedPage_ = 0;  // from 0
  kit::Timer unlockWatch_{*this};  // watches the unlock animation to its end

 public:
  bool unlockWatched() const { return unlockWatch_.running(); }
};

// "zuoqiRight2": the chosen shape's name, description, unlock lines, values and action button.
class ShapePanel : public PageOf<MountScreen, layouts::zuoqiRight2> {
 public:
  using PageOf::PageOf;
  static void bind(Binder<ShapePanel, Layout>& b);

  void rememberLines();
  void draw(int n, bool keepValues);
  // Its pictures in a render batch of the owner.
  void batch(BatchTools& batches);

 private:
  void onAction(host::WidgetEvent ev);
  void unlocked(int n);

  float line1X_ = 0, line2X_ = 0;
};

class MountScreen : public ScreenOf<MountScreen, layouts::zuoqi> {
 public:
  using ScreenOf::ScreenOf;

  static void bind(Binder<MountScreen, Layout>& b);
  static void Ride_Main(Client& client);

  void onOpen();
  void redraw(const RideChange& what);
  void batchPictures();

  RideHandle& ride() const;
  // The gold and fruit read anew; mode 1 shows the fruit, mode 2 the fragments.
  void topBar(int mode);
  std::int64_t fruit() const { return fruit_; }

  // ----- the views
  void openShapes();
  void rideShape(int n);
  void backToMount(int cell);

  MountPanel& left1() { return *left1_; }
  LevelPanel& right1() { return *right1_; }
  ShapesPanel& left2() { return *left2_; }
  ShapePanel& right2() { return *right2_; }

  // The screen's state, shared by its panels.
  int view = 1;              // 1 the mount, 2 the shapes
  bool listGate = true;      // the list button may act
  bool actionGate = true;    // the action button may act
  int index = 0;             // list position of the chosen cell
  int lastIndex = 0;         // list position the detail panel shows
  int cellFlag = 1;          // cell number (1-6) of that position within its page
  int shownPage = 0;         // from 0
  std::set<int> fetched;     // positions whose detail was fetched in this visit of the shapes
  std::vector<int> pointColumn;

 private:
  void shapesFetched(int position);
  void flownOut(int cell);
  void flownBack();
  void chosenFromList();
  void onGold(host::WidgetEvent ev);
  void onResource(host::WidgetEvent ev);
  void onReturn(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

  std::shared_ptr<MountPanel> left1_;
  std::shared_ptr<LevelPanel> right1_;
  std::shared_ptr<ShapesPanel> left2_;
  std::shared_ptr<ShapePanel> right2_;
  std::int64_t gold_ = 0, fruit_ = 0;
  host::Point figureHome_{};
};

}  // namespace pilgrim::treasure

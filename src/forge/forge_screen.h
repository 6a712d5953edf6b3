// The forge screen "zhuangbeimain": the member list down one side, three tabs whose pages fill
// the middle (strengthen "qianghuamain", star-up "shengxingmain", gem inlay "xiangqianmain"), the
// copper and gold labels, the resource-source, recharge and close buttons. Each tab page is a
// class of its own (a `PageOf` the screen): made when its tab first shows and held while the
// screen lives, with its own handlers and state; the screen keeps the tabs, the member choice
// and the frame, and holds its pages, not their widgets.
//
// The screen follows the forge's records (`StrengthenHandle::changes`) while it is open and
// redraws what changed in one place (`redraw`): the money, the tab marks, the star-up materials,
// a gem slot that a popup changed. The pages draw the pieces when a tab shows, a member or a piece
// is picked, and in the completion steps of their own requests.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/effects/effects.h"
#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "framework/widgets/selection.h"
#include "layouts/qianghualiebiao.h"
#include "layouts/qianghuamain.h"
#include "layouts/shengxingliebiao.h"
#include "layouts/shengxingmain.h"
#include "layouts/xiangqianmain.h"
#include "layouts/zhuangbeimain.h"
#include "role/records.h"
#include "strengthen/strengthen_handle.h"

namespace pilgrim::forge {

using role::EquipPtr;
using role::EquipRecord;
using strengthen::StrengthenChange;

// The tabs, from 0.
enum Tab : int { kStrengthenTab = 0, kStarUpTab = 1, kInlayTab = 2 };

// Fixed looks of the forge.
namespace look {
inline constexpr int kTabNormal[3] = {168, 170, 172};    // atlas "ui"
inline constexpr int kTabSelected[3] = {169, 171, 173};
inline constexpr int kRowSelected = 176, kRowNormal = 175;
inline constexpr int kStarLit = 89, kStarUnlit = 457;
inline constexpr int kInlaidFrame = 448, kEmptySocket = 185;
inline constexpr int kWhite = 0xFFFFFF, kRed = 0xFF0101, kGreen = 0x01FF01;
inline constexpr float kRowIconScale = 0.6f;
inline constexpr int kIconDropSound = 12;  // "yiwu"
inline constexpr int kSuccessSound = 24;   // "chenggong"
inline constexpr int kTabSound = 3;        // "anniu"
}  // namespace look

class ForgeScreen;

// What the forge screen asks of each of its tab pages.
class ForgeTab {
 public:
  virtual ~ForgeTab() = default;
  // Draws the page from the forge's records; `animate` drops the piece icon in.
  virtual void show(bool animate) = 0;
  // The page's form.
  virtual const host::WidgetPtr& pageForm() const = 0;
  // Another tab was chosen (the star ring swings in again on its next show).
  virtual void tabChanged() {}

  // The chosen piece of the chosen member, from 0.
  int selectedPiece = 0;
};

// The strengthen tab: the chosen member's pieces, and for the chosen one its first two base
// stats now and after the next strengthen, the copper it costs and the line on its quality rise.
class StrengthenPage : public PageOf<ForgeScreen, layouts::qianghuamain>, public ForgeTab {
 public:
  using PageOf::PageOf;
  using Row = layouts::qianghualiebiao;
  static void bind(Binder<StrengthenPage, Layout>& b);
  static void bindRow(Binder<StrengthenPage, Row>& b);

  void show(bool animate) override;
  const host::WidgetPtr& pageForm() const override { return form; }
  void fillRow(const FormOf<Row>& row, const EquipRecord& piece);
  void showDetail(bool animate, bool clearHints);

  void onRowIndex(host::WidgetEvent ev) { pendingRow = ev.index; }
  void onRow(host::WidgetEvent ev);
  void onStrengthen(host::WidgetEvent) { strengthen(0); }
  void onStrengthenOnce(host::WidgetEvent) { strengthen(1); }
  void onPieceIcon(host::WidgetEvent ev);

  // The highlighted row of the piece list.
  lists::Selection pieceRows;

 private:
  void strengthen(std::int64_t mode);
  // The strengthen's completion: the success sound and particles, the grade-up of a piece that
  // rose from `grade`, the row and the detail drawn again.
  void strengthened(std::int64_t grade);
  void secondParticle(host::Point at);
  // The grade-up animation of a new grade (3-6); other grades play nothing.
  void playGradeUp(std::int64_t grade);

  bool drawn_ = false;   // the first show builds the batches
  int pendingRow = -1;   // the row the list last selected
  host::WidgetPtr gradeUpPlayer_;
};

// The star-up tab: the chosen member's pieces, and for the chosen one its ten stars, the star
// bonus of its first two attribute lines now and after the next star, and the two materials the
// next star costs; the hero also gets the button to the weapon-glow preview.
class StarUpPage : public PageOf<ForgeScreen, layouts::shengxingmain>, public ForgeTab {
 public:
  using PageOf::PageOf;
  using Row = layouts::shengxingliebiao;
  static void bind(Binder<StarUpPage, Layout>& b);
  static void bindRow(Binder<StarUpPage, Row>& b);

  void show(bool animate) override;
  const host::WidgetPtr& pageForm() const override { return form; }
  void tabChanged() override { swingDue = true; }
  void fillRow(const FormOf<Row>& row, const EquipRecord& piece);
  void showDetail(bool animate, bool clearHints);
  // The materials' counts against what the next star needs.
  void showMaterialCounts();

  void onRowIndex(host::WidgetEvent ev) { pendingRow = ev.index; }
  void onRow(host::WidgetEvent ev);
  void onStarUp(host::WidgetEvent) { starUp(0); }
  void onStarUpOnce(host::WidgetEvent) { starUp(1); }
  // What material `material` (0 or 1) of the chosen piece shows when pressed.
  std::optional<kit::Tip> tipOf(int material);
  void onGlow(host::WidgetEvent ev);
  void onPieceIcon(host::WidgetEvent ev);

  // The star ring swings in on the next show: on the first, and after every tab change.
  bool swingDue = true;
  // The highlighted row of the piece list.
  lists::Selection pieceRows;
  // The success animation, played again on the next success.
  SkeletonSlot successAnimation;

 private:
  void swingStarRing();
  void starUp(std::int64_t mode);
  void starred();

  bool drawn_ = false;
  int pendingRow = -1;
  // The star ring's rest, saved on its first swing.
  std::optional<float> ringRotation_;
  host::Point ringPosition_;
};

// The gem inlay tab: the three gem slots of one piece of the chosen member beside a summary of
// the piece; a slot tap leads to the gems at hand (an empty slot) or the inlaid gem's popup.
class InlayPage : public PageOf<ForgeScreen, layouts::xiangqianmain>, public ForgeTab {
 public:
  using PageOf::PageOf;
  static void bind(Binder<InlayPage, Layout>& b);

  void show(bool animate) override;
  const host::WidgetPtr& pageForm() const override { return form; }
  void showGemSlot(int slot);  // 1-3
  void showSummary(bool animate, bool clearHints, bool powerOnly);
  // Gem slot `slot` (from 0) changed: it shows again, at once or (a gem inlaid) after a pause
  // with the inlay's particle.
  void gemChanged(int slot, bool inlaid);

  // A tap on gem slot `slot` (from 0).
  void onGemSlot(int slot, host::WidgetEvent ev);
  void onPieceIcon(host::WidgetEvent ev);

 private:
  void showSlotNow(int slot);      // slot from 0
  void showInlaid(int slot);       // slot from 0: the slot, the power and the particle
  void playInlayParticle(int slot);  // slot from 1
  void openGemList(int slot);      // slot from 0
  void openGemDetail(int slot);    // slot from 0

  bool drawn_ = false;
};

class ForgeScreen : public ScreenOf<ForgeScreen, layouts::zhuangbeimain> {
 public:
  using ScreenOf::ScreenOf;

  static void bind(Binder<ForgeScreen, Layout>& b);

  // `Strengthen_Main` opens or reuses the screen; this fills a new one.
  void onOpen();
  // Shows tab `tab` on member `member` and piece `piece` (each from 0): the opener's step after
  // the screen is open, new or reused.
  void show(std::int64_t tab, std::int64_t member, std::int64_t piece);
  // What changed of the forge's records, drawn again.
  void redraw(const StrengthenChange& what);

  // ----- what the pages share
  strengthen::StrengthenHandle& forge() const;
  // The chosen member's pieces (empty when the member is gone).
  const std::vector<EquipPtr>& pieces() const;
  // The piece at a tab's choice; a choice beyond the member's pieces falls back to the first.
  EquipPtr pieceAt(int& choice) const;
  // The fixed pictures of a form drawn as one render batch under `under`, released with the
  // screen.
  void batchFixed(const host::WidgetPtr& form, const std::vector<TagDescriptor>& pictures,
                  host::Widget& under);
  // The chosen piece's tooltip (the large equipment icon of every page).
  void showPieceTooltip(int& choice);
  // A page's large icon: dropped in with sound 12, or set at once; then its quality particle.
  void showPieceIcon(const host::WidgetPtr& icon, const EquipRecord* piece, bool animate);

  // The page of a tab, once it has shown (null before).
  ForgeTab* tab(int index) const;
  template <class P>
  std::shared_ptr<P> page() const {
    for (const auto& t : tabs_) {
      if (auto p = std::dynamic_pointer_cast<P>(t)) return p;
    }
    return nullptr;
  }

  // The guide sees the tab it was told of and the member chosen (only after a change of member).
  ShownTabs shownTabs() const override { return {guideTab_, guideMember_}; }

  // ----- state
  int shownTab = kStrengthenTab;
  int selectedMember = 0;
  int pendingMember = 0;  // the row the member list last selected

  // ----- handlers
  void onTab(int tab, host::WidgetEvent ev);  // a `Tab`
  void onResource(host::WidgetEvent ev);
  void onRecharge(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void onMemberIndex(host::WidgetEvent ev) { pendingMember = ev.index; }
  void onMemberScroll(host::WidgetEvent ev);
  // A tap on a member row (the shared row hands it over by this screen's name).
  void onMemberRow(host::WidgetEvent ev);

 private:
  // The page of a tab, made when first asked for.
  ForgeTab& tabPage(int index);
  template <class P>
  std::shared_ptr<ForgeTab> makeTab() {
    return addPage<P>(w(Layout::KXWidget90));
  }
  // The tab refresh: buttons, member rows, the page, the tab marks, the guide's tab event.
  void refreshTab(int tab, bool animate);
  void showMoney();
  void tabButtons(int tab);
  void tabMarks();
  void memberRows();
  // Completions of the previews' views: a tab chosen, a member chosen.
  void showChosenTab(int tab);
  void changeMember(int position);

  std::array<std::shared_ptr<ForgeTab>, 3> tabs_;
  int guideTab_ = kStrengthenTab;  // the tab the guide was last told of
  std::optional<int> guideMember_;  // the member chosen, once the player changed it
  std::optional<int> highlightedMember_;
  host::WidgetPtr rowBackground_, rowBadges_, fixedBatch_;
};

// `zbsetRoate`: the turn every forge page gives its backdrop: the values go to the animation
// player of the widget's normal-state picture.
void zbsetRoate(Client& client, host::Widget& widget);

}  // namespace pilgrim::forge

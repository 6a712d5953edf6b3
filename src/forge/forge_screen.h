// The forge screen "zhuangbeimain": the member list down one side, three tabs whose pages fill
// the middle (strengthen "qianghuamain", star-up "shengxingmain", gem inlay "xiangqianmain"), the
// copper and gold labels, the resource-source, recharge and close buttons. The pages are child
// forms bound to this screen, built when their tab first shows and kept while the screen lives;
// their handlers are members of this class and work on its state.
//
// No forge push redraws the screen: the tabs draw what the forge records hold when a tab shows,
// a member or piece is picked, and in the completion steps of their own requests.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/effects/effects.h"
#include "framework/screen_base.h"
#include "framework/widgets/selection.h"
#include "layouts/qianghualiebiao.h"
#include "layouts/qianghuamain.h"
#include "layouts/shengxingliebiao.h"
#include "layouts/shengxingmain.h"
#include "layouts/xiangqianmain.h"
#include "layouts/zhuangbeimain.h"
#include "role/records.h"

namespace pilgrim::strengthen {
class StrengthenHandle;
struct ForgeMember;
}  // namespace pilgrim::strengthen

namespace pilgrim::forge {

using role::EquipPtr;
using role::EquipRecord;

template <class Row>
struct PieceRows;

// The tabs, as `pageindex` holds them.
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

class ForgeScreen : public ScreenOf<ForgeScreen, layouts::zhuangbeimain> {
 public:
  using ScreenOf::ScreenOf;
  using StrengthenPage = layouts::qianghuamain;
  using StrengthenRow = layouts::qianghualiebiao;
  using StarUpPage = layouts::shengxingmain;
  using StarUpRow = layouts::shengxingliebiao;
  using InlayPage = layouts::xiangqianmain;

  static void bind(Binder<ForgeScreen, Layout>& b);
  static void bindStrengthenPage(Binder<ForgeScreen, StrengthenPage>& b);
  static void bindStrengthenRow(Binder<ForgeScreen, StrengthenRow>& b);
  static void bindStarUpPage(Binder<ForgeScreen, StarUpPage>& b);
  static void bindStarUpRow(Binder<ForgeScreen, StarUpRow>& b);
  static void bindInlayPage(Binder<ForgeScreen, InlayPage>& b);

  // `Strengthen_Main` opens or reuses the screen; this fills a new one.
  void onOpen();
  // Shows tab `tab` on member `member` and piece `piece` (each from 0): the opener's step after
  // the screen is open, new or reused.
  void show(std::int64_t tab, std::int64_t member, std::int64_t piece);

  // ----- state (the pages read it)
  int pageindex = kStrengthenTab;
  int curTabIdx = kStrengthenTab;
  std::optional<int> curTabIdx2;
  int Role_selected = 0;
  int ls_Role_selected = 0;
  std::optional<int> last_selected;
  int qianghua_selected = 0, ls_qianghua_selected = -1;
  int starup_selected = 0, ls_starup_selected = -1;
  int inlay_selected = 0;
  // the highlighted rows of the strengthen and star-up piece lists
  lists::Selection strengthenRows, starUpRows;
  // the star-up's success animation, played again on the next success
  SkeletonSlot starUpSuccess;
  std::array<host::WidgetPtr, 3> pageForm;
  // false once the star ring has swung in; set at every tab change
  std::optional<bool> needRotate;
  // the star ring's rest values, saved on its first swing
  std::optional<float> halfCircleRota;
  float halfCircleposX = 0, halfCircleposY = 0;

  // ----- the frame
  // Copper and gold into Strengthen_Data and the two labels.
  void Streng_setmoney();
  // The tab refresh: buttons, member rows, the page, the tab marks, the guide's tab event.
  void refreshTab(int tab, bool animate);
  // The chosen member's pieces (empty when the member is gone).
  const std::vector<EquipPtr>& pieces() const;
  // The piece at a tab's choice; a choice beyond the member's pieces falls back to the first.
  EquipPtr pieceAt(int& choice) const;

  // ----- the piece list of the strengthen and star-up tabs (forge/piece_rows.h)
  // Fills the list with the chosen member's pieces and highlights row `selected`.
  template <class Row>
  void fillPieceRows(const host::WidgetPtr& list, const PieceRows<Row>& rows, int selected);
  // The first fill's stepwise appearance and the batches beneath the rows.
  template <class Row>
  void batchPieceRows(const host::WidgetPtr& list, const PieceRows<Row>& rows);
  // Row `index` drawn again from `piece`, when both are there.
  template <class Row>
  void refillPieceRow(const host::WidgetPtr& list, const PieceRows<Row>& rows, int index,
                      const EquipPtr& piece);
  // A tap's row `picked` made the tab's choice and highlighted; false when it changes nothing.
  bool pickPieceRow(const host::WidgetPtr& list, lists::Selection& rows, int& selected,
                    int picked);
  // A row icon's quality particle, at the row icons' scale.
  void pieceRowParticle(const host::WidgetPtr& icon, const EquipRecord& piece);

  // ----- handlers of the frame
  void onTab(host::WidgetEvent ev);
  void onResource(host::WidgetEvent ev);
  void onRecharge(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void onMemberIndex(host::WidgetEvent ev);
  void onMemberScroll(host::WidgetEvent ev);
  // A tap on a member row (the shared row hands it over by this screen's name).
  void onMemberRow(host::WidgetEvent ev);
  // The large equipment icon of every page: the chosen piece's tooltip.
  void onPieceIcon(host::WidgetEvent ev);

  // ----- the strengthen tab
  void setqianghuaData(bool animate);
  void fillStrengthenRow(const FormOf<StrengthenRow>& row, const EquipRecord& piece);
  void showStrengthenDetail(bool animate, bool clearHints);
  void onStrengthenIndex(host::WidgetEvent ev);
  void onStrengthenRow(host::WidgetEvent ev);
  void onStrengthen(host::WidgetEvent ev);
  void onStrengthenOnce(host::WidgetEvent ev);
  void strengthen(std::int64_t mode);
  // The grade-up animation of a new grade (3-6); other grades play nothing.
  void playGradeUp(std::int64_t grade);

  // ----- the star-up tab
  void setshengxingData(bool animate);
  void fillStarUpRow(const FormOf<StarUpRow>& row, const EquipRecord& piece);
  void showStarUpDetail(bool animate, bool clearHints);
  void swingStarRing();
  void onStarUpIndex(host::WidgetEvent ev);
  void onStarUpRow(host::WidgetEvent ev);
  void onStarUp(host::WidgetEvent ev);
  void onStarUpOnce(host::WidgetEvent ev);
  void starUp(std::int64_t mode);
  void onMaterialDown(host::WidgetEvent ev);
  void onTipsClose(host::WidgetEvent ev);
  void onGlow(host::WidgetEvent ev);

  // ----- the gem inlay tab
  void setxiangqianData(bool animate);
  void showGemSlot(int slot);  // 1-3
  void showInlaySummary(bool animate, bool clearHints, bool powerOnly);
  void refresh_selectzb_xiangqian_UpOrDrop(int slot);  // slot from 0
  void refresh_selectzb_xiangqian_actions(int slot);   // slot from 0
  void setxiangqiananimition(int slot);                // slot from 1
  void InlayNeed_Open(int slot);
  void InlayKuang_Open(int slot);
  void onGemSlot(host::WidgetEvent ev);

  // The grade-up animation left on the frame picture, and the success animation.
  host::WidgetPtr gradeUpPlayer;

  // The fixed pictures of a form drawn as one render batch under `under`, released with the
  // screen.
  void batchFixed(const host::WidgetPtr& form, const std::vector<TagDescriptor>& pictures,
                  const host::WidgetPtr& under);

 private:
  host::WidgetPtr page(int tab, const std::string& layout);
  void tabButtons(int tab);
  void tabMarks();
  void memberRows();
  void changeMember(int position);
  // The page's icon: dropped in with sound 12, or set at once; then its quality particle.
  void showPieceIcon(const host::WidgetPtr& icon, const EquipRecord* piece, bool animate);
  strengthen::StrengthenHandle& forge() const;
  host::WidgetPtr rowBackground_, rowBadges_, fixedBatch_;
};

// `zbsetRoate`: the turn every forge page gives its backdrop: the values go to the animation
// player of the widget's normal-state picture.
void zbsetRoate(Client& client, host::Widget& widget);

}  // namespace pilgrim::forge

// The role screen's bag and equipment page "juesebeibao": the member shown with his six worn
// pieces and the hero's wing, the member list on the shared rows, the 80-cell bag in five pages
// of 16, the tidy, the one-key swap, the forge and recharge jumps and the guide's lookup of a
// bag cell.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "framework/screen_base.h"
#include "layouts/juese_beibaoliebiao.h"
#include "layouts/juesebeibao.h"
#include "role/records.h"
#include "kit/member_rows.h"
#include "rolescreen/role_screen.h"

namespace pilgrim::rolescreen {

class BagPage : public PageOf<RoleScreen, layouts::juesebeibao> {
 public:
  using PageOf::PageOf;
  using CellForm = layouts::juese_beibaoliebiao;

  static void bind(Binder<BagPage, Layout>& b);
  static void bindCell(Binder<BagPage, CellForm>& b);
  void wipe() override;

  // Fills the page for a new opening on `member` (0 the hero, k entry k of `Back_Role_Data`).
  void build(int member);
  // Shows `member`, when another one is shown.
  void showMember(int member);
  int shownMember() const { return shownMember_; }
  // The member's equipment, figure, name, level and equipment power drawn again.
  void drawEquipment(int member);
  // The hero's wing, figure and equipment power drawn again.
  void drawWing();
  // The one bag cell of position `position` and the money drawn again.
  void redrawCell(std::int64_t position);
  // After a partner's evolution: his name over the equipment when he is shown.
  void redrawEvolvedPartner(std::int64_t partnerId);
  // The guide's lookup of a bag cell by goods id: (result code, the cell form or null).
  std::pair<std::int64_t, host::WidgetPtr> findGoods(const std::vector<std::int64_t>& goodsIds);

  // A tap on a normal row of the member list.
  void onMemberRow(host::WidgetEvent ev);

 private:
  void drawMoney();
  void fillMemberList(int member);
  void switchMember(int now, int old);
  kit::MemberRow memberRow(int member) const;
  void drawMemberListBatch(int selected);
  void drawPagePoints(int pages, int current);
  void fillCell(const host::WidgetPtr& node, int page, int cell);
  void drawFilledCell(const FormOf<CellForm>& cell, const role::EquipRecord& r, bool marker);
  void drawEmptyCell(const FormOf<CellForm>& cell);
  void drawPage(int page);
  void batchPage(int page, const host::WidgetPtr& view);
  void drawSlot(int slot, const role::EquipPtr& record);
  // The cell form of bag position `uid` (0-79) when its page is among those drawn.
  host::WidgetPtr cellFormOf(std::int64_t uid) const;
  std::vector<int> swapCandidates() const;
  void tidied();
  void leaveForForge();

  void onPageShown(host::WidgetEvent ev);
  void onCellTouched(host::WidgetEvent ev);
  void onCell(host::WidgetEvent ev);
  void onWornPiece(int slot, host::WidgetEvent ev);  // slot from 0
  void onWing(host::WidgetEvent ev);
  void onTidy(host::WidgetEvent ev);
  void onSwap(host::WidgetEvent ev);
  void onStrengthen(host::WidgetEvent ev);
  void onRecharge(host::WidgetEvent ev);
  void onMemberTouched(host::WidgetEvent ev);
  void onMemberListScroll(host::WidgetEvent ev);

  int touchedMember_ = 0;  // the row the member list reported last
  int shownMember_ = 0;
  bool drawAtOnce_ = false;  // the first equipment of an opening: no replace effect, no sound
  int pageCount_ = 0;
  int touchedPage_ = 0;  // the page shown when a cell was touched
  int touchedCell_ = 0;  // the cell of that page
  int viewPage_ = 0;     // the page the view shows, as its last page request found it
  std::map<int, FormOf<CellForm>> cellForms_;  // bag cell (1-80) -> the form showing it now
  std::set<int> drawnCells_;                   // the cells drawn in this opening
  std::map<int, std::map<int, std::array<host::WidgetPtr, 3>>> cellWidgets_;  // page, cell
  std::pair<host::WidgetPtr, host::WidgetPtr> memberListBatch_;
  std::map<int, std::pair<host::WidgetPtr, host::WidgetPtr>> pageBatches_;  // frames+markers, icons
};

}  // namespace pilgrim::rolescreen

// The role screen "juese": the hero's character sheet. Its frame holds two pages behind two tabs,
// the attributes page (with the five-row member list: the hero in the middle, the four partner
// seats around him, and the follow switch) and the bag and equipment page (the worn pieces, the
// member list on the shared rows, the 80-cell bag in five pages). The godhood panel can cover the
// page shown, and the titles popup opens over the screen.
//
// Everything the screen shows is drawn from the role records (`RoleHandle`, `RolePackHandle`),
// rebuilt from the host at each opening; the screen's own state is its members and begins anew
// with each opening. What the tooltips and popups over it change reaches it as the records'
// changes, which it follows while open: nothing outside the screen draws on it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "framework/effects/dev_tools.h"
#include "framework/screen_base.h"
#include "layouts/juese.h"
#include "layouts/juese_beibaoliebiao.h"
#include "layouts/juese_liebiao1.h"
#include "layouts/juesebeibao.h"
#include "layouts/jueseshengepeiyang.h"
#include "layouts/jueseshuxing.h"
#include "role/records.h"
#include "role/role_handle.h"
#include "role/role_pack_handle.h"
#include "rolescreen/member_rows.h"
#include "rolescreen/party.h"

namespace pilgrim::rolescreen {

// Member-list rows of the attributes page, by row: the partner seat (1-4) each row shows, 0 for
// the hero; the bag-page member (0 the hero, k entry k of `Back_Role_Data`); the godhood
// position in `Back_Role_Data`.
inline constexpr std::array<int, 5> kRowSeat{3, 1, 0, 2, 4};
inline constexpr std::array<int, 5> kRowBagMember{3, 1, 0, 2, 4};
inline constexpr std::array<int, 5> kRowGodhood{2, 0, 0, 1, 3};
inline constexpr int kHeroRow = 2;
inline constexpr int kCellsPerPage = 16;

// The guide's lookup results.
inline constexpr std::int64_t RetCode_WaitSomeFrame = 4;

class RoleScreen : public ScreenOf<RoleScreen, layouts::juese> {
 public:
  using ScreenOf::ScreenOf;
  using MemberRowForm = layouts::juese_liebiao1;
  using AttrPage = layouts::jueseshuxing;
  using BagPage = layouts::juesebeibao;
  using CellForm = layouts::juese_beibaoliebiao;
  using GodhoodPanel = layouts::jueseshengepeiyang;

  static void bind(Binder<RoleScreen, Layout>& b);
  static void bindMemberRow(Binder<RoleScreen, MemberRowForm>& b);
  static void bindAttrPage(Binder<RoleScreen, AttrPage>& b);
  static void bindBagPage(Binder<RoleScreen, BagPage>& b);
  static void bindCell(Binder<RoleScreen, CellForm>& b);
  static void bindGodhood(Binder<RoleScreen, GodhoodPanel>& b);

  // Page 0 attributes, 1 bag, 2 the godhood panel over the attributes page; others no page.
  void onOpen(std::int64_t page);
  void wipe() override;
  // What the records' flows changed, drawn again while the screen is open.
  void redraw(const role::RoleChange& what);
  void redraw(const role::BagChange& what);

  // ----- the frame
  void Role_Page0_Open();
  void Role_Page1_Open(int member);
  // 0 and 1 show that page with its tab looks; 2 hides both tabs, 3 shows them again.
  void SetBackRoleChangeBtnAnimaton(int state);
  void Role_To_BackPack_Exchange(host::WidgetEvent ev);
  void Role_Close(host::WidgetEvent ev);
  void Role_ShuxingList_Selected(host::WidgetEvent ev);
  void Role_Selected(host::WidgetEvent ev);
  void Role_TitleOrShenge_Open(host::WidgetEvent ev);
  // Leaves by a jump: the bag's new marks go.
  void clearNewMarks();

  // ----- the attributes page
  void Role_HeroTypeDesc(host::WidgetEvent ev);
  void Role_PetTypeDesc(host::WidgetEvent ev);
  void Role_ViewLuck(host::WidgetEvent ev);
  void tips_close(host::WidgetEvent ev);
  void ChangeFollowTouchdown(host::WidgetEvent ev);
  void ChangeFollowDrag(host::WidgetEvent ev);
  void ChangeFollowTouchUp(host::WidgetEvent ev);
  void ChangeFollowNoDrag(host::WidgetEvent ev);
  void Role_Buzhen(host::WidgetEvent ev);
  void Role_Improve(host::WidgetEvent ev);

  // ----- the bag page
  void Open_Role_BackPack(int member);
  void Role_BackList_ChangeEffect(int now, int old);
  void Role_BackList_NoDrag();
  // The cell form of bag position `uid` (0-79) when its page is among those drawn.
  host::WidgetPtr GetRoleBackPackItem(std::int64_t uid) const;
  // The guide's lookup of a bag cell by goods id: (result code, the cell form or null).
  std::pair<std::int64_t, host::WidgetPtr> GetBackNodeByGoodsId(
      const std::vector<std::int64_t>& goodsIds);
  void Role_KXBackpackNew571_Event_Page(host::WidgetEvent ev);
  void Role_KXBackpackNew571_Event_Backpack(host::WidgetEvent ev);
  void Role_ViewBackPack(host::WidgetEvent ev);
  void Role_ViewEquip(host::WidgetEvent ev);
  void Role_ViewEquipWing(host::WidgetEvent ev);
  void Role_MakeUpBackPack(host::WidgetEvent ev);
  void OneKeyChangeEquip(host::WidgetEvent ev);
  void Role_StrengthenEquip(host::WidgetEvent ev);
  void Role_AddGold(host::WidgetEvent ev);
  void Role_BackList_Selected(host::WidgetEvent ev);
  void Role_BackList_Scroll(host::WidgetEvent ev);

  // ----- the godhood panel
  void Role_Shenge_Open();
  void Role_Shenge_Close(host::WidgetEvent ev);
  void Role_Shenge_List_Selected(host::WidgetEvent ev);
  void Role_Shenge_Choose();
  void Role_Shenge_List_Scroll(host::WidgetEvent ev);
  void Role_Shenge_Train(host::WidgetEvent ev);
  void Role_Shenge_Evolve(host::WidgetEvent ev);
  void Role_ShengePro_5_Selected(host::WidgetEvent ev);
  void ViewShengeDetails(host::WidgetEvent ev);
  void Role_shengeAddPiece(host::WidgetEvent ev);
  bool godhoodShown() const;
  // A tap on a normal shared row of the bag page's or the godhood panel's member list.
  void onSharedRowTap(host::WidgetEvent ev);

  // ----- what tests and the other screens read
  int ltindex() const { return ltindex_; }
  int lastindex() const { return lastindex_; }
  int backlastindex() const { return backlastindex_; }
  int shengeLastindex() const { return shengeLastindex_; }
  int proNum() const { return proNum_; }
  bool showRunning() const { return touchLayer_ != nullptr; }
  const FormOf<AttrPage>& attrPage() const { return attr_; }
  const FormOf<BagPage>& bagPage() const { return bag_; }
  const FormOf<GodhoodPanel>& godhoodPanel() const { return shenge_; }

 private:
  // frame and list
  void fillMemberRow(const FormOf<MemberRowForm>& row, int r);
  void buildMemberList();
  void showLockShake(int r);
  void openSeatJump();
  void openMemberEquipment(int r);
  host::WidgetPtr pageForm(int page) const;
  void fadeIn(const host::WidgetPtr& page);
  // A new picture for the animation that plays the widget's normal state.
  void resetLook(const host::WidgetPtr& widget, const std::string& atlas, int picture);
  // attributes
  void Role_Changeshuxing(int row);
  void RefreshAllShuxing();
  // After a partner's evolution: his name colour and quality ring on the member list and his
  // name on the bag page, from his record.
  void redrawEvolvedPartner(std::int64_t partnerId);
  void measureSwitch();
  void settleFollow(int asked);
  void moveKnob(std::int64_t state, double seconds);
  host::Point toTrack(const host::WidgetEvent& ev) const;
  role::PartnerPtr seatPartner(int row) const;
  void drawHeroRowLooks();
  // bag
  void Init_Role_Equip(int member);
  void RefreshRoleWingIcon();
  // Redraws the one bag cell of position `position` and the money.
  void Role_UseOrSellGood(std::int64_t position);
  // Leaves for the forge from the equipment tooltip's jump.
  void leaveForForge();
  void SetMoneyAndGold();
  void ChangeSelectRoleEquip(int member);
  MemberRow bagMemberRow(int member) const;
  void drawBackListBatch(int selected);
  void setBackPagePoint(int pages, int current);
  void fillInBackItem(const host::WidgetPtr& node, int page, int cell);
  void drawFilledCell(const FormOf<CellForm>& cell, const role::EquipRecord& r, bool marker);
  void drawEmptyCell(const FormOf<CellForm>& cell);
  void drawPage(int page);
  void drawSlot(int slot, const role::EquipPtr& record);
  std::vector<int> swapCandidates() const;
  // godhood
  void buildGodhood();
  void fetchOnOpening(int k);
  void redrawGodhood(int k);
  void drawButtons(int k, bool keepTexts);
  void drawCosts(int k);
  void drawCards(int k, bool keepFigures);
  void drawCard(int side, int k, bool keepFigures);
  void Pillar_Change_effect(int k);
  void drawPieceIcons(int k);
  void buildGodhoodList(int k);
  void switchGodhoodRow(int from, int to);
  void godhoodSwitch(int k);
  void startEvolutionShow(int k);
  void evolutionStep2(int k);
  void endEvolutionShow();
  role::PartnerPtr godhoodPartner(int k) const;
  // Sends `code` about the partner shown on the panel, its id first and then `more`; on the answer
  // the partner's record takes the change (`evolved`: an evolution, else a training) and, while
  // the screen and the panel are up, `done` runs with the partner's row and id.
  // Sends `request` (a godhood request) with the shown partner's id.
  template <class Request>
  void sendForShownPartner(Request request, bool evolved,
                           std::function<void(RoleScreen&, int, std::int64_t)> done);
  int godhoodOfSelection() const;

  // frame state (`role_mind`)
  int ltindex_ = 0;
  int lastltindex_ = 0;
  bool firstExchange_ = false;
  int index_ = kHeroRow;
  int lastindex_ = -1;
  bool shengeFade_ = false;
  FormOf<AttrPage> attr_;
  FormOf<BagPage> bag_;
  FormOf<GodhoodPanel> shenge_;
  std::map<int, host::WidgetPtr> lock_;    // lock-chain animation by row (the latest shake)
  std::map<int, host::WidgetPtr> player_;  // quality ring by row
  host::WidgetPtr mainBatch_;
  // follow switch
  bool switchMeasured_ = false;
  float left_ = 0, right_ = 0, mid_ = 0;
  bool touchInrect_ = false;
  // bag page
  int backindex_ = 0;
  int backlastindex_ = 0;
  bool tableExchange_ = false;
  int backpage_ = 0;
  int cIndex_ = 0;    // page shown when the cell was touched
  int packindex_ = 0; // the cell of that page
  int rolebackc_ = 0;  // page the view shows, as its last page request found it
  std::map<int, FormOf<CellForm>> backlink_;  // bag cell (1-80) -> the form showing it now
  std::set<int> drawn_;                       // the cells drawn in this opening
  std::map<int, std::map<int, std::array<host::WidgetPtr, 3>>> cellCache_;  // page, cell
  std::pair<host::WidgetPtr, host::WidgetPtr> backListBatch_;
  std::map<int, std::pair<host::WidgetPtr, host::WidgetPtr>> pageBatches_;  // frames+markers, icons
  void batchPage(int page, const host::WidgetPtr& view);
  // godhood panel (`shenge_mind` and the panel's fields)
  int proNum_ = 1;
  int shengeIndex_ = 0;
  int shengeLastindex_ = 0;
  bool openFade_ = false;
  bool effectIsOn_ = false;
  std::array<float, 4> pillarY_{};
  std::map<int, bool> refreshed_, chosen_;
  std::array<host::WidgetPtr, 2> cardFigure_{}, goldCard_{}, cardParticle_{};
  host::WidgetPtr readyMarker_, evolveAnim_, successAnim_, touchLayer_;
  std::array<host::WidgetPtr, 4> flying_{};
  std::pair<host::WidgetPtr, host::WidgetPtr> shengeListBatch_;
};

// The openers other features and the tables call.
class RoleScreens {
 public:
  explicit RoleScreens(Client& client);
  // Opens the role screen on page 0, 1 or 2.
  void Role_main(std::int64_t page);
  // The titles popup over the role screen: asks for the titles, then opens.
  void Role_Title_Open();
  // The guide's step that points at a bag item: the goods ids to look for, in order; the code and
  // the cell found on the open role screen (RetCode_NoFound and none when it is not open).
  std::pair<std::int64_t, host::WidgetPtr> GetBackNodeByGoodsId(const List& goodsIds);

  // The opening's timing log (`roletimer`): restarted at each opening, checkpoints after the
  // record rebuild, the screen's opening and the page builds.
  TimerCount roletimer;

 private:
  Client& client_;
};

}  // namespace pilgrim::rolescreen

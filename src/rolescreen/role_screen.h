// The role screen "juese": the hero's character sheet. Its frame holds two pages behind two tabs,
// the attributes page (`AttributesPage`: the five-row member list with the hero in the middle and
// the four partner seats around him, and the follow switch) and the bag and equipment page
// (`BagPage`: the worn pieces, the member list on the shared rows, the 80-cell bag in five
// pages). The godhood panel (`GodhoodPanel`) can cover the page shown, and the titles popup opens
// over the screen. The frame keeps the tabs and the close buttons and holds its pages; each page
// keeps its own state and widgets.
//
// Everything the screen shows is drawn from the role records (`RoleHandle`, `RolePackHandle`),
// rebuilt from the host at each opening; the screen's own state begins anew with each opening.
// What the tooltips and popups over it change reaches it as the records' changes, which it
// follows while open: nothing outside the screen draws on it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "framework/guide_constant.h"
#include "framework/effects/dev_tools.h"
#include "framework/screen_base.h"
#include "layouts/juese.h"
#include "role/records.h"
#include "role/role_handle.h"
#include "role/role_pack_handle.h"

namespace pilgrim::rolescreen {

class AttributesPage;
class BagPage;
class GodhoodPanel;

// Member-list rows of the attributes page, by row: the partner seat (1-4) each row shows, 0 for
// the hero; the bag-page member (0 the hero, k entry k of `Back_Role_Data`); the godhood
// position in `Back_Role_Data`.
inline constexpr std::array<int, 5> kRowSeat{3, 1, 0, 2, 4};
inline constexpr std::array<int, 5> kRowBagMember{3, 1, 0, 2, 4};
inline constexpr std::array<int, 5> kRowGodhood{2, 0, 0, 1, 3};
inline constexpr int kHeroRow = 2;
inline constexpr int kCellsPerPage = 16;
inline constexpr int kSoundButton = 3;

// The guide's lookup results.
inline constexpr std::int64_t RetCode_WaitSomeFrame = guide::RetCode_WaitSomeFrame;

class RoleScreen : public ScreenOf<RoleScreen, layouts::juese> {
 public:
  using ScreenOf::ScreenOf;
  // The guide sees the page behind the tab shown: 0 attributes, 1 bag.
  ShownTabs shownTabs() const override { return {shownPage_, {}}; }

  static void bind(Binder<RoleScreen, Layout>& b);

  // Page 0 attributes, 1 bag, 2 the godhood panel over the attributes page; others no page.
  void onOpen(std::int64_t page);
  void wipe() override;
  // What the records' flows changed, drawn again on the pages that show it.
  void redraw(const role::RoleChange& what);
  void redraw(const role::BagChange& what);

  // ----- what the pages ask of the frame
  // The bag page on `member`, from a member row of the attributes page.
  void showMemberEquipment(int member);
  // The godhood panel over the attributes page, on the partner of the row touched last.
  void openGodhood();
  // Leaves the screen for another one: the bag's new marks go, then it closes (running `after`).
  void leave(std::function<void()> after = {});
  // After a partner's evolution: what the two pages show of his quality.
  void redrawEvolvedPartner(std::int64_t partnerId);
  // A tap on a normal row of the shared member rows: the bag page's list, or the godhood
  // panel's while it covers the page.
  void onMemberRow(host::WidgetEvent ev);

  // The guide's lookup of a bag cell by goods id: (result code, the cell form or null).
  std::pair<std::int64_t, host::WidgetPtr> findGoods(const std::vector<std::int64_t>& goodsIds);

 private:
  // Tabs: 0 and 1 show that page with its tab looks; 2 hides both tabs, 3 shows them again.
  enum class Tabs { Attributes = 0, Bag = 1, Hidden = 2, Shown = 3 };
  void setTabs(Tabs state);
  void showAttributes();
  void showBag(int member);
  host::WidgetPtr pageForm(int page) const;
  void fadeIn(const host::WidgetPtr& page);
  void resetLook(const host::WidgetPtr& widget, const std::string& atlas, int picture);
  void onTab(int page, host::WidgetEvent ev);  // 0 the attributes, 1 the bag
  void onClose(host::WidgetEvent ev);
  void onCloseGodhood(host::WidgetEvent ev);
  void frameFadedIn();

  int shownPage_ = 0;           // the page behind the tab shown
  bool frameFading_ = false;    // the frame fades in after the godhood panel closed
  host::WidgetPtr frameBatch_;  // the frame's fixed pictures
  std::shared_ptr<AttributesPage> attributes_;
  std::shared_ptr<BagPage> bag_;
  std::shared_ptr<GodhoodPanel> godhood_;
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

// The role screen's attributes page "jueseshuxing": the five-row member list (the hero in the
// middle, the four partner seats around him), the attributes of the member chosen, the follow
// switch of a partner, and the lineup and improve jumps.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "kit/tip_cells.h"
#include "kit/timer.h"
#include "layouts/juese_liebiao1.h"
#include "layouts/jueseshuxing.h"
#include "role/records.h"
#include "kit/follow_switch.h"
#include "rolescreen/role_screen.h"

namespace pilgrim::rolescreen {

class AttributesPage : public PageOf<RoleScreen, layouts::jueseshuxing> {
 public:
  using PageOf::PageOf;
  using MemberRowForm = layouts::juese_liebiao1;

  static void bind(Binder<AttributesPage, Layout>& b);
  static void bindMemberRow(Binder<AttributesPage, MemberRowForm>& b);
  void wipe() override;

  // Fills the page for a new opening: the member list, the hero shown.
  void build();
  // Shows the member of list row `row` (0-4; 2 the hero).
  void showMember(int row);
  // The member shown, his total power and the list's figures and power labels drawn again;
  // nothing before a member was shown.
  void refresh();
  // After a partner's evolution: his name colour and quality ring on the member list.
  void redrawEvolvedPartner(std::int64_t partnerId);
  // The godhood position of the partner of the row touched last (0 for the hero's row).
  int godhoodOfTouchedRow() const;

 private:
  // the member list
  void fillMemberRow(const FormOf<MemberRowForm>& row, int r);
  void buildMemberList();
  void showLockShake(int r);
  void lockShakeTick(int r, double);
  void openSeatJump();
  role::PartnerPtr seatPartner(int row) const;
  void drawMemberRowLooks();
  void onRowTouched(host::WidgetEvent ev);
  void onMemberRow(host::WidgetEvent ev);
  void onRowButton(host::WidgetEvent ev);
  // the tips
  // What the school, partner-type and fate buttons show when pressed.
  std::optional<kit::Tip> schoolTip(int);
  std::optional<kit::Tip> partnerTypeTip(int);
  std::optional<kit::Tip> fateTip(int);
  // the follow switch
  void settleFollow(int asked);
  void followAnswered(int row, std::int64_t state);
  void onKnobDown(host::WidgetEvent ev);
  void onKnobDrag(host::WidgetEvent ev);
  void onKnobUp(host::WidgetEvent ev);
  void onTrackTap(host::WidgetEvent ev);
  // the two jumps
  void onLineup(host::WidgetEvent ev);
  void onImprove(host::WidgetEvent ev);

  int touchedRow_ = kHeroRow;  // the row the list reported last
  int shownRow_ = -1;          // the row whose member the page shows
  std::map<int, host::WidgetPtr> lockChains_;   // the lock chain's animation by row (the latest shake)
  std::map<int, kit::Timer> lockShakes_;         // what watches each row's shake to its end
  std::map<int, host::WidgetPtr> qualityRings_;  // the quality ring by row
  kit::FollowSwitch followSwitch_;
};

}  // namespace pilgrim::rolescreen

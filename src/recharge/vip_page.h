// The VIP privileges, page 1 of the recharge window (`cz_04`, level rows `cz_05`): the VIP
// levels, the one shown first being the player's own (level 1 without VIP), what a level grants
// (its description and up to four rewards with their tips) and its once-a-level gift. The gift
// button takes touches only while the level's gift may be claimed and no claim is out; a
// failed claim lets it go again. A claimed gift shows as claimed at once, on the page and in the
// record, and its rewards fly out of the chest.
#pragma once

#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "layouts/cz_04.h"
#include "layouts/cz_05.h"
#include "recharge/vip_records.h"

namespace pilgrim::recharge {

class RechargeScreen;

class VipPage : public PageOf<RechargeScreen, layouts::cz_04> {
 public:
  using PageOf::PageOf;
  using Row = layouts::cz_05;
  static constexpr int kScrollFrom = 6;  // a level from here on is scrolled into view
  static void bind(Binder<VipPage, Layout>& b);
  static void bindRow(Binder<VipPage, Row>& b);

  // The level rows from `CZ_VipData`, the own level shown and scrolled into view.
  void build();
  void redraw(const RechargeChange& what);
  // `Recharge_ShowVipLevel`: the heading, description, rewards and gift of a level.
  void showLevel(int index);
  int shownLevel() const { return lastindex_; }

  void onSelected(host::WidgetEvent ev) { vipindex_ = ev.index; }
  void onRow(host::WidgetEvent ev);
  // What cell `index` (from 0) shows when pressed.
  std::optional<kit::Tip> tipOf(int index);
  void onClaim(host::WidgetEvent ev);
  void onScroll(host::WidgetEvent ev);

 private:
  const VipLevel* level(int index) const;
  void drawGift();
  void markRow(int index, bool selected);
  void claimed(int index);
  void claimFailed();

  int vipindex_ = 0;   // `VIPindex`: the row the list reported last
  int lastindex_ = 0;  // `VIPlastindex`: the level shown
  host::WidgetPtr chest_;  // `player`: the gift chest, made once a window
  bool claiming_ = false;
};

}  // namespace pilgrim::recharge

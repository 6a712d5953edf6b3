// Another player's view "chakan_ziliao": read only. The header always shows the viewed player;
// the member rows (the shared rows) choose whose figure, info column and seven slots show, a
// partner's slots fetched the first time his row is chosen; a slot with an item opens its
// tooltip without action buttons.
#pragma once

#include <optional>

#include "framework/screen_base.h"
#include "layouts/chakan_ziliao.h"
#include "playerinfo/chakan_handle.h"
#include "kit/member_rows.h"

namespace pilgrim::playerinfo {

class ViewScreen : public ScreenOf<ViewScreen, layouts::chakan_ziliao> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;
  static void bind(Binder<ViewScreen, Layout>& b);
  // `ziliao_Main`: opens the view from `Chakan_data`.
  static void ziliao_Main(Client& client);

  void onOpen();
  void redraw(const ChakanChange&) {}

  void onRowIndex(host::WidgetEvent ev);
  void onRow(host::WidgetEvent ev);
  void onScroll(host::WidgetEvent ev);
  // A tap on equipment slot `equipSlot` (from 0).
  void onSlot(int equipSlot, host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  kit::MemberRow memberRow(const ViewedMember& m) const;
  void show(int row, bool animated);
  void showRow(int row) { show(row, true); }
  void marks();
  int selected_ = 0;                 // `Role_selected`
  int reported_ = 0;                 // `ls_Role_selected`
  std::optional<int> shownBefore_;   // `last_selected`
};

}  // namespace pilgrim::playerinfo

// The marriage hall "jh_01" (rows "jh_02"): the player's name, combat power and figure, the
// spouse, anniversary and intimacy (or "无", "无", "--"), the weddings and contests with a live
// countdown each, and the ways on: propose, divorce, host a contest, the couple dungeon, the
// rules, Back to the activity hub and Close. Drawn from the marriage handler; a push while open
// redraws it, and it opens only from the activity join of id 9.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "framework/screen_base.h"
#include "kit/timer.h"
#include "host/widget.h"
#include "layouts/jh_01.h"
#include "layouts/jh_02.h"
#include "marriage/marry_handle.h"

namespace pilgrim::marriage {

class HallScreen : public ScreenOf<HallScreen, layouts::jh_01> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::jh_02;
  static constexpr bool kFillOpenInstance = true;
  static constexpr std::int64_t kRulesTopic = 11;

  static void bind(Binder<HallScreen, Layout>& b);
  static void bindRow(Binder<HallScreen, Row>& b);

  // `jh_01_Main`: opens the hall, or takes the open one, and draws it.
  static void jh_01_Main(Client& client);
  void onOpen();
  void redraw(const MarryChange& what);

  // The selected row (`marrylist_selected`), from 0.
  std::optional<std::size_t> selectedRow() const { return selected_; }

  void onIndexSelected(host::WidgetEvent ev);
  void onRow(host::WidgetEvent ev);
  void onJoin(host::WidgetEvent ev);
  void onRowIcon(host::WidgetEvent ev);
  void onPropose(host::WidgetEvent ev);
  void onDivorce(host::WidgetEvent ev);
  void onHostContest(host::WidgetEvent ev);
  void onCoupleDungeon(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);
  void onBack(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  // `jh_01_refresh`: the rows, the top panel, and the countdown started anew.
  void drawAll();
  void drawTop();
  void drawRow(std::size_t row);
  void removeRow(std::size_t row);
  void countdown(std::int64_t elapsed);
  void proposalReady();
  void select();

  std::size_t reported_ = 0;              // `ls_marrylist_selected`
  std::optional<std::size_t> selected_;   // `marrylist_selected`
  std::weak_ptr<host::Widget> highlighted_;  // `_lastmarrylist_selected`
  kit::Timer countdown_{*this};
};

}  // namespace pilgrim::marriage

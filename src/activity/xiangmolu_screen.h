// The demon-subduing record's screen "huodong_xiangmolu" (boss rows "huodong_liebiao2"): the
// bosses, the stamina bar, the selected boss's description with its rewards, and the challenge
// and purchases.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "activity/xiangmolu.h"
#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "host/widget.h"
#include "layouts/huodong_liebiao2.h"
#include "layouts/huodong_xiangmolu.h"

namespace pilgrim::activity {

class XiangmoluScreen : public ScreenOf<XiangmoluScreen, layouts::huodong_xiangmolu> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::huodong_liebiao2;
  static constexpr int kRewardCells = 5;
  static constexpr int kArrowRows = 6;  // fewer bosses fit the list
  static constexpr int kRulesTopic = 10;

  static void bind(Binder<XiangmoluScreen, Layout>& b);
  static void bindRow(Binder<XiangmoluScreen, Row>& b);

  // `xiangmolu_Mian(uid, mode)`: opens the screen; only a new one is built, mode 1 hides Back.
  static void xiangmolu_Mian(Client& client, std::int64_t uid, std::optional<std::int64_t> mode);
  void onOpen(std::int64_t uid, std::optional<std::int64_t> mode);
  void redraw(XiangmoluChange what);

  // The selected row, from 0; none when the record offers no boss to select.
  std::optional<int> selected() const { return selected_; }

  void onRowTouched(host::WidgetEvent ev);
  void onIndexSelected(host::WidgetEvent ev);
  void onScroll(host::WidgetEvent ev);
  // What reward cell `cell` (from 0) shows when pressed.
  std::optional<kit::Tip> tipOf(int cell);
  void onChallenge(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void onBack(host::WidgetEvent ev);
  void onBuyStamina(host::WidgetEvent ev);
  void onRaisePower(host::WidgetEvent ev);
  void onBuyAttempts(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);

 private:
  bool recordGone() const;
  void drawStamina();
  void fillRows();
  void mark(int row);
  void showSelected();
  void showDesc(const BossDescPtr& desc);
  void challenge();
  void challenged();
  void closeWithHub();
  // A fetched description shows only while its boss is still the one selected.
  void fetched(int row);
  void attemptsBought();

  std::int64_t uid_ = 0;
  std::optional<int> selected_;  // curr_moluselected
  std::optional<int> marked_;    // last_moluselected: the row that carries the mark
  int recorded_ = 0;             // molu_selected: the row of the list's last index event
  BossDescPtr shown_;            // MoluDesc
  std::uint64_t drawnAt_ = 0;    // the record the screen was drawn from
};

}  // namespace pilgrim::activity

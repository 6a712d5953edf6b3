// The guild's people: the members page (`bangpai_chengyuan`, the guild window's second tab), the
// set-position popup (`bangpai_zhiwei`) and the applications view (`bangpai_shenqing`, a child
// view of the guild window).
//
// The pages draw from `Faction_data` and act through the guild handler; what the handler's
// completions change (a kick, a position, an answered application) reaches them as
// `FactionChange`s, which they answer by redrawing the rows they have built. The popup only
// sends and closes.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/batch_tools.h"
#include "framework/screen_base.h"
#include "guild/faction_handle.h"
#include "layouts/bangpai_chengyuan.h"
#include "layouts/bangpai_liebiao1.h"
#include "layouts/bangpai_shenqing.h"
#include "layouts/bangpai_shenqingliebiao.h"
#include "layouts/bangpai_zhiwei.h"

namespace pilgrim::guild {

class PositionPopup : public ScreenOf<PositionPopup, layouts::bangpai_zhiwei> {
 public:
  using ScreenOf::ScreenOf;

  static void bind(Binder<PositionPopup, Layout>& b);

  // `bangpai_zhiwei_Open`: the popup for the member of row `member` (from 0) of `memberlist`,
  // with the box of his position ticked (none when the row is missing).
  static std::shared_ptr<PositionPopup> bangpai_zhiwei_Open(Client& client, int member);
  void onOpen(int member);

  // The box of a position: 1 the leader's ... 4 the last position's; ticked or not.
  bool ticked(int box) const;

 private:
  template <int Box>
  void onBox(host::WidgetEvent ev);
  void onOk(host::WidgetEvent);
  void onClose(host::WidgetEvent) { close(); }
  void positionSet(std::optional<int>) { close(); }

  int member_ = 0;
};

}  // namespace pilgrim::guild

// View 12 of the guild window, the guilds the own guild may challenge (`bangpai_tiaozhan`): a page
// of 20 at a time on the guild row form `bangpai_liebiao`, the pages kept by number as the
// challenge pushes bring them, the challenges left, the mark of a guild that cannot be challenged
// now, the page buttons and the rules. A row opens the player action menu on the guild (the
// leader's profile, the challenge); the own guild's row refuses.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/batch_tools.h"
#include "framework/screen_base.h"
#include "guild/guild_window.h"
#include "layouts/bangpai_liebiao.h"
#include "layouts/bangpai_tiaozhan.h"

namespace pilgrim::guild {

class ChallengeListView : public PageOf<GuildWindow, layouts::bangpai_tiaozhan>, public GuildView {
 public:
  using PageOf::PageOf;
  using Row = layouts::bangpai_liebiao;
  static constexpr int kRows = 20;

  static void bind(Binder<ChallengeListView, Layout>& b);
  static void bindRow(Binder<ChallengeListView, Row>& b);

  // `Faction_bangpai_tiaozhan_Open`: the first entry builds the view, every entry shows the
  // page pushed last.
  void enter(int view) override;
  // Shows a page held (the last pushed one when none is given); page 0 floats that the first
  // page shows already.
  void showPage(std::optional<std::int64_t> page);

  void onIndexSelected(host::WidgetEvent ev);
  void onRow(host::WidgetEvent ev);
  void onPrevious(host::WidgetEvent ev);
  void onNext(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);

 private:
  void pageArrived(std::int64_t page);
  void toFirstRow();
  void batchRows();
  bool built_ = false;
  bool shown_ = false;     // a page was shown: the page buttons work from then on
  BatchSet rowBatches_;    // "tiaozhanBatch"
};

}  // namespace pilgrim::guild

// The guild boss in the guild window: view 10, the bosses the guild may summon
// (`bangpai_boss1`, rows `bangpai_bossliebiao1`: each boss's model, level needed and first five
// rewards, with their tips; the chosen boss's panel and the summon, offered to the leader and the
// vice leader), and view 11, the summoned boss being fought (`bangpai_boss2`: its fixed values,
// the damage ranking and HP, the countdown and the join button).
//
// Both views draw everything again at every entry, and an entry comes with every boss list and
// every fight start the server pushes: a new list or a new boss never shows the one before. The
// fight's live refresh redraws only the ranking and HP, and the countdown runs on.
#pragma once

#include <memory>

#include "framework/batch_tools.h"
#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "guild/guild_window.h"
#include "layouts/bangpai_boss1.h"
#include "layouts/bangpai_boss2.h"
#include "layouts/bangpai_bossliebiao1.h"

namespace pilgrim::guild {

class BossListView : public PageOf<GuildWindow, layouts::bangpai_boss1>, public GuildView {
 public:
  using PageOf::PageOf;
  using Row = layouts::bangpai_bossliebiao1;
  // The reward slots a row shows.
  static constexpr int kRewardSlots = 5;

  static void bind(Binder<BossListView, Layout>& b);
  static void bindRow(Binder<BossListView, Row>& b);

  // `Faction_bangpai_boss1_Open`: the chosen boss's panel and the rows.
  void enter(int view) override;

  // `boss1list_selected`: the chosen boss, from 0; kept while the window is open.
  int selected() const { return selected_; }

  void onSummon(host::WidgetEvent ev);
  void onIndexSelected(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);
  void onRow(host::WidgetEvent ev);
  // What cell `index` (from 0) shows when pressed.
  std::optional<kit::Tip> tipOf(int index, host::WidgetEvent ev);

 private:
  // The panel of the boss at `index`; nothing for an index without a boss.
  void drawDetail(int index);
  void drawRows();
  void drawSelection();
  void batchRows();

  bool built_ = false;
  int selected_ = 0;  // boss1list_selected
  int reported_ = 0;  // ls_boss1list_selected
  std::weak_ptr<host::Widget> model_;  // Boss1Model
  BatchSet rowBatches_;                // "itemBGBatch"
};

class BossFightView : public PageOf<GuildWindow, layouts::bangpai_boss2>, public GuildView {
 public:
  using PageOf::PageOf;

  static void bind(Binder<BossFightView, Layout>& b);

  // `Faction_bangpai_boss2_Open`: the boss's fixed values, the live values, the countdown.
  void enter(int view) override;
  // `refresh_Faction_boss2`: the ranking, the figure, HP and its bar.
  void refresh(int view) override;

  void onJoin(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);

 private:
  void drawFixed();
  bool built_ = false;
};

}  // namespace pilgrim::guild

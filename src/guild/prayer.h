// The guild's prayer, view 5 of the guild window (`bangpai_qifu`): three censers with their
// gains and costs, the prayers left, the guild's construction and the player's copper, gold and
// contribution. A prayer at a censer that went through opens its lid once and then burns
// incense there for as long as the window stays open; a window opened anew shows three idle
// censers.
#pragma once

#include <array>

#include "framework/screen_base.h"
#include "guild/guild_window.h"
#include "layouts/bangpai_qifu.h"

namespace pilgrim::guild {

class PrayerView : public PageOf<GuildWindow, layouts::bangpai_qifu>, public GuildView {
 public:
  using PageOf::PageOf;
  static constexpr int kCensers = 3;
  // The prayer skeleton and where a censer's figure stands in its holder.
  static constexpr const char* kSkeleton = "bangpai_qifu";
  static constexpr float kFigureX = 140, kFigureY = 102;

  static void bind(Binder<PrayerView, Layout>& b);
  void enter(int view) override;
  void redraw(const FactionChange& what);
  // `Faction_qifu_init`: the record and the player's values.
  void Faction_qifu_init();

  void onPray(int censer, host::WidgetEvent ev);
  void onRecharge(host::WidgetEvent ev);

 private:
  void build();
  void prayed(int censer);
  void burn(int censer);

  bool built_ = false;
  std::array<host::WidgetPtr, kCensers> figures_{};  // one skeletal player a censer
};

}  // namespace pilgrim::guild

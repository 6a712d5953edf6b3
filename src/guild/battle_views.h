// The guild fight before it starts, views 8 (the war) and 13 (the challenge) of the guild
// window, each a form "bangpai_bangzhan1" of its own: the two guilds, a text and two figures as
// the last war or challenge push left them, and the countdown's label.
#pragma once

#include "framework/screen_base.h"
#include "guild/guild_window.h"
#include "layouts/bangpai_bangzhan1.h"

namespace pilgrim::guild {

class BattleBeforeView : public PageOf<GuildWindow, layouts::bangpai_bangzhan1>, public GuildView {
 public:
  using PageOf::PageOf;
  static void bind(Binder<BattleBeforeView, Layout>& b);
  void enter(int view) override;
  void onRules(host::WidgetEvent ev);

 private:
  int view_ = 8;
};

}  // namespace pilgrim::guild

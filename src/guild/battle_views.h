// The guild fights, each view of the guild window a form of its own: views 8 (the war) and 13
// (the challenge) before the fight starts, "bangpai_bangzhan1": the two guilds, a text and two
// figures as the last push left them, and on view 13 the countdown to the start; views 9 (the
// war) and 14 (the challenge) while it runs, "bangpai_bangzhan2": both sides' fighters and
// results, HP and bars, the countdown, and the matching display with the join and cancel buttons.
#pragma once

#include "framework/screen_base.h"
#include "guild/guild_window.h"
#include "layouts/bangpai_bangzhan1.h"
#include "layouts/bangpai_bangzhan2.h"

namespace pilgrim::guild {

// The guild-battle skeleton and its animations.
inline constexpr const char* kBattleSkeleton = "bangpaizhan";
inline constexpr const char* kNotStartedAnimation = "zanweikaiqi";
inline constexpr const char* kJoinAnimation = "jiaruzhandou";
inline constexpr const char* kWaitingAnimation = "zhunbeidengdai";

class BattleBeforeView : public PageOf<GuildWindow, layouts::bangpai_bangzhan1>, public GuildView {
 public:
  using PageOf::PageOf;
  static void bind(Binder<BattleBeforeView, Layout>& b);
  void enter(int view) override;
  void onRules(host::WidgetEvent ev);

 private:
  bool built_ = false;
};

class BattleRunningView : public PageOf<GuildWindow, layouts::bangpai_bangzhan2>, public GuildView {
 public:
  using PageOf::PageOf;
  static void bind(Binder<BattleRunningView, Layout>& b);
  void enter(int view) override;
  // `refresh_Faction_bangzhan2`: the ten live values alone, of the fight the window shows; the
  // countdown runs on.
  void refresh(int view) override;
  // `Faction_bangzhan2_setpipeiingVisible`: waiting for a match shows the cancel button and the
  // waiting animation, else the join button and its animation.
  void showMatching(bool on) override;

  void onJoin(host::WidgetEvent ev);
  void onCancel(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);

 private:
  void attend(int action);
  void attended(int view, bool waiting);
  bool built_ = false;
};

// The rules topic of a fight's rules button: the war's on views 8 and 9, the challenge's else.
std::int64_t battleRulesTopic(int currentView);

}  // namespace pilgrim::guild

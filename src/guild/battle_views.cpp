#include "guild/battle_views.h"

#include "framework/effects/rules.h"
#include "framework/widgets/lists.h"
#include "guild/my_guild.h"

namespace pilgrim::guild {

namespace {
using B = layouts::bangpai_bangzhan1;
// The rules topics of the war and of the challenge.
constexpr std::int64_t kWarRules = 7, kChallengeRules = 9;
}  // namespace

void BattleBeforeView::bind(Binder<BattleBeforeView, Layout>& b) {
  b.touch(B::KXWidget117, TouchEvent::UpInside, "bangpai_bangzhan_guize", &BattleBeforeView::onRules);
}

void BattleBeforeView::enter(int view) {
  view_ = view;
  const auto& d = client().get<FactionHandle>().Faction_data();
  const auto& record = view == 13 ? d.tiaozhan : d.bangzhan;
  BattleBefore before;
  if (record && record->weikaishi) before = *record->weikaishi;
  lists::showText(*w(B::KXLabel101), before.ownGuild);
  lists::showText(*w(B::KXLabel102), before.otherGuild);
  lists::showText(*w(B::KXLabel103), before.text3);
  lists::showText(*w(B::KXLabel104), std::to_string(before.figure4));
  lists::showText(*w(B::KXLabel105), std::to_string(before.figure5));
  // The countdown to the fight, from the seconds of the last push that carried them.
  if (record && record->CDtime) {
    Faction_bangzhan_CDtime(client(), owner().self(), w(B::KXLabel106).ptr(), *record->CDtime,
                            kBattleCountdown);
  }
}

void BattleBeforeView::onRules(host::WidgetEvent) {
  const int current = owner().currentView();
  client().get<Rules>().getEventRule(current == 8 || current == 9 ? kWarRules : kChallengeRules);
}

}  // namespace pilgrim::guild

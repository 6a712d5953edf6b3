/*
 * Fills the war and challenge pages of the guild window from the faction handle's stored records
 * and sends the join and cancel requests. On entry a page picks its record by view number, takes
 * the values or an empty struct in their place, and writes them to its widgets; refresh redraws
 * just the live values of a running fight. Both pages hand their countdown to the window's
 * battleCountdown. A press on join or cancel changes nothing on screen by itself: the answer
 * reaches the window's pipeiBack with the view it was asked for.
 */
#include "guild/battle_views.h"

#include "framework/effects/rules.h"
#include "framework/widgets/lists.h"
#include "guild/my_guild.h"

namespace pilgrim::guild {

namespace {
using B = layouts::bangpai_bangzhan1;
using R = layouts::bangpai_bangzhan2;
// The rules topics of the war and of the challenge.
constexpr std::int64_t kWarRules = 7, kChallengeRules = 9;
// The matching animation's tag in its holder.
constexpr int kMatchingTag = -300;
// The fight kinds the join and cancel requests carry, and their actions.
constexpr std::int64_t kWarKind = 1, kChallengeKind = 3;
// The last argument of Faction_attend_battle; attend also compares with kJoin to tell its callback
// whether a wait begins.
constexpr int kJoin = 0, kCancel = 1;

FactionHandle& faction(Client& c) { return c.get<FactionHandle>(); }

// The war's record on the war's views, the challenge's on the challenge's.
const BattleRecord* recordOf(Client& c, int view) {
  // Views 13 and 14 read tiaozhan and any other number reads bangzhan, so callers must rule out
  // views that are no fight. The result points into the stored data and is null without a record.
  const auto& d = faction(c).Faction_data();
  const auto& record = view == 13 || view == 14 ? d.tiaozhan : d.bangzhan;
  return record ? &*record : nullptr;
}

// A looping animation of the battle skeleton in the centre of `holder`.
host::WidgetPtr playInCentre(Client& c, host::Widget& holder, const char* animation) {
  // The position is half the holder's size: a holder of 200 by 100 gets the animation at (100,
  // 50). A null player is not added and is returned as null, so callers check before using it.
  const host::Size s = holder.getContentSize();
  auto player = c.host().skeletonPlayer().createInUI(kBattleSkeleton, animation, s.width / 2,
                                                      s.height / 2, true);
  if (player) holder.addChild(player);
  return player;
}

}  // namespace

std::int64_t battleRulesTopic(int currentView) {
  return currentView == 8 || currentView == 9 ? kWarRules : kChallengeRules;
}

// ============================================================================ before the fight

void BattleBeforeView::bind(Binder<BattleBeforeView, Layout>& b) {
  b.touch(B::KXWidget117, TouchEvent::UpInside, "bangpai_bangzhan_guize", &BattleBeforeView::onRules);
}

void BattleBeforeView::enter(int view) {
  // The animation is added once; without the flag each entry would lay another loop over the last.
  if (!built_) {
    built_ = true;
    playInCentre(client(), *w(B::KXWidget951), kNotStartedAnimation);
  }
  const BattleRecord* record = recordOf(client(), view);
  // Without a record or its weikaishi part the defaults are written, so the labels never keep an
  // earlier fight's values.
  BattleBefore before;
  if (record && record->weikaishi) before = *record->weikaishi;
  lists::showText(*w(B::KXLabel98), before.ownGuild);
  lists::showText(*w(B::KXLabel92), before.otherGuild);
  lists::showText(*w(B::KXLabel138), before.text3);
  lists::showText(*w(B::KXLabel607), std::to_string(before.figure4));
  lists::showText(*w(B::KXLabel608), std::to_string(before.figure5));
  // Only the challenge counts down to its start.
  const bool challenge = view == 13;
  w(B::KXWidget130)->setVisible(challenge);
  if (challenge && record && record->CDtime) {
    Faction_bangzhan_CDtime(owner().battleCountdown, w(B::KXLabel131).ptr(), *record->CDtime);
  }
}

void BattleBeforeView::onRules(host::WidgetEvent) {
  client().get<Rules>().getEventRule(battleRulesTopic(owner().currentView()));
}

// ============================================================================ the running fight

void BattleRunningView::bind(Binder<BattleRunningView, Layout>& b) {
  b.touch(R::KXWidget174, TouchEvent::UpInside, "bangpai_bangzhan2_KXWidget174_Event_TouchUpInside",
          &BattleRunningView::onJoin);
  b.touch(R::KXWidget688, TouchEvent::UpInside, "bangpai_bangzhan2_KXWidget688_Event_TouchUpInside",
          &BattleRunningView::onCancel);
  b.touch(R::KXWidget181, TouchEvent::UpInside, "bangpai_bangzhan_guize", &BattleRunningView::onRules);
}

void BattleRunningView::enter(int view) {
  // One-time setup. Later entries leave the matching display alone, so a wait already shown stays
  // shown.
  if (!built_) {
    built_ = true;
    // The other side's bar fills from its right end.
    w(R::KXScrollBar192)->setMidpoint(1, 0);
    showMatching(false);
  }
  const BattleRecord* record = recordOf(client(), view);
  BattleFixed fixed;
  if (record && record->yikaishi.gudingdata) fixed = *record->yikaishi.gudingdata;
  lists::showText(*w(R::KXLabel164), fixed.ownGuild);
  lists::showText(*w(R::KXLabel162), fixed.otherGuild);
  lists::showText(*w(R::KXLabel1015), std::to_string(fixed.figure3));
  // Works from the window's current view, not from the argument, so the live part is drawn only if
  // that view is already 9 or 14 here.
  refresh(view);
  if (record && record->CDtime) {
    Faction_bangzhan_CDtime(owner().battleCountdown, w(R::KXLabel177).ptr(), *record->CDtime);
  }
}

void BattleRunningView::refresh(int) {
  const int current = owner().currentView();
  // Other views stop here, since recordOf would give them the war's record.
  if (current != 9 && current != 14) return;
  const BattleRecord* record = recordOf(client(), current);
  const BattleLive live = record ? record->yikaishi.refreshdata : BattleLive{};
  lists::showText(*w(R::KXLabel183), live.names1);
  lists::showText(*w(R::KXLabel184), live.names2);
  lists::showText(*w(R::KXLabel96), live.records1);
  lists::showText(*w(R::KXLabel99), live.records2);
  lists::showText(*w(R::KXLabel32), live.hpText1);
  lists::showText(*w(R::KXLabel37), live.hpText2);
  // A percentage that is absent counts as 0 and empties the bar.
  w(R::KXScrollBar195)->setPercentage(static_cast<float>(live.percent1.value_or(0)));
  w(R::KXScrollBar192)->setPercentage(static_cast<float>(live.percent2.value_or(0)));
  lists::showText(*w(R::KXLabel1013), std::to_string(live.figure9));
  lists::showText(*w(R::KXLabel1010), live.winsText);
}

void BattleRunningView::showMatching(bool on) {
  w(R::KXWidget688)->setVisible(on);
  w(R::KXWidget174)->setVisible(!on);
  auto holder = w(R::KXWidget952);
  // The old loop is found by its tag and removed before the next is added, or both would play at
  // once. The new player gets the same tag for the next call.
  lists::removeChildrenByTag(*holder, kMatchingTag);
  if (auto player = playInCentre(client(), *holder, on ? kWaitingAnimation : kJoinAnimation)) {
    player->setTag(kMatchingTag);
  }
}

void BattleRunningView::onJoin(host::WidgetEvent) { attend(kJoin); }

void BattleRunningView::onCancel(host::WidgetEvent) { attend(kCancel); }

void BattleRunningView::attend(int action) {
  // The server judges who may join; the display follows its answer.
  const int view = owner().currentView();
  // The view is read once and bound into the callback, so the answer belongs to the fight that was
  // asked about even if the window has changed view since. Cancel on view 14 sends kind 3 with
  // action 1 and binds (14, false).
  if (view != 9 && view != 14) return;
  faction(client()).Faction_attend_battle(whileOpen(&BattleRunningView::attended, view, action == kJoin),
                                          view == 14 ? kChallengeKind : kWarKind, action);
}

void BattleRunningView::attended(int view, bool waiting) { owner().pipeiBack(view, waiting); }

void BattleRunningView::onRules(host::WidgetEvent) {
  client().get<Rules>().getEventRule(battleRulesTopic(owner().currentView()));
}

}  // namespace pilgrim::guild

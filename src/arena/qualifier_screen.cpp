/*
 * Runs the qualifier screen: the ranking, the player's own numbers and message log, the inspire
 * panel, the match countdown, and joining or leaving the match queue. What it shows comes from the
 * tournament's battle record, which is looked up anew at each use because it may be absent; a
 * change notice for the qualifier redraws the whole screen. Buttons send tournament requests, and
 * the visible state changes in their completions, which are wrapped in `whileOpen` so that they
 * act on a screen that is still open. Back and Close differ in what happens to the activity hub
 * afterwards.
 */
#include "arena/qualifier_screen.h"

#include <algorithm>
#include <utility>

#include "activity/huodong_handle.h"
#include "activity/hub.h"
#include "activity/tournament.h"
#include "core/client.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/picture_service.h"
#include "framework/effects/quick_entry.h"
#include "framework/effects/rules.h"
#include "framework/formats.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/ranking.h"
#include "framework/widgets/richtext.h"
#include "kit/openers.h"

namespace pilgrim::arena {

namespace {

using J = layouts::huodong_juezhan;
using JR = layouts::huodong_liebiao7;
using JL = layouts::huodong_liebiao9;
using activity::TournamentHandle;

constexpr int kJoinParticle = 620;
constexpr std::int64_t kRulesTopic = 4;
constexpr std::int64_t kRechargeEntry = 40;
constexpr int kMessageSize = 20;

TournamentHandle& tournament(Client& c) { return c.get<TournamentHandle>(); }

std::string slotText(const activity::Slots& s, int k) { return s.text(k); }

}  // namespace

void QualifierScreen::bind(Binder<QualifierScreen, Layout>& b) {
  b.touch(J::KXWidget608, TouchEvent::UpInside, "joinBattles_Widget_Event_TouchUpInside",
          &QualifierScreen::onJoin);
  b.touch(J::KXWidget124, TouchEvent::UpInside, "cancelMatch_Widget_Event_TouchUpInside",
          &QualifierScreen::onCancel);
  b.touch(J::KXWidget225, TouchEvent::UpInside, "goldInsprie_Widget_Event_TouchUpInside",
          &QualifierScreen::onInspire);
  b.touch(J::KXWidget426, TouchEvent::UpInside, "addBattleGold_Widget_Event_TouchUpInside",
          &QualifierScreen::onAddGold);
  b.touch(J::KXWidget605, TouchEvent::UpInside, "viewBattleRules_Widget_Event_TouchUpInside",
          &QualifierScreen::onRules);
  b.touch(J::KXWidget477, TouchEvent::UpInside, "JuezhanBack_Widget_Event_TouchUpInside",
          &QualifierScreen::onBack);
  b.touch(J::KXWidget345, TouchEvent::UpInside, "battleClose_Widget_Event_TouchUpInside",
          &QualifierScreen::onClose);
  // A row's tap handler does not read an index from its own event, so this event has to supply the
  // row that `onRow` opens.
  b.listIndex(J::ListScroll672, "KeyBattle_KXListView_Event_IndexSelected",
              &QualifierScreen::onRowSelected);
}

void QualifierScreen::bindRow(Binder<QualifierScreen, Row>& b) {
  // A tap without drag: a drag through the list that ends on a row opens nobody.
  b.touch(JR::KXWidget36, TouchEvent::DownUpNoDrag, "KeyBattle_Widget_Event_TouchUpInside",
          &QualifierScreen::onRow);
}

// The unnamed number is ignored. The mode travels through `onOpen` to `draw`, where 1 hides the
// Back button.
void QualifierScreen::decisBattleMain(Client& client, std::int64_t, std::optional<std::int64_t> mode) {
  open(client, mode);
}

void QualifierScreen::onOpen(std::optional<std::int64_t> mode) {
  // Subscribed before the first drawing, so a record that arrives later leads to `redraw`.
  follow(tournament(client()).changes);
  draw(mode);
}

void QualifierScreen::redraw(const activity::TournamentChange& what) {
  // Mode 0 does not bring Back back: `draw` can hide that button but has no branch that shows it,
  // so a screen opened with mode 1 stays without it.
  if (what.kind == activity::TournamentChange::Qualifier) draw(0);
  if (what.kind == activity::TournamentChange::QualifierOver) {
    // The qualifier is over, so the form is closed directly, without the `closeBattle` request
    // that Back and Close send first.
    client().get<Screens>().APPCloseForm(self(), true);
  }
}

void QualifierScreen::draw(std::optional<std::int64_t> mode) {
  Client& c = client();
  c.get<Effects>().Particle_effect(kJoinParticle, w(J::KXWidget608).ptr(),
                                   {.scaleX = 1, .scaleY = 1, .x = 80, .y = 120});
  // The matching flag outlives redraws: the control shown follows it.
  w(J::KXWidget608)->setVisible(!matching_);
  w(J::KXWidget120)->setVisible(matching_);
  // `draw` runs again on each new record, but the drag handler belongs to the list and must be
  // attached once; the flag prevents a second binding.
  if (!pullBound_) {
    pullBound_ = true;
    lists::reisitListDragEvent(c, self(), *w(J::ListScroll672), whileOpen(&QualifierScreen::more));
  }
  rankRows(false);
  const auto& rec = tournament(c).battle_Data();
  // Null when there is no record. The labels are then blank, the log has no lines and the
  // countdown starts from 0.
  const activity::OwnLines* my = rec ? &rec->myMegs : nullptr;
  w(J::KXLabel79)->setString(my ? slotText(my->slots, 1) : "");
  w(J::KXLabel84)->setString(my ? slotText(my->slots, 2) : "");
  w(J::KXLabel86)->setString(my ? slotText(my->slots, 3) : "");
  auto log = w(J::ListScroll188);
  const int lines = my ? static_cast<int>(my->list.size()) : 0;
  // The filler dereferences `my` without a test; that holds because `lines` is 0 when `my` is
  // null, leaving no row to fill.
  lists::fillRows<Line>(c, *log, lines, [&](const FormOf<Line>& row, int i) {
    richtext::creatTextPicInNode(c, *row.w(JL::KXTextPic887),
                                 richtext::text({my->list[static_cast<std::size_t>(i)], kMessageSize}),
                                 std::nullopt, 0, 0.5f);
  });
  inspirePanel();
  if (mode && *mode == 1) w(J::KXWidget477)->setVisible(false);
  countFrom_ = my ? my->_time : 0;
  // Shows the starting time at once instead of waiting for the first step of the timer. It also
  // replaces the text that slot 1 put into the same label above.
  tick(0);
  countdown_.startCounting(1.0, whileOpen(&QualifierScreen::tick));
}

// With `append` false this is the redraw of a new record; the paging object decides how many of
// the entries to show from the total and that flag. Without a record the total is 0.
void QualifierScreen::rankRows(bool append) {
  Client& c = client();
  const auto& rec = tournament(c).battle_Data();
  const int total = rec ? static_cast<int>(rec->entries.size()) : 0;
  const int shown = pages_.show(total, append);
  auto list = w(J::ListScroll672);
  auto me = self();
  lists::refillRows<Row>(
      c, *list, shown, [&](const FormOf<Row>& row) { bindForm(c, row, me, &QualifierScreen::bindRow); },
      [&](const FormOf<Row>& row, int i) {
        const auto& e = rec->entries[static_cast<std::size_t>(i)];
        row.w(JR::KXLabel37)->setString(e.slots.text(1));
        // Packs the three colour channels into one number, red highest: 255, 128, 0 gives
        // 0xFF8000.
        lists::showText(*row.w(JR::KXLabel41), e.slots.text(2),
                        (e.color.r << 16) | (e.color.g << 8) | e.color.b);
        row.w(JR::KXLabel42)->setString(e.slots.text(3));
        // Slot 4 can hold something other than a picture, so the badge is set only when the
        // variant really carries one.
        if (const auto* badge = std::get_if<activity::SlotPicture>(&e.slots[4])) {
          lists::setPicture(row.w(JR::KXWidget564).get(), badge->atlas, badge->id);
        }
        row.w(JR::KXBMPLabel565)->setString(e.slots.text(5));
        lists::showMedal(*row.w(JR::KXWidget38), i);
        c.get<UpLoadManager>().addNodePic(e.actor, row.w(JR::KXWidget39).ptr(), std::string(J::name));
      });
}

void QualifierScreen::inspirePanel() {
  Client& c = client();
  auto& hub = c.get<activity::HuodongHandle>();
  hub.materialSupply();
  // The binding has to name all four values; the two casts below mark the ones the panel does not
  // use, which keeps the compiler from warning.
  const auto& [gold, copper, stamina, level] = hub.getGoldAndMoney();
  (void)stamina;
  (void)level;
  const auto& rec = tournament(c).battle_Data();
  // Without an inspire record the panel shows the player's money and nothing else.
  const activity::InspireRecord* inspire = rec && rec->insprie ? &*rec->insprie : nullptr;
  w(J::KXLabel423)->setString(formats::ReturnNumStrByNum(static_cast<double>(copper)));
  w(J::KXLabel425)->setString(formats::ReturnNumStrByNum(static_cast<double>(gold)));
  w(J::KXLabel248)->setString(inspire ? inspire->slots.text(3) : "");
  w(J::KXLabel242)->setString(inspire ? inspire->slots.text(4) : "");
  w(J::KXLabel244)->setString(inspire ? inspire->slots.text(5) : "");
}

// Works from the starting value and the time elapsed rather than counting a field down: from 90,
// after 30, it shows 60. A step past the end is shown as 0, and the timer stops once nothing is
// left.
void QualifierScreen::tick(std::int64_t elapsed) {
  const std::int64_t left = countFrom_ - elapsed;
  w(J::KXLabel79)->setString(formats::formatDateStr(std::max<std::int64_t>(left, 0)));
  if (left > 0) return;
  countdown_.stop();
}

void QualifierScreen::onJoin(host::WidgetEvent) {
  // 1 joins and 0 cancels, through the same request. The button is not swapped here but in
  // `joined`, so a request that does not complete leaves the screen as it was.
  tournament(client()).JoinTheBattle(1, whileOpen(&QualifierScreen::joined));
}

void QualifierScreen::joined() {
  // The flag is set along with the widgets because `draw` reads it; without it the next record
  // would bring the Join button back during matching.
  matching_ = true;
  w(J::KXWidget608)->setVisible(false);
  w(J::KXWidget120)->setVisible(true);
}

void QualifierScreen::onCancel(host::WidgetEvent) {
  tournament(client()).JoinTheBattle(0, whileOpen(&QualifierScreen::cancelled));
}

void QualifierScreen::cancelled() {
  matching_ = false;
  w(J::KXWidget608)->setVisible(true);
  w(J::KXWidget120)->setVisible(false);
}

void QualifierScreen::onInspire(host::WidgetEvent) {
  tournament(client()).goldInspire(whileOpen(&QualifierScreen::inspired));
}

void QualifierScreen::onAddGold(host::WidgetEvent) {
  // The hub's state picks the jump mode: with the hub open the other forms are closed, otherwise
  // just this screen is.
  const bool hubOpen = activity::hub::isOpen(client());
  client().get<GlobleManager>().quickentry(
      self(), hubOpen ? GlobleManager::JumpMode::CloseOthers : GlobleManager::JumpMode::CloseCaller,
      QuickEntryId::Recharge);
}

void QualifierScreen::onRules(host::WidgetEvent) { client().get<Rules>().getEventRule(kRulesTopic); }

void QualifierScreen::onBack(host::WidgetEvent) {
  tournament(client()).closeBattle(whileOpen(&QualifierScreen::backDone));
}

void QualifierScreen::backDone() {
  Client& c = client();
  const auto& rec = tournament(c).battle_Data();
  // Read before `emptyQualifier` clears the tournament's qualifier state, and kept as a plain bool
  // so that the choice below does not depend on the record any more.
  const bool pushOpened = rec && rec->Opentype && *rec->Opentype == 1;
  tournament(c).emptyQualifier();
  close();
  if (pushOpened) {
    // The server opened it, so no hub led here: Back asks for the hub anew, as the main face
    // does, whether one is open or not.
    activity::hub::ask(c);
    return;
  }
  // Reached when the record is absent or does not say that the server opened the screen.
  activity::hub::backOrAsk(c);
}

void QualifierScreen::onClose(host::WidgetEvent) {
  tournament(client()).closeBattle(whileOpen(&QualifierScreen::closeDone));
}

// The client is fetched before `close()`, so closing the hub needs nothing from the screen that
// has just gone.
void QualifierScreen::closeDone() {
  Client& c = client();
  close();
  activity::hub::close(c);
}

void QualifierScreen::onRowSelected(host::WidgetEvent ev) { last_ = ev.index; }

void QualifierScreen::onRow(host::WidgetEvent) {
  const auto& rec = tournament(client()).battle_Data();
  // The remembered row may be out of date: a new record can be shorter than the one the row was
  // selected in, or be gone altogether. The tap then does nothing.
  if (!rec || last_ < 0 || last_ >= static_cast<int>(rec->entries.size())) return;
  client().get<Openers>().open(openers::ziliao_Open, rec->entries[static_cast<std::size_t>(last_)].id,
                               std::optional<ProxyPtr>(), std::optional<std::int64_t>());
}

}  // namespace pilgrim::arena

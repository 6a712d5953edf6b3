/*
 * Shows the qualification round: a ranking that grows as it is pulled, the player's own results
 * and log, the lineup panel and the countdown of the match time. onOpen() subscribes to the
 * tournament's changes and fills everything once; after that redraw() refreshes only the part a
 * change concerns. The countdown, the no-match text and one of the own lines share the label
 * KXLabel20, so the order in which they are written matters. The buttons send requests through
 * TournamentHandle, and matching_ decides which step the match and cancel buttons send.
 */
#include "arena/kuafu_qualification_screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "activity/tournament.h"
#include "core/client.h"
#include "framework/countdown.h"
#include "framework/effects/picture_service.h"
#include "framework/effects/rules.h"
#include "framework/formats.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "kit/openers.h"

namespace pilgrim::arena {

namespace {

using Q = layouts::huodong_kuafu03;
using QR = layouts::huodong_kuafuliebiao2;
using QL = layouts::huodong_kuafuliebiao3;
using activity::TournamentHandle;

constexpr std::int64_t kRulesTopic = 20;
// The countdown runs for times from 1 up to and including this value; anything else shows
// kNoMatchTime.
constexpr std::int64_t kLongestMatchWindow = 1800;
constexpr std::int64_t kLineupFlag = 1;  // the lineup screen comes back here when it closes
constexpr std::int64_t kCrossServerView = 1;
constexpr float kUnitScale = 0.58f;
constexpr int kMessageSize = 20;
constexpr const char* kNoMatchTime = "非比赛时间";

// The join step sent: the match state while Match shows is 0 (match), while Cancel shows 1.
constexpr std::int64_t kSubmitStep = 2;

constexpr std::array<const Q::W*, QualificationScreen::kCells> kUnitCells{
    &Q::KXWidget43, &Q::KXWidget44, &Q::KXWidget45, &Q::KXWidget46, &Q::KXWidget47};
// All of these are hidden on each refresh, and only the last is shown again, for a lineup with at
// least kCells units.
constexpr std::array<const Q::W*, QualificationScreen::kCells> kSupportFrames{
    &Q::KXWidget53, &Q::KXWidget54, &Q::KXWidget55, &Q::KXWidget56, &Q::KXWidget57};

TournamentHandle& tournament(Client& c) { return c.get<TournamentHandle>(); }

}  // namespace

void QualificationScreen::bind(Binder<QualificationScreen, Layout>& b) {
  b.touch(Q::KXWidget60, TouchEvent::UpInside, "QualificationMatch_Widget_Event_TouchUpInside",
          &QualificationScreen::onMatch);
  b.touch(Q::KXWidget67, TouchEvent::UpInside, "QualificationCancelMatch_Event_TouchUpInside",
          &QualificationScreen::onCancel);
  b.touch(Q::KXWidget61, TouchEvent::UpInside, "QualificationSunmit_Event_TouchUpInside",
          &QualificationScreen::onSubmit);
  b.touch(Q::KXWidget62, TouchEvent::UpInside, "QualificationChangeZX_Event_TouchUpInside",
          &QualificationScreen::onChangeLineup);
  b.touch(Q::KXWidget63, TouchEvent::UpInside, "QualificationBack_Widget_Event_TouchUpInside",
          &QualificationScreen::onBack);
  b.touch(Q::KXWidget64, TouchEvent::UpInside, "QualificationClose_Widget_Event_TouchUpInside",
          &QualificationScreen::onClose);
  b.touch(Q::KXWidget65, TouchEvent::UpInside, "QualificationGetRules_Event_TouchUpInside",
          &QualificationScreen::onRules);
  b.listIndex(Q::ListScroll10, "QualificationRank_KXListView_Event_IndexSelected",
              &QualificationScreen::onRowSelected);
  // Selecting a line of the log does nothing.
}

// The binding carries no row number, so onRow() has to go by lastindex_. It asks for a touch
// without a drag because the row lies in a list that is scrolled by dragging.
void QualificationScreen::bindRow(Binder<QualificationScreen, Row>& b) {
  b.touch(QR::KXWidget2, TouchEvent::DownUpNoDrag, "QualificationTouch_Event_TouchDownUp_NoDrag",
          &QualificationScreen::onRow);
}

void QualificationScreen::QualificationMain(Client& client, const ProxyPtr& parent) {
  open(client, parent);
}

void QualificationScreen::onOpen(const ProxyPtr& parent) {
  if (parent) parentForm_ = parent;
  follow(tournament(client()).changes);
  // Every opening starts out of matching, an open screen taken again too.
  showMatching(false);
  // onOpen() can run again on a screen that is already open. The flag keeps the pull handler from
  // being attached twice, which would load two portions for one pull.
  if (!pullBound_) {
    pullBound_ = true;
    lists::reisitListDragEvent(client(), self(), *w(Q::ListScroll10),
                               whileOpen(&QualificationScreen::more));
  }
  initQualificationData();
  const auto& zige = tournament(client()).zige();
  // Comes after initQualificationData(), which resets the power text and the support frames; the
  // other way round the lineup just drawn would lose them.
  if (zige && zige->refresh) RefreshMyBattlePeople();
}

// Keeps the flag and the two widgets in step: exactly one of KXWidget60 and KXWidget66 is visible.
void QualificationScreen::showMatching(bool matching) {
  matching_ = matching;
  w(Q::KXWidget60)->setVisible(!matching);
  w(Q::KXWidget66)->setVisible(matching);
}

// A new time or lineup redraws just its own part, and the end of the qualification closes the
// screen.
void QualificationScreen::redraw(const activity::TournamentChange& what) {
  switch (what.kind) {
    case activity::TournamentChange::Qualification: initQualificationData(); break;
    case activity::TournamentChange::QualificationTime: deciseBattle_setTime(); break;
    case activity::TournamentChange::Lineup: RefreshMyBattlePeople(); break;
    case activity::TournamentChange::QualificationOver:
      client().get<Screens>().APPCloseForm(self(), true);
      break;
    default: break;
  }
}

// Refills the screen from the record, including after a change while the player is scrolled down.
// The number of loaded rows is read before the refill, so a list of 30 rows asks for 30 again and
// does not fall back to the first portion.
void QualificationScreen::initQualificationData() {
  Client& c = client();
  const auto& zige = tournament(c).zige();
  const int loaded = static_cast<int>(w(Q::ListScroll10)->getListNodeCount());
  // The lineup panel starts empty: no power, no support frame but the fifth of a full lineup.
  w(Q::KXLabel42)->setString("战力：0");
  for (const auto* frame : kSupportFrames) w(*frame)->setVisible(false);
  const bool full = zige && zige->zhenrong && static_cast<int>(zige->zhenrong->units.size()) >= kCells;
  w(*kSupportFrames.back())->setVisible(full);
  // A refill keeps as many rows as the player had loaded, ten at least.
  rankRows(std::max(loaded, kRowsAPull));
  // Only a whole qualification record carries the own lines.
  if (zige && zige->_type) {
    const auto& my = zige->myMegs;
    w(Q::KXLabel20)->setString(my.slots.text(1));
    w(Q::KXLabel21)->setString(my.slots.text(2));
    w(Q::KXLabel22)->setString(my.slots.text(3));
    lists::fillRows<Line>(c, *w(Q::ListScroll30), static_cast<int>(my.list.size()),
                          [&](const FormOf<Line>& row, int i) {
                            richtext::creatTextPicInNode(
                                c, *row.w(QL::KXTextPic2),
                                richtext::text({my.list[static_cast<std::size_t>(i)], kMessageSize}),
                                std::nullopt, 0, 0.5f);
                          });
    w(Q::KXLabel23)->setString(std::to_string(my.leftOppr) + "/" + std::to_string(my.allOppr));
  }
  // Has to come last: KXLabel20 has just been given a text of the own lines, and the countdown or
  // the no-match text replaces it.
  deciseBattle_setTime();
}

// Shows the first count entries, or fewer if the ranking is shorter: 30 asked of 25 gives 25.
// Without a record the total is 0, so the row callback, which reads the record unchecked, is not
// run.
void QualificationScreen::rankRows(int count) {
  Client& c = client();
  const auto& zige = tournament(c).zige();
  const int total = zige ? static_cast<int>(zige->entries.size()) : 0;
  shownRows_ = std::min(total, count);
  auto me = self();
  lists::refillRows<Row>(
      c, *w(Q::ListScroll10), shownRows_,
      [&](const FormOf<Row>& row) { bindForm(c, row, me, &QualificationScreen::bindRow); },
      [&](const FormOf<Row>& row, int i) {
        const auto& e = zige->entries[static_cast<std::size_t>(i)];
        row.w(QR::KXLabel4)->setString(e.slots.text(1));
        lists::showText(*row.w(QR::KXLabel6), e.slots.text(2),
                        (e.color.r << 16) | (e.color.g << 8) | e.color.b);
        row.w(QR::KXLabel7)->setString(e.slots.text(3));
        if (const auto* badge = std::get_if<activity::SlotPicture>(&e.slots[4])) {
          lists::setPicture(row.w(QR::KXWidget8).get(), badge->atlas, badge->id);
        }
        row.w(QR::KXBMPLabel9)->setString(e.slots.text(5));
        row.w(QR::KXLabel10)->setString(e.slots.text(6));
        // Places 1 to 3 wear their medals.
        auto medal = row.w(QR::KXWidget3);
        medal->setVisible(i < 3);
        // Pictures 79, 80 and 81 belong to places 1, 2 and 3.
        if (i < 3) lists::setPicture(medal.get(), "ui", 79 + i);
        c.get<UpLoadManager>().addNodePic(e.actor, row.w(QR::KXWidget5).ptr(), std::string(Q::name));
      });
}

// Fills the list again with a larger count instead of appending. At the end of the ranking the
// count is capped, so a further pull shows the same rows.
void QualificationScreen::more(const ProxyPtr&, int) { rankRows(shownRows_ + kRowsAPull); }

// Chooses between the countdown and the no-match text; a missing record counts as time 0. Stopping
// the timer matters in the second case, or an earlier countdown would write over the text.
void QualificationScreen::deciseBattle_setTime() {
  const auto& zige = tournament(client()).zige();
  battleTime_ = zige ? zige->_time : 0;
  if (battleTime_ > kLongestMatchWindow || battleTime_ <= 0) {
    w(Q::KXLabel20)->setString(kNoMatchTime);
    endCountdown();
    return;
  }
  // Writes the full time at once, without waiting for the timer.
  tick(0);
  countdown_.startCounting(1.0, whileOpen(&QualificationScreen::tick));
}

// With battleTime_ at 120, an elapsed 120 still shows 0; at 121 the countdown stops and the
// no-match text takes its place.
void QualificationScreen::tick(std::int64_t elapsed) {
  const std::int64_t left = battleTime_ - elapsed;
  if (left < 0) {
    endCountdown();
    w(Q::KXLabel20)->setString(kNoMatchTime);
    return;
  }
  w(Q::KXLabel20)->setString(formats::formatDateStr(left));
}

void QualificationScreen::endCountdown() {
  countdown_.stop();
}

// Draws the lineup panel alone. Without a lineup it returns before touching anything, so the panel
// stays as it was.
void QualificationScreen::RefreshMyBattlePeople() {
  Client& c = client();
  const auto& zige = tournament(c).zige();
  if (!zige || !zige->zhenrong) return;
  const auto& lineup = *zige->zhenrong;
  c.get<UpLoadManager>().addNodePic(lineup.Headactor, w(Q::KXWidget41).ptr(), std::string(Q::name));
  for (const auto* frame : kSupportFrames) w(*frame)->setVisible(false);
  w(Q::KXLabel42)->setString("战力：" + std::to_string(lineup.zhanli));
  const int n = static_cast<int>(lineup.units.size());
  for (int k = 0; k < kCells; ++k) {
    auto cell = w(*kUnitCells[static_cast<std::size_t>(k)]);
    // Null past the end of the lineup. Such a cell, like that of a unit without an icon, has its
    // picture cleared so that no former member stays in it.
    const auto* unit = k < n ? &lineup.units[static_cast<std::size_t>(k)] : nullptr;
    if (unit && unit->icon) {
      lists::showPicture(*cell, unit->icon->atlas, unit->icon->id, kUnitScale);
    } else {
      lists::showPicture(*cell, std::nullopt);
    }
  }
  // A sixth member and beyond have no cell.
  if (n >= kCells) w(*kSupportFrames.back())->setVisible(true);
}

// Sends the step that fits the current state, 0 while not matching and 1 while matching.
// onCancel() sends by the same rule and differs only in its callback.
void QualificationScreen::onMatch(host::WidgetEvent) {
  tournament(client()).CrossSeverJoinBattle(whileOpen(&QualificationScreen::matched),
                                            matching_ ? 1 : 0);
}

void QualificationScreen::onCancel(host::WidgetEvent) {
  tournament(client()).CrossSeverJoinBattle(whileOpen(&QualificationScreen::cancelled),
                                            matching_ ? 1 : 0);
}

void QualificationScreen::onSubmit(host::WidgetEvent) {
  // No callback is passed, so the submit itself changes nothing on this screen.
  tournament(client()).CrossSeverJoinBattle({}, kSubmitStep);
}

// Closes this screen and the hub before the lineup screen opens. The client is fetched first, so
// nothing has to be asked of the closed screen.
void QualificationScreen::onChangeLineup(host::WidgetEvent) {
  Client& c = client();
  close();
  closeHub(c);
  c.get<Openers>().open(openers::Formation_Open, std::optional<std::int64_t>(kLineupFlag));
}

void QualificationScreen::onBack(host::WidgetEvent) {
  // A match asked for stays with the server: Back sends no cancel.
  tournament(client()).AgreementCrossSeverBattle(whileOpen(&QualificationScreen::backDone));
}

// Shows the parent again if its form is still there, and otherwise calls CrossSeverBattleOpen().
// This screen closes only after that.
void QualificationScreen::backDone() {
  Client& c = client();
  matching_ = false;
  auto parent = parentForm_.lock();
  if (parent && !parent->wiped() && parent->form) {
    parent->form->setVisible(true);
  } else {
    tournament(c).CrossSeverBattleOpen();
  }
  close();
}

// Leaves without showing the parent: the hub is closed too, and the tournament is told last.
void QualificationScreen::onClose(host::WidgetEvent) {
  Client& c = client();
  matching_ = false;
  close();
  closeHub(c);
  tournament(c).CrossSeverCloseOrBack({});
}

// Does nothing when no hub is open.
void QualificationScreen::closeHub(Client& c) {
  if (auto hub = c.get<Screens>().getselfByxml(TournamentHandle::kCrossHub)) {
    c.get<Screens>().APPCloseForm(hub, true);
  }
}

void QualificationScreen::onRules(host::WidgetEvent) {
  client().get<Rules>().getEventRule(kRulesTopic);
}

void QualificationScreen::onRow(host::WidgetEvent) {
  const auto& zige = tournament(client()).zige();
  // lastindex_ may come from before a refill, and the ranking can have become shorter since, so it
  // is checked against the present entries.
  if (!zige || lastindex_ < 0 || lastindex_ >= static_cast<int>(zige->entries.size())) return;
  client().get<Openers>().open(openers::ziliao_Open,
                               zige->entries[static_cast<std::size_t>(lastindex_)].id,
                               std::optional<ProxyPtr>(), std::optional<std::int64_t>(kCrossServerView));
}

}  // namespace pilgrim::arena

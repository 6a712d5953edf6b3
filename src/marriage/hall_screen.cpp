/*
 * Runs the marriage hall: the player's figure and marriage at the top, and below it a list of
 * contests and weddings with the time left for each. Notices from the marriage records redraw the
 * whole hall or one row, take a row out, or hide, show and close the hall around the couple room.
 * List node k stands for record row k, so the two have to change together. A touch on a row acts
 * on the index the list reported last, and a one-second count keeps the times running.
 */
#include "marriage/hall_screen.h"

#include <algorithm>
#include <string>

#include "activity/hub.h"
#include "core/client.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/rules.h"
#include "framework/formats.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "marriage/couple_room_screen.h"
#include "marriage/proposal_screen.h"

namespace pilgrim::marriage {

namespace {

using L = layouts::jh_01;
using R = layouts::jh_02;

constexpr const char* kSheet = "marry";
constexpr const char* kSkeleton = "jiehun";
constexpr const char* kRing = "aixinguangquan";
constexpr float kRingDy = -30;
constexpr int kPowerProperty = 17;
constexpr int kFigureAction = 1;
constexpr int kRowNormal = 25, kRowSelected = 26;
constexpr int kContestJoin = 12, kContestJoinPressed = 13;
constexpr int kWeddingJoin = 3, kWeddingJoinPressed = 4;
constexpr int kMale = 45, kFemale = 46;
constexpr const char* kNone = "无";
constexpr const char* kNoIntimacy = "--";

MarryHandle& handle(Client& c) { return c.get<MarryHandle>(); }

// States 1 and 3 read the same, and an unknown state gives an empty text, so the row is still
// drawn.
std::string stateText(std::int64_t state) {
  switch (state) {
    case 1:
    case 3:
      return "正在进行";
    case 2:
      return "即将开始";
    case 4:
      return "婚礼结束";
    default:
      return "";
  }
}

// Does no range check of its own; the callers compare the index with the list's node count first.
FormOf<R> rowAt(host::Widget& list, std::size_t k) {
  return FormOf<R>(list.getNodeByIndex(static_cast<int>(k)));
}

}  // namespace

void HallScreen::bind(Binder<HallScreen, Layout>& b) {
  b.touch(L::KXWidget221, TouchEvent::UpInside, "jh_01_KXWidget221_Event_TouchUpInside",
          &HallScreen::onPropose);
  b.touch(L::KXWidget269, TouchEvent::UpInside, "jh_01_KXWidget269_Event_TouchUpInside",
          &HallScreen::onDivorce);
  b.touch(L::KXWidget223, TouchEvent::UpInside, "jh_01_KXWidget223_Event_TouchUpInside",
          &HallScreen::onHostContest);
  b.touch(L::KXWidget516, TouchEvent::UpInside, "jh_01_KXWidget516_Event_TouchUpInside",
          &HallScreen::onCoupleDungeon);
  b.touch(L::KXWidget218, TouchEvent::UpInside, "jh_01_KXWidget218_Event_TouchUpInside",
          &HallScreen::onRules);
  b.touch(L::KXWidget107, TouchEvent::UpInside, "jh_01_KXWidget107_Event_TouchUpInside",
          &HallScreen::onBack);
  b.touch(L::KXWidget152, TouchEvent::UpInside, "jh_01_KXWidget152_Event_TouchUpInside",
          &HallScreen::onClose);
  b.listIndex(L::ListScroll146, "jh_01_ListScroll146_Event_IndexSelected",
              &HallScreen::onIndexSelected);
}

// All three touch areas of a row take over the reported index through select(); they differ in
// what follows: the highlight, the join, or nothing more.
void HallScreen::bindRow(Binder<HallScreen, Row>& b) {
  b.touch(R::KXWidget70, TouchEvent::DownUpNoDrag, "jh_02_KXWidget70_Event_TouchDownUp_NoDrag",
          &HallScreen::onRow);
  b.touch(R::KXWidget71, TouchEvent::DownUpNoDrag, "jh_02_KXWidget71_Event_TouchDownUp_NoDrag",
          &HallScreen::onJoin);
  b.touch(R::KXWidget46, TouchEvent::DownUpNoDrag, "jh_02_KXWidget46_Event_TouchDownUp_NoDrag",
          &HallScreen::onRowIcon);
}

// ---------------------------------------------------------------- drawing

void HallScreen::jh_01_Main(Client& client) { open(client); }

void HallScreen::onOpen() {
  follow(handle(client()).changes);
  drawAll();
}

void HallScreen::redraw(const MarryChange& what) {
  switch (what.kind) {
    case MarryChange::Hall:
    case MarryChange::Forgotten:
      drawAll();
      break;
    case MarryChange::Row:
      drawRow(what.row);
      break;
    case MarryChange::RowRemoved:
      removeRow(what.row);
      break;
    // The hall is hidden and not closed, so it goes on following the notices and RoomLeft can show
    // it again.
    case MarryChange::RoomEntered:
      form->setVisible(false);
      break;
    case MarryChange::RoomLeft:
      form->setVisible(true);
      break;
    case MarryChange::RoomClosed:
      close();
      break;
    // Kinds that do not concern the hall are passed over, since other screens follow the same
    // notices.
    default:
      break;
  }
}

void HallScreen::drawAll() {
  Client& c = client();
  const auto& rows = handle(c).marry_marrylist();
  auto me = self();
  // The first callback ties a row's touches to this screen, the second fills it by its index.
  // drawRow() fetches the node from the list itself, which lets a single row notice use the same
  // code.
  lists::refillRows<Row>(
      c, *w(L::ListScroll146), static_cast<int>(rows.size()),
      [&](const FormOf<Row>& row) { bindForm(c, row, me, &HallScreen::bindRow); },
      [&](const FormOf<Row>&, int i) { drawRow(static_cast<std::size_t>(i)); });
  drawTop();
  // The callback is bound to the open screen, so the count does not reach a hall that has been
  // closed.
  countdown_.startCounting(1.0, whileOpen(&HallScreen::countdown));
}

void HallScreen::drawTop() {
  Client& c = client();
  auto& hero = c.host().game().getGameHero();
  lists::showText(*w(L::KXLabel253), hero.chName());
  // A property the hero does not have is shown as 0.
  lists::showText(*w(L::KXLabel255), std::to_string(hero.getPropValue(kPowerProperty).value_or(0)));
  c.get<Effects>().changeEquip_effect(w(L::KXWidget240).ptr(), std::nullopt, kFigureAction,
                                      std::nullopt, std::nullopt, std::nullopt);
  actions::setBtnSkeletonAniState(c, *w(L::KXWidget239), 0, kSkeleton, kRing, 0, kRingDy, true);
  const MarryData& data = handle(c).marry_data();
  // One flag decides the three texts and which of the two widgets shows. Unmarried, the labels
  // read "无", "无" and "--" and KXWidget92 is visible; married, they carry the record's values and
  // KXWidget81 takes its place.
  const bool married = data.married();
  lists::showText(*w(L::KXLabel263), married ? data.peiou : kNone);
  lists::showText(*w(L::KXLabel86), married ? data.jnr : kNone);
  lists::showText(*w(L::KXLabel259), married ? std::to_string(data.qinmidu) : kNoIntimacy);
  w(L::KXWidget92)->setVisible(!married);
  w(L::KXWidget81)->setVisible(married);
}

void HallScreen::drawRow(std::size_t k) {
  Client& c = client();
  auto list = w(L::ListScroll146);
  const auto& rows = handle(c).marry_marrylist();
  // Records and list can differ in length for a moment, so both are checked: with three records
  // and two nodes, row 2 is skipped.
  if (k >= rows.size() || k >= static_cast<std::size_t>(list->getListNodeCount())) return;
  const MarryRow& r = rows[k];
  FormOf<R> row = rowAt(*list, k);
  lists::showText(*row.w(R::KXLabel73), r.name);
  lists::showText(*row.w(R::KXLabel76), std::to_string(r.renqi));
  lists::showText(*row.w(R::KXLabel75), r.contest() ? "比武招亲" : "婚礼");
  lists::showText(*row.w(R::KXLabel74), stateText(r.state));
  lists::showText(*row.w(R::KXLabel72),
                  formats::formatDateStr(handle(c).shownLeft(k, c.host().scheduler().time())));
  // Contest and wedding rows set both the button and the picture, because a row may be redrawn
  // after holding the other kind; a wedding therefore clears the picture instead of leaving it. In
  // a contest, school 2 or 3 gives picture 45 and any other school 46.
  if (r.contest()) {
    lists::setBtnBackground(row.w(R::KXWidget71).get(), kContestJoin, kContestJoinPressed, kSheet);
    lists::showPicture(*row.w(R::KXWidget11), kSheet,
                       r.school == 2 || r.school == 3 ? kMale : kFemale);
  } else {
    lists::setBtnBackground(row.w(R::KXWidget71).get(), kWeddingJoin, kWeddingJoinPressed, kSheet);
    lists::showPicture(*row.w(R::KXWidget11), std::nullopt);
  }
}

// Later nodes move up by one: after node 1 of four is removed, the old node 2 answers to index 1.
// The record has to lose the same row, or times and joins would go to the wrong one.
void HallScreen::removeRow(std::size_t k) {
  auto list = w(L::ListScroll146);
  if (k >= static_cast<std::size_t>(list->getListNodeCount())) return;
  list->removeNode(static_cast<int>(k));
  list->RefreshLayout();
}

void HallScreen::countdown(std::int64_t) {
  Client& c = client();
  auto& h = handle(c);
  auto list = w(L::ListScroll146);
  const std::int64_t now = c.host().scheduler().time();
  // Takes the shorter of the two lengths, so neither the record nor the list is read past its end.
  const std::size_t shown = std::min(h.marry_marrylist().size(),
                                     static_cast<std::size_t>(list->getListNodeCount()));
  for (std::size_t k = 0; k < shown; ++k) {
    // A row without a time to count gives no value and is shown as 0, which does not ask for a
    // refresh.
    std::int64_t left = h.tick(k, now).value_or(0);
    // Only a time below zero asks the server for the row again: 0 is shown as it is, while -1 is
    // shown as 0 and sends the request with the row's id.
    if (left < 0) {
      left = 0;
      h.refreshmarry(h.marry_marrylist()[k].id);
    }
    lists::showText(*rowAt(*list, k).w(R::KXLabel72), formats::formatDateStr(left));
  }
}

// ---------------------------------------------------------------- the list

void HallScreen::onIndexSelected(host::WidgetEvent ev) {
  // Only remembers what the list reported; a negative index becomes row 0. It turns into the
  // selection when a row is touched.
  reported_ = ev.index >= 0 ? static_cast<std::size_t>(ev.index) : 0;
}

void HallScreen::select() { selected_ = reported_; }

void HallScreen::onRow(host::WidgetEvent) {
  select();
  auto list = w(L::ListScroll146);
  // The last report may be older than a removal, so the index is checked against the nodes there
  // are now.
  if (reported_ >= static_cast<std::size_t>(list->getListNodeCount())) return;
  // The old highlight is held weakly, as its row may have been removed or refilled since. It is
  // reset before the new one is set, so a second touch on the same row leaves it highlighted.
  if (auto before = highlighted_.lock()) {
    lists::setPicture(before.get(), kSheet, kRowNormal);
  }
  auto background = rowAt(*list, reported_).w(R::KXWidget70);
  lists::setPicture(background.get(), kSheet, kRowSelected);
  highlighted_ = background.ptr();
}

void HallScreen::onJoin(host::WidgetEvent) {
  // The join button can be touched without the row having been chosen first, so it takes over the
  // reported index itself.
  select();
  const auto& rows = handle(client()).marry_marrylist();
  // The index is checked against the records here, not the nodes, because the id and the kind sent
  // come from the record.
  if (!selected_ || *selected_ >= rows.size()) return;
  const MarryRow& r = rows[*selected_];
  handle(client()).joinbwzq(r.id, r.iszhaoqin);
}

void HallScreen::onRowIcon(host::WidgetEvent) { select(); }

// ---------------------------------------------------------------- the buttons

void HallScreen::onPropose(host::WidgetEvent) {
  // The proposal screen opens at the completion, and only if the hall is still open by then.
  handle(client()).openPropose(whileOpen(&HallScreen::proposalReady));
}

void HallScreen::proposalReady() { ProposalScreen::jh_04_Main(client()); }

// No confirm of its own: the server judges the divorce, and a changed marriage comes with a
// hall push; the completion only draws the hall again.
void HallScreen::onDivorce(host::WidgetEvent) {
  handle(client()).divorce(whileOpen(&HallScreen::drawAll));
}

void HallScreen::onHostContest(host::WidgetEvent) { handle(client()).createbwzq(); }

void HallScreen::onCoupleDungeon(host::WidgetEvent) {
  // The hall stays visible for now; it hides when the room's entry is announced, so a request that
  // does not complete leaves it as it was.
  CoupleRoomScreen::EnterMarryCopy(client());
}

void HallScreen::onRules(host::WidgetEvent) { client().get<Rules>().getEventRule(kRulesTopic); }

void HallScreen::onBack(host::WidgetEvent) {
  Client& c = client();
  // Going back calls the hub first and closes the hall after it, while onClose() closes the hall
  // first and then the hub. Both take the client before close(), so the screen is not needed
  // afterwards.
  activity::hub::back(c, std::nullopt);
  close();
}

void HallScreen::onClose(host::WidgetEvent) {
  Client& c = client();
  close();
  activity::hub::close(c);
}

}  // namespace pilgrim::marriage

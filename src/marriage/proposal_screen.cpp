/*
 * Lists the stored candidates, keeps one chosen and sends the proposal to that one. A fill chooses
 * row 0; later the list's index event sets `reported_`, and a touch on a row copies it to
 * `selected_` and moves the marked picture. The screen closes through the request's callback.
 */
#include "marriage/proposal_screen.h"

#include <string>

#include "core/client.h"
#include "framework/effects/effects.h"
#include "framework/screens.h"
#include "framework/widgets/lists.h"
#include "marriage/marry_handle.h"
#include "messages/roll_messages.h"

namespace pilgrim::marriage {

namespace {

using L = layouts::jh_04;
using R = layouts::jh_05;

constexpr const char* kSheet = "marry";
constexpr int kRowNormal = 8, kRowChosen = 42;
constexpr int kFigureKind = 1;
constexpr float kFigureScale = 0.75f;

MarryHandle& handle(Client& c) { return c.get<MarryHandle>(); }

}  // namespace

void ProposalScreen::bind(Binder<ProposalScreen, Layout>& b) {
  b.listIndex(L::ListScroll131, "jh_04_ListScroll131_Event_IndexSelected",
              &ProposalScreen::onIndexSelected);
  b.scroll(L::ListScroll131.name, "jh_04_ListScroll131_ScrollBegin", &ProposalScreen::onScroll);
  b.touch(L::KXWidget69, TouchEvent::UpInside, "jh_04_KXWidget69_Event_TouchUpInside",
          &ProposalScreen::onPropose);
  b.touch(L::KXWidget90, TouchEvent::UpInside, "jh_04_KXWidget90_Event_TouchUpInside",
          &ProposalScreen::onClose);
}

void ProposalScreen::bindRow(Binder<ProposalScreen, Row>& b) {
  b.touch(R::KXWidget29, TouchEvent::DownUpNoDrag, "jh_05_KXWidget29_Event_TouchDownUp_NoDrag",
          &ProposalScreen::onRow);
}

void ProposalScreen::jh_04_Main(Client& client) { open(client); }

void ProposalScreen::onOpen() { fill(); }

void ProposalScreen::fill() {
  Client& c = client();
  const auto& candidates = handle(c).marry_friendlist();
  selected_ = 0;
  reported_ = 0;
  // Dropped before the refill, so `mark` does not repaint a background from the earlier fill.
  marked_.reset();
  auto me = self();
  auto& effects = c.get<Effects>();
  // Row i shows candidate i, which lets `selected_` index both the list and the records.
  lists::fillRows<Row>(c, *w(L::ListScroll131), static_cast<int>(candidates.size()),
                       [&](const FormOf<Row>& row, int i) {
                         bindForm(c, row, me, &ProposalScreen::bindRow);
                         const Candidate& cand = candidates[static_cast<std::size_t>(i)];
                         lists::showText(*row.w(R::KXLabel109), cand.name);
                         effects.SetRoleSkeletonPicture(row.w(R::KXWidget105).ptr(), cand.actorname,
                                                        kFigureKind, kFigureScale);
                         lists::setPicture(row.w(R::KXWidget29).get(), kSheet, kRowNormal);
                       });
  // With no candidates this returns at once and `selected_` stays 0, which `onPropose` refuses
  // because 0 is not below a size of 0.
  mark(0);
  arrows();
}

void ProposalScreen::mark(std::size_t row) {
  auto list = w(L::ListScroll131);
  if (row >= static_cast<std::size_t>(list->getListNodeCount())) return;
  // The old row is reset before the new one is painted, so marking the same row twice still leaves
  // it chosen. The weak pointer gives null once that widget is gone.
  if (auto before = marked_.lock()) lists::setPicture(before.get(), kSheet, kRowNormal);
  auto background = FormOf<R>(list->getNodeByIndex(static_cast<int>(row))).w(R::KXWidget29);
  lists::setPicture(background.get(), kSheet, kRowChosen);
  marked_ = background.ptr();
}

void ProposalScreen::arrows() {
  lists::isListInHeadOrEnd(0, w(L::KXWidget132).get(), w(L::KXWidget134).get(),
                           *w(L::ListScroll131));
}

void ProposalScreen::onIndexSelected(host::WidgetEvent ev) {
  reported_ = ev.index >= 0 ? static_cast<std::size_t>(ev.index) : 0;
}

void ProposalScreen::onScroll(host::WidgetEvent) { arrows(); }

void ProposalScreen::onRow(host::WidgetEvent) {
  // The touch itself is not asked for a row, so the list must have reported its index before this
  // runs.
  selected_ = reported_;
  mark(selected_);
}

void ProposalScreen::onPropose(host::WidgetEvent) {
  Client& c = client();
  const auto& candidates = handle(c).marry_friendlist();
  const auto rows = static_cast<std::size_t>(w(L::ListScroll131)->getListNodeCount());
  // Both sizes are checked because a push can replace the records after the rows were drawn: with
  // five rows shown and three candidates stored, a choice of row 4 sends nothing.
  if (selected_ >= rows || selected_ >= candidates.size()) {
    c.get<RollMessages>().msgBoxRoll_main(std::string("请选择一个求婚对象"));
    return;
  }
  handle(c).makePropose(whileOpen(&ProposalScreen::proposed), candidates[selected_].id);
}

void ProposalScreen::proposed() { close(); }

void ProposalScreen::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::marriage

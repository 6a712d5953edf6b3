/*
 * Shows the three stages of the cross-server tournament and the list of servers in the area, both
 * drawn from the one overview record kept by TournamentHandle. A tap on a stage or on the server
 * list first sends a request, and the next screen opens from its completion, not from the tap. The
 * hub follows the handle's changes and fills itself again when the overview changes, while the
 * server list is filled only when it opens. Before the record arrives, both screens draw blank.
 */
#include "arena/kuafu_hub_screen.h"

#include <array>
#include <string>

#include "activity/tournament.h"
#include "arena/kuafu_qualification_screen.h"
#include "core/client.h"
#include "framework/effects/rules.h"
#include "framework/screens.h"
#include "framework/widgets/lists.h"

namespace pilgrim::arena {

namespace {

using H = layouts::huodong_kuafumain;
using A = layouts::huodong_kuafu02;
using AR = layouts::huodong_kuafuliebiao1;
using activity::TournamentHandle;

constexpr std::int64_t kRulesTopic = 20;

// Each stage's three labels (its two texts and its state) and its enter button.
struct StageWidgets {
  std::array<const H::W*, 3> labels;
  const H::W* enter;
};
// The index is the stage number that bind() hands to onEnter(), so this table, kAsks and the
// record's main array must keep the same order. Within a row, label 0 takes text slot 1 and label
// 2 takes slot 3.
constexpr std::array<StageWidgets, KuafuHubScreen::kStages> kStageWidgets{{
    {{&H::KXLabel11, &H::KXLabel12, &H::KXLabel13}, &H::KXWidget14},
    {{&H::KXLabel21, &H::KXLabel22, &H::KXLabel23}, &H::KXWidget24},
    {{&H::KXLabel31, &H::KXLabel32, &H::KXLabel33}, &H::KXWidget34},
}};
// What each enter button asks for: the qualification, the knockout (the server picks the
// group) and the final.
struct StageAsk {
  std::int64_t stage, group;
};
constexpr std::array<StageAsk, KuafuHubScreen::kStages> kAsks{{{0, 0}, {1, 9}, {2, 8}}};

// Paired by index with kCellNames: entry k is the cell and its label for name slot k + 1.
constexpr std::array<const AR::W*, 3> kCells{&AR::KXWidget2, &AR::KXWidget4, &AR::KXWidget6};
constexpr std::array<const AR::W*, 3> kCellNames{&AR::KXLabel3, &AR::KXLabel5, &AR::KXLabel7};

TournamentHandle& tournament(Client& c) { return c.get<TournamentHandle>(); }

}  // namespace

// ---------------------------------------------------------------- the hub

void KuafuHubScreen::bind(Binder<KuafuHubScreen, Layout>& b) {
  for (int stage = 0; stage < kStages; ++stage) {
    // The stage is captured by value because the handler runs long after this loop has ended.
    b.touch(*kStageWidgets[static_cast<std::size_t>(stage)].enter, TouchEvent::UpInside,
            "CrossSeverBattle_EnterConmpetition_Event_TouchUpInside",
            [stage](KuafuHubScreen& s, host::WidgetEvent) { s.onEnter(stage); });
  }
  b.touch(H::KXWidget41, TouchEvent::UpInside,
          "CrossSeverBattle_ViewSevers_Widget_Event_TouchUpInside", &KuafuHubScreen::onServers);
  b.touch(H::KXWidget42, TouchEvent::UpInside, "CrossSeverBattle_ViewRules_Event_TouchUpInside",
          &KuafuHubScreen::onRules);
  b.touch(H::KXWidget43, TouchEvent::UpInside, "CrossSeverBattle_Close_Event_TouchUpInside",
          &KuafuHubScreen::onClose);
}

void KuafuHubScreen::BatteleCrossSeversMain(Client& client) { open(client); }

void KuafuHubScreen::onOpen() {
  // A hub asked for while a stage screen kept it hidden shows again: opened, it must be seen.
  if (form) form->setVisible(true);
  follow(tournament(client()).changes);
  fill();
}

// Visibility is not checked, so a hub hidden behind a stage screen is already up to date when it
// is shown again.
void KuafuHubScreen::redraw(const activity::TournamentChange& what) {
  if (what.kind == activity::TournamentChange::Overview) fill();
}

void KuafuHubScreen::fill() {
  const auto& overview = tournament(client()).kuafu_Data();
  for (std::size_t k = 0; k < kStageWidgets.size(); ++k) {
    // Null until the record exists; the labels then become empty and the enter buttons are hidden.
    const activity::CrossStage* stage = overview ? &overview->main[k] : nullptr;
    const auto& widgets = kStageWidgets[k];
    for (std::size_t slot = 0; slot < widgets.labels.size(); ++slot) {
      w(*widgets.labels[slot])->setString(stage ? stage->slots.text(static_cast<int>(slot) + 1) : "");
    }
    // A running and an ended stage can both be entered; one not started cannot.
    w(*widgets.enter)->setVisible(stage && stage->_type != 0);
  }
  w(H::KXLabel40)->setString(overview ? overview->myState : "");
}

void KuafuHubScreen::onEnter(int stage) {
  const StageAsk ask = kAsks[static_cast<std::size_t>(stage)];
  // The stage number travels with the completion, since entered() needs it to choose the screen.
  // For example, stage 2 asks for stage 2, group 8, and then calls entered(2).
  tournament(client()).AgreementQualification(whileOpen(&KuafuHubScreen::entered, stage),
                                              ask.stage, ask.group);
}

void KuafuHubScreen::entered(int stage) {
  Client& c = client();
  // The hub stays open, hidden, as the stage screen's parent.
  form->setVisible(false);
  if (stage == 0) {
    QualificationScreen::QualificationMain(c, self());
    return;
  }
  // Stages 1 and 2 share this opener, and the stage number is not passed to it.
  c.get<Openers>().open(openers::WeedoutMain, true);
}

void KuafuHubScreen::onServers(host::WidgetEvent) {
  tournament(client()).AgreementSelectArea(whileOpen(&KuafuHubScreen::serversCame));
}

void KuafuHubScreen::serversCame() { AreaScreen::ViewAreaMain(client()); }

void KuafuHubScreen::onRules(host::WidgetEvent) { client().get<Rules>().getEventRule(kRulesTopic); }

void KuafuHubScreen::onClose(host::WidgetEvent) {
  // Taken before close() so that the steps after it no longer depend on this screen.
  Client& c = client();
  close();
  if (auto hub = c.get<Screens>().getselfByxml(TournamentHandle::kHub)) {
    c.get<Screens>().APPCloseForm(hub, true);
  }
}

// ---------------------------------------------------------------- the server list

void AreaScreen::bind(Binder<AreaScreen, Layout>& b) {
  b.touch(A::KXWidget5, TouchEvent::UpInside, "selectArea_Widget_Event_TouchUpInside",
          &AreaScreen::onClose);
  b.listIndex(A::ListScroll4, "CrossSeverBattle_KXListView_Event_IndexSelected",
              &AreaScreen::onRowSelected);
}

void AreaScreen::ViewAreaMain(Client& client) { open(client); }

void AreaScreen::refreshList() {
  Client& c = client();
  const auto& overview = tournament(c).kuafu_Data();
  // Null when either the overview or its area is absent. The row count is then 0, so the row
  // callback, which dereferences this pointer, has no row to fill.
  const activity::ServerArea* area = overview && overview->saiqu ? &*overview->saiqu : nullptr;
  w(A::KXLabel3)->setString(area ? area->name : "");
  const int rows = area ? static_cast<int>(area->rows.size()) : 0;
  lists::fillRows<Row>(c, *w(A::ListScroll4), rows, [&](const FormOf<Row>& row, int i) {
    const auto& names = area->rows[static_cast<std::size_t>(i)];
    for (std::size_t k = 0; k < kCells.size(); ++k) {
      const int slot = static_cast<int>(k) + 1;
      // Name slots count from 1. A row with two names has no slot 3, so its third cell, KXWidget6,
      // is hidden.
      row.w(*kCellNames[k])->setString(names.text(slot));
      // The last row holds one to three names: its cells past them are hidden.
      row.w(*kCells[k])->setVisible(names.has(slot));
    }
  });
}

void AreaScreen::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::arena

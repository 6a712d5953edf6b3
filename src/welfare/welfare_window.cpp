/*
 * Opens the welfare window once its data has come, fills the offer list and shows one offer's
 * panel at a time. A tap on a row goes through `onListIndex`, `onRow` and the handle's request to
 * `switchTo`, and `selected_` moves only there, once the offer is loaded. A panel is built when
 * its offer is first shown and then kept in `panels_` until `wipe`. Rows, offers, marks and panels
 * share one index, so the order of the offers must not change while the window is open.
 */
#include "welfare/welfare_window.h"

#include <string>
#include <utility>

#include "core/client.h"
#include "framework/effects/effects.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "messages/roll_messages.h"
#include "kit/hero.h"

namespace pilgrim::welfare {

namespace {

using W = layouts::fuli_01;
using R = layouts::fuli_02;

constexpr const char* kSheet = "fuli";
constexpr int kRowNormal = 6, kRowHighlighted = 7;
constexpr const char* kMarkSkeleton = "gantanhao";
constexpr int kVertical = 1;

FuliHandle& handle(Client& c) { return c.get<FuliHandle>(); }

}  // namespace

void WelfareWindow::bind(Binder<WelfareWindow, Layout>& b) {
  b.scroll(W::ListScroll71.name, "fuli_01_ListScroll71_ScrollBegin", &WelfareWindow::onListScroll);
  b.listIndex(W::ListScroll71, "fuli_01_ListScroll71_Event_IndexSelected", &WelfareWindow::onListIndex);
  b.touch(W::KXWidget98, TouchEvent::UpInside, "fuli_01_KXWidget98_Event_TouchUpInside",
          &WelfareWindow::onClose);
}

void WelfareWindow::bindRow(Binder<WelfareWindow, Row>& b) {
  b.touch(R::KXWidget35, TouchEvent::DownUpNoDrag, "fuli_02_KXWidget35_Event_TouchDownUp_NoDrag",
          &WelfareWindow::onRow);
}

void WelfareWindow::fuli_01_Open(Client& client, std::optional<std::int64_t> id) {
  Client* c = &client;
  // The completion holds the client and no window, since the window does not exist until
  // `fuli_01_Main` opens it.
  handle(client).askWindow(id, [c] { fuli_01_Main(*c); });
}

void WelfareWindow::fuli_01_Main(Client& client) { open(client); }

void WelfareWindow::onOpen() {
  Client& c = client();
  FuliHandle& fuli = handle(c);
  follow(fuli.changes);
  // The offer of the last content push, when this opening loaded it: a `curId` left from an
  // earlier opening names an offer whose content has not come.
  selected_ = fuli.returnIndex(fuli.curId());
  // With -1 the window opens with the list alone: no row is highlighted and no panel is made until
  // a row is tapped.
  if (const Offer* o = fuli.offer(selected_); !o || !o->isINITed) selected_ = -1;
  refresh_fuli_jewel();
  const auto& offers = fuli.fuliWelfare();
  auto list = w(W::ListScroll71);
  auto me = self();
  lists::fillRows<Row>(c, *list, static_cast<int>(offers.size()), [&](const FormOf<Row>& row, int i) {
    bindForm(c, row, me, &WelfareWindow::bindRow);
    const Offer& o = offers[static_cast<std::size_t>(i)];
    lists::showPicture(*row.w(R::KXWidget38), o.icon);
    row.w(R::KXLabel39)->setString(o.name);
    row.w(R::KXLabel41)->setString(o.desc);
  });
  // A second pass after the list is filled, because `set_fuli_Mark` looks each row up in the list
  // by its index.
  for (int i = 0; i < static_cast<int>(offers.size()); ++i) set_fuli_Mark(i);
  updateArrows();
  if (selected_ < 0) return;
  highlight(selected_);
  c.get<Effects>().getMoveAction(kVertical, *list, selected_, 0.0);
  refresh_fuli_02_every(selected_);
}

void WelfareWindow::redraw(const WelfareChange& what) {
  // A mark is redrawn on its row. The other changes go to the offer's panel; where none was made
  // yet nothing is lost, as the panel will be built from the content held by then.
  switch (what.what) {
    case WelfareChange::What::Mark:
      set_fuli_Mark(what.index);
      break;
    case WelfareChange::What::Claimed:
    case WelfareChange::What::Offer:
      // The panel of the offer the change is for, shown or not.
      if (auto panel = panelOf(what.index)) panel->redraw(what);
      break;
  }
}

void WelfareWindow::refresh_fuli_jewel() {
  const auto gold = kit::Hero(client()).gold();
  w(W::KXLabel314)->setString(std::to_string(gold));
}

std::shared_ptr<OfferPanel> WelfareWindow::panelOf(int index) const {
  auto it = panels_.find(index);
  return it == panels_.end() ? nullptr : it->second;
}

void WelfareWindow::refresh_fuli_02_every(int index) {
  Client& c = client();
  // Comes before the checks, so the previous offer's panel is hidden even when this offer turns
  // out to have nothing to show.
  fuli_entryForm(index);
  const Offer* o = handle(c).offer(index);
  if (!o || !o->isINITed) return;
  if (auto panel = panelOf(index)) {
    panel->shownAgain();
    return;
  }
  const OfferType* type = c.get<OfferTypes>().find(o->types);
  if (!type || !type->makePanel) {
    c.log().line("welfare: offer " + std::to_string(o->id) + " has the type " +
                 std::to_string(o->types) + ", which has no panel; none is shown");
    return;
  }
  auto panel = type->makePanel(*this, index);
  if (!panel) return;
  // Only a panel that was made is kept, so after a failure the next showing of the offer tries
  // again.
  panels_[index] = panel;
}

void WelfareWindow::fuli_entryForm(int index) {
  for (const auto& [i, panel] : panels_) {
    // For an index without a panel this hides all of them.
    if (auto form = panel->panelForm()) form->setVisible(i == index);
  }
}

void WelfareWindow::set_fuli_Mark(int index) {
  auto list = w(W::ListScroll71);
  auto node = list->getNodeByIndex(index);
  if (index < 0 || !node) return;
  auto mark = FormOf<Row>(node).w(R::KXWidget42);
  // A value other than 1 clears the picture, so a mark that was drawn earlier disappears when its
  // state changes.
  if (handle(client()).mark(index) == 1) {
    actions::setBtnSkeletonAniState(client(), *mark, 0, kMarkSkeleton, "animation", 0, 0, true);
  } else {
    lists::showPicture(*mark, std::nullopt);
  }
}

void WelfareWindow::updateArrows() {
  lists::isListInHeadOrEnd(kVertical, w(W::KXWidget95).get(), w(W::KXWidget96).get(),
                           *w(W::ListScroll71));
}

void WelfareWindow::highlight(int index) {
  highlight_.select(client(), *w(W::ListScroll71), index,
                    lists::StatePair{lists::produceWidgetValue(kSheet, kRowNormal),
                                     lists::produceWidgetValue(kSheet, kRowHighlighted)},
                    R::KXWidget35.desc());
}

void WelfareWindow::onListScroll(host::WidgetEvent) { updateArrows(); }

void WelfareWindow::onRow(host::WidgetEvent) {
  // The touch event is not asked for its row: the index is the one `onListIndex` stored, so the
  // list's event has to come before this one.
  const int index = listSelected_;
  // A tap on the offer already shown asks for nothing and draws nothing.
  if (index == selected_) return;
  // The index is bound at the tap, so the completion switches to that row even if `listSelected_`
  // has moved on.
  handle(client()).viewByIndex(index, whileOpen(&WelfareWindow::switchTo, index), self());
}

void WelfareWindow::switchTo(int index) {
  // A second tap while an offer loaded takes the first one's completion: the offer it names may
  // not have come yet, and is then not drawn.
  const Offer* o = handle(client()).offer(index);
  // `selected_` is still the old offer here, so its highlight and its panel stay as they are and
  // the row can be tapped again.
  if (!o || !o->isINITed) {
    client().log().line("welfare: offer index " + std::to_string(index) +
                        " is not loaded yet; it is not shown");
    return;
  }
  selected_ = index;
  highlight(index);
  refresh_fuli_02_every(index);
  client().get<RollMessages>().Close_RollMsg();
}

void WelfareWindow::onClose(host::WidgetEvent) { close(); }

void WelfareWindow::wipe() {
  // The map is emptied before the panels are released, so `panelOf` finds none of them during the
  // release. They let go of their cells before the base class wipes the screen.
  for (const auto& [i, panel] : std::exchange(panels_, {})) panel->release();
  ScreenOf::wipe();
}

}  // namespace pilgrim::welfare

/*
 * Lists the decorations with a live preview of one of them and lets the player put it on.
 * To_Decorate fetches the data, and its completion opens the screen, which marks and previews the
 * decoration worn. The data stays in RechargeHandle and is looked up again by each handler. Two
 * indexes drive the rest: index_ is what the list reported, lastindex_ what is previewed and would
 * be used, and onRow moves the second to the first. using_ spans a use request, from the press to
 * its failure or the closing of the screen.
 */
#include "recharge/decorations_screen.h"

#include <algorithm>
#include <string>

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/effects/effects.h"
#include "framework/widgets/lists.h"
#include "recharge/recharge_handle.h"

namespace pilgrim::recharge {

namespace {

using L = layouts::zs_01;
using R = layouts::zs_02;

constexpr int kTapSound = 3;
constexpr int kStandAction = 1;
constexpr int kRowNormal = 164, kRowSelected = 165;
constexpr int kUse = 116, kUsePressed = 117, kInUse = 135, kInUsePressed = 136;
// Colours of the description: red for a decoration with flag 2, green for the others.
constexpr int kBarred = 0xFF0101, kUsable = 0x78D400;
constexpr const char* kButtons = "buttontpz";
constexpr float kPreviewX = 75, kPreviewY = -42;
constexpr double kScrollSeconds = 0.3;

RechargeHandle& handle(Client& c) { return c.get<RechargeHandle>(); }

// The skeleton of a decoration: one for each id.
std::string skeletonOf(std::int64_t id) { return "vip_decoration_" + std::to_string(id); }

}  // namespace

void DecorationsScreen::bind(Binder<DecorationsScreen, Layout>& b) {
  b.touchOp(L::form, TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
  b.listIndex(L::ListScroll41, "DecorateListSelected", &DecorationsScreen::onSelected);
  b.touch(L::KXWidget195, TouchEvent::UpInside, "Descorate_Use", &DecorationsScreen::onUse);
}

// The row's touch carries no index of its own to onRow, which reads index_; the list's selection
// event must therefore have set it first.
void DecorationsScreen::bindRow(Binder<DecorationsScreen, Row>& b) {
  b.touch(R::KXWidget152, TouchEvent::DownUpNoDrag, "DecorateChangeDesc", &DecorationsScreen::onRow);
}

void DecorationsScreen::To_Decorate(Client& client) {
  Client* c = &client;
  handle(client).askDecorations([c] { DecorateOpen(*c); });
}

// Returns null while there is no data, because onOpen dereferences DecorateData without a test of
// its own.
std::shared_ptr<DecorationsScreen> DecorationsScreen::DecorateOpen(Client& client) {
  if (!handle(client).DecorateData()) return nullptr;
  return open(client);
}

void DecorationsScreen::onOpen() {
  Client& c = client();
  // A tap outside this panel closes the screen.
  widget = w(L::KXWidget20).ptr();
  auto figure = w(L::KXWidget219);
  c.get<Effects>().changeEquip_effect(figure.ptr(), std::nullopt, kStandAction, std::nullopt,
                                      std::nullopt, std::nullopt);
  figure->setAnchorPoint({0, 0.5f});
  const Decorations& d = *handle(c).DecorateData();
  const int n = static_cast<int>(d.list.size());
  // `Decorate_FindCurrent`: the row of the decoration worn, row 0 when none is.
  const auto worn = std::find_if(d.list.begin(), d.list.end(),
                                 [&d](const Decoration& one) { return one.id == d.myDecor; });
  // Both indexes start on the same row, so a tap on the row already shown does nothing.
  index_ = lastindex_ = worn == d.list.end() ? 0 : static_cast<int>(worn - d.list.begin());
  auto list = w(L::ListScroll41);
  lists::refillRows<Row>(
      c, *list, n, [&](const FormOf<Row>& row) { bindForm(c, row, self(), &DecorationsScreen::bindRow); },
      [&](const FormOf<Row>& row, int i) {
        row.w(R::KXLabel153)->setString(d.list[static_cast<std::size_t>(i)].name);
        lists::setPicture(row.w(R::KXWidget152).get(), "ui", i == lastindex_ ? kRowSelected : kRowNormal);
      });
  list->RefreshLayout();
  showPreview(lastindex_);
  // Only rows from index 5 on are scrolled to, so at least six rows exist and node 0 can be read.
  // The offset is the height of the rows below the chosen one: with 10 rows and row 6 worn, 10 - 7
  // = 3 row heights, negated; for the last row it is 0.
  if (lastindex_ >= kScrollFrom) {
    const float rowHeight = list->getNodeByIndex(0)->getContentSize().height;
    list->setContentOffsetInDuration({0, -(rowHeight * static_cast<float>(n - (lastindex_ + 1)))},
                                     kScrollSeconds);
  }
}

// Records the index before checking it. An empty list arrives here with index 0 and ends with the
// use button off.
void DecorationsScreen::showPreview(int index) {
  Client& c = client();
  lastindex_ = index;
  const auto& d = handle(c).DecorateData();
  auto use = w(L::KXWidget195);
  if (!d || index < 0 || index >= static_cast<int>(d->list.size())) {
    use->setTouchEnabled(false);  // nothing to use
    return;
  }
  const Decoration& one = d->list[static_cast<std::size_t>(index)];
  auto holder = w(L::KXWidget218);
  // The former effect has to leave the holder first, or the previews would pile up on each other.
  if (effect_) effect_->removeFromParent();
  effect_ = c.host().skeletonPlayer().createInUI(skeletonOf(one.id), "animation", kPreviewX, kPreviewY, true);
  if (effect_) holder->addChild(effect_, -1);
  const bool barred = one.flag == 2;
  lists::showText(*w(L::KXLabel196), one.desc, barred ? kBarred : kUsable);
  const bool inUse = one.flag == 1;
  lists::setBtnBackground(use.ptr().get(), inUse ? kInUse : kUse, inUse ? kInUsePressed : kUsePressed, kButtons);
  // using_ counts here too: choosing another row while a use is under way must not turn the button
  // on again.
  use->setTouchEnabled(!barred && !using_);
  use->setGray(barred);
}

// Goes by the nodes the list really holds, so an index without a row is ignored.
void DecorationsScreen::markRow(int index, bool selected) {
  auto list = w(L::ListScroll41);
  if (index < 0 || index >= list->getListNodeCount()) return;
  lists::setPicture(FormOf<Row>(list->getNodeByIndex(index)).w(R::KXWidget152).get(), "ui",
                    selected ? kRowSelected : kRowNormal);
}

void DecorationsScreen::onRow(host::WidgetEvent) {
  const auto& d = handle(client()).DecorateData();
  // The data may have changed since the rows were built, so the index is checked against the
  // present list before anything is marked.
  if (index_ == lastindex_ || !d || index_ < 0 || index_ >= static_cast<int>(d->list.size())) return;
  client().get<AudioPlayer>().playId(kTapSound);
  // The old row is unmarked while lastindex_ still names it; showPreview then overwrites that
  // index.
  markRow(lastindex_, false);
  markRow(index_, true);
  showPreview(index_);
}

// Acts on the previewed decoration, not on the row last reported. Flag 2 is refused here as well
// as by the disabled button, while flag 1, already in use, still sends its id.
void DecorationsScreen::onUse(host::WidgetEvent) {
  Client& c = client();
  c.get<AudioPlayer>().playId(kTapSound);
  const auto& d = handle(c).DecorateData();
  if (using_ || !d || lastindex_ >= static_cast<int>(d->list.size())) return;
  const Decoration& one = d->list[static_cast<std::size_t>(lastindex_)];
  if (one.flag == 2) return;
  using_ = true;
  w(L::KXWidget195)->setTouchEnabled(false);
  handle(c).useDecoration(one.id, whileOpen(&DecorationsScreen::used),
                          whileOpen(&DecorationsScreen::useFailed));
}

void DecorationsScreen::useFailed() {
  // Cleared before the preview is drawn again, since showPreview leaves the button off while
  // using_ is set.
  using_ = false;
  showPreview(lastindex_);
}

}  // namespace pilgrim::recharge

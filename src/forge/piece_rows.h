// The list of the chosen member's pieces that the strengthen and star-up pages both show: the
// same filling, highlighting, batching and refilling, each page with its own row layout, row
// binding, row filling and choice.
#pragma once

#include <memory>

#include "core/client.h"
#include "forge/forge_screen.h"
#include "framework/batch_tools.h"
#include "framework/effects/effects.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/selection.h"

namespace pilgrim::forge {

// What a page's piece list is made of.
template <class Page, class Row>
struct PieceRows {
  void (*bind)(Binder<Page, Row>&);
  void (Page::*fill)(const FormOf<Row>&, const EquipRecord&);
  lists::Selection Page::*selection;  // where the page keeps the list's highlighted row
  // Drawn beneath the rows: the background and small frame in one batch, the icon in another.
  WidgetName<Row> back, frame, icon;
};

// The normal and highlighted looks of a piece row.
inline lists::StatePair pieceRowLooks() {
  return {lists::produceWidgetValue("ui", look::kRowNormal),
          lists::produceWidgetValue("ui", look::kRowSelected)};
}

// Fills the list with the chosen member's pieces (rows kept from the last fill, new ones bound
// to the page) and highlights row `selected`.
template <class Page, class Row>
void fillPieceRows(Page& page, host::Widget& list, const PieceRows<Page, Row>& rows, int selected) {
  auto& c = page.client();
  const auto& all = page.owner().pieces();
  auto self = std::static_pointer_cast<Page>(page.shared_from_this());
  lists::refillRows<Row>(
      c, list, static_cast<int>(all.size()),
      [&c, &self, &rows](const FormOf<Row>& row) { bindForm(c, row, self, rows.bind); },
      [&page, &all, &rows](const FormOf<Row>& row, int i) {
        (page.*rows.fill)(row, *all[static_cast<std::size_t>(i)]);
      });
  (page.*rows.selection).select(c, list, selected, pieceRowLooks());
}

// The first fill's stepwise appearance and the batches beneath the rows (the screen's, released
// with it).
template <class Page, class Row>
void batchPieceRows(Page& page, const host::WidgetPtr& list, const PieceRows<Page, Row>& rows) {
  auto& c = page.client();
  c.template get<Effects>().ListStepwiseAppear(list);
  auto& batches = c.template get<BatchTools>();
  Proxy* owner = &page.owner();
  auto backs = batches.obtainNewBatch(owner), icons = batches.obtainNewBatch(owner);
  batches.visitList(list, [&](const host::WidgetPtr& r, int, int) {
    FormOf<Row> row(r);
    batches.addBatchByNodes(backs, {row.w(rows.back), row.w(rows.frame)});
    batches.addBatchByNodes(icons, {row.w(rows.icon)});
  });
  list->addChild(backs, -1);
  list->addChild(icons, -1);
}

// Row `index` drawn again from `piece`, when both are there.
template <class Page, class Row>
void refillPieceRow(Page& page, host::Widget& list, const PieceRows<Page, Row>& rows, int index,
                    const EquipPtr& piece) {
  if (!piece) return;
  if (auto row = list.getNodeByIndex(index)) (page.*rows.fill)(FormOf<Row>(row), *piece);
}

// A tap's row `picked` made the page's choice and highlighted; false when it changes nothing.
template <class Page, class Row>
bool pickPieceRow(Page& page, host::Widget& list, const PieceRows<Page, Row>& rows, int& selected,
                  int picked) {
  if (picked < 0 || picked == selected) return false;
  selected = picked;
  (page.*rows.selection).select(page.client(), list, selected, pieceRowLooks());
  return true;
}

// A row icon's quality particle, at the row icons' scale.
inline void pieceRowParticle(Client& client, const host::WidgetPtr& icon, const EquipRecord& piece) {
  std::optional<int> particle;
  if (piece.look && piece.look->particle >= 0) particle = piece.look->particle;
  client.get<Effects>().Particle_effect(
      particle, icon, {.scaleX = look::kRowIconScale, .scaleY = look::kRowIconScale});
}

}  // namespace pilgrim::forge

// The list of the chosen member's pieces that the strengthen and star-up tabs both show: the same
// filling, highlighting, batching and refilling, each tab with its own row layout, row binding,
// row filling and choice.
#pragma once

#include "core/client.h"
#include "forge/draw.h"
#include "forge/forge_screen.h"
#include "framework/batch_tools.h"
#include "framework/effects/effects.h"
#include "framework/widgets/lists.h"

namespace pilgrim::forge {

// What a tab's piece list is made of.
template <class Row>
struct PieceRows {
  void (*bind)(Binder<ForgeScreen, Row>&);
  void (ForgeScreen::*fill)(const FormOf<Row>&, const EquipRecord&);
  lists::Selection ForgeScreen::*selection;  // where the list keeps its highlighted row
  // Drawn beneath the rows: the background and small frame in one batch, the icon in another.
  WidgetName<Row> back, frame, icon;
};

// The normal and highlighted looks of a piece row.
inline lists::StatePair pieceRowLooks() {
  return {lists::produceWidgetValue("ui", look::kRowNormal),
          lists::produceWidgetValue("ui", look::kRowSelected)};
}

template <class Row>
void ForgeScreen::fillPieceRows(const host::WidgetPtr& list, const PieceRows<Row>& rows,
                                int selected) {
  if (!list) return;
  auto& c = client();
  const auto& all = pieces();
  auto owner = self();
  draw::reuseRows<Row>(
      c, *list, static_cast<int>(all.size()),
      [&c, owner, &rows](const FormOf<Row>& row) { bindForm(c, row, owner, rows.bind); },
      [this, &all, &rows](const FormOf<Row>& row, int i) {
        (this->*rows.fill)(row, *all[static_cast<std::size_t>(i)]);
      });
  (this->*rows.selection).select(c, *list, selected, pieceRowLooks());
}

template <class Row>
void ForgeScreen::batchPieceRows(const host::WidgetPtr& list, const PieceRows<Row>& rows) {
  if (!list) return;
  auto& c = client();
  c.get<Effects>().ListStepwiseAppear(list);
  auto& batches = c.get<BatchTools>();
  auto backs = batches.obtainNewBatch(this), icons = batches.obtainNewBatch(this);
  batches.visitList(list, [&](const host::WidgetPtr& r, int, int) {
    FormOf<Row> row(r);
    batches.addBatchByNodes(backs, {row.w(rows.back), row.w(rows.frame)});
    batches.addBatchByNodes(icons, {row.w(rows.icon)});
  });
  list->addChild(backs, -1);
  list->addChild(icons, -1);
}

template <class Row>
void ForgeScreen::refillPieceRow(const host::WidgetPtr& list, const PieceRows<Row>& rows,
                                 int index, const EquipPtr& piece) {
  if (!list || !piece) return;
  if (auto row = list->getNodeByIndex(index)) (this->*rows.fill)(FormOf<Row>(row), *piece);
}

}  // namespace pilgrim::forge

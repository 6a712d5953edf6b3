// The welfare window "fuli_01": the offer list (rows "fuli_02" with their marks), the panel of
// the offer shown beside it and the player's gold.
//
// The window opens in the completion of `fuli_01_Open`'s request, after the offer list, the
// content of the offer to show first and the marks have come. Each offer's content is asked for
// once an opening: a row tapped whose offer is loaded shows it at once. Each offer shown gets its
// type's panel (`OfferTypes`), made under the panel area the first time the offer is shown and
// hidden while another shows; a panel is drawn only for an offer whose content was read, so an
// old `curId` or a second tap while an offer loads never draws an offer that has not come.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "framework/screen_base.h"
#include "framework/widgets/selection.h"
#include "layouts/fuli_01.h"
#include "layouts/fuli_02.h"
#include "welfare/fuli_handle.h"
#include "welfare/offer_types.h"

namespace pilgrim::welfare {

class WelfareWindow : public ScreenOf<WelfareWindow, layouts::fuli_01> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::fuli_02;
  static void bind(Binder<WelfareWindow, Layout>& b);
  static void bindRow(Binder<WelfareWindow, Row>& b);

  // `fuli_01_Open(id)`: the welfare state emptied and the window's data asked for, the offer
  // `id` first; the completion opens the window.
  static void fuli_01_Open(Client& client, std::optional<std::int64_t> id);
  // `fuli_01_Main`: opens and draws the window; nothing when it is open already.
  static void fuli_01_Main(Client& client);

  void onOpen();
  void redraw(const WelfareChange& what);

  // ----- what the panels use
  // `fuli1_selected`: the offer index shown (-1: none).
  int shownOffer() const { return selected_; }
  // `refresh_fuli_jewel`: the gold label from the hero's gold.
  void refresh_fuli_jewel();
  // Makes panel P (a `PageOf<WelfareWindow, ...>` and an `OfferPanel` with `build(index)`) for
  // the offer at `index` under the panel area: the maker an `OfferTypes` entry names.
  template <class P>
  static std::shared_ptr<OfferPanel> makePanel(WelfareWindow& window, int index) {
    auto panel = window.addPage<P>(window.w(Layout::KXWidget33).ptr());
    if (!panel) return nullptr;
    panel->build(index);
    return panel;
  }
  // The panel of the offer at `index`, when it was made.
  std::shared_ptr<OfferPanel> panelOf(int index) const;

  void onListScroll(host::WidgetEvent ev);
  void onListIndex(host::WidgetEvent ev) { listSelected_ = ev.index; }
  void onRow(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

  void wipe() override;

 private:
  // `refresh_fuli_02_every`: shows the panel of the offer at `index`.
  void refresh_fuli_02_every(int index);
  // `fuli_entryForm`: that offer's panel is the only one shown.
  void fuli_entryForm(int index);
  // `set_fuli_Mark`: the mark of the row at `index`.
  void set_fuli_Mark(int index);
  void updateArrows();
  void highlight(int index);
  // The offer at `index` is loaded: it becomes the one shown.
  void switchTo(int index);

  int selected_ = -1;      // `fuli1_selected`
  int listSelected_ = -1;  // `ls_fuli1_selected`
  lists::Selection highlight_;
  std::map<int, std::shared_ptr<OfferPanel>> panels_;  // `event_form`, by offer index
};

}  // namespace pilgrim::welfare

// The base of an offer's panel: a page of the welfare window of layout L that is the panel of
// one offer index, with content record C. A type's panel derives from it, gives `build(index)`
// (the first show: everything drawn) and `shownAgain()`, and is registered with
// `WelfareWindow::makePanel<Panel>` in its `OfferTypes` entry.
#pragma once

#include "core/client.h"
#include "framework/screen_base.h"
#include "welfare/fuli_handle.h"
#include "welfare/offer_types.h"
#include "welfare/welfare_window.h"

namespace pilgrim::welfare {

// What a refused head picture of a panel is logged as.
inline constexpr const char* kHeadPicture = "welfare head picture";

template <class L, class C>
class OfferPage : public PageOf<WelfareWindow, L>, public OfferPanel {
 public:
  using PageOf<WelfareWindow, L>::PageOf;
  host::WidgetPtr panelForm() const override { return this->form; }

 protected:
  // The panel's own offer (not the one the window shows now): its record and content.
  const Offer* offer() const { return this->client().template get<FuliHandle>().offer(index_); }
  const C* content() const {
    const Offer* o = offer();
    return o ? contentOf<C>(*o) : nullptr;
  }
  FuliHandle& fuli() const { return this->client().template get<FuliHandle>(); }

  int index_ = -1;        // the offer index the panel shows
  int rowSelected_ = -1;  // the row of the list's last index-selected event
};

}  // namespace pilgrim::welfare

// The tavern's hero-card page (`jiuguan_02`, page 1 of the tavern's tab control). The tavern
// frame makes it with its tab control, asks it whether it holds cards and, on the reply of the
// card request, hands it the fill (`cardsListShow`); everything the page draws is its own.
#pragma once

#include "framework/screen_base.h"
#include "layouts/jiuguan_02.h"

namespace pilgrim::tavern {

class TavernScreen;

class CardsPage : public PageOf<TavernScreen, layouts::jiuguan_02> {
 public:
  using PageOf::PageOf;
  static void bind(Binder<CardsPage, Layout>& b);

  // Whether the page has cards to show; without any, a visit asks for them.
  bool hasCards() const;
  // `cardsListShow`: fills the page from the hero cards the card request brought. The frame
  // sets the guide's effect wait just before; the fill's entrance clears it.
  void cardsListShow();
};

}  // namespace pilgrim::tavern

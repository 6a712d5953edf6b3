// The tavern's hero-card page (`jiuguan_02`, page 1 of the tavern's tab control): a horizontal
// list of cells `jiuguan_03`, two cards a cell, twelve cards a fill and twelve more at each pull
// past the end. A tap on a card shows the server's text, opens the fragment-source dialog
// (`jiuguan_06`) or, when its fragments are complete, the recruit dialog (`jiuguan_05`). The
// tavern frame makes the page with its tab control, asks it whether it holds cards and, on the
// reply of the card request, hands it the fill (`cardsListShow`); everything the page draws is
// its own.
#pragma once

#include <cstddef>
#include <memory>

#include "framework/screen_base.h"
#include "layouts/jiuguan_02.h"
#include "layouts/jiuguan_03.h"
#include "tavern/cards_handle.h"

namespace pilgrim::tavern {

class TavernScreen;

class CardsPage : public PageOf<TavernScreen, layouts::jiuguan_02> {
 public:
  using PageOf::PageOf;
  using Cell = layouts::jiuguan_03;
  static constexpr int kFill = 12;  // cards a fill
  static constexpr int kPerCell = 2;

  static void bind(Binder<CardsPage, Layout>& b);
  static void bindCell(Binder<CardsPage, Cell>& b);

  // Whether the page has cards to show; without any, a visit asks for them.
  bool hasCards() const;
  // `cardsListShow`: fills the page from the first card. The frame sets the guide's effect wait
  // just before; the fill's entrance clears it, and the tavern takes no touches until it ends.
  void cardsListShow();
  // The cards drawn so far.
  int shown() const { return shown_; }

  void onCell(host::WidgetEvent ev);
  void onCard(int half, host::WidgetEvent ev);  // the cell's upper card 0, lower 1
  // The fragment-source dialog's tavern route: the box page, by the tavern's own tab change.
  void toBoxPage();
  // The demon-subduing route's join went through: the tavern goes as its close button does.
  void leaveTavern();

  void redraw(const CardsChange& what);

 private:
  // Mode 0 from the first cell, else the next twelve cards after those drawn.
  void fill(bool append);
  void pulled();
  void drawCard(const FormOf<Cell>& cell, std::size_t index, bool upper);
  void entranceEnded();

  int shown_ = 0;
  bool pullHooked_ = false;
};

}  // namespace pilgrim::tavern

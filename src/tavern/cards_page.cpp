#include "tavern/cards_page.h"

#include "core/client.h"
#include "tavern/tavern_screen.h"

namespace pilgrim::tavern {

void CardsPage::bind(Binder<CardsPage, Layout>&) {}

bool CardsPage::hasCards() const { return false; }

void CardsPage::cardsListShow() {
  // No cards are read yet, so no entrance plays: the guide's effect wait ends here.
  client().ops().call("disScriptEffctWait");
}

}  // namespace pilgrim::tavern

#include "kit/tip_cells.h"

#include "core/client.h"
#include "framework/widgets/dialogs.h"

namespace pilgrim::kit {
namespace {

// The screen a holder's popups go on: its own, or a page's owner (null once the owner is gone).
ProxyPtr screenOf(Screen& holder) {
  if (auto* page = dynamic_cast<PageBase*>(&holder)) return page->ownerProxy();
  return holder.self();
}

}  // namespace

void showTip(Screen& holder, const Tip& tip, float x, float y) {
  if (ProxyPtr screen = screenOf(holder))
    holder.client().get<Dialogs>().popTipsForm(screen, tip.title, tip.colour, tip.text, x, y);
}

void closeTip(Screen& holder) {
  if (ProxyPtr screen = screenOf(holder)) holder.client().get<Dialogs>().tips_close(*screen);
}

}  // namespace pilgrim::kit

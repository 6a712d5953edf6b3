/*
 * Moves a highlight from one list row to another and remembers the lit row through a weak pointer,
 * so a selection never keeps a row alive. The form taking a descriptor only finds the list, then
 * uses the other.
 */
#include "framework/widgets/selection.h"

namespace pilgrim::lists {

std::optional<bool> Selection::select(Client& client, host::Widget& list, int index,
                                      const StatePair& pair, const TagDescriptor& look) {
  host::WidgetPtr now = getNodeByIndex(list, index);
  if (!now) return std::nullopt;
  if (auto w = child(client, *now, look)) setControlValue2(client, *w, pair.select_state);
  bool other = false;
  // Selecting the lit row again skips this, or it would lose the look it was just given.
  if (host::WidgetPtr last = row(); last && last != now) {
    if (auto w = child(client, *last, look)) setControlValue2(client, *w, pair.normal_state);
    other = true;
  }
  row_ = now;
  return other;
}

std::optional<bool> Selection::select(Client& client, const host::Widget& form,
                                      const TagDescriptor& list, int index, const StatePair& pair,
                                      const TagDescriptor& look) {
  host::WidgetPtr l = child(client, form, list);
  if (!l) return std::nullopt;
  return select(client, *l, index, pair, look);
}

host::WidgetPtr Selection::row() const {
  host::WidgetPtr r = row_.lock();
  return r && r->isLive() ? r : nullptr;
}

}  // namespace pilgrim::lists

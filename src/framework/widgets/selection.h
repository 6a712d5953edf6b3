// The highlighted row of a list (`disposeList`): a screen or page keeps one `Selection` per list
// whose rows it highlights, as a plain member, and selects through it.
#pragma once

#include <memory>
#include <optional>

#include "framework/widgets/lists.h"

namespace pilgrim::lists {

class Selection {
 public:
  // Gives row `index` of `list` the selected look (on its `look` widget) and the row selected
  // before it the normal look again; whether another row lost its highlight. Nothing, and the
  // selection as it was, when the list has no such row. A row that left its list (freed by a
  // refill) is not drawn on again.
  std::optional<bool> select(Client& client, host::Widget& list, int index, const StatePair& pair,
                             const TagDescriptor& look = {2, "Widget"});
  // `disposeList1`: the same for the list of descriptor `list` in `form`.
  std::optional<bool> select(Client& client, const host::Widget& form, const TagDescriptor& list,
                             int index, const StatePair& pair,
                             const TagDescriptor& look = {2, "Widget"});

  // The highlighted row while it is live; else null.
  host::WidgetPtr row() const;
  // Forgets the row (it keeps its look).
  void clear() { row_.reset(); }

 private:
  std::weak_ptr<host::Widget> row_;
};

}  // namespace pilgrim::lists

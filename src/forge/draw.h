// Small drawing steps the forge's pages share: pictures, texts in a colour, buttons that can be
// used or not, rows reused from one fill to the next.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/client.h"
#include "framework/constants.h"
#include "framework/formats.h"
#include "framework/layout.h"
#include "framework/screens.h"
#include "host/widget.h"

namespace pilgrim::forge::draw {

// State 0 of the widget shows the picture, or none; a picture drawn by a look node of its own is
// scaled there.
inline void picture(const host::WidgetPtr& w, std::optional<PictureSpec> pic,
                    std::optional<float> scale = std::nullopt) {
  if (!w) return;
  w->setWidgetStateNode(0, nullptr);  // a look an earlier picture left (a skeleton, a figure)
  if (!pic || pic->actionId < 0) {
    w->setWidgetState(0, host::Picture{});
    return;
  }
  host::Picture p;
  p.atlas = std::string(pic->actorname);
  p.id = pic->actionId;
  w->setWidgetState(0, p);
  if (scale) {
    if (auto node = w->getWidgetStateNode(0)) node->setScale(*scale);
  }
}
inline void picture(const host::WidgetPtr& w, std::string_view atlas, int id,
                    std::optional<float> scale = std::nullopt) {
  picture(w, id >= 0 ? std::optional(PictureSpec{id, atlas}) : std::nullopt, scale);
}

inline void text(const host::WidgetPtr& w, const std::string& s,
                 std::optional<int> colour = std::nullopt) {
  if (!w) return;
  w->setString(s);
  if (colour) w->setColor(formats::ConvertRGB(*colour));
}

// A button that takes touches and is drawn normally, or neither.
inline void usable(const host::WidgetPtr& w, bool on) {
  if (!w) return;
  w->setTouchEnabled(on);
  w->setGray(!on);
}

inline void visible(const host::WidgetPtr& w, bool on) {
  if (w) w->setVisible(on);
}

// The centre of `node` in the space of `ancestor`.
host::Point centreIn(const host::Widget& node, const host::Widget& ancestor);

// Makes the list hold `count` rows of layout L: rows it has are kept, missing ones are made and
// handed to `made` (to bind them), extra ones are removed from the end; then fill(row, i) for
// each row.
template <class L>
void reuseRows(Client& client, host::Widget& list, int count,
               const std::function<void(const FormOf<L>&)>& made,
               const std::function<void(const FormOf<L>&, int)>& fill) {
  while (list.getListNodeCount() > count) list.removeNode(list.getListNodeCount() - 1);
  for (int i = list.getListNodeCount(); i < count; ++i) {
    auto row = makeForm<L>(client);
    if (!row) break;
    made(row);
    list.addNode(row.form());
  }
  for (int i = 0; i < list.getListNodeCount(); ++i) fill(FormOf<L>(list.getNodeByIndex(i)), i);
  list.RefreshLayout();
}

}  // namespace pilgrim::forge::draw

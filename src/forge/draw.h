// Small drawing steps the forge's pages share beside the framework's setters
// (`lists::showText`, `lists::showPicture`, `lists::refillRows`).
#pragma once

#include "host/widget.h"

namespace pilgrim::forge::draw {

// A button that takes touches and is drawn normally, or neither.
inline void usable(host::Widget& w, bool on) {
  w.setTouchEnabled(on);
  w.setGray(!on);
}

// The centre of `node` in the space of `ancestor`.
host::Point centreIn(const host::Widget& node, const host::Widget& ancestor);

}  // namespace pilgrim::forge::draw

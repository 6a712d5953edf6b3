// Small geometry steps the effects share.
#pragma once

#include "host/widget.h"

namespace pilgrim::fx {

// Moves the node's anchor to its centre without moving it on screen.
inline void centreAnchor(host::Widget& node) {
  host::Point a = node.getAnchorPoint();
  host::Size s = node.getContentSize();
  host::Point p = node.getPosition();
  node.setAnchorPoint({0.5f, 0.5f});
  node.setPosition({p.x + (0.5f - a.x) * s.width * node.getScaleX(),
                    p.y + (0.5f - a.y) * s.height * node.getScaleY()});
}

inline host::Point centreOf(const host::Widget& node) {
  host::Size s = node.getContentSize();
  return {s.width / 2, s.height / 2};
}

}  // namespace pilgrim::fx

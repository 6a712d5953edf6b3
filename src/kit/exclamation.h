// The exclamation badge that screens put on a node that has something to do (a member with a
// skill to raise, a treasure to forge, ...).
#pragma once

#include "host/widget.h"

namespace pilgrim {

class Client;

namespace kit {

// The badge's skeleton; the badge is its looping "animation".
inline constexpr const char* kExclamationSkeleton = "gantanhao";

// Adds a looping exclamation badge to `node` at (x, y) in its space and returns it (null when the
// host makes none). It does not look for a badge already there: a caller that redraws the node
// keeps the returned badge and removes it when the badge should go.
host::WidgetPtr addExcalmatoryMark(Client& client, host::Widget& node, float x = 0, float y = 0);

}  // namespace kit
}  // namespace pilgrim

// The timed actions the effects build: the shared typed builders, plus the few kinds only the
// effects use (Bezier hops, the host's fade node, tagged and endless actions). Every move, scale,
// rotation and fade of the effects runs linearly (only the main face eases its moves).
#pragma once

#include <functional>
#include <vector>

#include "framework/widgets/actions.h"
#include "host/action.h"

namespace pilgrim::fx {

using host::ActionPtr;
using host::Point;

using actions::call;
using actions::delay;
using actions::moveBy;
using actions::moveTo;
using actions::removeSelf;
using actions::repeatForever;
using actions::rotateBy;
using actions::scaleTo;
using actions::sequence;
using actions::spawn;
using actions::tagged;

// A Bezier move relative to the start: two control points, then the end point.
ActionPtr bezierBy(double seconds, Point control1, Point control2, Point end);
// The host's fade node: what the node draws runs through the fractions (0-1) over the time.
ActionPtr fadeThrough(double seconds, std::vector<float> fractions);

}  // namespace pilgrim::fx

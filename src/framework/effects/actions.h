// Builders of the host's timed actions, for the effects that run on scene nodes. Every move,
// scale, rotation and fade runs linearly: the layer uses no easing.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "host/action.h"

namespace pilgrim::fx {

using host::ActionPtr;
using host::Point;

ActionPtr moveTo(double seconds, Point to);
ActionPtr moveBy(double seconds, Point by);
ActionPtr scaleTo(double seconds, float s);
ActionPtr scaleTo(double seconds, float sx, float sy);
ActionPtr rotateBy(double seconds, float degrees);
// A Bezier move relative to the start: two control points, then the end point.
ActionPtr bezierBy(double seconds, Point control1, Point control2, Point end);
// The host's fade node: what the node draws runs through the fractions (0-1) over the time.
ActionPtr fadeThrough(double seconds, std::vector<float> fractions);
ActionPtr delay(double seconds);
ActionPtr call(std::function<void()> fn);
ActionPtr removeSelf();
// Null children are left out.
ActionPtr sequence(std::vector<ActionPtr> children);
ActionPtr spawn(std::vector<ActionPtr> children);
ActionPtr repeatForever(ActionPtr child);
// The same action with a tag on it (found and stopped by that tag).
ActionPtr tagged(ActionPtr action, int tag);

}  // namespace pilgrim::fx

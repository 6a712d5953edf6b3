// Timed actions as the engine runs them on a node. An action is plain data: the host turns it
// into its own engine actions and runs it on its clock; `Call` runs the layer's function when it
// is reached.
#pragma once

#include <memory>
#include <vector>

#include "host/guarded.h"
#include "host/widget.h"

namespace pilgrim::host {

// What an action the host made itself carries (Action::Kind::Native): the host's own; the layer
// never looks inside.
struct NativeAction {
  virtual ~NativeAction() = default;
};

struct Action {
  enum class Kind {
    MoveTo, MoveBy,      // a = target point / offset
    RotateTo, RotateBy,  // angle = degrees
    JumpTo, JumpBy,      // a = target / offset, height, jumps
    Bezier,              // a, b = control points, c = end point (relative to the start)
    ScaleTo, ScaleBy,    // sx, sy
    Blink,               // times
    TintTo, TintBy,      // color (TintBy: signed deltas)
    FadeTo,              // opacity
    FadeIn, FadeOut,
    Delay,
    Call,                // fn
    Sequence,            // children one after another
    Spawn,               // children together; lasts as long as the longest
    RepeatForever,       // children[0] again and again
    Repeat,              // children[0], times
    Show, Hide,          // instant visibility
    RemoveSelf,          // instant: the node leaves its parent
    FadeThrough,         // the host's fade node: what the node and its subtree draw runs through
                         // `values` (fractions 0-1) over the duration, apart from the node's own
                         // opacity; a duration of 0 sets the last value at once
    Ripple,              // a grid ripple of what the node draws: centre a, radius, waves (times),
                         // amplitude, grid of grid.width x grid.height cells
    StopGrid,            // instant: the node draws without its grid again
    Native,              // an action the host made itself (the reel actions): `native` is the
                         // host's own and the layer only runs it; it lasts `duration`
  };
  // How the action's progress runs over its time: evenly, or through an engine ease.
  enum class Ease { Linear, SineIn, BackOut };
  Kind kind = Kind::Delay;
  double duration = 0;
  Ease ease = Ease::Linear;
  Point a, b, c;
  float angle = 0, sx = 1, sy = 1, height = 0;
  int jumps = 1, times = 1, opacity = 255;
  Color3 color;
  Guarded<void()> fn;  // Call
  std::vector<std::shared_ptr<const Action>> children;
  std::vector<float> values;  // FadeThrough
  float radius = 0, amplitude = 0;  // Ripple
  Size grid;                        // Ripple
  int tag = 0;                // a tag set on the outermost action, to find or stop it
  std::shared_ptr<const NativeAction> native;  // Native
};

using ActionPtr = std::shared_ptr<const Action>;

}  // namespace pilgrim::host

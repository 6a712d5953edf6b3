// The follow switch's gesture: a knob on a track, held by a press on its left 40 px, dragged
// along the track, and let go on the side of the state it asks for; a tap anywhere toggles. The
// role screen's partner switch and the mount screen's follow switch are this one gesture; each
// screen holds one as a member and decides what a settled gesture sends.
#pragma once

#include <cstdint>
#include <optional>

#include "host/widget.h"

namespace pilgrim::kit {

class FollowSwitch {
 public:
  // The part of the knob, from its left edge, that a press takes hold of.
  static constexpr float kGrip = 40;

  // The knob's ends and the track's middle, in the track's space where the knob's x is its left
  // edge; taken the first time only.
  void measure(const host::Widget& track, const host::Widget& knob);
  float left() const { return left_; }
  float right() const { return right_; }
  // The knob's place for a state: 0 at the left end, any other at the right end.
  float placeOf(std::int64_t state) const { return state == 0 ? left_ : right_; }

  // A touch down on the track: it holds the knob when it lands on the knob's grip. Whether it
  // holds it.
  bool press(const host::Widget& track, const host::Widget& knob, const host::WidgetEvent& ev);
  // A drag while the knob is held: the knob follows the finger within the track.
  void drag(const host::Widget& track, host::Widget& knob, const host::WidgetEvent& ev);
  // A release: while the knob was held it lets go and gives the state the release asks for (1
  // past the middle, else 0); nothing when the knob was not held.
  std::optional<int> release(const host::Widget& track, const host::WidgetEvent& ev);
  // The knob slides to the place of the state.
  void moveKnob(host::Widget& knob, std::int64_t state, double seconds) const;

 private:
  static float trackX(const host::Widget& track, const host::WidgetEvent& ev);
  bool measured_ = false;
  float left_ = 0, right_ = 0, middle_ = 0;
  bool holding_ = false;
};

}  // namespace pilgrim::kit

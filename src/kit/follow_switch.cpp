/*
 * Turns touches on a track into knob moves and a 0 or 1 answer. measure has to run first, because
 * drag, release and moveKnob use the ends and the middle it stores. press then decides whether the
 * drag and release that follow count at all.
 */
#include "kit/follow_switch.h"

#include <algorithm>

#include "framework/widgets/actions.h"

namespace pilgrim::kit {

void FollowSwitch::measure(const host::Widget& track, const host::Widget& knob) {
  if (measured_) return;
  const float trackWidth = track.getContentSize().width;
  left_ = 0;
  // The knob's x is its left edge, so a 100 px track with a 40 px knob has its right end at 60 and
  // its middle at 50.
  right_ = trackWidth - knob.getContentSize().width;
  middle_ = trackWidth / 2;
  measured_ = true;
}

float FollowSwitch::trackX(const host::Widget& track, const host::WidgetEvent& ev) {
  return ev.x - track.convertToWorldSpace({0, 0}).x;
}

bool FollowSwitch::press(const host::Widget& track, const host::Widget& knob,
                         const host::WidgetEvent& ev) {
  const float x = trackX(track, ev);
  const float kx = knob.getPosition().x;
  holding_ = x >= kx && x <= kx + kGrip;
  return holding_;
}

void FollowSwitch::drag(const host::Widget& track, host::Widget& knob, const host::WidgetEvent& ev) {
  if (!holding_) return;
  // The finger holds the knob 20 px from its left edge, half of kGrip. With ends 0 and 60 the
  // finger is clamped to 20..80, which keeps the knob in 0..60.
  const float x = std::clamp(trackX(track, ev), left_ + 20, right_ + 20);
  knob.setPosition({x - 20, knob.getPosition().y});
}

std::optional<int> FollowSwitch::release(const host::Widget& track, const host::WidgetEvent& ev) {
  if (!holding_) return std::nullopt;
  holding_ = false;
  // The finger's place decides, not the knob's; exactly on the middle gives 1.
  return trackX(track, ev) >= middle_ ? 1 : 0;
}

void FollowSwitch::moveKnob(host::Widget& knob, std::int64_t state, double seconds) const {
  // Ends a slide still under way, so that two moves don't pull the knob to different places.
  knob.stopAllActions();
  knob.runAction(actions::moveTo(seconds, {placeOf(state), 0}));
}

}  // namespace pilgrim::kit

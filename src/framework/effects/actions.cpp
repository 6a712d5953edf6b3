/*
 * Builds two timed actions as shared records: each gets its kind and duration from one helper,
 * then its own parameters.
 */
#include "framework/effects/actions.h"

#include <algorithm>
#include <memory>

namespace pilgrim::fx {

using Kind = host::Action::Kind;

namespace {

// Negative seconds become 0, so an action built here starts with no negative duration.
std::shared_ptr<host::Action> make(Kind kind, double seconds = 0) {
  auto a = std::make_shared<host::Action>();
  a->kind = kind;
  a->duration = std::max(0.0, seconds);
  return a;
}

}  // namespace

ActionPtr bezierBy(double seconds, Point control1, Point control2, Point end) {
  auto a = make(Kind::Bezier, seconds);
  a->a = control1;
  a->b = control2;
  a->c = end;
  return a;
}

ActionPtr fadeThrough(double seconds, std::vector<float> fractions) {
  auto a = make(Kind::FadeThrough, seconds);
  a->values = std::move(fractions);
  return a;
}

}  // namespace pilgrim::fx

#include "framework/effects/actions.h"

#include <algorithm>
#include <memory>

namespace pilgrim::fx {

using Kind = host::Action::Kind;

namespace {

std::shared_ptr<host::Action> make(Kind kind, double seconds = 0) {
  auto a = std::make_shared<host::Action>();
  a->kind = kind;
  a->duration = std::max(0.0, seconds);
  return a;
}

ActionPtr group(Kind kind, std::vector<ActionPtr> children) {
  auto a = make(kind);
  std::erase(children, nullptr);
  a->children = std::move(children);
  return a;
}

}  // namespace

ActionPtr moveTo(double seconds, Point to) {
  auto a = make(Kind::MoveTo, seconds);
  a->a = to;
  return a;
}

ActionPtr moveBy(double seconds, Point by) {
  auto a = make(Kind::MoveBy, seconds);
  a->a = by;
  return a;
}

ActionPtr scaleTo(double seconds, float s) { return scaleTo(seconds, s, s); }

ActionPtr scaleTo(double seconds, float sx, float sy) {
  auto a = make(Kind::ScaleTo, seconds);
  a->sx = sx;
  a->sy = sy;
  return a;
}

ActionPtr rotateBy(double seconds, float degrees) {
  auto a = make(Kind::RotateBy, seconds);
  a->angle = degrees;
  return a;
}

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

ActionPtr delay(double seconds) { return make(Kind::Delay, seconds); }

ActionPtr call(std::function<void()> fn) {
  auto a = make(Kind::Call);
  a->fn = std::move(fn);
  return a;
}

ActionPtr removeSelf() { return make(Kind::RemoveSelf); }

ActionPtr sequence(std::vector<ActionPtr> children) {
  return group(Kind::Sequence, std::move(children));
}

ActionPtr spawn(std::vector<ActionPtr> children) { return group(Kind::Spawn, std::move(children)); }

ActionPtr repeatForever(ActionPtr child) { return group(Kind::RepeatForever, {std::move(child)}); }

ActionPtr tagged(ActionPtr action, int tag) {
  if (!action) return action;
  auto copy = std::make_shared<host::Action>(*action);
  copy->tag = tag;
  return copy;
}

}  // namespace pilgrim::fx

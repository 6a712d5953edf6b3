/*
 * Builds trees of host actions, either from nested list specs or through typed helpers, and
 * creates the particle, skeleton and bridge nodes that go with them. A spec starts with a short
 * kind text: container kinds recurse into their items, and the others become one leaf action.
 * Finished actions can travel inside a `Value` and be gathered into a sequence or spawn later. A
 * part that yields no action is dropped on the way, so the remaining ones are still built.
 * Callbacks go through the guard before they are stored in an action.
 */
#include "framework/widgets/actions.h"
#include "framework/install.h"

#include <string_view>

#include "core/client.h"

namespace pilgrim {

using host::Action;
using host::ActionPtr;
using Kind = host::Action::Kind;

Value actionValue(ActionPtr a) {
  if (!a) return {};
  return Value(std::make_shared<ActionValue>(std::move(a)));
}

// The reverse of `actionValue`: it hands back the same shared action, not a copy, and null when
// the value holds no action.
ActionPtr actionOf(const Value& v) {
  auto o = v.object<ActionValue>();
  return o ? o->action : nullptr;
}

namespace actions {

namespace {

std::shared_ptr<Action> make(Kind k, double duration = 0) {
  auto a = std::make_shared<Action>();
  a->kind = k;
  a->duration = duration;
  return a;
}

float num(const Value& v) { return static_cast<float>(v.as_number()); }

bool isContainer(const Value& spec) {
  const List& l = spec.as_list();
  if (l.empty() || !l[0].is_text()) return false;
  const std::string& k = l[0].as_text();
  return k == "sq" || k == "sp" || k == "rf";
}

// A leaf: at most three arguments reach the action.
ActionPtr leaf(const List& spec, const Guard& guard, Client* client) {
  std::string_view kind = spec[0].as_text();
  // Missing arguments become empty values, so the branches below can read all three without
  // checking the length of the spec.
  Value a1 = spec.size() > 1 ? spec[1] : Value();
  Value a2 = spec.size() > 2 ? spec[2] : Value();
  Value a3 = spec.size() > 3 ? spec[3] : Value();
  // Read for every kind, but "fn" and "rp" carry a function or an action in this place and do not
  // use it as a duration.
  double d = a1.as_number();
  auto point = [](const Value& v) { return pointOf(v).value_or(host::Point{}); };

  if (kind == "mt" || kind == "mb") {
    // {"mt", 0.5, {10, 20}} gives a MoveTo of 0.5 seconds with target (10, 20). An unreadable
    // point becomes a default `Point` instead of failing the leaf.
    auto a = make(kind == "mt" ? Kind::MoveTo : Kind::MoveBy, d);
    a->a = point(a2);
    return a;
  }
  if (kind == "rt" || kind == "rb") {
    auto a = make(kind == "rt" ? Kind::RotateTo : Kind::RotateBy, d);
    a->angle = num(a2);
    return a;
  }
  if (kind == "jt" || kind == "jb") {
    // The jump's fourth value (the number of jumps) cannot be given: one jump.
    auto a = make(kind == "jt" ? Kind::JumpTo : Kind::JumpBy, d);
    a->a = point(a2);
    a->height = num(a3);
    a->jumps = 1;
    return a;
  }
  if (kind == "bb") {
    auto a = make(Kind::Bezier, d);
    if (a2.is_table()) {
      a->a = point(a2.field("controlPoint_1"));
      a->b = point(a2.field("controlPoint_2"));
      a->c = point(a2.field("endPosition"));
    } else {
      // The list form puts the end position first: {{100, 0}, {20, 50}, {80, 50}} ends at (100, 0)
      // with control points (20, 50) and (80, 50). A shorter list leaves the remaining points at
      // their defaults.
      const List& cfg = a2.as_list();
      if (cfg.size() > 0) a->c = point(cfg[0]);
      if (cfg.size() > 1) a->a = point(cfg[1]);
      if (cfg.size() > 2) a->b = point(cfg[2]);
    }
    return a;
  }
  if (kind == "st" || kind == "sb") {
    auto a = make(kind == "st" ? Kind::ScaleTo : Kind::ScaleBy, d);
    a->sx = num(a2);
    // Without a third number the scale is uniform: {"st", 0.2, 1.5} scales both axes to 1.5, while
    // {"st", 0.2, 1.5, 1} keeps 1 for y.
    a->sy = a3.is_number() ? num(a3) : a->sx;
    return a;
  }
  if (kind == "bk") {
    auto a = make(Kind::Blink, d);
    a->times = static_cast<int>(a2.as_int());
    return a;
  }
  if (kind == "tt" || kind == "tb") {
    // The tint's blue cannot be given: only red and green reach it.
    auto a = make(kind == "tt" ? Kind::TintTo : Kind::TintBy, d);
    a->color = {static_cast<int>(a2.as_int()), static_cast<int>(a3.as_int()), 0};
    return a;
  }
  if (kind == "ft") {
    auto a = make(Kind::FadeTo, d);
    a->opacity = static_cast<int>(a2.as_int());
    return a;
  }
  if (kind == "fi") return make(Kind::FadeIn, d);
  if (kind == "fo") return make(Kind::FadeOut, d);
  if (kind == "dt") return make(Kind::Delay, d);
  if (kind == "fn") {
    auto a = make(Kind::Call);
    Value fn = a1;
    // The closure holds its own copy of the function, so it does not depend on the spec list
    // staying alive. Without a function the action is still made, with no callback set.
    if (fn.is_function()) a->fn = guard.wrap("the end of a timed action", [fn] { fn.call(); });
    return a;
  }
  if (kind == "rp") {
    // The repeated part must be an action already built and wrapped by `actionValue`, not a nested
    // spec. Without one the leaf is null and an enclosing container leaves it out.
    ActionPtr inner = actionOf(a1);
    if (!inner) return nullptr;
    auto a = make(Kind::Repeat);
    a->children.push_back(std::move(inner));
    a->times = static_cast<int>(a2.as_int(1));
    return a;
  }
  if (client) client->log().line("action spec of unknown kind " + std::string(kind));
  return nullptr;
}

// Flattens one level of lists and keeps the order: A, {B, C}, D gives A, B, C, D. Values that hold
// no action are skipped.
void collect(const List& parts, std::vector<ActionPtr>& out) {
  for (const Value& p : parts) {
    if (p.is_list()) {
      for (const Value& item : p.as_list()) {
        if (auto a = actionOf(item)) out.push_back(std::move(a));
      }
    } else if (auto a = actionOf(p)) {
      out.push_back(std::move(a));
    }
  }
}

}  // namespace

std::optional<host::Point> pointOf(const Value& v) {
  if (v.is_table()) {
    // One numeric coordinate is enough for a table, whereas a list needs numbers in both of its
    // first two places; further list items are ignored.
    if (!v.field("x").is_number() && !v.field("y").is_number()) return std::nullopt;
    return host::Point{num(v.field("x")), num(v.field("y"))};
  }
  const List& l = v.as_list();
  if (l.size() >= 2 && l[0].is_number() && l[1].is_number()) return host::Point{num(l[0]), num(l[1])};
  return std::nullopt;
}

// {"sq", {"mt", 0.3, {10, 20}}, {"fo", 0.2}} becomes a Sequence of a MoveTo and a FadeOut. Null
// comes back for an empty spec, one that does not start with a text, or a leaf that cannot be
// built.
ActionPtr resposeActions(const Value& spec, const Guard& guard, Client* client) {
  const List& l = spec.as_list();
  if (l.empty() || !l[0].is_text()) return nullptr;
  if (!isContainer(spec)) return leaf(l, guard, client);
  std::vector<ActionPtr> built;
  for (std::size_t i = 1; i < l.size(); ++i) {
    // Items that are not lists, or are empty ones, are passed over, so a container spec may hold
    // gaps.
    if (!l[i].is_list() || l[i].as_list().empty()) continue;
    if (auto a = resposeActions(l[i], guard, client)) built.push_back(std::move(a));
  }
  const std::string& kind = l[0].as_text();
  if (kind == "sq") return sequence(std::move(built));
  if (kind == "sp") return spawn(std::move(built));
  if (built.empty()) return nullptr;  // "rf" of nothing
  auto a = make(Kind::RepeatForever);
  // Only the first item that could be built is repeated. To loop several steps, wrap them in one
  // "sq" inside the "rf".
  a->children.push_back(std::move(built.front()));
  return a;
}

ActionPtr getActionSequence(const List& parts) {
  std::vector<ActionPtr> all;
  collect(parts, all);
  return sequence(std::move(all));
}

ActionPtr getActionSpawn(const List& parts) {
  std::vector<ActionPtr> all;
  collect(parts, all);
  return spawn(std::move(all));
}

// Null parts are dropped, so callers can pass optional steps. The result is never null, even when
// no part is left.
ActionPtr sequence(std::vector<ActionPtr> parts) {
  auto a = make(Kind::Sequence);
  for (auto& p : parts) {
    if (p) a->children.push_back(std::move(p));
  }
  return a;
}

ActionPtr spawn(std::vector<ActionPtr> parts) {
  auto a = make(Kind::Spawn);
  for (auto& p : parts) {
    if (p) a->children.push_back(std::move(p));
  }
  return a;
}

ActionPtr moveTo(double seconds, host::Point p) {
  auto a = make(Kind::MoveTo, seconds);
  a->a = p;
  return a;
}

ActionPtr moveBy(double seconds, host::Point d) {
  auto a = make(Kind::MoveBy, seconds);
  a->a = d;
  return a;
}

ActionPtr scaleTo(double seconds, float sx, float sy) {
  auto a = make(Kind::ScaleTo, seconds);
  a->sx = sx;
  a->sy = sy;
  return a;
}

ActionPtr scaleTo(double seconds, float s) { return scaleTo(seconds, s, s); }

ActionPtr rotateBy(double seconds, float degrees) {
  auto a = make(Kind::RotateBy, seconds);
  a->angle = degrees;
  return a;
}

ActionPtr fadeTo(double seconds, int opacity) {
  auto a = make(Kind::FadeTo, seconds);
  a->opacity = opacity;
  return a;
}

ActionPtr rotateTo(double seconds, float degrees) {
  auto a = make(Kind::RotateTo, seconds);
  a->angle = degrees;
  return a;
}

ActionPtr delay(double seconds) { return make(Kind::Delay, seconds); }

ActionPtr show() { return make(Kind::Show); }
ActionPtr hide() { return make(Kind::Hide); }
ActionPtr removeSelf() { return make(Kind::RemoveSelf); }

// A null child still gives an action, one without children, unlike an "rf" spec with nothing
// built, which gives null.
ActionPtr repeatForever(ActionPtr child) {
  auto a = make(Kind::RepeatForever);
  if (child) a->children.push_back(std::move(child));
  return a;
}

ActionPtr tagged(ActionPtr action, int tag) {
  if (!action) return action;
  // The tag goes on a copy, so other holders of the given action do not see it. The copy is
  // shallow: child actions are shared by both.
  auto copy = std::make_shared<host::Action>(*action);
  copy->tag = tag;
  return copy;
}

host::WidgetPtr playParticle(Client& client, host::Widget& parent, int id, float x, float y) {
  return client.host().particleUtils().playParticleWithId(id, &parent, x, y);
}

ActionPtr call(const Guard& guard, std::function<void()> fn) {
  auto a = make(Kind::Call);
  a->fn = guard.wrap("the end of a timed action", std::move(fn));
  return a;
}

host::WidgetPtr setBtnSkeletonAniState(Client& client, host::Widget& widget, int state,
                                       const std::string& skeleton, const std::string& animation,
                                       float x, float y, bool loop) {
  host::WidgetPtr player = client.host().skeletonPlayer().createInUI(skeleton, animation, 0, 0, loop);
  // When the player cannot be made, the widget's state node is left untouched.
  if (!player) return nullptr;
  player->setPosition({x, y});
  setBtnSkeletonAniState2(widget, state, player);
  return player;
}

void setBtnSkeletonAniState2(host::Widget& widget, int state, host::WidgetPtr node) {
  widget.setWidgetStateNode(state, std::move(node));
}

SkeletonOnParent addSkeletonAnimation(Client& client, host::Widget& parent,
                                      const std::string& skeleton, const std::string& animation,
                                      float dx, float dy, bool loop) {
  host::Size size = parent.getContentSize();
  host::WidgetPtr player = client.host().skeletonPlayer().createInUI(skeleton, animation, 0, 0, loop);
  if (player) {
    // The offsets count from the parent's centre: in a 200 by 100 parent, dx 10 and dy -5 place
    // the player at (110, 45). The size is returned even when there is no player.
    player->setPosition({size.width / 2 + dx, size.height / 2 + dy});
    parent.addChild(player);
  }
  return {player, size};
}

host::WidgetPtr createAnimaBridge(Client& client, const std::string& actor, int action, float x,
                                  float y) {
  auto& bridges = client.host().aniBridger();
  host::WidgetPtr bridge = bridges.create(action, actor);
  if (!bridge) return nullptr;
  // The size comes from the bridge's current rectangle; the anchor is a fraction of that size, so
  // (x, y) is the middle of the bridge. The caller still has to add the node to a parent.
  bridge->setContentSize(bridges.getCurRectSize(*bridge));
  bridge->setAnchorPoint({0.5f, 0.5f});
  bridge->setPosition({x, y});
  return bridge;
}

}  // namespace actions

// ---------------------------------------------------------------- operations

// Action specs have no names of their own.
void installActions(Client&) {}

}  // namespace pilgrim

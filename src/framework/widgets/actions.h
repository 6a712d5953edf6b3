// Action specs: screens describe their animations as nested lists whose first item names an
// engine action by a two-letter kind ("mt" move-to, "sq" sequence ...). `resposeActions` turns
// a spec into one host action, ready to run on a node; the sequence and parallel builders join
// ready actions. The skeleton helpers put skeletal players and frame animations onto widgets.
//
// Points in a spec are {x, y} lists or tables with `x` and `y`; a Bezier configuration is a
// table with `endPosition`, `controlPoint_1`, `controlPoint_2` or the list {end, c1, c2}; the
// function of "fn" is a Function value; the ready action of "rp" an `ActionValue`.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/guard.h"
#include "host/action.h"
#include "host/value.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

// A ready engine action travelling as a Value (the first argument of "rp", the result of the
// operations by name).
struct ActionValue : Object {
  explicit ActionValue(host::ActionPtr a) : action(std::move(a)) {}
  host::ActionPtr action;
};
Value actionValue(host::ActionPtr a);
// The action a value holds, or null.
host::ActionPtr actionOf(const Value& v);

namespace actions {

// `_resposeActions`: the action of a spec; null for an empty "rf", an empty spec or a kind
// outside the set (`log`, when given, hears of the last). The function of an "fn" runs under
// `guard`.
host::ActionPtr resposeActions(const Value& spec, const Guard& guard, Client* log = nullptr);
// `getActionSequence` / `getActionSpawn`: every argument that is a list contributes its items
// (one level), any other its own action; nil arguments are skipped.
host::ActionPtr getActionSequence(const List& parts);
host::ActionPtr getActionSpawn(const List& parts);

// Typed builders for the layer's own code.
host::ActionPtr sequence(std::vector<host::ActionPtr> parts);
host::ActionPtr spawn(std::vector<host::ActionPtr> parts);
host::ActionPtr moveTo(double seconds, host::Point p);
host::ActionPtr moveBy(double seconds, host::Point d);
host::ActionPtr scaleTo(double seconds, float sx, float sy);
host::ActionPtr scaleTo(double seconds, float s);
host::ActionPtr rotateBy(double seconds, float degrees);
host::ActionPtr rotateTo(double seconds, float degrees);
host::ActionPtr fadeTo(double seconds, int opacity);
host::ActionPtr delay(double seconds);
// Runs `fn` when the sequence reaches it, under the host boundary's guard.
host::ActionPtr call(const Guard& guard, std::function<void()> fn);
host::ActionPtr show();
host::ActionPtr hide();
host::ActionPtr removeSelf();
host::ActionPtr repeatForever(host::ActionPtr child);
// The same action with a tag on it (found and stopped by that tag).
host::ActionPtr tagged(host::ActionPtr action, int tag);

// An opacity given as a fraction (0-1) of full.
inline int opacity(double fraction) { return static_cast<int>(fraction * 255 + 0.5); }

// `playParticle`: the particle of `id` played in `parent` at (x, y); null when the host has none
// of that id.
host::WidgetPtr playParticle(Client& client, host::Widget& parent, int id, float x, float y);

// A point of a spec: {x, y} or a table with x and y.
std::optional<host::Point> pointOf(const Value& v);

// `setBtnSkeletonAniState`: a skeletal player at (x, y) made the look of the widget's state
// (0 normal, 1 pressed); returns the player.
host::WidgetPtr setBtnSkeletonAniState(Client& client, host::Widget& widget, int state,
                                       const std::string& skeleton, const std::string& animation,
                                       float x, float y, bool loop);
// `setBtnSkeletonAniState2`: any node made the look of the widget's state.
void setBtnSkeletonAniState2(host::Widget& widget, int state, host::WidgetPtr node);
struct SkeletonOnParent {
  host::WidgetPtr player;
  host::Size parentSize;
};
// `addSkeletonAnimation`: a skeletal player at the parent's centre moved by (dx, dy), added to
// the parent.
SkeletonOnParent addSkeletonAnimation(Client& client, host::Widget& parent,
                                      const std::string& skeleton, const std::string& animation,
                                      float dx, float dy, bool loop);
// `createAnimaBridge`: a frame animation of the actor's action, sized to its frame, anchored at
// its centre and placed at (x, y).
host::WidgetPtr createAnimaBridge(Client& client, const std::string& actor, int action, float x,
                                  float y);

}  // namespace actions
}  // namespace pilgrim

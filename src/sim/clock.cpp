/*
 * Advances simulated time in fixed frames, running node actions and timed callbacks. Each frame
 * moves the time on, steps the actions and then calls the entries that are due, so a callback sees
 * nodes as this frame's actions left them. An action is a shared description, while its progress
 * lives in a separate tree of running instances. Steps hand unused time back to their parent,
 * which lets a sequence pass it to the next child. Callbacks may add or stop work during a frame,
 * so both loops work from copied lists.
 */
#include "sim/clock.h"

#include <algorithm>
#include <cmath>

#include "sim/node.h"

namespace pilgrim::sim {

using host::Action;
using Kind = host::Action::Kind;

int Clock::scheduleScriptFunc(host::Guarded<void(double)> fn, double interval, bool paused) {
  return scheduleOwn(std::move(fn), interval, paused);
}

int Clock::scheduleOwn(std::function<void(double)> fn, double interval, bool paused) {
  int id = nextId_++;
  Entry e;
  e.fn = std::move(fn);
  // Seconds become whole microseconds; a negative interval turns into 0, which means every frame.
  e.interval = std::max<std::int64_t>(0, std::llround(interval * 1e6));
  e.paused = paused;
  // The first call comes one interval from now (the next frame for per-frame entries).
  e.due = now_ + std::max(e.interval, kFrameMicros);
  entries_.emplace(id, std::move(e));
  return id;
}

// An unknown id is ignored. Callbacks may call this during a frame, because `advanceFrames` looks
// each id up again before using it.
void Clock::unscheduleScriptEntry(int id) { entries_.erase(id); }

void Clock::advance(double seconds) {
  if (seconds <= 0) return;
  // Rounds to the nearest whole frame and carries no remainder over: 0.4 of a frame advances
  // nothing, 1.6 frames advance two.
  advanceFrames(std::llround(seconds * 1e6 / static_cast<double>(kFrameMicros)));
}

void Clock::advanceFrames(std::int64_t frames) {
  for (std::int64_t f = 0; f < frames; ++f) {
    now_ += kFrameMicros;
    stepActions(kFrameMicros);
    // Entries due now, oldest first; an entry added while this runs waits for the next frame.
    std::vector<int> due;
    for (auto& [id, e] : entries_) {
      if (!e.paused && e.due <= now_) due.push_back(id);
    }
    for (int id : due) {
      auto it = entries_.find(id);
      if (it == entries_.end()) continue;  // unscheduled by an earlier entry of this frame
      Entry& e = it->second;
      std::int64_t step = std::max(e.interval, kFrameMicros);
      double dt = static_cast<double>(step) / 1e6;
      // Counting from the old due time avoids drift. An interval of 2.5 frames falls due at 2.5, 5
      // and 7.5, and so runs on frames 3, 5 and 8. It is moved before the call, since the callback
      // may erase the entry and leave `e` dangling.
      e.due += step;
      auto fn = e.fn;  // the entry may unschedule itself
      fn(dt);
    }
  }
}

// ----- actions

struct Clock::Running {
  // A running action does not keep its node alive; `stepActions` drops it once the node is gone.
  std::weak_ptr<Node> node;
  // Serves only for comparing identity and is not dereferenced.
  const Node* key = nullptr;
  // Needed besides removal from the list, because the copy being stepped may still hold this
  // action.
  bool stopped = false;
  struct Inst {
    host::ActionPtr a;
    double t = 0;
    bool started = false;
    // The node's values when this action began; progress is computed from them rather than from
    // the previous frame.
    host::Point p0;
    float r0 = 0, sx0 = 1, sy0 = 1;
    int op0 = 255;
    host::Color3 c0;
    bool vis0 = true;
    // Running copies of the children: all of them for a sequence or spawn, just the current round
    // for a repeat.
    std::vector<Inst> kids;
    std::size_t idx = 0;
    int rep = 0;
  };
  Inst root;
};

namespace {

using Inst = Clock::Running::Inst;  // NOLINT

float lerp(float a, float b, double k) { return static_cast<float>(a + (b - a) * k); }
int lerpi(int a, int b, double k) { return static_cast<int>(std::lround(a + (b - a) * k)); }

Inst fresh(const host::ActionPtr& a) {
  Inst in;
  in.a = a;
  return in;
}

// A reel shows `cell` alone.
void showCell(Node& reel, const host::WidgetPtr& cell) {
  reel.removeAllChildren();
  if (cell) reel.addChild(cell, 0);
}
const ReelRest* reelOf(const Action& a) {
  return a.kind == Kind::Native ? dynamic_cast<const ReelRest*>(a.native.get()) : nullptr;
}

void begin(Inst& in, Node& n) {
  // Runs at the first step, not when the action is queued, so a later child of a sequence starts
  // from where the earlier one left the node.
  in.started = true;
  if (const ReelRest* reel = reelOf(*in.a); reel && reel->start) showCell(n, reel->start);
  in.p0 = n.getPosition();
  in.r0 = n.getRotation();
  in.sx0 = n.getScaleX();
  in.sy0 = n.getScaleY();
  in.op0 = n.getOpacity();
  in.c0 = n.getColor();
  in.vis0 = n.isVisible();
  if (in.a->kind == Kind::Sequence || in.a->kind == Kind::Spawn) {
    for (const auto& c : in.a->children) in.kids.push_back(fresh(c));
  } else if ((in.a->kind == Kind::Repeat || in.a->kind == Kind::RepeatForever) &&
             !in.a->children.empty()) {
    in.kids.push_back(fresh(in.a->children.front()));
  }
}

// The engine's eases: sine-in starts slowly, back-out overshoots the end a little and settles.
double eased(Action::Ease e, double k) {
  switch (e) {
    case Action::Ease::SineIn: return 1 - std::cos(k * 1.5707963267948966);
    case Action::Ease::BackOut: {
      constexpr double s = 1.70158;
      double t = k - 1;
      // Halfway through, t is -0.5 and the result is about 1.088, already past the target; it
      // returns to 1 at the end.
      return t * t * ((s + 1) * t + s) + 1;
    }
    case Action::Ease::Linear: break;
  }
  return k;
}

void apply(const Inst& in, Node& n, double k) {
  const Action& a = *in.a;
  // The end skips the ease, so the final values carry no rounding from the curve.
  k = k >= 1 ? 1 : eased(a.ease, k);
  switch (a.kind) {
    case Kind::MoveTo: n.setPosition({lerp(in.p0.x, a.a.x, k), lerp(in.p0.y, a.a.y, k)}); break;
    case Kind::MoveBy:
      n.setPosition({lerp(in.p0.x, in.p0.x + a.a.x, k), lerp(in.p0.y, in.p0.y + a.a.y, k)});
      break;
    case Kind::RotateTo: n.setRotation(lerp(in.r0, a.angle, k)); break;
    case Kind::RotateBy: n.setRotation(lerp(in.r0, in.r0 + a.angle, k)); break;
    case Kind::JumpTo:
    case Kind::JumpBy: {
      host::Point d = a.kind == Kind::JumpTo ? host::Point{a.a.x - in.p0.x, a.a.y - in.p0.y} : a.a;
      // Progress within the current hop. With two jumps at k = 0.25 this is 0.5, where the
      // parabola below reaches the full height.
      double frac = std::fmod(k * std::max(1, a.jumps), 1.0);
      if (k >= 1) frac = 0;
      double y = a.height * 4 * frac * (1 - frac) + d.y * k;
      n.setPosition({static_cast<float>(in.p0.x + d.x * k), static_cast<float>(in.p0.y + y)});
      break;
    }
    case Kind::Bezier: {
      double u = 1 - k;
      auto b = [&](float p1, float p2, float p3) {
        // The control points are offsets from the start position, so the start's own term is zero
        // and is left out.
        return static_cast<float>(3 * u * u * k * p1 + 3 * u * k * k * p2 + k * k * k * p3);
      };
      n.setPosition({in.p0.x + b(a.a.x, a.b.x, a.c.x), in.p0.y + b(a.a.y, a.b.y, a.c.y)});
      break;
    }
    case Kind::ScaleTo:
      n.setScaleX(lerp(in.sx0, a.sx, k));
      n.setScaleY(lerp(in.sy0, a.sy, k));
      break;
    case Kind::ScaleBy:
      n.setScaleX(lerp(in.sx0, in.sx0 * a.sx, k));
      n.setScaleY(lerp(in.sy0, in.sy0 * a.sy, k));
      break;
    case Kind::Blink: {
      if (k >= 1) {
        n.setVisible(in.vis0);
        break;
      }
      // Each blink is hidden for its first half and visible for its second. With two blinks a
      // slice is 0.5, so the node is hidden up to k = 0.25. The end restores the visibility found
      // at the beginning.
      double slice = 1.0 / std::max(1, a.times);
      n.setVisible(std::fmod(k, slice) > slice / 2);
      break;
    }
    case Kind::TintTo:
      n.setColor({lerpi(in.c0.r, a.color.r, k), lerpi(in.c0.g, a.color.g, k),
                  lerpi(in.c0.b, a.color.b, k)});
      break;
    case Kind::TintBy:
      n.setColor({lerpi(in.c0.r, in.c0.r + a.color.r, k), lerpi(in.c0.g, in.c0.g + a.color.g, k),
                  lerpi(in.c0.b, in.c0.b + a.color.b, k)});
      break;
    case Kind::FadeTo: n.setOpacity(lerpi(in.op0, a.opacity, k)); break;
    case Kind::FadeIn: n.setOpacity(lerpi(in.op0, 255, k)); break;
    case Kind::FadeOut: n.setOpacity(lerpi(in.op0, 0, k)); break;
    case Kind::FadeThrough: {
      const auto& v = a.values;
      if (v.empty()) break;
      // An ease can push k past 1 before the end; taking the last value then keeps `i + 1` within
      // the list.
      if (v.size() == 1 || k >= 1) {
        n.setFade(v.back());
        break;
      }
      // The values are evenly spaced in time: with three values, k = 0.75 gives position 1.5,
      // halfway between the second and third.
      double pos = k * static_cast<double>(v.size() - 1);
      auto i = static_cast<std::size_t>(pos);
      n.setFade(lerp(v[i], v[i + 1], pos - static_cast<double>(i)));
      break;
    }
    case Kind::Native:
      // The reel's cell changes only at the end; the frames before it leave the node alone.
      if (k >= 1) {
        if (const ReelRest* reel = reelOf(a)) showCell(n, reel->end);
      }
      break;
    default: break;
  }
}

// Advances an action by dt seconds. Returns the time left over when it finished in this step,
// or a negative number while it still runs.
double step(Inst& in, Node& n, double dt, const bool& stopped) {
  if (!in.started) begin(in, n);
  const Action& a = *in.a;
  switch (a.kind) {
    case Kind::Call:
      // The callback may stop this node's actions, so composite actions check `stopped` after each
      // child. Instant actions return all of dt, which lets the next child begin in the same
      // frame.
      if (a.fn) a.fn();
      return dt;
    case Kind::Show: n.setVisible(true); return dt;
    case Kind::Hide: n.setVisible(false); return dt;
    case Kind::RemoveSelf: n.removeFromParent(); return dt;
    case Kind::Sequence:
      while (in.idx < in.kids.size()) {
        // With 0.05 s to spend and 0.03 s left in this child, the next child gets 0.02 s within
        // the same step.
        double left = step(in.kids[in.idx], n, dt, stopped);
        if (left < 0 || stopped) return -1;
        ++in.idx;
        dt = left;
      }
      return dt;
    case Kind::Spawn: {
      // The smallest leftover belongs to the child that ended last: leftovers of 0.04 and 0.01
      // give 0.01 for the whole group.
      double least = dt;
      bool all = true;
      for (auto& k : in.kids) {
        if (k.a == nullptr) continue;  // finished earlier
        double left = step(k, n, dt, stopped);
        if (stopped) return -1;
        if (left < 0) {
          all = false;
        } else {
          least = std::min(least, left);
          // An empty action marks the child as finished, so later steps skip it and `timeLeft`
          // counts it as 0.
          k.a = nullptr;
        }
      }
      return all ? least : -1;
    }
    case Kind::Repeat:
    case Kind::RepeatForever: {
      if (in.kids.empty()) return dt;
      bool forever = a.kind == Kind::RepeatForever;
      // A repeat of an instant action runs once a frame at most, never in a tight loop.
      for (int guard = 0; guard < 1000; ++guard) {
        double left = step(in.kids[0], n, dt, stopped);
        if (left < 0 || stopped) return -1;
        ++in.rep;
        // A count below 1 still runs once.
        if (!forever && in.rep >= std::max(1, a.times)) return left;
        // A new instance reads its start values again, so a repeated relative move continues from
        // where the last round ended.
        in.kids[0] = fresh(a.children.front());
        // A leftover equal to dt means the child took no time, so the next round waits a frame:
        // three repeats of a call take three frames.
        if (left <= 0 || left == dt) return -1;
        dt = left;
      }
      return -1;
    }
    default: {
      // Without a duration the end values apply at once and the whole step is handed on.
      if (a.duration <= 0) {
        apply(in, n, 1);
        return dt;
      }
      in.t += dt;
      // Frames add up with rounding: an action that reached its duration within the tolerance
      // is over, at exactly its end values and with no time left (a tiny negative leftover would
      // read as "still running").
      bool over = in.t >= a.duration - 1e-9;
      apply(in, n, over ? 1.0 : in.t / a.duration);
      return over ? std::max(0.0, in.t - a.duration) : -1;
    }
  }
}

}  // namespace

void Clock::run(std::shared_ptr<Node> node, host::ActionPtr action) {
  // The action must not be null, as it is dereferenced here.
  if (reelOf(*action) && action->duration <= 0) {
    // A reel told to rest without a run shows its cell at once.
    showCell(*node, reelOf(*action)->end);
    return;
  }
  auto r = std::make_shared<Running>();
  r->node = node;
  r->key = node.get();
  r->root = fresh(action);
  // An action added while `stepActions` runs is not in its copied list, so it starts on the next
  // frame.
  actions_.push_back(std::move(r));
}

void Clock::stopActions(const Node& node) {
  for (auto& r : actions_) {
    // The flag reaches actions held by the list being stepped; erasing alone would let them run on
    // in this frame.
    if (r->key == &node) r->stopped = true;
  }
  std::erase_if(actions_, [](const auto& r) { return r->stopped; });
}

int Clock::actionCount(const Node& node) const {
  return static_cast<int>(std::count_if(actions_.begin(), actions_.end(), [&](const auto& r) {
    return r->key == &node && !r->stopped;
  }));
}

void Clock::stopActions(const Node& node, int tag) {
  for (auto& r : actions_) {
    // Only the outermost action's tag is compared; tags on its children are not looked at.
    if (r->key == &node && r->root.a && r->root.a->tag == tag) r->stopped = true;
  }
  std::erase_if(actions_, [](const auto& r) { return r->stopped; });
}

int Clock::actionCount(const Node& node, int tag) const {
  return static_cast<int>(std::count_if(actions_.begin(), actions_.end(), [&](const auto& r) {
    return r->key == &node && !r->stopped && r->root.a && r->root.a->tag == tag;
  }));
}

namespace {

// Negative, so callers recognise it with `t < 0`; real times are 0 or more.
constexpr double kForever = -1;

// The whole time of an action not begun yet; kForever for one that never ends.
double wholeTime(const Action& a) {
  switch (a.kind) {
    case Kind::Sequence: {
      double sum = 0;
      for (const auto& c : a.children) {
        double t = wholeTime(*c);
        if (t < 0) return kForever;
        sum += t;
      }
      return sum;
    }
    case Kind::Spawn: {
      double most = 0;
      for (const auto& c : a.children) {
        double t = wholeTime(*c);
        if (t < 0) return kForever;
        most = std::max(most, t);
      }
      return most;
    }
    case Kind::RepeatForever: return a.children.empty() ? 0 : kForever;
    case Kind::Repeat: {
      if (a.children.empty()) return 0;
      double t = wholeTime(*a.children.front());
      // Three repeats of a sequence lasting 0.2 and 0.3 s give 1.5 s.
      return t < 0 ? kForever : t * std::max(1, a.times);
    }
    case Kind::Call:
    case Kind::Show:
    case Kind::Hide:
    case Kind::RemoveSelf:
    case Kind::StopGrid: return 0;
    default: return std::max(0.0, a.duration);
  }
}

double timeLeft(const Inst& in) {
  if (!in.a) return 0;
  // An action not begun has no child instances yet, so its time comes from the description.
  if (!in.started) return wholeTime(*in.a);
  const Action& a = *in.a;
  switch (a.kind) {
    case Kind::Sequence: {
      double sum = 0;
      // Children before `idx` are finished and add nothing.
      for (std::size_t i = in.idx; i < in.kids.size(); ++i) {
        double t = timeLeft(in.kids[i]);
        if (t < 0) return kForever;
        sum += t;
      }
      return sum;
    }
    case Kind::Spawn: {
      double most = 0;
      for (const auto& k : in.kids) {
        double t = timeLeft(k);
        if (t < 0) return kForever;
        most = std::max(most, t);
      }
      return most;
    }
    case Kind::RepeatForever: return in.kids.empty() ? 0 : kForever;
    case Kind::Repeat: {
      if (in.kids.empty()) return 0;
      double now = timeLeft(in.kids[0]), one = wholeTime(*a.children.front());
      if (now < 0 || one < 0) return kForever;
      // The current round's rest plus the full rounds after it: five repeats of 0.5 s, two done
      // and 0.2 s left in the third, give 0.2 + 2 * 0.5 = 1.2 s.
      return now + one * std::max(0, std::max(1, a.times) - in.rep - 1);
    }
    default: return wholeTime(a) == 0 ? 0 : std::max(0.0, a.duration - in.t);
  }
}

// What the action does from here on.
void whatItDoes(const Action& a, Clock::Effect& e) {
  switch (a.kind) {
    case Kind::MoveTo:
    case Kind::MoveBy:
    case Kind::JumpTo:
    case Kind::JumpBy:
    case Kind::Bezier: e.moves = true; break;
    case Kind::FadeTo:
    case Kind::FadeIn:
    case Kind::FadeOut:
    case Kind::FadeThrough: e.fades = true; break;
    case Kind::ScaleTo:
    case Kind::ScaleBy: e.scales = true; break;
    case Kind::Blink:
    case Kind::Show:
    case Kind::Hide:
    case Kind::Call: e.shows = true; break;
    default: break;
  }
  // Flags are set but not cleared, so a composite action gathers what its children do.
  for (const auto& c : a.children) whatItDoes(*c, e);
}

}  // namespace

std::vector<Clock::Effect> Clock::effectsOn(const Node& node) const {
  std::vector<Effect> out;
  for (const auto& r : actions_) {
    // Each outermost action yields one entry, however many children it has; `left` is negative for
    // one that does not end.
    if (r->stopped || r->key != &node || !r->root.a) continue;
    Effect e;
    whatItDoes(*r->root.a, e);
    e.left = timeLeft(r->root);
    out.push_back(e);
  }
  return out;
}

void Clock::stepActions(std::int64_t dtMicros) {
  double dt = static_cast<double>(dtMicros) / 1e6;
  // Callbacks may start or stop actions and so change `actions_`; the copy keeps this loop valid
  // and the running objects alive.
  auto snapshot = actions_;
  for (auto& r : snapshot) {
    if (r->stopped) continue;
    // Holding the node for the whole step keeps it alive even when the action removes it from its
    // parent.
    auto node = r->node.lock();
    if (!node) {
      r->stopped = true;
      continue;
    }
    // `stopped` goes in by reference, so `step` notices at once when a callback stops this action.
    double left = step(r->root, *node, dt, r->stopped);
    if (left >= 0) r->stopped = true;
  }
  std::erase_if(actions_, [](const auto& r) { return r->stopped; });
}

}  // namespace pilgrim::sim

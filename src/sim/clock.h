// The headless host's virtual clock. Time moves only when a test or scenario says so; it moves in
// frames of 20 ms, and in each frame the running actions advance and then every scheduler entry
// that is due runs, oldest entry first.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "host/action.h"
#include "host/services.h"

namespace pilgrim::sim {

class Node;

// The headless host's reel actions (`ReelPickerAction`, `LuckyCatReelAction`): a reel shows one
// cell, as its only child; it shows `start` (when given) as the action begins and `end` once the
// action's time is over, at once for a duration of 0.
struct ReelRest : host::NativeAction {
  host::WidgetPtr start, end;
};

class Clock : public host::Scheduler {
 public:
  static constexpr std::int64_t kFrameMicros = 20'000;  // 50 frames a second
  // Wall-clock seconds at virtual time 0 (2026-01-01 00:00:00 UTC).
  static constexpr std::int64_t kEpoch = 1767225600;

  int scheduleScriptFunc(host::Guarded<void(double)> fn, double interval, bool paused) override;
  void unscheduleScriptEntry(int id) override;
  // An entry of the headless host's own (a list's timed scroll), numbered and run as the layer's
  // are.
  int scheduleOwn(std::function<void(double)> fn, double interval, bool paused);
  std::int64_t time() const override { return epoch_ + now_ / 1'000'000; }
  double clock() const override { return static_cast<double>(now_) / 1e6; }

  // Moves time on by `seconds`, frame by frame (rounded to whole frames).
  void advance(double seconds);
  void advanceFrames(std::int64_t frames);
  std::int64_t nowMicros() const { return now_; }
  void setEpoch(std::int64_t e) { epoch_ = e; }
  std::size_t entryCount() const { return entries_.size(); }

  // Actions of nodes.
  void run(std::shared_ptr<Node> node, host::ActionPtr action);
  void stopActions(const Node& node);
  int actionCount(const Node& node) const;
  // Only the actions whose outermost action has the tag.
  void stopActions(const Node& node, int tag);
  int actionCount(const Node& node, int tag) const;

  // What an action running on a node does and how long it goes on, for tools that say why a
  // widget is not shown yet: `moves` when it moves the node (a slide), `fades` when it fades it,
  // `shows` when it shows or hides it at a step; `left` the seconds until it ends, negative for
  // an action that runs for ever (a blink, a pulse).
  struct Effect {
    bool moves = false, fades = false, scales = false, shows = false;
    double left = 0;
  };
  std::vector<Effect> effectsOn(const Node& node) const;

  struct Running;

 private:
  struct Entry {
    std::function<void(double)> fn;
    std::int64_t interval = 0;
    std::int64_t due = 0;
    bool paused = false;
  };
  void stepActions(std::int64_t dtMicros);

  std::int64_t now_ = 0;
  std::int64_t epoch_ = kEpoch;
  int nextId_ = 1;
  std::map<int, Entry> entries_;
  std::vector<std::shared_ptr<Running>> actions_;
};

}  // namespace pilgrim::sim

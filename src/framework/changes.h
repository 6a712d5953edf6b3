// A feature's state tells the screens that show it that it changed: the state holds a
// `Changes<What>` and calls `notify(what)`; each open screen that follows it redraws. The state
// never draws on a screen itself.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "core/proxy.h"

namespace pilgrim {

// What changed, of kind T, for the screens that follow it, in the order they followed; a screen
// torn down is dropped.
template <class T>
class Changes {
 public:
  // `redraw(screen, what)` runs on each notify while the screen is not torn down; a screen
  // follows once however often it asks.
  void follow(const std::shared_ptr<Proxy>& screen, std::function<void(Proxy&, const T&)> redraw) {
    // Screens that closed since go first: a feature that notifies seldom would otherwise keep an
    // entry (and the memory of the screen's object) for every opening.
    dropClosed();
    Proxy* key = screen.get();
    if (std::any_of(followers_.begin(), followers_.end(),
                    [key](const Follower& f) { return f.key == key && !f.screen.expired(); }))
      return;
    followers_.push_back({key, screen, std::move(redraw)});
  }
  void notify(const T& what) {
    dropClosed();
    // A redraw may open or close screens: it works on a copy.
    auto now = followers_;
    for (const auto& f : now) {
      auto s = f.screen.lock();
      if (s && !s->wiped()) f.redraw(*s, what);
    }
  }
  std::size_t followers() const { return followers_.size(); }

 private:
  void dropClosed() {
    std::erase_if(followers_, [](const Follower& f) {
      auto s = f.screen.lock();
      return !s || s->wiped();
    });
  }
  struct Follower {
    Proxy* key;
    std::weak_ptr<Proxy> screen;
    std::function<void(Proxy&, const T&)> redraw;
  };
  std::vector<Follower> followers_;
};

}  // namespace pilgrim

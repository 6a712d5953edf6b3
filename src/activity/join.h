// The join dispatch (`Joinactivitys`): the one way into an activity screen, from the hub, the
// quick entries, the tavern and the marriage screens. Each activity's module sets the opener of
// its id (`setScreenOpener`), typed; an id whose activity is not built yet opens by name.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace pilgrim {
class Client;
}

namespace pilgrim::activity {

class JoinDispatch {
 public:
  explicit JoinDispatch(Client& client) : client_(client) {}

  // What a join's completion opens for an id: the activity screen with the join's mode (1 hides
  // its Back button).
  using ScreenOpener = std::function<void(std::optional<std::int64_t> mode)>;
  void setScreenOpener(std::int64_t id, ScreenOpener open) { openers_[id] = std::move(open); }
  // What runs before a join of that id is sent (the team dungeon's records are emptied).
  using BeforeJoin = std::function<void()>;
  void setBeforeJoin(std::int64_t id, BeforeJoin before) { before_[id] = std::move(before); }

  // `Joinactivitys(id, mode, callback)`: id 6 runs the escort opener at once and sends nothing;
  // every other id sends the join, and its completion runs the callback, opens the id's screen
  // and hides the hub the player entered from.
  void Joinactivitys(std::int64_t id, std::optional<std::int64_t> mode,
                     std::function<void()> callback);

  // The names an unbuilt activity still answers by (the dispatch refers them).
  static const char* const kByName[];

 private:
  void joined(std::int64_t id, std::optional<std::int64_t> mode,
              const std::function<void()>& callback);
  void openByName(std::int64_t id, std::optional<std::int64_t> mode);
  Client& client_;
  std::map<std::int64_t, ScreenOpener> openers_;
  std::map<std::int64_t, BeforeJoin> before_;
};

}  // namespace pilgrim::activity

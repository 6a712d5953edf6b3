// The join dispatch (`Joinactivitys`): the one way into an activity screen, from the hub, the
// quick entries, the tavern and the marriage screens. Each activity's module registers the opener
// of its id under the name below; an id whose activity is not built opens nothing, the decisive
// battle's by name.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include "framework/openers.h"

namespace pilgrim::openers {
// The activity screens a join's completion opens: the activity id (the screen's own when left out)
// and the join's mode (1 hides the screen's Back button).
using ActivityOpener = OpenerName<std::optional<std::int64_t>, std::optional<std::int64_t>>;
inline constexpr ActivityOpener xiangmolu_Mian{"xiangmolu_Mian"};  // 0, the demon bosses
inline constexpr ActivityOpener suoyao_Main{"suoyao_Main"};        // 3, the tower
inline constexpr ActivityOpener tiangong_Main{"tiangong_Main"};    // 5, the havoc
inline constexpr ActivityOpener finaceCar_Mian{"finaceCar_Mian"};  // 6, the escort
inline constexpr ActivityOpener callMusterMain{"callMusterMain"};  // 7, the general's stage
inline constexpr ActivityOpener PepsCopy_Main{"PepsCopy_Main"};    // 8, the team dungeon
inline constexpr ActivityOpener jh_01_Main{"jh_01_Main"};          // 9, the marriage hall
inline constexpr ActivityOpener CangBao_Main{"CangBao_Main"};      // 11, the pavilion
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::activity {

class JoinDispatch {
 public:
  explicit JoinDispatch(Client& client) : client_(client) {}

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
  void open(std::int64_t id, std::optional<std::int64_t> mode);
  Client& client_;
  std::map<std::int64_t, BeforeJoin> before_;
};

}  // namespace pilgrim::activity

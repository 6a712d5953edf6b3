// The nearby players and NPCs (`AroundHandle`): the players of every page read since the opening
// and the current scene's NPCs (`around_data`), the page request and the menu the host pops on a
// player tapped in the world scene.
//
// A page's push is read whole before anything is kept (one that ends early is logged and changes
// nothing); its players join those read before, and an NPC block replaces the NPCs whole, so a
// shorter block leaves none of the earlier ones behind.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pilgrim {

class Client;

namespace playerinfo {

// The actions of the player action menu on a nearby player.
const std::vector<int>& nearbyPlayerActions();

struct NearbyPlayerRecord {
  std::int64_t id = 0;
  std::string head;    // [1]
  std::string name;    // [2]
  std::string level;   // [3], as text
  std::string school;  // [4]: the school's name, "" outside 0-3
  std::string vip;     // [5], as text
  std::int64_t vipLevel = 0;
  std::int64_t flag = 0;  // the row's mark
};

struct NearbyNpcRecord {
  std::string actor;  // [3]: the host's actor for the scene object the push names
  std::string name;   // [1]
  std::int64_t type = 0;  // `_type`: 0 shown with its figure
  std::int64_t x = 0, y = 0;
  std::string desc;  // [2]
};

// `around_data`.
struct AroundData {
  std::vector<NearbyPlayerRecord> player;
  std::int64_t size = 0;  // players of the page read last
  std::vector<NearbyNpcRecord> npc;
};

class AroundHandle {
 public:
  explicit AroundHandle(Client& client) : client_(client) {}

  void getAroundData();  // UI_TYPE_AROUND_VIEW

  // `Around_Open`: empties `around_data` and asks for page 1; the screen opens when it comes.
  void Around_Open();
  // `ToGetAroundData`: page `page` (from 1); `done` runs on completion.
  void ToGetAroundData(std::function<void()> done, std::int64_t page);
  // The host's "Around_Open": the player action menu on the player tapped in the world scene,
  // at the touch point.
  void Around_Menu_Open(std::int64_t id, const std::string& name, std::int64_t level, double x,
                        double y);

  const AroundData& around_data() const { return data_; }

  // The account changes: nothing of one account's neighbours shows to the next.
  void resetAccount();

 private:
  Client& client_;
  AroundData data_;
};

}  // namespace playerinfo
}  // namespace pilgrim

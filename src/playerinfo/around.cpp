/*
 * Fetches the list of nearby players and NPCs page by page and opens the screen and the player
 * menu on it. Opening clears the stored data, then requests page 1, and the screen opens from that
 * request's completion. A push is decoded into local lists first and reaches the shared data only
 * when it was read whole. Players of later pushes add to those already held, while NPCs are
 * replaced.
 */
#include "playerinfo/around.h"

#include <utility>

#include "core/client.h"
#include "framework/constants.h"
#include "kit/menu_target.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "playerinfo/around_screen.h"
#include "playerinfo/requests.h"

namespace pilgrim::playerinfo {

namespace {
// The actions of the menu on a nearby player.
const std::vector<int> kPlayerActions{1, 2, 3, 4, 5, 10, 11};
}  // namespace

const std::vector<int>& nearbyPlayerActions() { return kPlayerActions; }

void AroundHandle::getAroundData() {
  PushReader in(client_.host().network());
  const std::int64_t withNpcs = in.b();
  const std::int64_t n = PushReader::count(in.b());
  std::vector<NearbyPlayerRecord> players;
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    NearbyPlayerRecord p;
    p.id = in.i();
    p.head = in.s();
    p.vipLevel = in.b();
    p.vip = std::to_string(p.vipLevel);
    p.level = std::to_string(in.h());
    p.name = in.s();
    const std::int64_t school = in.b();
    // The table is read one row further on, so school 0 takes row 1. A value whose row would fall
    // outside the table leaves the school text empty.
    if (school >= 0 && school + 1 < static_cast<std::int64_t>(ROLE_SCHOOL_T.size())) {
      p.school = std::string(ROLE_SCHOOL_T[static_cast<std::size_t>(school + 1)].name);
    }
    p.flag = in.b();
    players.push_back(std::move(p));
  }
  std::vector<NearbyNpcRecord> npcs;
  std::vector<std::string> keys;
  if (withNpcs == 1) {
    const std::int64_t m = PushReader::count(in.b());
    for (std::int64_t k = 0; k < m && !in.exhausted(); ++k) {
      NearbyNpcRecord npc;
      // `keys` grows in step with `npcs`, so the same index pairs them when the actors are looked
      // up below.
      keys.push_back(in.s());
      npc.name = in.s();
      npc.type = in.b();
      npc.x = in.i();
      npc.y = in.i();
      npc.desc = in.s();
      npcs.push_back(std::move(npc));
    }
  }
  if (in.exhausted()) {
    client_.log().line("nearby players: the push ended early, the list stays as it was");
    return;
  }
  // Only a whole push asks the host for the NPCs' actors.
  auto& ext = client_.host().extension();
  for (std::size_t k = 0; k < npcs.size(); ++k) npcs[k].actor = ext.getSceneObjActorName(keys[k]);
  data_.player.insert(data_.player.end(), std::make_move_iterator(players.begin()),
                      std::make_move_iterator(players.end()));
  // The count of this push alone, not the total: after pushes of 10 and 4 players the list holds
  // 14 and `size` is 4.
  data_.size = n;
  if (withNpcs == 1) data_.npc = std::move(npcs);
}

void AroundHandle::Around_Open() {
  // Must come before the request: players are appended, so old ones would otherwise show again.
  data_ = AroundData{};
  Client* c = &client_;
  ToGetAroundData([c] { AroundScreen::Around_main(*c); }, 1);
}

void AroundHandle::ToGetAroundData(std::function<void()> done, std::int64_t page) {
  client_.get<ResponseService>().send(
      requests::ViewAround{.page = static_cast<std::uint8_t>(page)}, std::move(done));
}

void AroundHandle::Around_Menu_Open(std::int64_t id, const std::string& name, std::int64_t level,
                                    double x, double y) {
  client_.get<kit::ActionMenu>().popMenuForm(
      nullptr, kit::MenuTarget{.id = id, .name = name, .level = std::to_string(level)},
      kPlayerActions, static_cast<float>(x), static_cast<float>(y));
}

void AroundHandle::resetAccount() { data_ = AroundData{}; }

}  // namespace pilgrim::playerinfo

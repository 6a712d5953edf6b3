/*
 * Keeps the last tower and money-tree pushes and sends the requests of both. A reader fills a
 * local record, replaces the stored one only if the push was complete, and then notifies, so
 * listeners find the new record in place. Emptying drops both records and raises the generation by
 * which open screens notice it.
 */
#include "activity/tower.h"

#include <utility>

#include "activity/tower_requests.h"
#include "activity/tower_screens.h"
#include "core/client.h"
#include "network/push_reader.h"
#include "network/response_service.h"

namespace pilgrim::activity {

namespace {
// The level from which floor k (from 1) opens.
constexpr std::array<std::int64_t, TowerRecord::kFloors> kFloorLevels{30, 46, 61, 76};
}  // namespace

// Counts the thresholds reached. As they ascend, the count also marks where the locked floors
// begin: level 50 passes 30 and 46, giving 2, so floors 0 and 1 are open.
int openFloors(std::int64_t level) {
  int n = 0;
  for (std::int64_t need : kFloorLevels) {
    if (level >= need) ++n;
  }
  return n;
}

void TowerHandle::getSuoyaotaData() {
  PushReader in(client_.host().network());
  TowerRecord r;
  const std::int64_t n = PushReader::count(in.b());
  // The count comes from the push, so the loop also stops once the data runs out. With a count of
  // 6, floors 4 and 5 must still be read, or ChallNum and the text would be taken from the wrong
  // place.
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    std::string name = in.s();
    std::string number = std::to_string(in.h());
    // Floors past the fourth are read and not shown.
    if (k < TowerRecord::kFloors) r.floors[static_cast<std::size_t>(k)] = {std::move(name), number};
  }
  r.ChallNum = in.b();
  r.text = in.s();
  if (in.exhausted()) {
    client_.log().line("lock-demon tower: the push ended early; the tower stays as it was");
    return;
  }
  tower_ = std::move(r);
  changes.notify(TowerChange::Tower);
}

void TowerHandle::getMoneyTreeData() {
  // The reads consume the push in sequence, so their order is the wire order and must not change.
  PushReader in(client_.host().network());
  MoneyTreeRecord r;
  r.leftOpp = in.h();
  r.maxOpp = in.h();
  r.MAXVip = in.b();
  r.oneCost = in.h();
  r.oneYield = in.i();
  r.batchCost = in.h();
  r.batchYield = in.i();
  r.nextFree = in.h();
  if (in.exhausted()) {
    client_.log().line("money tree: the push ended early; the tree stays as it was");
    return;
  }
  tree_ = r;
  changes.notify(TowerChange::MoneyTree);
}

void TowerHandle::joinSuoyaotaData(std::function<void()> done, std::int64_t floor) {
  // A floor outside 0 to 3 sends nothing, and done is then not called.
  if (floor < 0 || floor >= TowerRecord::kFloors) return;
  client_.get<ResponseService>().send(
      tower::requests::ChallengeFloor{.floor = static_cast<std::uint8_t>(floor)}, std::move(done));
}

void TowerHandle::shakeMoneyTreeData(std::function<void()> done, std::int64_t kind) {
  client_.get<ResponseService>().send(
      tower::requests::ShakeMoneyTree{.kind = static_cast<std::uint8_t>(kind)}, std::move(done));
}

void TowerHandle::MoneyTreeOpen() {
  Client* c = &client_;
  // Mode 1 is what hides Back on the screen.
  shakeMoneyTreeData([c] { MoneyTreeScreen::MoneyTree_Main(*c, kMoneyTreeId, 1); }, kShakeView);
}

void TowerHandle::forget() {
  tower_.reset();
  tree_.reset();
  // A screen compares this with the number it saw when it opened, so it notices an emptying even
  // if a new push has filled the records since.
  ++generation_;
}

}  // namespace pilgrim::activity

// The mounts' records and protocol (`RideHandle`): the ridden mount `ride_data`, the shapes
// `ride_list`, the exclamation flags `Refresh_GT` that one push gives both the treasures and the
// shapes, the mount requests and the opener `Ride_Open`.
//
// The server sends the pushes a request causes before it completes the request. The readers only
// store: each reads its whole push first, and a push that ends early is logged and changes
// nothing. The mount screen draws in the completions of its own requests and changes the records
// through the members below, which notify `changes`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "framework/changes.h"
#include "treasure/ride_records.h"
#include "framework/openers.h"

namespace pilgrim::openers {
// The mount screen, once the ridden mount has been fetched.
inline constexpr OpenerName<> Ride_Main{"Ride_Main"};
}  // namespace pilgrim::openers

namespace pilgrim {

class Client;
class Proxy;

namespace treasure {

enum class RideChange {
  Shapes,  // shape states, unlock lines or fragments changed by a completed ride or unlock
  Marks,   // the shapes' exclamation flags or the list button's mark
  Follow,  // the follow state was answered
};

class RideHandle {
 public:
  using Callback = std::function<void()>;
  static constexpr int kFruitProp = 27;  // a hero property

  explicit RideHandle(Client& client) : client_(client) {}

  // ----- pushes
  void getSvrData();        // UI_TYPE_VIEW_HORSE
  void getListDataLeft();   // UI_TYPE_VIEW_HORSETYPE_LIST
  void getListDataRight();  // UI_TYPE_VIEW_HORSETYPE
  void readFlags();         // UI_TYPE_REFRESH_HINT (`RideOrMagickey_Gantan_Control`)

  // ----- requests (each callback runs when the request completes)
  void sendViewRide(Callback done);
  void sendViewListRight(Callback done, std::int64_t id);
  void sendLevelUp(Callback done, std::int64_t mode);
  void changeShape(Callback done, std::int64_t id);
  void unLockActive(Callback done, std::int64_t id);
  // The shape list is pushed in answer to the ridden mount's view; nothing asks for it alone.
  void sendViewRideList(Callback done);
  // Asks the server to set following to `wanted` (0 or 1). While an earlier toggle waits for its
  // answer nothing goes out and false comes back. On completion `follow_flag` is `wanted`,
  // `changes` hears Follow, then `done` runs.
  bool sendFollow(std::int64_t wanted, Callback done);
  bool followPending() const;

  // Asks for the ridden mount and, when that completes, opens the mount screen.
  void Ride_Open();

  // ----- records
  const RideRecord& ride_data() const { return data_; }
  const std::optional<RideList>& ride_list() const { return list_; }
  const std::optional<std::vector<std::int64_t>>& Refresh_GT() const { return flags_; }
  // Gold ingots and mount fruit of the hero.
  std::pair<std::int64_t, std::int64_t> getGoldFruit() const;
  // The list position (from 1) of the ridden mount's shape; 0 when the list lacks it.
  int Return_Current_Id() const;
  const RideShape* shapeAt(int position) const;
  // Whether the list button shows its mark: any shape's flag is set.
  bool anyMark() const;

  // The flags go to the magic treasures: flag i becomes the mark of treasure i (nothing while no
  // flag push has come).
  void ExcalmatoryMark();

  // ----- what the screen's completed requests change (each notifies `changes`)
  // The shape at `position` is ridden; the one ridden before is owned again.
  void ridden(int position);
  // The fragment shape at `position` was unlocked: it is owned, its lines say so and its
  // fragments are spent from the count.
  void unlockedByFragments(int position);
  // The flags go to the shapes: flag i to shape i, 0 where there is no flag i.
  void SetList_GT_ByRefresh();
  // A VIP shape's mark goes when it is first chosen; the list button's mark is recomputed.
  void clearMark(int position);
  // The screen's ways out drop the shapes.
  void dropList() { list_.reset(); }

  // The account changes: nothing of one account's mounts shows to the next.
  void resetAccount();

  Changes<RideChange> changes;

 private:
  RideShape* shape(int position);
  Client& client_;
  RideRecord data_;
  std::optional<RideList> list_;
  std::optional<std::vector<std::int64_t>> flags_;
};

}  // namespace treasure
}  // namespace pilgrim

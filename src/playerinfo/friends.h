// The friends (`GoodFriendHandle`): the friend list and the friend requests the server pushed
// (`goodfriend_data`), the six requests of the friends screen and the delete the player action
// menu asks for.
//
// The server pushes a list before it completes the request that asked for it, so the readers
// only store: each reads its whole push first and drops one that ends early (logged, nothing
// changed). What a completed answer changes (a request accepted or refused) is told to the
// screens that follow `changes`, whoever sent it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/changes.h"

namespace pilgrim {

class Client;

namespace playerinfo {

// Friends a player may have; accepting a request is refused from there on.
inline constexpr std::int64_t kFriendCap = 50;

// One friend, in wire order.
struct FriendRecord {
  std::int64_t id = 0;
  std::string actor;  // head picture
  std::string name;
  std::int64_t lv = 0;
  std::string home;  // shown as it comes
  std::int64_t online = 0;  // 0 offline
  std::int64_t flag = 0;    // stamina: 0 in progress, 1 to take, 2 taken
  std::int64_t finish = 0;  // the progress, pushed only in state 0
  std::int64_t vip = 0;
  std::int64_t ifMarry = 0;
};

// One friend request, in wire order.
struct FriendRequestRecord {
  std::int64_t id = 0;
  std::string actor;
  std::string name;
  std::int64_t lv = 0;
  std::int64_t home = 0;  // school index 0-3
  std::int64_t flag = 0;  // 1 in a guild
  std::string faction;    // the guild, or "无"
  std::int64_t vip = 0;
};

// `friend_data`: replaced whole by every friend-list push. Before the first one the list is
// empty and counts no friend.
struct FriendList {
  std::vector<FriendRecord> rows;
  std::int64_t New = 0;  // `_New`: 0 no new request
  std::int64_t num = 0;  // the friend count, changed locally by accepting until the next push
};

// `goodfriend_data`.
struct GoodFriendData {
  FriendList friend_data;
  std::vector<FriendRequestRecord> apply;
};

struct FriendChange {
  enum class Kind {
    Accepted,  // request `row` was accepted: it left `apply`, the friend count grew by one
    Refused,   // request `row` was refused: it left `apply`
    Deleted,   // friend `row` was deleted: he left the friend list, the friend count fell by one
  };
  Kind kind = Kind::Accepted;
  int row = -1;
};

class GoodFriendHandle {
 public:
  explicit GoodFriendHandle(Client& client) : client_(client) {}

  // ----- pushes
  void getFriendListData();  // UI_TYPE_VIEW_FRIENDS
  void getApplyListData();   // UI_TYPE_VIEW_FRIENDSASK

  // ----- requests; `done` runs on completion (a failed request drops it)
  void viewFriendList(std::function<void()> done);
  void viewApplyList(std::function<void()> done);
  // On completion the request leaves the list and the screens are told, then `done` runs.
  void acceptApply(std::function<void()> done, std::int64_t id);
  void rejectApply(std::function<void()> done, std::int64_t id);
  // The name goes out as it was typed, empty too.
  void addGoodFriend(std::function<void()> done, const std::string& name);
  void getStrength(std::function<void()> done, std::int64_t id);
  // Deletes the friend; `done` runs on completion. The list itself changes only through
  // `friendDeleted`, which the caller asks for when the list was what it acted on.
  void deleteFriend(std::function<void()> done, std::int64_t id);
  // The deleted friend leaves the list and the count (when the list holds him), and the screens
  // are told.
  void friendDeleted(std::int64_t id);

  // `GoodFriend_Open`: forgets what was read and opens the friend tab.
  void GoodFriend_Open();
  // `GoodFriend_Main`: tab 0 asks for the friends, 1 for the requests; the screen opens on that
  // tab when the answer comes.
  void GoodFriend_Main(std::int64_t tab);

  // ----- state
  const GoodFriendData& goodfriend_data() const { return data_; }
  std::int64_t friendCount() const { return data_.friend_data.num; }
  const FriendRecord* friendAt(std::size_t row) const;
  const FriendRequestRecord* requestAt(std::size_t row) const;

  // The account changes: nothing of one account's friends shows to the next.
  void resetAccount();

  Changes<FriendChange> changes;

 private:
  void answered(std::int64_t id, bool accepted);

  Client& client_;
  GoodFriendData data_;
};

}  // namespace playerinfo
}  // namespace pilgrim

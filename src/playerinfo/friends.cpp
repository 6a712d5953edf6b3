/*
 * Holds the friend list and the friend requests of the account and sends the requests that act on
 * them. The push readers replace a list whole, while `answered` and `friendDeleted` edit it
 * between pushes and then notify `changes`. The row they report is the one the entry had before it
 * was erased, which is the row a list on screen still shows it in. Accepting and refusing make
 * that edit before the caller's `done` runs; the other requests pass `done` straight on.
 */
#include "playerinfo/friends.h"

#include <algorithm>
#include <utility>

#include "core/client.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "playerinfo/friends_screen.h"
#include "playerinfo/requests.h"

namespace pilgrim::playerinfo {

namespace {
constexpr const char* kNoGuild = "无";
}  // namespace

// ---------------------------------------------------------------- the pushes

void GoodFriendHandle::getFriendListData() {
  PushReader in(client_.host().network());
  FriendList list;
  list.New = in.b();
  const std::int64_t n = PushReader::count(in.i());
  // Also stops when the data runs out, so a count larger than the push holds does not go on adding
  // rows.
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    FriendRecord r;
    r.id = in.i();
    r.actor = in.s();
    r.name = in.s();
    r.lv = in.h();
    r.home = in.s();
    r.online = in.b();
    r.flag = in.b();
    // `finish` is on the wire only in state 0. Reading it in another state would shift `vip`,
    // `ifMarry` and all following friends.
    if (r.flag == 0) r.finish = in.h();
    r.vip = in.b();
    r.ifMarry = in.b();
    list.rows.push_back(std::move(r));
  }
  if (in.exhausted()) {
    client_.log().line("friend list: the push ended early, the friends stay as they were");
    return;
  }
  // Count and rows agree here but can part later: after 12 friends and one accepted request, `num`
  // is 13 with still 12 rows until the next push.
  list.num = n;
  data_.friend_data = std::move(list);
}

void GoodFriendHandle::getApplyListData() {
  PushReader in(client_.host().network());
  const std::int64_t n = PushReader::count(in.i());
  std::vector<FriendRequestRecord> requests;
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    FriendRequestRecord r;
    r.id = in.i();
    r.actor = in.s();
    r.name = in.s();
    r.lv = in.h();
    r.home = in.b();
    r.flag = in.b();
    // The guild name is sent only with flag 1; otherwise nothing is read and the placeholder
    // stands in.
    r.faction = r.flag == 1 ? in.s() : std::string(kNoGuild);
    r.vip = in.b();
    requests.push_back(std::move(r));
  }
  if (in.exhausted()) {
    client_.log().line("friend requests: the push ended early, the requests stay as they were");
    return;
  }
  data_.apply = std::move(requests);
}

// ---------------------------------------------------------------- the requests

void GoodFriendHandle::viewFriendList(std::function<void()> done) {
  client_.get<ResponseService>().send(requests::ViewFriends{}, std::move(done));
}

void GoodFriendHandle::viewApplyList(std::function<void()> done) {
  client_.get<ResponseService>().send(requests::ViewFriendRequests{}, std::move(done));
}

void GoodFriendHandle::acceptApply(std::function<void()> done, std::int64_t id) {
  // The completion looks the handle up through the client and does not capture `this`. It keeps
  // the full `id`, while the request carries it as 32 bits.
  Client* c = &client_;
  client_.get<ResponseService>().send(
      requests::AcceptFriend{.requesterId = static_cast<std::int32_t>(id)},
      [c, done = std::move(done), id] {
        c->get<GoodFriendHandle>().answered(id, true);
        if (done) done();
      });
}

void GoodFriendHandle::rejectApply(std::function<void()> done, std::int64_t id) {
  Client* c = &client_;
  client_.get<ResponseService>().send(
      requests::RefuseFriend{.requesterId = static_cast<std::int32_t>(id)},
      [c, done = std::move(done), id] {
        c->get<GoodFriendHandle>().answered(id, false);
        if (done) done();
      });
}

void GoodFriendHandle::addGoodFriend(std::function<void()> done, const std::string& name) {
  client_.get<ResponseService>().send(requests::AddFriend{.name = name}, std::move(done));
}

void GoodFriendHandle::getStrength(std::function<void()> done, std::int64_t id) {
  client_.get<ResponseService>().send(
      requests::TakeFriendStamina{.friendId = static_cast<std::int32_t>(id)}, std::move(done));
}

void GoodFriendHandle::deleteFriend(std::function<void()> done, std::int64_t id) {
  client_.get<ResponseService>().send(
      requests::DeleteFriend{.friendId = static_cast<std::int32_t>(id)}, std::move(done));
}

// An id the list does not hold changes nothing and tells no one.
void GoodFriendHandle::friendDeleted(std::int64_t id) {
  auto& rows = data_.friend_data.rows;
  auto it = std::find_if(rows.begin(), rows.end(), [id](const FriendRecord& f) { return f.id == id; });
  if (it == rows.end()) return;
  // Taken before the erase, which invalidates the iterator.
  const int row = static_cast<int>(it - rows.begin());
  rows.erase(it);
  // Never falls below 0, whatever count the list had.
  data_.friend_data.num = std::max<std::int64_t>(0, data_.friend_data.num - 1);
  changes.notify(FriendChange{FriendChange::Kind::Deleted, row});
}

void GoodFriendHandle::answered(std::int64_t id, bool accepted) {
  auto it = std::find_if(data_.apply.begin(), data_.apply.end(),
                         [id](const FriendRequestRecord& r) { return r.id == id; });
  // The new friend counts until the next friend list is read; the friend page's own count
  // follows that list.
  if (accepted) ++data_.friend_data.num;
  // Stays -1 when the request is no longer listed. The change is still told, so screens can redraw
  // the friend count without removing a row.
  int row = -1;
  if (it != data_.apply.end()) {
    row = static_cast<int>(it - data_.apply.begin());
    data_.apply.erase(it);
  }
  changes.notify(FriendChange{accepted ? FriendChange::Kind::Accepted : FriendChange::Kind::Refused,
                              row});
}

void GoodFriendHandle::GoodFriend_Open() {
  // Cleared without a notification; the screen fills from the answer to the request sent next.
  data_ = GoodFriendData{};
  GoodFriend_Main(0);
}

// Any tab but 1 leads to the friends. The null screen means a screen is opened only when the
// answer is in.
void GoodFriendHandle::GoodFriend_Main(std::int64_t tab) {
  if (tab == 1) {
    FriendsScreen::FriendApply_open(client_, nullptr, 1);
  } else {
    FriendsScreen::FriendList_open(client_, nullptr, 0);
  }
}

// ---------------------------------------------------------------- state

const FriendRecord* GoodFriendHandle::friendAt(std::size_t row) const {
  // Past the end gives null, and so does a negative row, which becomes a huge value as `size_t`.
  // The pointer is good only until the list changes.
  return row < data_.friend_data.rows.size() ? &data_.friend_data.rows[row] : nullptr;
}

const FriendRequestRecord* GoodFriendHandle::requestAt(std::size_t row) const {
  return row < data_.apply.size() ? &data_.apply[row] : nullptr;
}

void GoodFriendHandle::resetAccount() { data_ = GoodFriendData{}; }

}  // namespace pilgrim::playerinfo

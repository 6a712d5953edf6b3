/*
 * Stores what the ranking pushes bring and hands it to the screens. A push only fills classes_ or
 * detail_; the completion of a request then copies detail_ into the class it was sent for and
 * notifies through changes. Since detail_ does not say which class it belongs to, the push has to
 * be read before its request completes, and two ranking requests must not overlap. Cached rankings
 * are shared, so they are replaced and not altered.
 */
#include "playerinfo/rank.h"

#include <utility>

#include "core/client.h"
#include "network/codes.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "playerinfo/rank_screen.h"
#include "playerinfo/requests.h"

namespace pilgrim::playerinfo {

namespace {
constexpr int kPlayerIdProp = 0;
constexpr int kGuildIdProp = 31;
}  // namespace

// ---------------------------------------------------------------- the pushes

void RankHandle::getRankClasses() {
  PushReader in(client_.host().network());
  const std::int64_t n = PushReader::count(in.b());
  std::vector<RankClassRecord> classes;
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    RankClassRecord c;
    c.uid = in.b();
    c.name = in.s();
    classes.push_back(std::move(c));
  }
  if (in.exhausted()) {
    client_.log().line("ranking classes: the push ended early, the classes stay as they were");
    return;
  }
  // Exactly the classes pushed: a class beyond the new count would keep a ranking the server no
  // longer offers.
  classes_ = std::move(classes);
}

// The fields are read in the order they were sent. rankType has to come first, because it decides
// which fields a row holds; one misplaced read would shift those after it.
void RankHandle::getRankDetail() {
  PushReader in(client_.host().network());
  RankDetail d;
  d.rankType = in.b();
  for (auto& h : d.headers) h = in.h();
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    RankRowRecord r;
    r.id = in.i();
    if (d.players()) {
      r.level = in.h();
      r.head = in.s();
      r.vip = in.b();
      r.friendFlag = in.b();
      r.unionFlag = in.b();
    } else {
      r.bzid = in.i();
      r.apply = in.b();
    }
    for (auto& col : r.columns) col = in.s();
    if (!d.players()) r.guildLevel = r.columns[1];
    d.rows.push_back(std::move(r));
  }
  d.mine_rank = in.i();
  if (in.exhausted()) {
    client_.log().line("ranking: the push ended early, the ranking stays as it was");
    return;
  }
  // The own row: the player's id in a player ranking, the player's guild in a guild ranking.
  const auto& hero = client_.host().game().getGameHero();
  d.myId = hero.getPropValue(d.players() ? kPlayerIdProp : kGuildIdProp).value_or(0);
  for (auto& r : d.rows) r.own = r.id == d.myId;
  detail_ = std::move(d);
}

// ---------------------------------------------------------------- the requests

void RankHandle::Rank_Open() {
  // Dropping the cached rankings makes a class chosen later ask the server again instead of
  // showing old ranks.
  for (auto& c : classes_) c.detail.reset();
  waiting_.reset();
  asked_ = -1;
  Client* c = &client_;
  client_.get<ResponseService>().send(requests::ViewRankClasses{}, [c] {
    auto& h = c->get<RankHandle>();
    if (!h.classes_.empty()) h.classes_.front().detail = std::make_shared<RankDetail>(h.detail_);
    RankScreen::rankMain(*c);
  });
}

// Both conditions count: with asked_ alone, a completion that went away without running would
// leave later classes waiting for good.
bool RankHandle::asking() const {
  return asked_ >= 0 && client_.get<ResponseService>().hasCompletion(messagecode::C_UI_RANK_VIEW);
}

void RankHandle::getRankDetailByindex(int index) {
  if (index < 0 || index >= static_cast<int>(classes_.size())) return;
  if (asking()) {
    // A later choice overwrites an earlier one. With class 2 on its way, choosing 4 and then 5
    // leaves 5 waiting, and 4 is not asked for.
    waiting_ = index;
    return;
  }
  waiting_.reset();
  asked_ = index;
  Client* c = &client_;
  client_.get<ResponseService>().send(
      requests::ViewRank{.uid = static_cast<std::uint8_t>(classes_[static_cast<std::size_t>(index)].uid)},
      [c, index] { c->get<RankHandle>().arrived(index); });
}

void RankHandle::arrived(int index) {
  asked_ = -1;
  // The class list may have been replaced by a shorter one since the request was sent.
  if (index < static_cast<int>(classes_.size())) {
    classes_[static_cast<std::size_t>(index)].detail = std::make_shared<RankDetail>(detail_);
    changes.notify(RankChange{RankChange::Kind::ClassArrived, index});
  }
  if (!waiting_) return;
  const int next = *std::exchange(waiting_, std::nullopt);
  // The waiting class may be cached already, for instance when it is the one that just arrived. It
  // is then announced without a second request.
  if (next < static_cast<int>(classes_.size()) && !detailOf(next)) {
    getRankDetailByindex(next);
  } else {
    changes.notify(RankChange{RankChange::Kind::ClassArrived, next});
  }
}

void RankHandle::markApplied(int index, int row, bool applied) {
  RankDetailPtr held = detailOf(index);
  // A players' ranking has no applied mark, so it is left alone.
  if (!held || held->players() || row < 0 || row >= static_cast<int>(held->rows.size())) return;
  // The cached ranking is shared with whoever reads it: a new one takes its place.
  auto changed = std::make_shared<RankDetail>(*held);
  changed->rows[static_cast<std::size_t>(row)].apply = applied ? 1 : 0;
  classes_[static_cast<std::size_t>(index)].detail = std::move(changed);
  changes.notify(RankChange{RankChange::Kind::Applied, index, row});
}

// ---------------------------------------------------------------- state

RankDetailPtr RankHandle::detailOf(int index) const {
  if (index < 0 || index >= static_cast<int>(classes_.size())) return nullptr;
  return classes_[static_cast<std::size_t>(index)].detail;
}

void RankHandle::resetAccount() {
  classes_.clear();
  detail_ = RankDetail{};
  waiting_.reset();
  asked_ = -1;
}

}  // namespace pilgrim::playerinfo

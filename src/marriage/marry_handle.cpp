/*
 * Reads each marriage push into locals and stores it only if the reader did not run out, so a
 * short push changes no record; listeners are notified after the store. Requests leave through the
 * response service, some with a callback. A row's countdown lives in the row itself: `tick` sets
 * its base once, `shownLeft` only reads it.
 */
#include "marriage/marry_handle.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/client.h"
#include "framework/constants.h"
#include "marriage/couple_overlay.h"
#include "marriage/hall_screen.h"
#include "marriage/requests.h"
#include "network/push_reader.h"
#include "network/response_service.h"

namespace pilgrim::marriage {

namespace {

// Row 0 of the table is never used: a value below 1 or past the end takes row 1. With five rows, 4
// keeps its own colour and 5 gets that of row 1.
int realmColour(std::int64_t jingjie) {
  const bool row = jingjie >= 1 && jingjie < static_cast<std::int64_t>(ROLE_REALM_T.size());
  return ROLE_REALM_T[static_cast<std::size_t>(row ? jingjie : 1)].nameColor;
}

// Accepts signed and unsigned 32-bit values alike: 3000000000 passes and is later cast to
// -1294967296, the same 32 bits.
bool fitsInt32(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() &&
         v <= std::numeric_limits<std::uint32_t>::max();
}

}  // namespace

// ---------------------------------------------------------------- pushes

void MarryHandle::getMarryData() {
  PushReader in(client_.host().network());
  // Starts from the stored record, so a push without a spouse changes only `haspeiou` and leaves
  // the earlier name, anniversary and intimacy in place. Check `haspeiou` before using them.
  MarryData data = data_;
  data.haspeiou = in.b();
  if (data.haspeiou == 1) {
    data.peiou = in.s();
    data.jnr = in.s();
    data.qinmidu = in.i();
  }
  std::vector<MarryRow> rows;
  const std::int64_t count = in.b();
  for (std::int64_t k = 0; k < count && !in.exhausted(); ++k) {
    MarryRow row;
    row.id = in.i();
    row.iszhaoqin = in.b();
    row.renqi = in.i();
    row.name = in.s();
    row.state = in.b();
    row.cdtime = in.i();
    row.school = in.b();
    rows.push_back(std::move(row));
  }
  if (in.exhausted()) {
    client_.log().line("marriage hall: the push ended early; the hall stays as it was");
    return;
  }
  data_ = std::move(data);
  rows_ = std::move(rows);
  changes.notify({MarryChange::Hall});
}

void MarryHandle::refreshData() {
  PushReader in(client_.host().network());
  const std::int64_t id = in.i();
  const std::int64_t exists = in.b();
  MarryRow fresh;
  // The fields follow only when the row still exists; reading them for a removed row would run
  // past the push and drop it as ended early.
  if (exists == 1) {
    fresh.iszhaoqin = in.b();
    fresh.renqi = in.i();
    fresh.state = in.b();
    fresh.cdtime = in.i();
    fresh.school = in.b();
  }
  if (in.exhausted()) {
    client_.log().line("marriage row: the push ended early; the row stays as it was");
    return;
  }
  const auto it = std::find_if(rows_.begin(), rows_.end(),
                               [id](const MarryRow& r) { return r.id == id; });
  if (it == rows_.end()) {
    client_.log().formatLog("marriage row: no row has id %lld; the push is dropped",
                            static_cast<long long>(id));
    return;
  }
  const auto row = static_cast<std::size_t>(it - rows_.begin());
  if (exists == 1) {
    fresh.id = it->id;
    // This push carries no name, so it must be moved out of the old row before the assignment
    // below overwrites it. The old tick base is not carried over, so the count starts again from
    // the new `cdtime`.
    fresh.name = std::move(it->name);
    *it = std::move(fresh);
    changes.notify({MarryChange::Row, row});
    return;
  }
  // A closed hall keeps its rows: only the open one lets a row go.
  if (!hallOpen()) return;
  // Later rows move up by one, while the notice names the place the row had: after row 1 goes, the
  // former row 2 is row 1.
  rows_.erase(it);
  changes.notify({MarryChange::RowRemoved, row});
}

bool MarryHandle::hallOpen() const { return HallScreen::find(client_) != nullptr; }

void MarryHandle::getFriendData() {
  PushReader in(client_.host().network());
  std::vector<Candidate> candidates;
  const std::int64_t count = in.b();
  for (std::int64_t k = 0; k < count && !in.exhausted(); ++k) {
    Candidate c;
    c.id = in.i();
    c.name = in.s();
    c.school = in.b();
    c.actorname = in.s();
    candidates.push_back(std::move(c));
  }
  if (in.exhausted()) {
    client_.log().line("marriage candidates: the push ended early; the list stays as it was");
    return;
  }
  candidates_ = std::move(candidates);
  changes.notify({MarryChange::Candidates});
}

void MarryHandle::getfuqiData() {
  PushReader in(client_.host().network());
  std::array<SpouseRecord, 2> read;
  for (auto& s : read) {
    s.id = in.i();
    s.name = in.s();
    s.pnpath = in.s();
    s.vip = in.b();
    // One is added before the colour lookup, so a sent 0 becomes 1 and takes row 1.
    s.jingjie = in.b() + 1;
    s.namecolor = realmColour(s.jingjie);
  }
  if (in.exhausted()) {
    client_.log().line("couple push: the push ended early; the spouses stay as they were");
    return;
  }
  spouses_[0] = std::move(read[0]);
  spouses_[1] = std::move(read[1]);
  changes.notify({MarryChange::Couple});
  // The overlay on the main face is made anew from the spouses stored.
  client_.get<CoupleOverlay>().jh_08_Open();
}

// ---------------------------------------------------------------- requests

void MarryHandle::createbwzq() { client_.get<ResponseService>().send(requests::HostContest{}); }

void MarryHandle::joinbwzq(std::int64_t id, std::int64_t contest) {
  // The flag may come as a signed or an unsigned byte: 200 passes and is sent as -56.
  if (!fitsInt32(id) || contest < -128 || contest > 255) {
    client_.log().formatLog("marriage join: id %lld or flag %lld does not fit; nothing sent",
                            static_cast<long long>(id), static_cast<long long>(contest));
    return;
  }
  client_.get<ResponseService>().send(requests::JoinWedding{
      .id = static_cast<std::int32_t>(id), .contest = static_cast<std::int8_t>(contest)});
}

void MarryHandle::openPropose(std::function<void()> callback) {
  client_.get<ResponseService>().send(requests::AskCandidates{}, std::move(callback));
}

void MarryHandle::divorce(std::function<void()> callback) {
  client_.get<ResponseService>().send(requests::Divorce{}, std::move(callback));
}

void MarryHandle::refreshmarry(std::int64_t id) {
  client_.get<ResponseService>().send(requests::RefreshRow{.id = static_cast<std::int32_t>(id)});
}

void MarryHandle::makePropose(std::function<void()> callback, std::int64_t playerId) {
  client_.get<ResponseService>().send(
      requests::Propose{.player = static_cast<std::int32_t>(playerId)}, std::move(callback));
}

// ---------------------------------------------------------------- the row countdown

std::optional<std::int64_t> MarryHandle::tick(std::size_t row, std::int64_t now) {
  if (row >= rows_.size()) return std::nullopt;
  MarryRow& r = rows_[row];
  // The base is set once, a second early, so the first tick already counts one down: with `cdtime`
  // 10 and a first tick at 100 the base is 99, giving 9, then 6 at 103 and -1 at 110. Late or
  // skipped ticks lose no time.
  if (!r.tickBase) r.tickBase = now - 1;
  return r.cdtime - (now - *r.tickBase);
}

std::int64_t MarryHandle::shownLeft(std::size_t row, std::int64_t now) const {
  if (row >= rows_.size()) return 0;
  const MarryRow& r = rows_[row];
  // A row that has not ticked yet shows its full `cdtime`.
  const std::int64_t left = r.tickBase ? r.cdtime - (now - *r.tickBase) : r.cdtime;
  return std::max<std::int64_t>(left, 0);
}

// ---------------------------------------------------------------- the account

void MarryHandle::forgetAccount() {
  data_ = {};
  rows_.clear();
  candidates_.clear();
  spouses_ = {};
  // Comes last, so listeners that redraw find the records already empty.
  changes.notify({MarryChange::Forgotten});
}

}  // namespace pilgrim::marriage

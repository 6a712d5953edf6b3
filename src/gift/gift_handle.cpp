/*
 * Decodes the gift list and login gift pushes into stored records, sends the view and claim
 * requests, and applies the changes made on the client side. Each push is read into local values
 * first and stored only when it was complete, so a short push leaves the old state whole. Fields
 * have to be read in exactly the order sent, as one read too many or too few shifts all that
 * follow. The two readers notify no one, while the methods that mark a gift or a day do.
 * shownKind_ remembers the last login push and decides which record those marks and the day claim
 * refer to.
 */
#include "gift/gift_handle.h"

#include <algorithm>
#include <utility>

#include "core/client.h"
#include "framework/formats.h"
#include "gift/requests.h"
#include "network/push_reader.h"
#include "network/response_service.h"

namespace pilgrim::gift {

namespace {

constexpr const char* kClaimable = "可以领取";

GiftAward readAward(PushReader& in) {
  GiftAward a;
  a.iconid = in.h();
  // The sent quality counts from 0 and the stored grade from 1, so a sent 0 becomes grade 1; the
  // frame is looked up by the stored one.
  a.grade = in.b() + 1;
  a.num = in.i();
  a.desc = in.s();
  a.icon = formats::retuniconactor(a.iconid);
  a.frame = rewards::qualityColumns(a.grade).frame;
  return a;
}

// The type's body after `_type`: its state, status text and own fields. False for a type that
// has no body (outside 1-7).
bool readBody(PushReader& in, GiftRow& row) {
  // Called at the point where each type has its award in the push, which differs between types; it
  // also supplies the row's award text.
  auto award = [&] {
    row.award = readAward(in);
    row.awardText = row.award->desc;
  };
  switch (row._type) {
    case 1: {  // online
      if (in.b() == 0) {
        row._time = in.i();
        award();
        // A waiting time of 0 or less is claimable at once. With 30 the flag is 0 and the
        // description stays empty, as the row shows the time instead.
        row.flag = row._time <= 0 ? 1 : 0;
        if (row.flag == 1) row.desc = kClaimable;
      } else {
        row.flag = -1;
        row.desc = "奖励已全部领取";
      }
      return true;
    }
    case 2: {  // daily
      const std::int64_t claimed = in.b();
      award();
      // The sent byte says whether it was claimed, the flag whether it can be claimed, so 0 turns
      // into 1 and anything else into 0.
      row.flag = claimed == 0 ? 1 : 0;
      row.desc = claimed == 0 ? kClaimable : "今日已领取";
      return true;
    }
    case 3:
    case 7:  // login packs
      row.flag = in.b();
      row.desc = row.flag == 1 ? "有可领取礼包" : "无可领取礼包";
      return true;
    case 4: {  // month card
      const std::int64_t state = in.b();
      award();
      // State 2 has no days in the push; reading them anyway would eat into the next row.
      if (state != 2) row.daysLeft = in.h();
      // States 0 and 1 swap places, so that 1 means claimable as for daily gifts; 2 and any other
      // value stay as sent.
      row.flag = state == 0 ? 1 : state == 1 ? 0 : state;
      row.desc = state == 0 ? kClaimable : state == 1 ? "已领取" : state == 2 ? "未购买" : "";
      return true;
    }
    case 5: {  // sign-in
      row.flag = in.b();
      // Only flag 0 sends its own status text, and it stands before the award, so these two reads
      // cannot change places.
      if (row.flag == 0) row.desc = in.s();
      award();
      if (row.flag == 1) row.desc = kClaimable;
      if (row.flag == 2) row.desc = "已领取";
      if (row.flag == 3) row.desc = "明天记得来领哦";
      return true;
    }
    case 6: {  // level gift: no award picture, only its text
      // The flag decides what follows: 0 has a text, 1 a text and a level, 2 nothing more. A level
      // of 30 gives "30级可领取".
      row.flag = in.b();
      if (row.flag == 0) {
        row.awardText = in.s();
        row.desc = kClaimable;
      } else if (row.flag == 1) {
        row.awardText = in.s();
        row.level = in.h();
        row.desc = std::to_string(row.level) + "级可领取";
      } else if (row.flag == 2) {
        row.desc = "全部奖励领取完毕";
      }
      return true;
    }
    default:
      return false;
  }
}

void readPartner(PushReader& in, LoginGiftRecord& rec) {
  ShowcasedPartner p;
  p.iconid = in.h();
  p.Actor = formats::retuniconactor(p.iconid);
  p.Name = in.s();
  p.Skeleton = in.s();
  p.look = rewards::qualityColumns(in.b() + 1);
  p.Desc = in.s();
  rec.partner = std::move(p);
}

}  // namespace

// Day flag 1 is claimable; a record without days answers false.
bool LoginGiftRecord::anyClaimable() const {
  return std::any_of(dayList.begin(), dayList.end(), [](const LoginGiftDay& d) { return d.flag == 1; });
}

void GiftHandle::getGiftData() {
  PushReader in(client_.host().network());
  const std::int64_t mode = in.b();
  const std::int64_t n = PushReader::count(in.b());
  std::vector<GiftRow> rows;
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    GiftRow row;
    row.id = in.b();
    row.iconid = in.i();
    row.name = in.s();
    row._type = in.b();
    if (!readBody(in, row)) {
      // Nothing of the row follows its type: the rows after it are still read in step.
      client_.log().line("gift: gift " + std::to_string(row.id) + " has the type " +
                         std::to_string(row._type) + ", which has no body; it is left out");
      continue;
    }
    rows.push_back(std::move(row));
  }
  // This test comes before list_ is touched, so rows decoded from a cut-off push are never stored.
  if (in.exhausted()) {
    client_.log().line("gift: gift list: the push ended early; the list stays as it was");
    return;
  }
  if (mode == 0) {
    list_ = std::move(rows);
    return;
  }
  if (mode != 1) {
    client_.log().line("gift: gift list of mode " + std::to_string(mode) + "; nothing changes");
    return;
  }
  // A single-row update: the first row replaces every stored row of its id.
  if (rows.empty()) return;
  // The row is replaced whole, award and time included. An id that is not stored adds nothing, and
  // further rows of the push are ignored.
  for (GiftRow& held : list_) {
    if (held.id == rows.front().id) held = rows.front();
  }
}

void GiftHandle::getLoadingData() {
  PushReader in(client_.host().network());
  LoginGiftRecord rec;
  rec._type = in.b();
  // Only records that are not the player's own send the two icons, so the type has to be read
  // first.
  if (!rec.own()) {
    rec.titleicon = in.h();
    rec.backicon = in.h();
  }
  rec._ifMax = in.b();
  // With any other value the push ends here, and the record keeps an empty day list.
  if (rec._ifMax == 0) {
    rec._leftDays = in.b();
    rec.days = in.b();
    rec.Petflag = in.b();
    if (rec.Petflag == 0) readPartner(in, rec);
    const std::int64_t n = PushReader::count(in.b());
    for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
      LoginGiftDay day;
      day.flag = in.b();
      const std::int64_t m = PushReader::count(in.b());
      for (std::int64_t r = 0; r < m && !in.exhausted(); ++r) {
        rewards::RewardRecord reward;
        rewards::awards_get_Desc_Data(in, reward);
        // Rewards beyond the cells are read and dropped: skipping the read would put the following
        // days out of step.
        if (day.rewards.size() < LoginGiftRecord::kRewardCells) day.rewards.push_back(std::move(reward));
      }
      rec.dayList.push_back(std::move(day));
    }
  }
  if (in.exhausted()) {
    client_.log().line("gift: login gift: the push ended early; the records stay as they were");
    return;
  }
  // Set only once the push proved complete, so it never points at a record that was not stored.
  shownKind_ = rec._type;
  if (rec.own()) {
    // The back key's mark lives across the own records.
    if (own_) rec._OpenByExit = own_->_OpenByExit.value_or(false);
    own_ = std::move(rec);
  } else {
    other_ = std::move(rec);
  }
}

void GiftHandle::askGifts(std::function<void()> done) {
  client_.get<ResponseService>().send(requests::ViewGifts{}, std::move(done));
}

void GiftHandle::claimGift(std::int64_t id, std::function<void()> done) {
  // The id goes out as a single byte: 300 would be sent as 44.
  client_.get<ResponseService>().send(requests::ClaimGift{.id = static_cast<std::uint8_t>(id)},
                                      std::move(done));
}

// The kind sent is that of the last login push, so that push has to be read before a day is
// claimed.
void GiftHandle::claimLoginDay(std::int64_t day, std::function<void()> done) {
  client_.get<ResponseService>().send(
      requests::ClaimLoginDay{.day = static_cast<std::uint8_t>(day),
                              .kind = static_cast<std::uint8_t>(shownKind_)},
      std::move(done));
}

// Changes only the stored row and asks the server nothing; an index past the end is ignored,
// without a notification.
void GiftHandle::onlineGiftReady(std::size_t index) {
  if (index >= list_.size()) return;
  list_[index].flag = 1;
  list_[index].desc = kClaimable;
  changes.notify({GiftChange::Kind::Row, index});
}

// Sets flag 0, which means claimed for daily and month card gifts but claimable for level gifts,
// so it must not be used on those.
void GiftHandle::markClaimed(std::size_t index, const std::string& status) {
  if (index >= list_.size()) return;
  list_[index].flag = 0;
  list_[index].desc = status;
  changes.notify({GiftChange::Kind::Row, index});
}

// Kind 0 selects the own record, any other kind the second one. Null until a push of that kind has
// been stored.
LoginGiftRecord* GiftHandle::shown() {
  auto& rec = shownKind_ == 0 ? own_ : other_;
  return rec ? &*rec : nullptr;
}

const LoginGiftRecord* GiftHandle::shownRecord() const {
  const auto& rec = shownKind_ == 0 ? own_ : other_;
  return rec ? &*rec : nullptr;
}

void GiftHandle::markDayClaimed(std::int64_t day) {
  LoginGiftRecord* rec = shown();
  // Days count from 1 and the list from 0: day 3 changes entry 2, and the notification carries 2.
  // Day 0 or one past the end changes nothing.
  if (!rec || day < 1 || day > static_cast<std::int64_t>(rec->dayList.size())) return;
  rec->dayList[static_cast<std::size_t>(day - 1)].flag = 2;
  rec->_leftDays -= 1;
  changes.notify({GiftChange::Kind::Day, static_cast<std::size_t>(day - 1)});
}

void GiftHandle::setOpenedByExit(bool opened) {
  // Without an own record the mark is lost, as there is nowhere to keep it.
  if (own_) own_->_OpenByExit = opened;
}

// Sends no notification, so a screen still open keeps what it has drawn. Kind 0 with no own record
// makes shown() null again.
void GiftHandle::forget() {
  list_.clear();
  own_.reset();
  other_.reset();
  shownKind_ = 0;
}

}  // namespace pilgrim::gift

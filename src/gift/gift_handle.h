// The gifts' records and their readers (`GiftHandle`): the gift centre's list (`GiftData`) and
// the login gifts, the own one (`GiftLoad`), another one (`GiftOtherLoad`) and which of them the
// login-gift screen shows (`GiftAllLoad`, the record read last). Each reader reads its whole push
// before it stores anything, so a push that ends early is logged and changes nothing. The
// pushes draw nothing: the screens draw when they open, and after what the player did there.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "framework/constants.h"
#include "rewards/rewards.h"

namespace pilgrim {

class Client;

namespace gift {

// The award of a gift row: its picture, frame and count feed the claim's fly to the bag, its
// text is the line the row shows.
struct GiftAward {
  std::int64_t iconid = 0;
  std::int64_t grade = 0;  // row of EQUIP_QUALITY: the wire's grade plus 1
  std::int64_t num = 0;
  std::string desc;
  std::optional<PictureSpec> icon;
  int frame = -1;  // of the atlas "ui"
};

enum class GiftType : std::int64_t {
  Online = 1,
  Daily = 2,
  LoginPack = 3,
  MonthCard = 4,
  SignIn = 5,
  Level = 6,
  OtherLoginPack = 7,
};

// One gift of the gift centre. `flag` is the claim state the screen and the claim go by: 1
// claimable; the others by type (an online gift counting down is 0, one all claimed -1; a month
// card not bought 2).
struct GiftRow {
  std::int64_t id = 0;
  std::int64_t iconid = 0;  // picture of the atlas "libao"
  std::string name;
  std::int64_t _type = 0;
  std::int64_t flag = 0;
  std::string desc;       // the status text
  std::int64_t _time = 0;  // an online gift's seconds until it can be claimed
  std::optional<GiftAward> award;
  std::string awardText;  // the row's award line (a level gift has no award picture)
  std::optional<std::int64_t> daysLeft;  // a bought month card's
  std::int64_t level = 0;                // a level gift's level to reach

  GiftType type() const { return static_cast<GiftType>(_type); }
  bool loginPack() const { return _type == 3 || _type == 7; }
};

// The partner a login gift showcases.
struct ShowcasedPartner {
  std::int64_t iconid = 0;
  std::optional<PictureSpec> Actor;
  std::string Name;
  std::string Skeleton;  // the figure's skeleton, a server-given name
  rewards::QualityColumns look;  // `frame`, `namecolor`, `Particle`
  std::string Desc;
};

struct LoginGiftDay {
  std::int64_t flag = 0;  // 0 not yet reached, 1 claimable, 2 claimed
  // A day row has four reward cells: rewards past the fourth are read and dropped.
  std::vector<rewards::RewardRecord> rewards;
};

struct LoginGiftRecord {
  static constexpr std::size_t kRewardCells = 4;
  std::int64_t _type = 0;  // 0 the own login gift, anything else another one
  std::int64_t titleicon = 0;  // another one's pictures of the atlas "libao"
  std::int64_t backicon = 0;
  std::int64_t _ifMax = 0;  // 0 while the gift runs; otherwise nothing below came
  std::int64_t _leftDays = 0;
  std::int64_t days = 0;
  std::int64_t Petflag = 1;  // 0: a partner is showcased
  std::optional<ShowcasedPartner> partner;
  std::vector<LoginGiftDay> dayList;
  // The own record only: the login-gift screen on show was opened by the back key. Kept across
  // new own records; none when no own record came before.
  std::optional<bool> _OpenByExit;

  bool own() const { return _type == 0; }
  bool runsWithDaysLeft() const { return _ifMax == 0 && _leftDays > 0; }
  bool anyClaimable() const;
};

// What changed: a row of the gift list (the client's own changes: an online gift's countdown
// ran out, a claim went through), or a day of the login gift shown.
struct GiftChange {
  enum class Kind { Row, Day } kind = Kind::Row;
  std::size_t index = 0;
};

class GiftHandle {
 public:
  explicit GiftHandle(Client& client) : client_(client) {}

  // ----- pushes
  void getGiftData();     // UI_TYPE_VIEW_GIFTPACKET: mode 0 the list, mode 1 one row
  void getLoadingData();  // UI_TYPE_VIEW_LOGIN_PACKET

  // ----- requests
  // C_UI_VIEW_GIFTPACKET: the server pushes the list before it completes.
  void askGifts(std::function<void()> done);
  // C_UI_POST_GIFT "b" with the gift's id.
  void claimGift(std::int64_t id, std::function<void()> done);
  // C_UI_POST_LOGIN_PACKET "bb": the day (from 1) and the kind of the record shown, whatever the
  // day's state: the server judges.
  void claimLoginDay(std::int64_t day, std::function<void()> done);

  // ----- the client's own changes, each notified
  // The online gift of row `index` can be claimed now.
  void onlineGiftReady(std::size_t index);
  // The claim of row `index` went through: it is claimed with that status text.
  void markClaimed(std::size_t index, const std::string& status);
  // The day (from 1) of the record shown was claimed: marked so, one day fewer left.
  void markDayClaimed(std::int64_t day);

  // ----- the login gift the screen shows
  // The record `GiftAllLoad` selects: the own one when its kind is 0, else the other one.
  const LoginGiftRecord* shownRecord() const;
  std::int64_t shownKind() const { return shownKind_; }
  // The back key shows the own record (`_type` of `GiftAllLoad` becomes 0).
  void showOwnRecord() { shownKind_ = 0; }
  // `_OpenByExit` of the own record, when there is one.
  void setOpenedByExit(bool opened);

  const std::vector<GiftRow>& GiftData() const { return list_; }
  const std::optional<LoginGiftRecord>& GiftLoad() const { return own_; }
  const std::optional<LoginGiftRecord>& GiftOtherLoad() const { return other_; }

  // The change of account: every record goes.
  void forget();

  Changes<GiftChange> changes;

 private:
  LoginGiftRecord* shown();
  Client& client_;
  std::vector<GiftRow> list_;
  std::optional<LoginGiftRecord> own_;
  std::optional<LoginGiftRecord> other_;
  std::int64_t shownKind_ = 0;  // `_type` of `GiftAllLoad`
};

}  // namespace gift
}  // namespace pilgrim

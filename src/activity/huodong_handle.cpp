/*
 * Turns the server's activity pushes into the shared activity state and sends the requests that
 * ask for them. A push is read into locals, stored, announced through `changes`, and for some
 * pushes followed by opening a screen or overlay that draws from what was stored. The description
 * lives in two places: the push fills the kept copy, and a request's completion, or the opening of
 * the hub, copies it into a list row. The kept copy outlives a new list, while everything in
 * `data_` goes with it.
 */
#include "activity/huodong_handle.h"

#include <algorithm>
#include <utility>

#include "activity/demon_overlay.h"
#include "activity/hub.h"
#include "activity/requests.h"
#include "core/client.h"
#include "framework/constants.h"
#include "framework/formats.h"
#include "network/codes.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "rewards/rewards.h"
#include "kit/hero.h"

namespace pilgrim::activity {

namespace {

constexpr int kRed = 0xFF0000;
constexpr int kWhite = 0xFFFFFF;

// Keeps the low eight bits, as the requests carry a one-byte id: 256 would be sent as 0 and -1 as
// 255.
std::uint8_t idByte(std::int64_t id) { return static_cast<std::uint8_t>(id); }

}  // namespace

// ---------------------------------------------------------------- the state

void HuodongHandle::empty(Emptying why) {
  // The whole record goes, so the selected row, the attempts id and the link to the hub entered
  // from must be set again afterwards.
  data_ = ActivityData{};
  // The kept description belongs to the account too: the next account's hub must not open on it.
  if (why == Emptying::AccountReset) descData_.reset();
  // Raised before anyone is told, so `holds` already answers false for an older count when a
  // listener or screen asks.
  ++generation_;
  // A listener may add listeners (an activity installing late): it works on a copy.
  auto listeners = emptied_;
  // Listeners run before the screens are notified, so records kept beside this one are gone by the
  // time a screen redraws. A listener added during the loop first runs at the next emptying.
  for (const auto& listener : listeners) listener(why);
  changes.notify(ActivityChange::Emptied);
}

// All four values share one type, so a swapped order compiles unnoticed: gold, copper, stamina,
// level.
std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t> HuodongHandle::getGoldAndMoney()
    const {
  const kit::Hero hero(client_);
  const std::int64_t stamina =
      client_.host().game().getGameHero().getPropValue(kStaminaProp).value_or(0);
  return {hero.gold(), hero.copper(), stamina, hero.level()};
}

// Takes a snapshot that does not follow the hero; it has to be called again after a change or an
// emptying.
void HuodongHandle::materialSupply() {
  auto [gold, money, stamina, level] = getGoldAndMoney();
  data_.gold = gold;
  data_.money = money;
  data_.phypower = stamina;
  data_.my_level = level;
  data_.max_phypower = kMaxStamina;
}

void HuodongHandle::FitActivityDesc(std::int64_t row) {
  // Rows count from 1 here: with three activities 1 to 3 pass, and row 3 writes index 2.
  if (row < 1 || row > static_cast<std::int64_t>(data_.activitys.size()) || !descData_) return;
  data_.activitys[static_cast<std::size_t>(row - 1)].desc = descData_;
  client_.log().line(",," + std::to_string(row));
  changes.notify(ActivityChange::RowDesc);
}

// ---------------------------------------------------------------- the pushes

void HuodongHandle::getActivitysList() {
  PushReader in(client_.host().network());
  std::vector<ActivityEntry> list;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    ActivityEntry e;
    e.id = in.b();
    e.picture = in.h();
    e.secondPicture = in.h();
    e.canJoin = in.b();
    list.push_back(e);
  }
  // Checked after the loop as well, because an entry cut short has already been added to the local
  // list by then.
  if (in.exhausted()) {
    client_.log().line("activity list: the push ended early; it is dropped");
    return;
  }
  // Must come before the store, since emptying replaces `data_` and would wipe the new list.
  // Screens therefore hear `Emptied` with no rows, then `List`.
  empty(Emptying::ListPush);
  data_.activitys = std::move(list);
  changes.notify(ActivityChange::List);
}

HubReward readHubReward(PushReader& in) {
  HubReward r;
  in.b();  // the reward's kind, which no activity screen shows
  r.icon = formats::retuniconactor(in.h());
  r.name = in.s();
  r.equipgrade = in.b();
  if (r.equipgrade < 0 || r.equipgrade > 7) r.equipgrade = 0;
  r.desc = in.w();
  // The look is asked for by grade plus one: grade 0 asks for 1, grade 7 for 8.
  const auto look = rewards::qualityColumns(r.equipgrade + 1);
  r.namecolor = look.namecolor;
  r.smallFrame = look.frame_small;
  return r;
}

void HuodongHandle::getActivityDesc() {
  PushReader in(client_.host().network());
  ActivityDesc d;
  d.title = in.s();
  d.id = in.b();
  d.text = in.w();
  d.shortText = in.s();
  d.level = in.h();
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) d.awards.push_back(readHubReward(in));
  if (in.exhausted()) {
    client_.log().line("activity description: the push ended early; it is dropped");
    return;
  }
  d.levelText = std::to_string(d.level) + "级";
  const std::int64_t heroLevel =
      kit::Hero(client_).level();
  // Fixed when the push arrives: for level 30 a hero of 29 gets red and one of 30 white, until the
  // next description is read.
  d.color = heroLevel < d.level ? kRed : kWhite;
  descData_ = std::move(d);
  changes.notify(ActivityChange::Description);
  // With the hub open, the row gets its description later, from the request's completion through
  // `FitActivityDesc`.
  if (hub::isOpen(client_)) return;
  // Without a list there is no row to open on: the hub stays closed.
  if (data_.activitys.empty()) {
    client_.log().formatLog(
        "activity description of %d: no list of activities was pushed; the hub is not opened",
        static_cast<long long>(descData_->id));
    return;
  }
  // The first matching id wins: for ids 4, 7, 9 a description of 7 gives row 1. An id not in the
  // list leaves row 0.
  std::size_t row = 0;
  for (std::size_t k = 0; k < data_.activitys.size(); ++k) {
    if (data_.activitys[k].id == descData_->id) {
      row = k;
      break;
    }
  }
  // Counted from 0, unlike the row `FitActivityDesc` takes. Set before the opener runs, because
  // the hub opens on this row.
  data_.curIndex = static_cast<std::int64_t>(row);
  data_.activitys[row].desc = descData_;
  client_.get<Openers>().openIfBuilt(openers::activity_Main);
}

void HuodongHandle::getAddnumData() {
  PushReader in(client_.host().network());
  const std::int64_t left = in.b();
  const std::int64_t most = in.b();
  if (in.exhausted()) {
    client_.log().line("activity attempts: the push ended early; it is dropped");
    return;
  }
  // The push names no activity, so the id set through `setAddUid` picks the format: 2 left of 5
  // reads "2/5" for 0, 5 and 12, but "2" for 3. With any other id, or none set, nothing is stored
  // or announced.
  const std::int64_t uid = data_.addUid.value_or(-1);
  if (uid == 0 || uid == 5 || uid == 12) {
    data_.addNum = std::to_string(left) + "/" + std::to_string(most);
  } else if (uid == 3) {
    data_.addNum = std::to_string(left);
  } else {
    return;
  }
  changes.notify(ActivityChange::Attempts);
}

void HuodongHandle::acticitysClear() {
  PushReader in(client_.host().network());
  SettlementRecord r;
  r.uid = in.b();
  r.picture1 = activityPicture(in.h());
  r.over = in.b();
  r.picture2 = activityPicture(in.h());
  r.counttime = in.b();
  r.picture3 = activityPicture(in.h());
  r.picture4 = PictureSpec{static_cast<int>(in.h()), "ui"};
  r.number5 = std::max<std::int64_t>(in.i(), 0);
  r.picture6 = activityPicture(in.h());
  r.number7 = std::max<std::int64_t>(in.h(), 0);
  r.picture8 = activityPicture(in.h());
  r.text9 = in.s();
  // A negative value becomes an empty text while 0 still reads "0"; the fifth and seventh numbers
  // are raised to 0 instead.
  const std::int64_t tenth = in.i();
  r.number10 = tenth < 0 ? std::string() : std::to_string(tenth);
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    SettlementReward a;
    a.iconid = in.h();
    a.name = in.s();
    a.num = in.i();
    a.equipgrade = in.b();
    a.desc = in.w();
    // Unlike `readHubReward`, a grade outside 0-7 is kept as sent, and the colour and frame stay
    // at their defaults.
    if (a.equipgrade >= 0 && a.equipgrade <= 7) {
      const auto look = rewards::qualityColumns(a.equipgrade + 1);
      a.namecolor = look.namecolor;
      a.smallFrame = look.frame_small;
    }
    a.icon = formats::retuniconactor(a.iconid);
    a.count = formats::ReturnNumStrByNum(static_cast<double>(a.num), 1);
    r.awards.push_back(std::move(a));
  }
  if (in.exhausted()) {
    client_.log().line("activity settlement: the push ended early; it is dropped");
    return;
  }
  // Stored before the opener runs, so the settlement screen finds its record.
  data_.Clear = std::move(r);
  changes.notify(ActivityChange::Settlement);
  client_.get<Openers>().openIfBuilt(openers::activity_JSMain);
}

void HuodongHandle::DevilsKing() {
  PushReader in(client_.host().network());
  DemonKingRecord r;
  const std::int64_t n = PushReader::count(in.b());
  // Counts from 1 because `k` is also the rank printed before the name, as in "1.name".
  for (std::int64_t k = 1; k <= n && !in.exhausted(); ++k) {
    DemonKingRecord::Row row;
    row.name = std::to_string(k) + "." + in.s();
    row.damage = std::to_string(in.i());
    r.ranking.push_back(std::move(row));
  }
  r.myrank = in.h();
  // Without a rank the push carries no damage of the player's own.
  if (r.myrank != 0) r.mycount = in.i();
  r.text1 = in.s();
  r.text2 = in.s();
  r.actor = in.s();
  r.maxHp = in.i();
  r.currHp = in.i();
  r.leftTime = in.i();
  if (in.exhausted()) {
    client_.log().line("demon king: the push ended early; it is dropped");
    return;
  }
  // For an unranked player both own texts stay as the record was created.
  if (r.myrank != 0) {
    r.ownRank = std::to_string(r.myrank) + "." + client_.host().game().getGameHero().chName();
    r.ownDamage = std::to_string(r.mycount);
  }
  // Current points come first, although the push sends the maximum first: 300 of 1000 reads
  // "300/1000".
  r.hitPoints = std::to_string(r.currHp) + "/" + std::to_string(r.maxHp);
  r.timeLeft = formats::formatDateStr(r.leftTime);
  data_.devils_Data = std::move(r);
  changes.notify(ActivityChange::DemonKing);
  // The overlay is made, or the one there is drawn, from the record stored.
  client_.get<DemonOverlay>().show();
}

// Announces the same change as a new fight, so a listener tells the two apart by whether
// `devils_Data` is still there.
void HuodongHandle::endDemonKing() {
  data_.devils_Data.reset();
  changes.notify(ActivityChange::DemonKing);
}

void HuodongHandle::getActivitysRules() {
  // The rules popup reads its texts from the hint push its own request asks for; this push
  // carries nothing the layer shows.
  client_.log().formatLog("push %d dropped: the activity rules are shown from the hint push",
                          static_cast<int>(modcode::UI_TYPE_VIEW_ACTIVITY_RULE));
}

// ---------------------------------------------------------------- the requests

void HuodongHandle::huodong_Open() {
  // No completion is passed: the answer arrives as pushes, and the description push opens the hub.
  client_.get<ResponseService>().send(requests::ViewActivities{});
}

void HuodongHandle::_getActivitysDesc(std::function<void()> done, std::int64_t row) {
  // A row outside the list sends nothing, and `done` never runs.
  if (row < 1 || row > static_cast<std::int64_t>(data_.activitys.size())) return;
  const std::int64_t id = data_.activitys[static_cast<std::size_t>(row - 1)].id;
  Client* c = &client_;
  client_.get<ResponseService>().send(
      requests::ViewActivityDesc{.id = idByte(id)}, [c, row, done = std::move(done)] {
        // The pushes come before the completion, so the description is already kept; it is fitted
        // first so that `done` finds it in the row. `FitActivityDesc` checks the row again, as the
        // list may have changed length meanwhile.
        c->get<HuodongHandle>().FitActivityDesc(row);
        if (done) done();
      });
}

// Opens nothing itself: `JoinDispatch` passes a `done` that opens the activity's screen and hides
// the hub.
void HuodongHandle::JoinActivitys(std::function<void()> done, std::int64_t id) {
  client_.log().formatLog("uid = %d", static_cast<long long>(id));
  client_.get<ResponseService>().send(requests::AttendActivity{.id = idByte(id)},
                                      std::move(done));
}

void HuodongHandle::PurChaseChall(std::function<void()> done, std::int64_t id) {
  client_.get<ResponseService>().send(requests::BuyAttempts{.id = idByte(id)}, std::move(done));
}

// Leaves the stored state alone; a settlement is recorded only when its own push reaches
// `acticitysClear`.
void HuodongHandle::sentActivitsJS(std::function<void()> done, std::int64_t id) {
  client_.get<ResponseService>().send(requests::QuitActivity{.id = idByte(id)}, std::move(done));
}

}  // namespace pilgrim::activity

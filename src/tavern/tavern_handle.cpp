/*
 * Keeps the box page record and the last box result, sends the openings and works out the texts
 * that go with them. A page push fills a local record, derives its texts and replaces the old one
 * whole; local updates and ended timers then change single texts in place. An opening passes
 * check, takes the lock in send, and expects its result push before the reply, because the reply
 * only looks at whether a result came. Screens learn of new state through the change notices, and
 * the chest popup gets its rewards as a converted copy of the last result.
 */
#include "tavern/tavern_handle.h"

#include <utility>

#include "core/client.h"
#include "framework/effects/picture_service.h"
#include "framework/formats.h"
#include "framework/openers.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "tavern/requests.h"
#include "kit/hero.h"
#include "kit/openers.h"

namespace pilgrim::tavern {

namespace {

// The used-up and the free gold texts exist in two wordings: one for a state that came with a page
// push, one for the same state reached locally by an opening or an ended timer.
constexpr const char* kUsedUpPushed = "今日领取次数已用完";
constexpr const char* kUsedUpOpened = "今日开启次数已用完";
constexpr const char* kFreeSingleReady = "可领取";
constexpr const char* kFreeTenReady = "十连抽必得多个神将碎片";
constexpr const char* kGoldSingleFreePushed = "免费兑换机会";
constexpr const char* kGoldSingleFreeEnded = "免费开启机会";
constexpr const char* kGoldTenNote = "十连抽必得神将";
// Kinds that change the layout of a reward in the result push: goods carry one more byte before
// the item, a whole hero carries its figure and more after it.
constexpr std::int64_t kWholeHero = -1;
constexpr std::int64_t kGoods = 1;

std::string opensLeft(std::int64_t n) {
  return "今日剩余次数：" + std::to_string(n) + "/" + std::to_string(TreasureBox::kFreeOpensADay);
}

}  // namespace

// ---------------------------------------------------------------- the box page record

void TreasureBox::derive() {
  // Rebuilds every text from the numbers, so it must run after all fields are read. Slots 1, 3 and
  // 4 are the timer statuses that statusPosition names, 2 the opens left, 5 the promise, 6 and 7
  // the prices.
  positions = {};
  if (time1 <= 0) {
    // With the timer at zero the count decides: cishu 0 gives the used-up text, cishu 2 the ready
    // text.
    positions[1] = cishu < 1 ? kUsedUpPushed : kFreeSingleReady;
  } else {
    positions[1] = runningText(BoxTimer::FreeSingle, time1);
  }
  positions[2] = cishu == 0 ? std::string() : opensLeft(cishu);
  positions[3] = time2 <= 0 ? std::string(kFreeTenReady) : runningText(BoxTimer::FreeTen, time2);
  positions[4] = goldtime <= 0 ? std::string(kGoldSingleFreePushed)
                               : runningText(BoxTimer::GoldSingle, goldtime);
  positions[5] = _type == 0 ? std::string() : std::string(kGoldTenNote);
  // The single price reads 0 while the gold single is free; with goldtime 60 it reads one_gold.
  positions[6] = std::to_string(goldtime <= 0 ? 0 : one_gold);
  positions[7] = std::to_string(tens_gold);
  // True exactly when the promise text in slot 5 is empty.
  tensActor = _type == 0;
}

std::int64_t TreasureBox::left(BoxTimer t) const {
  switch (t) {
    case BoxTimer::GoldSingle: return goldtime;
    case BoxTimer::FreeSingle: return time1;
    case BoxTimer::FreeTen: return time2;
  }
  return 0;
}

std::int64_t TreasureBox::maximum(BoxTimer t) const {
  std::int64_t m = 0;
  switch (t) {
    case BoxTimer::GoldSingle: m = MAXTime2; break;
    case BoxTimer::FreeSingle: m = MAXTime1; break;
    case BoxTimer::FreeTen: m = MAXTime3; break;
  }
  // A page that gives no positive maximum falls back to kNoMaximum, so a restarted timer never
  // takes a zero or negative length from the push.
  return m > 0 ? m : kNoMaximum;
}

int TreasureBox::statusPosition(BoxTimer t) {
  switch (t) {
    case BoxTimer::GoldSingle: return 4;
    case BoxTimer::FreeSingle: return 1;
    case BoxTimer::FreeTen: return 3;
  }
  return 1;
}

std::string TreasureBox::runningText(BoxTimer t, std::int64_t seconds) {
  return formats::formatDateStr(seconds) + (t == BoxTimer::GoldSingle ? " 后免费" : " 后可领取");
}

std::string TreasureBox::endText(BoxTimer t) {
  switch (t) {
    case BoxTimer::GoldSingle: return kGoldSingleFreeEnded;
    case BoxTimer::FreeSingle: return kFreeSingleReady;
    case BoxTimer::FreeTen: return kFreeTenReady;
  }
  return {};
}

// ---------------------------------------------------------------- pushes

bool TavernHandle::bad(const char* what) {
  client_.log().line(std::string("tavern: ") + what + ": the push ended early; the record stays as it was");
  return false;
}

void TavernHandle::getTavernBox() {
  PushReader in(client_.host().network());
  // Read into a local record, in the order of the push, so that a push that ends early leaves the
  // page on show untouched.
  TreasureBox b;
  b.MAXTime1 = in.i();
  b.MAXTime2 = in.i();
  b.MAXTime3 = in.i();
  b.cishu = in.b();
  b.time1 = in.i();
  b._type = in.b();
  b.time2 = in.i();
  b.goldtime = in.i();
  b.one_gold = in.i();
  b.tens_gold = in.i();
  b.hasNum = in.i();
  // Held in locals until the push proves complete, like the record itself.
  const std::int64_t freeOpenbox = in.b();
  const std::int64_t canRecruit = in.b();
  b.oneGetDesc = in.s();
  b.tenGetDesc = in.s();
  b.IsShow = in.b();
  if (in.exhausted()) {
    bad("box page");
    return;
  }
  b.derive();
  box_ = std::move(b);
  free_openbox_ = freeOpenbox;
  can_recruit_ = canRecruit;
  changes.notify(TavernChange::Boxes);
}

void TavernHandle::getOpenboxAwards() {
  PushReader in(client_.host().network());
  const std::int64_t n = in.b();
  const std::int64_t inList = in.b();
  const std::int64_t canRecruit = in.b();
  if (in.exhausted()) {
    bad("box result");
    return;
  }
  if (n < 0) {
    // Nothing was opened: the last result stays, and the opening out reveals nothing.
    can_recruit_ = canRecruit;
    resultCame_ = false;
    return;
  }
  BoxAwards a;
  a.box_awards_num = n;
  a.InList = inList;
  // The count comes from the push, so the loop also stops when the data runs out; the check after
  // it then drops the whole result.
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    BoxReward r;
    const std::int64_t kind = in.b();
    if (kind == kGoods) r.debris = in.b();
    rewards::tgetawardsAllData(in, r.item, kind);
    if (kind == kWholeHero) {
      r.aniactor = in.s();
      r.had = in.b();
      // The hint is in the push only when had is above 0; reading it otherwise would shift every
      // later field.
      if (r.had > 0) r.hint = in.s();
      // A refused figure name costs the reward only its figure; the reward stays in the list.
      if (!acceptPlainName(client_, "tavern: hero figure", r.aniactor)) r.aniactor.clear();
    }
    a.rewards.push_back(std::move(r));
  }
  a.boxDesc = in.s();
  if (in.exhausted()) {
    bad("box result");
    return;
  }
  awards_ = std::move(a);
  can_recruit_ = canRecruit;
  // Set last, once the result is stored: this is what lets the waiting reply reveal it.
  resultCame_ = true;
}

// ---------------------------------------------------------------- requests

void TavernHandle::tablePageChange(std::function<void()> done, std::int64_t page,
                                   std::function<void()> failed) {
  client_.get<ResponseService>().send(requests::OpenTavern{.page = static_cast<std::uint8_t>(page)},
                                      std::move(done), nullptr, std::move(failed));
}

// Only the gold box costs gold, and its single is free once goldtime has run down. So a single at
// goldtime 0 is not paid, at goldtime 30 it is, and a ten always is.
bool TavernHandle::paid(int count, int box) const {
  if (box != kGoldBox) return false;
  const std::int64_t goldtime = box_ ? box_->goldtime : 0;
  return !(count == kSingle && goldtime <= 0);
}

std::int64_t TavernHandle::priceOf(int count) const {
  if (!box_) return 0;
  return count == kSingle ? box_->one_gold : box_->tens_gold;
}

// More than a test: when gold is short it also closes the popup and opens the shop. The lock is
// tested first, so a second tap during a wait has no such effect.
TavernHandle::Opening TavernHandle::check(int count, int box) {
  if (opening_) {
    client_.log().line("tavern: an opening is still waiting for its reply; nothing is sent");
    return Opening::Waiting;
  }
  if (!box_) {
    client_.log().line("tavern: no box page yet; nothing is sent");
    return Opening::NoBoxPage;
  }
  // Gold equal to the price is enough: 100 held covers a price of 100, 99 does not.
  if (paid(count, box) && box_->hasNum < priceOf(count)) {
    goldShort();
    return Opening::GoldShort;
  }
  return Opening::Sent;
}

void TavernHandle::send(int count, int box, std::function<void()> reply) {
  opening_ = true;
  // Cleared before sending, so an earlier opening's result can't pass for this one's.
  resultCame_ = false;
  // The lock goes with the reply or the failure, whoever asked: the callers' own steps are
  // bound to their screens.
  client_.get<ResponseService>().send(
      requests::OpenTreasureBox{.count = static_cast<std::uint8_t>(count),
                                .box = static_cast<std::uint8_t>(box)},
      [this, reply = std::move(reply)] {
        // Released before the caller's step runs, so that step may itself start another opening.
        opening_ = false;
        if (!resultCame_) {
          // Nothing was opened: only the recruit flag the push gave shows.
          client_.log().line("tavern: the opening brought no result; nothing is revealed");
          cardsMarkOrnot();
          return;
        }
        reply();
      },
      nullptr, [this] { opening_ = false; });
}

TavernHandle::Opening TavernHandle::openBoxDiffButton(std::function<void()> done, int count,
                                                      int box) {
  const Opening o = check(count, box);
  if (o != Opening::Sent) return o;
  // Decided before sending, since goldtime may have changed by the time the reply comes and would
  // then give a different answer.
  const bool pays = paid(count, box);
  send(count, box, [this, done = std::move(done), count, box, pays] {
    // The deduction and the price are in place before done runs, so the caller's step already sees
    // both.
    if (pays && box_) box_->hasNum -= priceOf(count);
    // `getBoxAwardsData`: the price of the same opening again.
    if (box == kGoldBox) awards_.gold = priceOf(count);
    if (done) done();
  });
  return o;
}

TavernHandle::Opening TavernHandle::openAgain(int count, int box,
                                              std::function<void(const ChestResult&)> revealed) {
  const Opening o = check(count, box);
  if (o != Opening::Sent) return o;
  send(count, box, [this, revealed = std::move(revealed)] {
    // Money first, then the reveal, then the card mark, so listeners have the new amounts before
    // the rewards show.
    addTavernMoneyAndGold();
    if (revealed) revealed(chestResult());
    cardsMarkOrnot();
  });
  return o;
}

void TavernHandle::goldShort() {
  client_.get<ChestRewards>().closePopup();
  changes.notify(TavernChange::GoldShort);
  client_.get<Openers>().open(openers::Recharge_Main, std::optional<std::int64_t>(kVipShopPage),
                              std::optional<std::int64_t>());
  client_.host().extension().setHeroPathStop();
}

// ---------------------------------------------------------------- local updates

TavernHandle::LocalUpdate TavernHandle::refreshFreeNum(int box, int count) {
  // Tells the caller what to do on screen: which timer to restart, if any, and whether to offer
  // another opening, which only the gold box does.
  LocalUpdate u;
  u.again = box == kGoldBox ? 1 : 0;
  if (!box_) return u;
  TreasureBox& b = *box_;
  if (box == kFreeBox && count == kSingle) {
    // From cishu 3 this leaves 2 and restarts the timer; from 1 it leaves 0, shows the used-up
    // text and restarts nothing.
    b.cishu -= 1;
    if (b.cishu < 1) {
      b.positions[1] = kUsedUpOpened;
      b.positions[2].clear();
    } else {
      b.time1 = b.maximum(BoxTimer::FreeSingle);
      b.positions[1] = TreasureBox::runningText(BoxTimer::FreeSingle, b.time1);
      b.positions[2] = opensLeft(b.cishu);
      u.restarted = BoxTimer::FreeSingle;
    }
  } else if (box == kFreeBox) {
    b.time2 = b.maximum(BoxTimer::FreeTen);
    b.positions[3] = TreasureBox::runningText(BoxTimer::FreeTen, b.time2);
    u.restarted = BoxTimer::FreeTen;
  } else if (box == kGoldBox && count == kSingle) {
    // Only a free gold single restarts its timer; a paid one changes nothing here.
    if (b.goldtime <= 0) {
      b.goldtime = b.maximum(BoxTimer::GoldSingle);
      b.positions[4] = TreasureBox::runningText(BoxTimer::GoldSingle, b.goldtime);
      // The free single is spent, so the price slot goes from 0 back to one_gold.
      b.positions[6] = std::to_string(b.one_gold);
      u.restarted = BoxTimer::GoldSingle;
    }
  } else if (box == kGoldBox) {
    u.tenBadge = b._type == 0;
  }
  addTavernMoneyAndGold();
  return u;
}

void TavernHandle::timerEnded(BoxTimer t) {
  if (!box_) return;
  TreasureBox& b = *box_;
  switch (t) {
    case BoxTimer::GoldSingle:
      b.goldtime = 0;
      // Matches paid, which treats a single as free from goldtime 0 on.
      b.positions[6] = "0";
      break;
    case BoxTimer::FreeSingle: b.time1 = 0; break;
    case BoxTimer::FreeTen: b.time2 = 0; break;
  }
  b.positions[static_cast<std::size_t>(TreasureBox::statusPosition(t))] = TreasureBox::endText(t);
}

void TavernHandle::addTavernMoneyAndGold() {
  const kit::Hero hero(client_);
  gold_ = hero.gold();
  money_ = hero.copper();
  changes.notify(TavernChange::Money);
}

// ---------------------------------------------------------------- the chest popup

List TavernHandle::resultRows() const {
  List rows;
  rows.reserve(awards_.rewards.size());
  for (const BoxReward& reward : awards_.rewards) {
    Value v = rewards::toValue(reward.item);
    // Adds the fields the item itself lacks, under the names a reward record uses, for
    // ChestReward::from to read.
    if (Table* t = v.table_ptr()) {
      t->fields["debris"] = Value(reward.debris);
      t->fields["aniactor"] = Value(reward.aniactor);
      t->fields["hint"] = Value(reward.hint);
    }
    rows.push_back(std::move(v));
  }
  return rows;
}

ChestResult TavernHandle::chestResult() const {
  ChestResult r;
  for (const Value& v : resultRows()) r.rows.push_back(ChestReward::from(v));
  if (awards_.gold) r.gold = std::to_string(*awards_.gold);
  return r;
}

// Hands the hint out once: a second call gets an empty text until the next result arrives.
std::string TavernHandle::takeBoxDesc() { return std::exchange(awards_.boxDesc, std::string()); }

void TavernHandle::forgetAccount() {
  box_.reset();
  free_openbox_ = 0;
  can_recruit_ = 0;
  awards_ = BoxAwards{};
  gold_ = 0;
  money_ = 0;
  // Without this an opening still out at the reset would block the next account's first one.
  opening_ = false;
  resultCame_ = false;
}

}  // namespace pilgrim::tavern

/*
 * Keeps the secret area's records and sends its requests. A push is read into a local record and
 * moved into the handler once it has been read whole, so one that ends early leaves the old record
 * standing. The floors and shop pushes then notify `changes`, which the open screen follows; the
 * ranking push stores without notifying. Requests go out through ResponseService, and their
 * completions say that the server answered, while the shop and ranking data come through the push
 * readers. Sweep and purchase also change the handler's own state in their completions, before the
 * caller's callback runs.
 */
#include "events/secret_area.h"

#include <utility>

#include "activity/huodong_handle.h"
#include "core/client.h"
#include "events/install.h"
#include "events/requests.h"
#include "framework/formats.h"
#include "framework/openers.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "rewards/rewards.h"

namespace pilgrim::events {

namespace {

// Callers add 1 to the result to pick a quality row, so grades 0 to 7 give rows 1 to 8. A grade of
// 9 or -1 falls back to 0 and so to row 1.
std::int64_t gradeOrZero(std::int64_t grade) { return grade < 0 || grade > 7 ? 0 : grade; }

}  // namespace

std::int64_t SecretGoods::secretPrice() const {
  for (const auto& c : coin) {
    if (c.coinid == SecretAreaHandle::kSecretCoin) return c.num;
  }
  return 0;
}

void SecretAreaHandle::getSecretAreaData() {
  PushReader in(client_.host().network());
  SecretFloors r;
  r.currLevel = in.i();
  r.residueOppr = in.b();
  r.maxOppr = in.b();
  for (auto& f : r.floors) {
    if (in.exhausted()) break;
    f.id = in.i();
    f.name = "第" + std::to_string(f.id) + "层";
    f.state = in.b();
    // The push carries nothing more for a locked floor. Reading on would take the next floor's id
    // as this floor's challenge and shift the rest of the push.
    if (f.state <= 0) continue;
    f.challenge = in.b();
    const std::int64_t n = PushReader::count(in.b());
    for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
      SecretReward a;
      a.iconid = in.h();
      a.name = in.s();
      a.equipgrade = gradeOrZero(in.b());
      a.num = in.i();
      a.desc = in.s();
      const auto look = rewards::qualityColumns(a.equipgrade + 1);
      a.namecolor = look.namecolor;
      a.smallFrame = look.frame_small;
      a.icon = formats::retuniconactor(a.iconid);
      a.count = a.num > 1 ? formats::ReturnNumStrByNum(static_cast<double>(a.num), 1) : "";
      f.awards.push_back(std::move(a));
    }
    const std::int64_t m = PushReader::count(in.b());
    for (std::int64_t k = 0; k < m && !in.exhausted(); ++k) {
      SecretMonster mon;
      mon.equipgrade = in.b();
      // The monster keeps the grade as sent; the fallback to 0 applies to its frame alone.
      mon.smallFrame = rewards::qualityColumns(gradeOrZero(mon.equipgrade) + 1).frame_small;
      mon.name = in.s();
      mon.icon = in.s();
      f.monster.push_back(std::move(mon));
    }
    f.desc = in.w();
  }
  if (in.exhausted()) {
    client_.log().line("secret area: the floors push ended early; the floors stay as they were");
    return;
  }
  floors_ = std::move(r);
  needRefresh_ = true;
  page_ = 0;
  // Listeners read the floors and the page, so both are set before this. The opener comes last,
  // for the case that the screen is not open yet.
  changes.notify(SecretChange::Floors);
  client_.get<Openers>().openIfBuilt(openers::secretAreaMain);
}

void SecretAreaHandle::getSecretExcData() {
  PushReader in(client_.host().network());
  const std::int64_t kind = in.b();
  const std::int64_t refresh = in.i();
  const std::int64_t coins = in.i();
  const std::int64_t cap = in.i();
  const std::int64_t n = PushReader::count(in.b());
  SecretShop r;
  r.refreshTime = refresh;
  r.mjcoin = coins;
  r.maxCoin = cap;
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    if (kind != 0) {
      // An update names a count of bytes per goods that nothing uses.
      const std::int64_t bytes = PushReader::count(in.b());
      for (std::int64_t j = 0; j < bytes && !in.exhausted(); ++j) in.b();
      continue;
    }
    SecretGoods g;
    g.id = in.i();
    g.iconid = in.h();
    g.name = in.s();
    g.equipgrade = in.b();
    g.num = in.i();
    g.desc = in.s();
    g.hasBuy = in.b();
    const std::int64_t costs = PushReader::count(in.b());
    for (std::int64_t j = 0; j < costs && !in.exhausted(); ++j) {
      SecretCost c;
      c.coinid = in.b();
      c.num = in.i();
      g.coin.push_back(c);
    }
    const auto look = rewards::qualityColumns(g.equipgrade + 1);
    g.namecolor = look.namecolor;
    g.frame = look.frame;
    g.icon = formats::retuniconactor(g.iconid);
    r.goods.push_back(std::move(g));
  }
  if (in.exhausted()) {
    client_.log().line("secret shop: the push ended early; the shop stays as it was");
    return;
  }
  // A full list replaces the whole record, cap included. For other kinds `r` is dropped and two
  // values are copied below, so the goods keep their bought marks.
  if (kind == 0) {
    shop_ = std::move(r);
    changes.notify(SecretChange::Shop);
    return;
  }
  // An update keeps the goods; one before any full list makes a record of its values alone.
  if (!shop_) shop_.emplace();
  shop_->refreshTime = refresh;
  shop_->mjcoin = coins;
  changes.notify(SecretChange::ShopTime);
}

void SecretAreaHandle::getSecretRankData() {
  PushReader in(client_.host().network());
  SecretRank r;
  r.myId = in.i();
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    SecretRankRow row;
    row.id = in.i();
    row.name = in.s();
    row.pnpath = in.s();
    row.VIP = in.b();
    row.level = in.i();
    r.rows.push_back(std::move(row));
  }
  if (in.exhausted()) {
    client_.log().line("secret ranking: the push ended early; the ranking stays as it was");
    return;
  }
  rank_ = std::move(r);
}

// Raises no change: the shop page's tick calls this with the seconds it is about to draw itself.
// Without a shop record the value is dropped.
void SecretAreaHandle::setRefreshTime(std::int64_t seconds) {
  if (shop_) shop_->refreshTime = seconds;
}

void SecretAreaHandle::joinSecretArea(std::int64_t floorId) {
  client_.get<ResponseService>().send(
      requests::ChallengeFloor{.floor = static_cast<std::int32_t>(floorId)});
}

void SecretAreaHandle::secretMopUP(std::function<void()> done, std::int64_t floorId) {
  Client* c = &client_;
  client_.get<ResponseService>().send(
      requests::SweepFloor{.floor = static_cast<std::int32_t>(floorId)},
      [c, done = std::move(done)] {
        // A sweep's rewards may be bought with: the shop is fetched on its next visit.
        c->get<SecretAreaHandle>().needRefresh_ = true;
        if (done) done();
      });
}

void SecretAreaHandle::refreshSecretChance(std::function<void()> done, std::int64_t activityId) {
  client_.get<activity::HuodongHandle>().PurChaseChall(std::move(done), activityId);
}

void SecretAreaHandle::viewSecretAreaShop(std::function<void()> done, std::int64_t kind,
                                          const std::shared_ptr<Proxy>& owner) {
  client_.get<ResponseService>().send(requests::ViewSecretShop{.kind = static_cast<std::uint8_t>(kind)},
                                      std::move(done), owner);
}

void SecretAreaHandle::buySecretShopGoods(std::function<void()> done, std::int64_t goodsId,
                                          const std::shared_ptr<Proxy>& owner) {
  Client* c = &client_;
  client_.get<ResponseService>().send(
      requests::BuySecretGoods{.goods = static_cast<std::int32_t>(goodsId)},
      [c, goodsId, done = std::move(done)] {
        c->get<SecretAreaHandle>().bought(goodsId);
        if (done) done();
      },
      owner);
}

// With a balance of 500 and a goods costing 1000 copper and 120 secret coins, the balance falls to
// 380; the copper is not kept here. The goods is found by id because the list may have been
// replaced since the request was sent. An id no longer listed changes nothing, but the change is
// still notified.
void SecretAreaHandle::bought(std::int64_t goodsId) {
  if (!shop_) return;
  for (auto& g : shop_->goods) {
    if (g.id != goodsId) continue;
    shop_->mjcoin -= g.secretPrice();
    g.hasBuy = 1;
    break;
  }
  changes.notify(SecretChange::Bought);
}

void SecretAreaHandle::viewSecretRank(std::function<void()> done,
                                      const std::shared_ptr<Proxy>& owner) {
  client_.get<ResponseService>().send(requests::ViewSecretRank{}, std::move(done), owner);
}

// Goes back to the starting state, with the shop stale, but keeps `uid_` and tells no listener.
void SecretAreaHandle::forget() {
  floors_.reset();
  shop_.reset();
  rank_.reset();
  page_ = 0;
  needRefresh_ = true;
}

}  // namespace pilgrim::events

/*
 * Turns the server's pushes into the recharge, VIP and ranking records, sends the requests that
 * bring them, and routes the way into the window. A reader fills a local record in the order of
 * the wire, checks at the end whether the push ran out, and only then moves the result into the
 * member that the screens read through the accessors. Requests pass their completion on to the
 * response service, and the pages are built there from the records as they then stand. A purchase
 * lowers the stock kept here and tells listeners which entry changed.
 */
#include "recharge/recharge_handle.h"

#include <utility>

#include "core/client.h"
#include "framework/constants.h"
#include "framework/formats.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "recharge/recharge_screen.h"
#include "recharge/requests.h"
#include "rewards/rewards.h"

namespace pilgrim::recharge {

namespace {

constexpr int kOwnIdProp = 0;

// The table's usable rows start at 1, so realm 0 takes row 1 and realm 4 takes row 5. A realm
// below 0 or past the table's end falls back to row 1, which therefore has to exist.
host::Color3 realmColour(std::int64_t realm) {
  const std::int64_t row = realm + 1;
  const bool has = row >= 1 && row < static_cast<std::int64_t>(ROLE_REALM_T.size());
  return formats::ConvertRGB(ROLE_REALM_T[static_cast<std::size_t>(has ? row : 1)].nameColor);
}

}  // namespace

std::string Product::daysText() const {
  return monthCard() ? "生效" + std::to_string(days) + "天" : "";
}
std::string Product::priceText() const { return "x" + std::to_string(money); }

// Only logs; the callers return right after it, before their move into the member, and that is
// what keeps the old record.
bool RechargeHandle::bad(const char* what) {
  client_.log().line(std::string("recharge: ") + what + ": the push ended early; the record stays as it was");
  return false;
}

void RechargeHandle::getCZData() {
  PushReader in(client_.host().network());
  RechargeList rec;
  rec.appId = in.i();
  rec.zdyDesc = in.s();
  const std::int64_t n = PushReader::count(in.b());
  // The count comes from the push itself, so the loop also stops when the data runs out; otherwise
  // a short push would add up to that many empty products.
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    Product p;
    p.id = in.i();
    p.goodIcon = in.s();
    p.otherStr = in.s();
    p.desc = in.w();
    p.name = in.s();
    p._type = in.b();
    p.gold = in.s();
    p.picture = in.b();
    // The days are on the wire for a month card only, so _type must be read before this. Reading
    // them for an ingot pack would shift every later field.
    if (p.monthCard()) p.days = in.i();
    p.money = in.h();
    p.buyMark = in.b();
    rec.products.push_back(std::move(p));
  }
  // The badge states follow as a block of one byte per product after the last product, in the same
  // order, and cannot be read inside the loop above.
  for (auto& p : rec.products) p._status = in.b();
  if (in.exhausted()) {
    bad("recharge list");
    return;
  }
  list_ = std::move(rec);
}

void RechargeHandle::getMyCzData() {
  PushReader in(client_.host().network());
  VipProgress my;
  my.flag = in.b();
  my.vip = in.b();
  my.actor = in.s();
  my.remine = in.i();
  my.recharge = in.i();
  my.need = in.i();
  my.ForOther = in.b();
  // The name is sent only when the progress belongs to another player; otherwise it stays empty.
  if (my.ForOther == 1) my.name = in.s();
  if (in.exhausted()) {
    bad("VIP progress");
    return;
  }
  my_ = std::move(my);
}

void RechargeHandle::getRechargeRankData() {
  PushReader in(client_.host().network());
  RechargeRanking r;
  r._Time = in.s();
  r._TodayCZ = in.i();
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    RankEntry e;
    e.id = in.i();
    e.faction = in.b();
    e.actor = in.s();
    e.name = in.s();
    e.namecolor = realmColour(in.b());
    e.wapen = in.b();
    e.wing = in.b();
    e.title = in.s();
    // The screen has three places: entries past the third are read and dropped.
    if (k < kPlaces) r.Top3.push_back(std::move(e));
  }
  const std::int64_t m = PushReader::count(in.b());
  for (std::int64_t k = 0; k < m && !in.exhausted(); ++k) {
    RankRow row;
    row.id = in.i();
    row.name = in.s();
    row.num = in.i();
    r.ListData.push_back(std::move(row));
  }
  if (in.exhausted()) {
    bad("recharge ranking");
    return;
  }
  // The record is replaced before the screen opens, because RankScreen::draw reads it from here.
  rank_ = std::move(r);
  RankScreen::Recharge_TodayList_Main(client_);
}

void RechargeHandle::getVipData() {
  PushReader in(client_.host().network());
  std::vector<VipLevel> levels;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    VipLevel level;
    level.desc = in.w();
    level.flag = in.b();
    level.awards = rewards::readRewards(in, in.b());
    levels.push_back(std::move(level));
  }
  if (in.exhausted()) {
    bad("VIP levels");
    return;
  }
  vip_ = std::move(levels);
}

void RechargeHandle::getVIPShopData() {
  PushReader in(client_.host().network());
  std::vector<Goods> goods;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    Goods g;
    g.id = in.i();
    g.price = in.i();
    g.moneyType = 1;  // the VIP shop sells for gold
    g.vip = in.b();
    g.limit = in.b();
    // Without a limit no count is sent and leftCount stays empty, which vipGoodsBought takes as
    // unlimited. A count of 0 is different: limited and sold out.
    if (g.limit == 1) g.leftCount = in.b();
    g.iconid = in.h();
    g.icon = formats::retuniconactor(g.iconid);
    g.name = in.s();
    const auto look = rewards::qualityColumns(in.b() + 1);
    g.namecolor = look.namecolor;
    g.frame = look.frame;
    g.particle = look.particle;
    g.num = in.i();
    g.desc = in.s();
    goods.push_back(std::move(g));
  }
  if (in.exhausted()) {
    bad("VIP shop");
    return;
  }
  shop_ = std::move(goods);
}

void RechargeHandle::getDecorateData() {
  PushReader in(client_.host().network());
  Decorations d;
  d.myDecor = in.b();
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    Decoration one;
    one.name = in.s();
    one.desc = in.s();
    one.id = in.b();
    one.flag = in.b();
    d.list.push_back(std::move(one));
  }
  if (in.exhausted()) {
    bad("decorations");
    return;
  }
  decor_ = std::move(d);
}

// The goods already held stay readable until the new push replaces them, unlike askList, which
// drops its records before it sends.
void RechargeHandle::askVipShop(std::function<void()> done) {
  client_.get<ResponseService>().send(requests::ViewVipShop{}, std::move(done));
}

// Changes nothing here: the caller's completion reports the purchase through vipGoodsBought. Both
// numbers are narrowed to 32 bits for the request.
void RechargeHandle::buyVipGoods(std::int64_t id, std::int64_t count, std::function<void()> done,
                                 std::function<void()> failed) {
  client_.get<ResponseService>().send(
      requests::BuyVipGoods{.id = static_cast<std::int32_t>(id), .count = static_cast<std::int32_t>(count)},
      std::move(done), nullptr, std::move(failed));
}

void RechargeHandle::vipGoodsBought(std::int64_t id, std::int64_t count) {
  for (std::size_t k = 0; k < shop_.size(); ++k) {
    Goods& g = shop_[k];
    if (g.id != id) continue;
    if (!g.leftCount) return;  // unlimited: nothing to count down
    // With 5 left, buying 3 leaves 2 and buying 7 leaves 0, so the count never goes negative.
    g.leftCount = count >= *g.leftCount ? 0 : *g.leftCount - count;
    // Sent after the count is lowered, so a listener that reads entry k sees the new value.
    changes.notify({RechargeChange::Kind::ShopGoods, k});
    return;
  }
}

void RechargeHandle::forgetVip() {
  vip_.clear();
  shop_.clear();
  decor_.reset();
}

void RechargeHandle::Recharge_Main(std::optional<std::int64_t> page,
                                   std::optional<std::int64_t> player) {
  const std::int64_t p = page.value_or(0);
  if (p < 0 || p > 2) return;
  // Kept before the page is chosen, so a window opened on page 2 still knows whose list to ask for
  // when it switches to the recharge list.
  player_ = player ? *player : client_.host().game().getGameHero().getPropValue(kOwnIdProp).value_or(0);
  switch (p) {
    case 0:
      RechargeScreen::Recharge_ShowListPage(client_, nullptr, player_);
      break;
    case 1:
      client_.ops().call("Recharge_ShowVipPage");
      break;
    default:
      RechargeScreen::Recharge_ShowShopPage(client_, nullptr);
      break;
  }
}

void RechargeHandle::askList(std::int64_t player, std::function<void()> done) {
  list_.reset();
  my_.reset();
  client_.get<ResponseService>().send(
      requests::ViewRechargeList{.player = static_cast<std::int32_t>(player)}, std::move(done));
}

void RechargeHandle::forget() {
  list_.reset();
  my_.reset();
  rank_.reset();
  player_ = 0;
}

}  // namespace pilgrim::recharge

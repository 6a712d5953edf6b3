/*
 * Keeps the limited-time shop's goods between the server's push and the screen. A view request
 * first empties the record, the push is parsed into a local and swapped in whole, and the
 * completion opens the screen. A purchase goes the other way: its completion lowers the units
 * left, notifies the followers and then runs the caller's step.
 */
#include "recharge/limited_shop.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/client.h"
#include "framework/formats.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "recharge/limited_shop_screen.h"
#include "recharge/promo_requests.h"

namespace pilgrim::recharge {

Goods LimitedGoods::asGoods() const {
  Goods g;
  g.id = id;
  g.price = price;
  g.moneyType = moneyType;
  g.vip = vip;
  g.limit = limit;
  g.leftCount = leftCount;
  // The raw icon number goes to iconid, while icon takes the picture getshopData already looked up
  // for it.
  g.iconid = actionId;
  g.icon = actor;
  g.name = name;
  g.namecolor = namecolor;
  g.frame = frame;
  g.particle = particle;
  g.num = num;
  g.desc = desc;
  return g;
}

void LimitedShopHandle::xssc_01_Open() {
  shop_.reset();
  Client* c = &client_;
  client_.get<ResponseService>().send(promo_requests::ViewLimitedShop{},
                                      [c] { LimitedShopScreen::xssc_01_Main(*c); });
}

void LimitedShopHandle::getshopData() {
  PushReader in(client_.host().network());
  LimitedShop shop;
  shop.time = in.i();
  shop.desc = in.s();
  const std::int64_t n = PushReader::count(in.b());
  // Stopping at exhaustion keeps a large count from adding goods after the data has run out.
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    LimitedGoods g;
    g.id = in.i();
    g.vip = in.b();
    g.moneyType = in.b();
    g.price = in.i();
    g.limit = in.b();
    // Read for limited goods alone, as the push carries this byte only for them; reading it for
    // the others would shift the fields after it.
    if (g.limited()) g.leftCount = in.b();
    g.actionId = in.h();
    g.actor = formats::retuniconactor(g.actionId);
    g.name = in.s();
    g.equipgrade = in.b() + 1;
    static_cast<rewards::QualityColumns&>(g) = rewards::qualityColumns(g.equipgrade);
    g.num = in.i();
    g.desc = in.s();
    shop.goods.push_back(std::move(g));
  }
  if (in.exhausted()) {
    client_.log().line("limited shop: the push ended early; the shop stays as it was");
    return;
  }
  shop_ = std::move(shop);
}

void LimitedShopHandle::buy(std::function<void()> done, std::int64_t goodsId,
                            std::optional<std::int64_t> count, std::function<void()> failed) {
  if (!count) return;
  const bool held = shop_ && std::any_of(shop_->goods.begin(), shop_->goods.end(),
                                         [goodsId](const LimitedGoods& g) { return g.id == goodsId; });
  if (!held) {
    client_.log().line("limited shop: goods " + std::to_string(goodsId) +
                       " is not in the shop; nothing is bought");
    return;
  }
  const std::int64_t id = goodsId;
  const std::int64_t n = *count;
  Client* c = &client_;
  client_.get<ResponseService>().send(
      promo_requests::BuyLimitedGoods{.id = static_cast<std::int32_t>(id),
                                      .count = static_cast<std::int32_t>(n)},
      [c, id, n, done = std::move(done)] {
        // Lowered before done runs, so the caller's step already sees the new count.
        c->get<LimitedShopHandle>().bought(id, n);
        if (done) done();
      },
      nullptr, std::move(failed));
}

void LimitedShopHandle::bought(std::int64_t id, std::int64_t count) {
  if (!shop_) return;
  for (LimitedGoods& g : shop_->goods) {
    // Goods without a count are unlimited and stay as they are; with 5 left, buying 3 leaves 2 and
    // buying 7 leaves 0.
    if (g.id != id || !g.leftCount) continue;
    *g.leftCount = count >= *g.leftCount ? 0 : *g.leftCount - count;
  }
  changes.notify(LimitedShopChange::Goods);
}

}  // namespace pilgrim::recharge

// The limited-time shop's record (`xsscHandle`, `Xssc_data`): the event's time left and text and
// the goods on sale. It is emptied when the shop is asked for and replaced by every push; on the
// client only a purchase changes it (the units a limited goods has left).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "framework/constants.h"
#include "recharge/vip_records.h"
#include "rewards/rewards.h"

namespace pilgrim {

class Client;
class Proxy;

namespace recharge {

struct LimitedGoods : rewards::QualityColumns {
  std::int64_t id = 0;
  std::int64_t vip = 0;
  std::int64_t moneyType = 0;  // 0 copper, 1 gold
  std::int64_t price = 0;
  std::int64_t limit = 0;                // 1: limited goods
  std::optional<std::int64_t> leftCount;  // a limited goods' units still to buy
  std::int64_t actionId = 0;
  std::optional<PictureSpec> actor;  // none for a negative icon id
  std::string name;
  std::int64_t equipgrade = 0;  // the pushed grade plus 1
  std::int64_t num = 0;         // items in one unit
  std::string desc;
  bool limited() const { return limit == 1; }
  bool gold() const { return moneyType == 1; }
  // Nothing is left of it: drawn sold out and refused.
  bool soldOut() const { return leftCount && *leftCount <= 0; }
  // The hero's property that pays for it.
  int moneyProp() const { return gold() ? 5 : 4; }
  // As the quantity dialog takes goods.
  Goods asGoods() const;
};

struct LimitedShop {
  std::int64_t time = 0;  // seconds until the event ends
  std::string desc;
  std::vector<LimitedGoods> goods;
};

enum class LimitedShopChange { Goods };

class LimitedShopHandle {
 public:
  explicit LimitedShopHandle(Client& client) : client_(client) {}

  // `xssc_01_Open`: empties the record and asks for the shop; the completion opens it.
  void xssc_01_Open();
  // UI_TYPE_VIEW_SHOP (`getshopData`): the whole shop, read before it replaces the record; a
  // push that ends early changes nothing. It draws nothing: the completion does.
  void getshopData();
  // `buy`: C_UI_BUY_SHOP "ii", the goods' id and the count; no count sends nothing, nor does
  // goods the shop no longer holds (the shop was asked for again meanwhile). The completion
  // lowers the units left (a count at or above them leaves none), notifies and then runs
  // `done`; `failed` runs when the server refuses.
  void buy(std::function<void()> done, std::int64_t goodsId, std::optional<std::int64_t> count,
           std::function<void()> failed = {});

  const std::optional<LimitedShop>& Xssc_data() const { return shop_; }
  // The change of account.
  void forget() { shop_.reset(); }

  Changes<LimitedShopChange> changes;

 private:
  void bought(std::int64_t id, std::int64_t count);
  Client& client_;
  std::optional<LimitedShop> shop_;
};

}  // namespace recharge
}  // namespace pilgrim

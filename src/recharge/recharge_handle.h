// The recharge centre's records and their readers (`RechargeHandle`): the products on sale
// (`CZ_RechargeData`), the VIP progress of the player the list is for (`CZ_MyData`) and today's
// recharge ranking (`CZ_RankData`). Each reader reads its whole push before it replaces its
// record, so a push that ends early is logged and changes nothing.
//
// `Recharge_Main(page, player)` is the way into the window: page 0 asks for the recharge list of
// the player (the own one by default) and the window is built in the request's completion.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "host/widget.h"
#include "recharge/vip_records.h"

namespace pilgrim {

class Client;

namespace recharge {

// A product of the recharge list.
struct Product {
  std::int64_t id = 0;
  std::string goodIcon;  // the icon name the payment gets
  std::string otherStr;  // the order string the payment gets
  std::string desc;      // the description the payment gets
  std::string name;
  std::int64_t _type = 0;  // 0 a month card, anything else an ingot pack
  std::string gold;        // the ingot text of the row; empty for none
  std::int64_t picture = 0;
  std::int64_t days = 0;  // a month card's
  std::int64_t money = 0;  // the price in yuan
  std::int64_t buyMark = 0;  // 1: may not be bought now
  std::int64_t _status = 1;  // 0 hides the badge
  bool monthCard() const { return _type == 0; }
  // "生效" + days + "天" for a month card, else "".
  std::string daysText() const;
  // "x" + the price.
  std::string priceText() const;
  // The row button's normal and pressed pictures in "chongzhi".
  int buttonNormal() const { return monthCard() ? 24 : 25; }
  int buttonPressed() const { return monthCard() ? 76 : 77; }
};

// `CZ_RechargeData`.
struct RechargeList {
  std::int64_t appId = 0;
  std::string zdyDesc;
  std::vector<Product> products;
};

// `CZ_MyData`: the VIP progress of the own player or of the one recharged for.
struct VipProgress {
  std::int64_t flag = 0;  // 1: the top VIP level is reached
  std::int64_t vip = 0;
  std::string actor;
  std::int64_t remine = 0;
  std::int64_t recharge = 0;
  std::int64_t need = 0;
  std::int64_t ForOther = 0;
  std::string name;
};

// `CZ_RankData`.
struct RankEntry {
  std::int64_t id = 0;
  std::int64_t faction = 0;
  std::string actor;
  std::string name;
  host::Color3 namecolor{255, 255, 255};
  std::int64_t wapen = 0;
  std::int64_t wing = 0;
  std::string title;
};
struct RankRow {
  std::int64_t id = 0;
  std::string name;
  std::int64_t num = 0;
};
struct RechargeRanking {
  std::string _Time;
  std::int64_t _TodayCZ = 0;
  std::vector<RankEntry> Top3;  // at most three: the screen has three places
  std::vector<RankRow> ListData;
};

class RechargeHandle {
 public:
  static constexpr int kPlaces = 3;
  explicit RechargeHandle(Client& client) : client_(client) {}

  // ----- pushes
  void getCZData();           // UI_TYPE_VIEW_CHARGE_VIP
  void getMyCzData();         // UI_TYPE_VIEW_CHARGE
  void getRechargeRankData();  // UI_TYPE_VIEW_TODAY_CHARGE_RANKS, then the ranking screen
  void getVipData();          // UI_TYPE_VIEW_VIPS
  void getVIPShopData();      // UI_TYPE_VIEW_VIPSHOP
  void getDecorateData();     // UI_TYPE_VIP_ROUND_EFFECTS

  // `Recharge_Main(page, player)`: page 0 (default), 1 or 2; any other page does nothing. The
  // player (the own by default) is kept for a later switch to page 0 in the same window.
  void Recharge_Main(std::optional<std::int64_t> page, std::optional<std::int64_t> player);
  // C_UI_VIEW_CHARGE_VIP "i": the list of a player; the order records go first, so no earlier
  // account's or player's products can be paid for from what is shown.
  void askList(std::int64_t player, std::function<void()> done);

  const std::optional<RechargeList>& CZ_RechargeData() const { return list_; }
  const std::optional<VipProgress>& CZ_MyData() const { return my_; }
  const std::optional<RechargeRanking>& CZ_RankData() const { return rank_; }
  std::int64_t keptPlayer() const { return player_; }

  // ----- the VIP levels, the VIP shop and the decorations
  const std::vector<VipLevel>& CZ_VipData() const { return vip_; }
  const std::vector<Goods>& CZ_ShopData() const { return shop_; }
  const std::optional<Decorations>& DecorateData() const { return decor_; }
  // C_UI_VIEW_VIPSHOP: the goods are pushed before `done`.
  void askVipShop(std::function<void()> done);
  // C_UI_BUY_VIPSHOP "ii": the server judges; `done` at its completion, `failed` when it fails.
  void buyVipGoods(std::int64_t id, std::int64_t count, std::function<void()> done,
                   std::function<void()> failed);
  // A completed purchase of `count` of the goods `id`: what is left goes down, to 0 at most.
  void vipGoodsBought(std::int64_t id, std::int64_t count);
  // The VIP records, at the change of account.
  void forgetVip();
  Changes<RechargeChange> changes;
  // The change of account: every record and the kept player.
  void forget();

 private:
  bool bad(const char* what);
  Client& client_;
  std::optional<RechargeList> list_;
  std::optional<VipProgress> my_;
  std::optional<RechargeRanking> rank_;
  std::int64_t player_ = 0;
  std::vector<VipLevel> vip_;
  std::vector<Goods> shop_;
  std::optional<Decorations> decor_;
};

}  // namespace recharge
}  // namespace pilgrim

// The secret area (activity 12): the three floors the server pushes (`mijing`), the shop
// (`exchange`) and the ranking (`rank`) of `secretData`, with the area's requests. The floors
// push opens the area's screen, or refreshes the open one; a shop push of kind 0 replaces the
// goods, any other kind only the refresh time and the secret coins.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "framework/constants.h"

namespace pilgrim {

class Client;
class Proxy;

namespace events {

struct SecretReward {
  std::int64_t iconid = 0;
  std::string name;
  std::int64_t equipgrade = 0;  // a grade outside 0-7 is taken as 0
  std::int64_t num = 0;
  std::string desc;
  int namecolor = 0xFFFFFF;
  int smallFrame = -1;  // of "ui"
  std::optional<PictureSpec> icon;
  std::string count;  // shown when the count is above 1
};

struct SecretMonster {
  std::int64_t equipgrade = 0;
  int smallFrame = -1;  // of "ui"
  std::string name;     // kept, not shown
  std::string icon;     // the monster's figure, drawn only under a plain name
};

struct SecretFloor {
  std::int64_t id = 0;
  std::string name;        // "第" id "层"
  std::int64_t state = 0;  // 0 locked, 1 reached, above 1 sweepable
  std::int64_t challenge = 0;  // best clear in rounds; 0 none
  std::vector<SecretReward> awards;
  std::vector<SecretMonster> monster;
  std::string desc;
};

struct SecretFloors {
  std::int64_t currLevel = 0;
  std::int64_t residueOppr = 0, maxOppr = 0;
  std::array<SecretFloor, 3> floors;
  std::string leftChanc() const {
    return std::to_string(residueOppr) + "/" + std::to_string(maxOppr);
  }
};

// A cost of a goods: its coin kind (0 copper, 1 gold, 2 honour, 3 secret coins, 4 none) and
// amount.
struct SecretCost {
  std::int64_t coinid = 0;
  std::int64_t num = 0;
};

struct SecretGoods {
  std::int64_t id = 0;
  std::int64_t iconid = 0;
  std::optional<PictureSpec> icon;
  std::string name;
  std::int64_t equipgrade = 0;
  int namecolor = 0xFFFFFF;
  int frame = -1;  // of "ui"
  std::int64_t num = 0;
  std::string desc;
  std::int64_t hasBuy = 0;
  std::vector<SecretCost> coin;
  // The secret-coin price: the first cost in secret coins, else 0.
  std::int64_t secretPrice() const;
};

struct SecretShop {
  std::int64_t refreshTime = 0;
  std::int64_t mjcoin = 0;
  std::int64_t maxCoin = 0;
  std::vector<SecretGoods> goods;
};

struct SecretRankRow {
  std::int64_t id = 0;
  std::string name;
  std::string pnpath;
  std::int64_t VIP = 0;
  std::int64_t level = 0;  // the highest floor
  std::string floorText() const { return std::to_string(level) + "层"; }
};

struct SecretRank {
  std::int64_t myId = 0;
  std::vector<SecretRankRow> rows;
};

enum class SecretChange { Floors, Shop, Bought, ShopTime };

class SecretAreaHandle {
 public:
  static constexpr std::int64_t kActivityId = 12;
  static constexpr int kShownSlots = 6;  // rewards and monsters a floor shows
  static constexpr std::int64_t kSecretCoin = 3;

  explicit SecretAreaHandle(Client& client) : client_(client) {}

  // UI_TYPE_VIEW_SECRET: the floors, then the area's screen (opened or refreshed); the shop is
  // stale from then on.
  void getSecretAreaData();
  // UI_TYPE_VIEW_SECRET_SHOP.
  void getSecretExcData();
  // UI_TYPE_VIEW_SECRET_RANK.
  void getSecretRankData();

  const std::optional<SecretFloors>& mijing() const { return floors_; }
  const std::optional<SecretShop>& exchange() const { return shop_; }
  const std::optional<SecretRank>& rank() const { return rank_; }
  std::int64_t uid() const { return uid_; }
  void setUid(std::int64_t uid) { uid_ = uid; }
  // The page shown: 0 the floors, 1 the shop.
  std::int64_t page() const { return page_; }
  void setPage(std::int64_t page) { page_ = page; }
  // The shop's goods must be fetched on the shop page's next visit.
  bool needRefresh() const { return needRefresh_; }
  void setNeedRefresh(bool stale) { needRefresh_ = stale; }
  // The shop countdown writes the seconds left back.
  void setRefreshTime(std::int64_t seconds);

  // C_UI_ATTEND_SECRET_AREA "i" floor: the server starts the battle.
  void joinSecretArea(std::int64_t floorId);
  // C_UI_CLEAR_SECRET_AREA "i" floor; its completion leaves the shop stale.
  void secretMopUP(std::function<void()> done, std::int64_t floorId);
  // C_UI_INCREASE_ATTEND_TIMES "b" 12.
  void refreshSecretChance(std::function<void()> done, std::int64_t activityId);
  // C_UI_ATTEND_SECRET_SHOP "b" 0 view, 1 refresh.
  void viewSecretAreaShop(std::function<void()> done, std::int64_t kind,
                          const std::shared_ptr<Proxy>& owner = nullptr);
  // C_UI_BUY_SECRET_SHOP "i" goods; its completion takes the secret-coin price off the balance
  // and marks the goods bought.
  void buySecretShopGoods(std::function<void()> done, std::int64_t goodsId,
                          const std::shared_ptr<Proxy>& owner = nullptr);
  // C_UI_ATTEND_SECRET_RANK.
  void viewSecretRank(std::function<void()> done, const std::shared_ptr<Proxy>& owner = nullptr);

  void forget();

  Changes<SecretChange> changes;

 private:
  void bought(std::int64_t goodsId);
  Client& client_;
  std::optional<SecretFloors> floors_;
  std::optional<SecretShop> shop_;
  std::optional<SecretRank> rank_;
  std::int64_t uid_ = kActivityId;
  std::int64_t page_ = 0;
  bool needRefresh_ = true;
};

}  // namespace events
}  // namespace pilgrim

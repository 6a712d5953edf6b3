// The VIP side of the recharge centre's records: the VIP levels with their gifts (`CZ_VipData`),
// the VIP shop's goods (`CZ_ShopData`) and the decorations (`DecorateData`), and what the
// screens that show them are told when one of them changes.
//
// `Goods` is also what the buy-quantity dialog sells, whichever shop opened it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/constants.h"
#include "rewards/rewards.h"

namespace pilgrim::recharge {

// Goods of a shop, as the buy-quantity dialog reads them.
struct Goods {
  std::int64_t id = 0;
  std::int64_t price = 0;      // per purchase unit
  std::int64_t moneyType = 1;  // 0 copper, 1 gold; any other kind counts as nothing held
  std::int64_t vip = 0;        // the VIP level needed (the VIP shop's)
  std::int64_t limit = 0;      // 1: limited in number
  std::optional<std::int64_t> leftCount;  // purchases left, for limited goods only
  std::int64_t iconid = 0;
  std::optional<PictureSpec> icon;
  std::string name;
  int namecolor = 0xFFFFFF;
  int frame = -1;
  int particle = -1;
  std::int64_t num = 0;  // pieces per purchase unit
  std::string desc;
  // Nothing left to buy: a count of 0 or below, wherever it shows.
  bool soldOut() const { return leftCount && *leftCount <= 0; }
  // The piece count text: "" for one piece or fewer.
  std::string pieces() const { return num > 1 ? std::to_string(num) : std::string(); }
};

// A VIP level and its once-a-level gift.
struct VipLevel {
  std::string desc;       // markup
  std::int64_t flag = 0;  // the gift: 0 not yet, 1 may be claimed, 2 claimed
  std::vector<rewards::RewardRecord> awards;
};

struct Decoration {
  std::string name;
  std::string desc;
  std::int64_t id = 0;
  std::int64_t flag = 0;  // 2: may not be used
};
struct Decorations {
  std::int64_t myDecor = 0;  // the id worn
  std::vector<Decoration> list;
};

// What changed in the VIP records, for the pages that show them.
struct RechargeChange {
  enum class Kind { ShopGoods, VipGift };
  Kind kind;
  std::size_t index = 0;  // of the goods or the level
};

}  // namespace pilgrim::recharge

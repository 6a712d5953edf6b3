// The slot machine's content (offer type 6): the prize list the reels are made of, the last
// spin's result and multiplier, and the player's score, rank and the score ranking.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "network/push_reader.h"
#include "welfare/offer_types.h"
#include "rewards/rewards.h"
#include "welfare/ranking.h"

namespace pilgrim::welfare {

// `SlotPrize`: a prize of the reels.
struct SlotPrize {
  std::int64_t id = 0;
  rewards::RewardRecord reward;
};

struct SlotMachineContent {
  static constexpr int kReels = 3;

  std::string huodongTime;
  std::int64_t needYuanbao = 0;  // gold price of one spin
  std::vector<SlotPrize> awards;  // in reel order
  // Positions in `awards` (from 1) of the last spin's prizes on reels 1-3; none where the server's
  // id is not in the list.
  std::array<std::optional<int>, kReels> awardsIndex;
  std::int64_t fanbei = 0;  // the last spin's multiplier: 2 double, 3 triple, else plain
  Ranking ranking;

  // The prize on reel k (from 0) of the last spin, or null.
  const SlotPrize* result(int k) const;
};

// Reads a type 6 body: a mode byte; mode 0 the header and the prize list, mode 1 the spin's three
// prize ids (each found in the prize list as it stands) and the multiplier; then the ranking.
// Fields the body does not carry keep their values from `before`. Nothing when the push ended
// early.
std::optional<SlotMachineContent> readSlotMachine(PushReader& in, const SlotMachineContent& before);

// What an offer of the type holds.
struct SlotMachineOffer : OfferContent, SlotMachineContent {};

}  // namespace pilgrim::welfare

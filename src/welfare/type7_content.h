// The money cat's content (offer type 7): tries left and in all, the price of a try, and the
// gold the last try won, whose six digits the drums stop on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "network/push_reader.h"
#include "welfare/offer_types.h"

namespace pilgrim::welfare {

struct MoneyCatContent {
  static constexpr int kDrums = 6;

  std::optional<std::int64_t> remainTimes;  // tries left
  std::optional<std::int64_t> sumTimes;     // tries in all
  std::int64_t needYuanbao = 0;             // gold price of one try
  std::string huodongTime;
  // The offer's description, when the last header carried one: it replaces the list's.
  std::optional<std::string> desc;
  std::int64_t awardGold = 0;  // gold won by the last try
  // The digits of `awardGold` written with at least six digits, zeros in front, from the left;
  // none where the character is no digit.
  std::array<std::optional<int>, kDrums> awardsIndex;

  // `remainTimes` "/" `sumTimes`, each 0 when missing.
  std::string triesText() const;
};

// The first six characters of `gold` written "%06d", as digits (none for a character that is no
// digit, as a minus sign).
std::array<std::optional<int>, MoneyCatContent::kDrums> drumDigits(std::int64_t gold);

// Reads a type 7 body: a mode byte, tries left and the price; mode 0 the header, mode 1 the gold
// won. Fields the body does not carry keep their values from `before`. Nothing when the push
// ended early.
std::optional<MoneyCatContent> readMoneyCat(PushReader& in, const MoneyCatContent& before);

// What an offer of the type holds.
struct MoneyCatOffer : OfferContent, MoneyCatContent {};

}  // namespace pilgrim::welfare

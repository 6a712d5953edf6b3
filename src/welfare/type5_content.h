// The elite draw's content (offer type 5): the event's header, the featured reward, and the
// player's score, rank and the score ranking.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "network/push_reader.h"
#include "welfare/offer_types.h"
#include "welfare/ranking.h"

namespace pilgrim::welfare {

struct EliteDrawContent {
  std::string huodongTime;  // event time text, shown as sent
  std::string title;
  std::int64_t oneTime = 0;  // price shown at the one-draw button
  std::int64_t tenTime = 0;  // price shown at the ten-draw button
  std::string jlactorname;   // the featured reward's animation
  std::string jlname;        // the featured reward's name
  std::int64_t pinzhi = 1;   // quality grade: the sent byte plus 1
  std::int64_t namecolor = 0xFFFFFF;  // of `jlname`: PET_QUALITY row `pinzhi`, else row 1
  Ranking ranking;

  // The quality ring's animation: the grade as it was sent.
  std::string ringAnimation() const { return std::to_string(pinzhi - 1); }
};

// The name colour of a quality grade (a row of PET_QUALITY); row 1's for a grade without a row.
std::int64_t eliteNameColor(std::int64_t pinzhi);

// Reads a type 5 body: a mode byte, the header when the mode is 0, then the ranking. Fields the
// body does not carry keep their values from `before`. Nothing when the push ended early.
std::optional<EliteDrawContent> readEliteDraw(PushReader& in, const EliteDrawContent& before);

// What an offer of the type holds.
struct EliteDrawOffer : OfferContent, EliteDrawContent {};

}  // namespace pilgrim::welfare

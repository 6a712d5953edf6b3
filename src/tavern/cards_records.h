// The tavern's hero cards: each card as the hero-card push gives it, with what its cell and the
// recruit dialog draw from it (profession, count, border, frame, recruited marker, name colour,
// progress), the change a recruit makes, and a card's fragment sources.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "network/push_reader.h"

namespace pilgrim::tavern {

struct TavernCard {
  // Recruit states: 0 open, 1 recruited, 2 closed with a text, 3 recruited with a text, 4 open
  // with a text. Recruiting moves 0 to 1 and 4 to 3.
  static constexpr std::int64_t kOpen = 0, kRecruited = 1, kClosed = 2, kRecruitedText = 3,
                                kOpenText = 4;
  static constexpr const char* kAtlas = "jiuguan";
  static constexpr int kMarker = 62;

  std::int64_t uid = 0;
  std::int64_t recruit = kOpen;
  std::string desc;  // the server's text, in states 2-4
  std::string skeletonactor;
  std::string actor;
  std::int64_t qualitytype = 0;
  std::int64_t professiontype = 0;
  std::string name;
  std::int64_t maxnum = 0;
  std::int64_t num = 0;

  // The fragments are complete and the state lets the card be recruited.
  bool canRec() const { return num >= maxnum && (recruit == kOpen || recruit == kOpenText); }
  // The progress in percent; a card that needs no fragments shows none rather than a division
  // by nothing.
  double per() const;
  // States 2 and 3 answer a tap with their text.
  bool showsText() const { return recruit == kClosed || recruit == kRecruitedText; }
  bool recruited() const { return recruit == kRecruited || recruit == kRecruitedText; }
  // "num/maxnum".
  std::string countText() const;
  // Pictures of "jiuguan"; none where the card has none.
  std::optional<int> professionPicture() const;
  std::optional<int> borderPicture() const;
  std::optional<int> framePicture() const;
  std::optional<int> markerPicture() const;
  // The name's colour (0xRRGGBB) by the quality grade.
  int color() const;
  // A recruit went through: the fragments spent, the state moved on.
  void recruitDone();
};

// A fragment source of a card.
struct FragmentSource {
  std::int64_t uid = 0;
  std::string name;
  std::string desc;
};

// Reads the cards of a hero-card push: a count, then that many cards (none for a count of 0 or
// less).
std::vector<TavernCard> readCards(PushReader& in);
// Reads the fragment sources of a push: a 16-bit count, then that many rows.
std::vector<FragmentSource> readFragmentSources(PushReader& in);

}  // namespace pilgrim::tavern

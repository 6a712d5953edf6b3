/*
 * Decodes the pushed cards and fragment sources and works out what a card displays. The order of
 * the reads is the wire format, so a field can't be moved or skipped without shifting those after
 * it. Grades and professions come from the server, and values outside the known ranges give no
 * picture or the fallback colour.
 */
#include "tavern/cards_records.h"

#include <array>

#include "framework/constants.h"

namespace pilgrim::tavern {

namespace {

// Professions 1-5.
constexpr std::array<int, 5> kProfessionPictures{28, 29, 27, 26, 30};
// Grades 2-6 have a border; the frame is the border's picture + 9.
constexpr std::int64_t kFirstBordered = 2, kLastBordered = 6;
// Grade 5 gets border 6 + (5 - 2) = 9 and frame 9 + 9 = 18.
constexpr int kFirstBorder = 6;
constexpr int kFrameAfterBorder = 9;

}  // namespace

double TavernCard::per() const {
  return maxnum > 0 ? static_cast<double>(num) * 100.0 / static_cast<double>(maxnum) : 0.0;
}

std::string TavernCard::countText() const {
  return std::to_string(num) + "/" + std::to_string(maxnum);
}

std::optional<int> TavernCard::professionPicture() const {
  if (professiontype < 1 || professiontype > static_cast<std::int64_t>(kProfessionPictures.size()))
    return std::nullopt;
  return kProfessionPictures[static_cast<std::size_t>(professiontype - 1)];
}

std::optional<int> TavernCard::borderPicture() const {
  if (qualitytype < kFirstBordered || qualitytype > kLastBordered) return std::nullopt;
  return kFirstBorder + static_cast<int>(qualitytype - kFirstBordered);
}

std::optional<int> TavernCard::framePicture() const {
  auto border = borderPicture();
  return border ? std::optional<int>(*border + kFrameAfterBorder) : std::nullopt;
}

std::optional<int> TavernCard::markerPicture() const {
  return recruited() ? std::optional<int>(kMarker) : std::nullopt;
}

int TavernCard::color() const {
  // Row grade + 1 of the partner quality table; a grade without a row is white.
  const std::int64_t row = qualitytype + 1;
  // Row 0 is the fallback, which keeps an unknown grade from indexing past the table.
  const bool has = row >= 0 && row < static_cast<std::int64_t>(PET_QUALITY.size());
  return PET_QUALITY[static_cast<std::size_t>(has ? row : 0)].nameColor;
}

void TavernCard::recruitDone() {
  // Only the cost is taken: 35 fragments of 30 leave 5.
  num -= maxnum;
  if (recruit == kOpen) recruit = kRecruited;
  if (recruit == kOpenText) recruit = kRecruitedText;
}

std::vector<TavernCard> readCards(PushReader& in) {
  std::vector<TavernCard> cards;
  const std::int64_t n = PushReader::count(in.b());
  // A push shorter than its count ends the loop early.
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    TavernCard card;
    card.uid = in.b();
    card.recruit = in.b();
    // The text is on the wire only for states above 1; reading it for the others would misplace
    // every later field.
    if (card.recruit > TavernCard::kRecruited) card.desc = in.w();
    card.skeletonactor = in.s();
    card.actor = in.s();
    card.qualitytype = in.b();
    card.professiontype = in.b();
    card.name = in.s();
    card.maxnum = in.h();
    card.num = in.h();
    cards.push_back(std::move(card));
  }
  return cards;
}

std::vector<FragmentSource> readFragmentSources(PushReader& in) {
  std::vector<FragmentSource> rows;
  const std::int64_t n = PushReader::count(in.h());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    FragmentSource row;
    row.uid = in.h();
    row.name = in.s();
    row.desc = in.s();
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace pilgrim::tavern

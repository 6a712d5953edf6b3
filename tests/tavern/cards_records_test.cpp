// The hero cards' records: what a card draws from its grade, profession, fragments and recruit
// state, what a recruit changes, and the readers over whole and short pushes.
#include <gtest/gtest.h>

#include "harness.h"
#include "tavern/cards_records.h"

namespace pilgrim::testing {
namespace {

using tavern::TavernCard;

TEST(TavernCards, DerivedFieldsByGradeProfessionAndState) {
  struct Case {
    std::int64_t grade, profession, state, num, maxnum;
    std::optional<int> border, frame, professionPic, marker;
    bool canRec;
    double per;
    int colour;
  };
  const Case cases[] = {
      {2, 1, 0, 30, 30, 6, 15, 28, std::nullopt, true, 100, 0x3AA9FF},
      {3, 2, 1, 12, 30, 7, 16, 29, 62, false, 40, 0xC752FF},
      {4, 3, 2, 40, 30, 8, 17, 27, std::nullopt, false, 400.0 / 3, 0xFF9A1F},
      {5, 4, 3, 0, 30, 9, 18, 26, 62, false, 0, 0xFF3C3C},
      {6, 5, 4, 31, 30, 10, 19, 30, std::nullopt, true, 310.0 / 3, 0xFFFFFF},
      // grade 1 and above 6: no border, no frame; professions outside 1-5: no picture
      {1, 0, 0, 1, 30, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, 10.0 / 3, 0x2FD24B},
      {7, 6, 0, 5, 10, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, 50, 0xFFFFFF},
      {-3, -1, 0, 5, 10, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, 50, 0xFFFFFF},
      // a card that needs no fragments has no progress rather than a division by nothing
      {2, 1, 0, 0, 0, 6, 15, 28, std::nullopt, true, 0, 0x3AA9FF},
  };
  for (const auto& c : cases) {
    TavernCard card;
    card.qualitytype = c.grade;
    card.professiontype = c.profession;
    card.recruit = c.state;
    card.num = c.num;
    card.maxnum = c.maxnum;
    const std::string at = "grade " + std::to_string(c.grade) + " state " + std::to_string(c.state);
    EXPECT_EQ(card.borderPicture(), c.border) << at;
    EXPECT_EQ(card.framePicture(), c.frame) << at;
    EXPECT_EQ(card.professionPicture(), c.professionPic) << at;
    EXPECT_EQ(card.markerPicture(), c.marker) << at;
    EXPECT_EQ(card.canRec(), c.canRec) << at;
    EXPECT_DOUBLE_EQ(card.per(), c.per) << at;
    EXPECT_EQ(card.color(), c.colour) << at;
    EXPECT_EQ(card.countText(), std::to_string(c.num) + "/" + std::to_string(c.maxnum)) << at;
  }
}

TEST(TavernCards, ARecruitSpendsTheFragmentsAndMovesTheState) {
  struct Case {
    std::int64_t before, after;
  };
  for (const auto& c : {Case{0, 1}, Case{4, 3}}) {
    TavernCard card;
    card.recruit = c.before;
    card.num = 35;
    card.maxnum = 30;
    card.recruitDone();
    EXPECT_EQ(card.recruit, c.after) << c.before;
    EXPECT_EQ(card.countText(), "5/30") << c.before;
    EXPECT_FALSE(card.canRec()) << c.before;
    EXPECT_EQ(card.markerPicture(), 62) << c.before;
  }
}

}  // namespace
}  // namespace pilgrim::testing

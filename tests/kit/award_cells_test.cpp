// The screen kit's award pieces: a claim button's three states, a head picture by a plain name
// only, and a row of award cells showing the awards it has and hiding the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "kit/award_cells.h"

namespace pilgrim::kit {
namespace {

using testing::Harness;

TEST(AwardCells, EachClaimState) {
  struct Case {
    std::int64_t state;
    bool button, touchable, mark;
  };
  const Case cases[] = {
      {1, true, true, false},   // claimable
      {2, false, true, true},   // claimed: the button as it was, hidden
      {0, true, false, false},  // locked
      {3, true, false, false},  // anything else is locked too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Harness h;
    auto button = h.host.factory().createNode("Button");
    auto mark = h.host.factory().createNode("Widget");
    button->setVisible(!c.button);
    mark->setVisible(!c.mark);
    setFuLiLingQu(c.state, *button, *mark);
    EXPECT_EQ(button->isVisible(), c.button);
    EXPECT_EQ(button->isTouchEnabled(), c.touchable);
    EXPECT_EQ(mark->isVisible(), c.mark);
  }
}

TEST(AwardCells, AHeadPictureByItsPlainNameOnly) {
  struct Case {
    std::string name;
    bool shown;
    std::string file;  // in the package; "" none
    bool logged;
  };
  const Case cases[] = {
      {"tou.png", true, "img/tou.png", false},
      {"../a.png", true, "img/-7.png", true},  // the placeholder
      {"", false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    auto head = h.host.factory().createNode("Widget");
    h.mark();
    setHeadPic(h.client, *head, c.name, "panel head");
    EXPECT_EQ(head->isVisible(), c.shown);
    EXPECT_EQ(h.logged("panel head refused: ../a.png"), c.logged);
    if (!c.shown) continue;
    auto look = head->getWidgetStateNode(0);
    ASSERT_TRUE(look);
    EXPECT_EQ(look->getName(), h.host.ext().packagePath + c.file);
  }
}

TEST(AwardCells, ACellPerAwardAndTheRestHidden) {
  Harness h;
  std::vector<AwardCell> cells;
  for (int k = 0; k < 3; ++k) {
    cells.push_back({h.host.factory().createNode("Widget"), h.host.factory().createNode("Widget"),
                     h.host.factory().createNode("Label")});
    cells.back().frame->setVisible(k == 2);
  }
  const std::vector<AwardLook> awards{
      {.frame = 5, .icon = PictureSpec{143, "icon"}, .count = "20", .particle = 3},
      {.frame = -1, .icon = std::nullopt, .count = "", .particle = -1},
  };
  h.mark();
  drawAwardCells(h.client, cells, awards);
  EXPECT_TRUE(cells[0].frame->isVisible());
  EXPECT_TRUE(cells[1].frame->isVisible());
  EXPECT_FALSE(cells[2].frame->isVisible()) << "a cell past the awards hides";
  EXPECT_EQ(cells[0].count->getString(), "20");
  EXPECT_EQ(cells[1].count->getString(), "");
  // Only the first award has a particle.
  EXPECT_EQ(h.hostCalls("ParticleUtils.playParticleWithId").size(), 1u);
}

}  // namespace
}  // namespace pilgrim::kit

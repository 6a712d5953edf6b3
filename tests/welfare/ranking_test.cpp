// The score ranking of the elite draw and the slot machine as its list shows it.
#include <gtest/gtest.h>

#include "framework/screens.h"
#include "harness.h"
#include "layouts/fuli_13.h"
#include "layouts/fuli_14.h"
#include "welfare/ranking.h"

namespace pilgrim::testing {
namespace {

using Row = layouts::fuli_13;

TEST(WelfareRanking, PlacesOneToThreeShowTheirBadgeAndOthersTheirNumber) {
  Harness h;
  auto panel = makeForm<layouts::fuli_14>(h.client);
  ASSERT_TRUE(panel);
  auto& list = *panel.w(layouts::fuli_14::ListScroll92);
  welfare::Ranking r;
  // Each row is place, name and score. The name with markup must come out letter for letter, and
  // the place -1 stands for one outside 1 to 3.
  r.rows = {{1, "悟空", 900}, {2, "八戒", 800}, {3, "沙僧", 700}, {4, "<b>白龙</b>", 600}, {-1, "唐僧", 5}};
  welfare::drawRanking(h.client, list, r);
  ASSERT_EQ(list.getListNodeCount(), 5);
  struct Want {
    const char* rank;
    // Places 1 to 3 use pictures 79 to 81, that is 78 plus the place, and leave the number label
    // empty.
    int badge;  // -1: hidden
  } want[] = {{"", 79}, {"", 80}, {"", 81}, {"4", -1}, {"-1", -1}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    FormOf<Row> row(list.getNodeByIndex(i));
    EXPECT_EQ(row.w(Row::KXLabel695)->getString(), want[i].rank);
    EXPECT_EQ(row.w(Row::KXLabel479)->getString(), r.rows[static_cast<std::size_t>(i)].name);
    EXPECT_EQ(row.w(Row::KXLabel481)->getString(),
              std::to_string(r.rows[static_cast<std::size_t>(i)].jifen));
    auto& badge = *row.w(Row::KXWidget477);
    EXPECT_EQ(badge.isVisible(), want[i].badge >= 0);
    // A hidden badge may hold any picture, so the picture is checked for visible ones alone.
    if (want[i].badge < 0) continue;
    auto pic = badge.getWidgetState(0);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->atlas, "ui");
    EXPECT_EQ(pic->id, want[i].badge);
    EXPECT_FLOAT_EQ(badge.getScaleX(), 0.5f);
  }

  // a later ranking with fewer rows shows only its own
  welfare::Ranking shorter;
  // Place 4 now stands in the first row, where place 1 stood before. The badge must follow the
  // place in the record and not the position in the list, and the five old rows must be gone.
  shorter.rows = {{4, "唐僧", 50}};
  welfare::drawRanking(h.client, list, shorter);
  ASSERT_EQ(list.getListNodeCount(), 1);
  FormOf<Row> row(list.getNodeByIndex(0));
  EXPECT_EQ(row.w(Row::KXLabel479)->getString(), "唐僧");
  EXPECT_EQ(row.w(Row::KXLabel695)->getString(), "4");
  EXPECT_FALSE(row.w(Row::KXWidget477)->isVisible());
}

}  // namespace
}  // namespace pilgrim::testing

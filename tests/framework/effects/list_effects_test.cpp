// List-row animations on the virtual clock.
#include "framework/effects/effects.h"
#include "framework/feature_hooks.h"
#include "framework/screens.h"
#include "guide/guide.h"
#include "harness.h"

namespace pilgrim {
namespace {

using testing::Harness;

// Every test starts from an open ceshi_main screen, with list as its node tagged 6, still empty.
// The effects find the guide through FeatureHooks, so the constructor wraps that hook and the
// tests can tell a wait that ended from one that was never set.
class ListEffectsTest : public ::testing::Test {
 protected:
  ListEffectsTest() {
    screen = h.client.get<Screens>().openForm("ceshi_main").proxy;
    list = screen->form->getNodeByTag(6);
    // The guide's own flag; each clearing of it is counted.
    auto& hooks = h.client.get<FeatureHooks>().guide;
    // The init-capture copies the hook before the assignment replaces it, so clear() reaches the
    // guide's original function and not this lambda again. The flag has to be read before clear()
    // resets it. Clearing a flag that is already down is not counted, so waitCleared is the number
    // of waits that really ended.
    hooks.disScriptEffctWait = [this, clear = hooks.disScriptEffctWait] {
      if (guideWait()) ++waitCleared;
      clear();
    };
  }
  bool guideWait() { return h.client.get<guide::Guide>().m_isScriptEffectWiat; }
  Effects& fx() { return h.client.get<Effects>(); }
  // Appends to whatever the list already holds: fill(1) and then fill(5) leave six rows. The
  // layout is refreshed once at the end, so row positions can be read straight after the call.
  void fill(int n, const std::string& form = "ceshi_row") {
    for (int i = 0; i < n; ++i)
      list->addNode(h.host.factory().CreateLightUI("xml/" + form + ".xml"));
    list->RefreshLayout();
  }
  host::WidgetPtr row(int i) { return list->getNodeByIndex(i); }

  // Declared first and so destroyed last: the screen and list handles below are released while the
  // host and client inside the harness still exist.
  Harness h;
  ProxyPtr screen;
  host::WidgetPtr list;  // 560 x 220, rows 560 x 60
  int waitCleared = 0;
};

TEST_F(ListEffectsTest, ScrollingCentresARowAndKeepsTheEndsInView) {
  EXPECT_EQ(fx().getCantMoveNum(1, *list), 0);
  fx().getMoveAction(1, *list, 3, 0);  // empty: nothing
  EXPECT_EQ(list->getContentOffset(), (host::Point{0, 0}));
  fill(10);
  EXPECT_EQ(fx().getCantMoveNum(1, *list), 1);  // 220 / 60 / 2, rounded down
  struct Case {
    int index;
    float y;
  };
  // Ten rows of 60 make 600 points in a 220-point view, so the offset runs from 220 - 600 = -380
  // (top row) to 0 (bottom row). Row 5 has its centre 600 - 300 - 30 = 270 above the bottom, and
  // 110 - 270 = -160 puts it mid-view. Row 0 would want 110 - 570 = -460 and row 9 would want 110
  // - 30 = 80; both are held at the ends.
  for (auto c : {Case{0, 220 - 600}, Case{5, 110 - (600 - 300 - 30)}, Case{9, 0}}) {
    fx().getMoveAction(1, *list, c.index, 0);
    EXPECT_EQ(list->getContentOffset().y, c.y) << c.index;
  }
  fx().getMoveAction(1, *list, 0);  // over the default 0.2 s
  EXPECT_EQ(list->getContentOffset().y, 0);
  h.wait(0.1);
  // Halfway through the 0.2 s the offset is halfway to -380. The tolerance of 1 allows for the
  // clock moving in whole frames.
  EXPECT_NEAR(list->getContentOffset().y, -190, 1);
  h.wait(0.12);
  EXPECT_EQ(list->getContentOffset().y, -380);
  // Zero for both the head and the tail gives the same -160 that row 5 got above without them.
  fx().getMoveAction(1, *list, 5, 0, 0, 0);
  EXPECT_EQ(list->getContentOffset().y, -160) << "head and tail given";
}

TEST_F(ListEffectsTest, RemovingARowSlidesItOutAndClosesTheGap) {
  int removed = -1;
  // Four indexes that name no row: 0 in an empty list, 1 in a list of one, a negative one and none
  // at all. The wait afterwards gives a delayed removal time to show itself.
  fx().list_remove_effects(0, list, 0, [&](int i) { removed = i; });
  fill(1);
  fx().list_remove_effects(0, list, 1, [&](int i) { removed = i; });
  fx().list_remove_effects(0, list, -1, [&](int i) { removed = i; });
  fx().list_remove_effects(0, list, std::nullopt, [&](int i) { removed = i; });
  h.wait(1);
  EXPECT_EQ(list->getListNodeCount(), 1) << "an index outside the list does nothing";

  auto only = row(0);
  fx().list_remove_effects(1, list, 0, [&](int i) { removed = i; });
  h.wait(0.48);
  EXPECT_EQ(list->getListNodeCount(), 1);
  // The slide is linear, 1280 points in 0.5 s: after 0.48 s the row is at 1280 * 0.48 / 0.5 =
  // 1228.8. It still counts as a list row until the slide ends.
  EXPECT_NEAR(only->getPosition().x, 1229, 3);
  h.wait(0.04);
  EXPECT_EQ(list->getListNodeCount(), 0) << "a lone row goes when it has slid out";
  EXPECT_EQ(removed, 0);

  fill(3);
  removed = -1;
  // The handle is kept because the row count alone would not show which of the three rows went.
  auto middle = row(1);
  fx().list_remove_effects(0, list, 1, [&](int i) { removed = i; });
  // With neighbours left to close up, the row outlives its slide: there are still three rows at
  // 0.5 s, and two by 0.82 s. Code that uses indexes in between must still count the leaving row.
  h.wait(0.5);
  EXPECT_EQ(list->getListNodeCount(), 3);
  h.wait(0.32);
  EXPECT_EQ(list->getListNodeCount(), 2);
  EXPECT_EQ(removed, 1);
  EXPECT_NE(row(0), middle);
  EXPECT_NE(row(1), middle);
}

TEST_F(ListEffectsTest, AnInsertedRowSlidesInFromTheRight) {
  fill(2);
  int created = -1, done = 0;
  fx().insertAnimotionAppear(
      screen, "ceshi_row", list, 1, [&](int i) { created = i; }, [&] { ++done; });
  // The created callback runs inside the call, with the index of the new row, so the caller can
  // fill the row before it is seen. The row is already in the list but parked at x 1280, and done
  // comes only after the slide.
  EXPECT_EQ(created, 1);
  ASSERT_EQ(list->getListNodeCount(), 3);
  auto fresh = row(1);
  EXPECT_EQ(fresh->getPosition().x, 1280);
  EXPECT_TRUE(list->isBounceable());
  h.wait(0.16);
  // Three rows of 60 in the 220-point list stand at its top, 40 points above its bottom.
  EXPECT_EQ(list->getContentOffset().y, 40) << "the offset is back where it was";
  h.wait(0.5);
  EXPECT_EQ(fresh->getPosition().x, 0);
  EXPECT_EQ(done, 1);
}

TEST_F(ListEffectsTest, RefillingAddsOneRowPerIntervalOfAtLeast0_3s) {
  fill(4);
  int done = 0;
  fx().saodangUp_Actions(screen, list, "ceshi_row", 0, 1, {}, {}, [&] { ++done; });
  EXPECT_EQ(list->getListNodeCount(), 0);
  EXPECT_EQ(done, 1) << "count 0 ends at once";

  std::vector<std::pair<int, int>> filled, shown;
  done = 0;
  fx().saodangUp_Actions(
      screen, list, "ceshi_row", 3, 0.1,
      [&](const host::WidgetPtr& r, int k, int nth) {
        filled.emplace_back(k, nth);
        r->getNodeByTag(2)->setString("第" + std::to_string(k) + "行");
      },
      [&](const host::WidgetPtr&, int k, int nth) { shown.emplace_back(k, nth); }, [&] { ++done; });
  // The first row is added inside the call. With the interval raised to 0.3 s the second is due at
  // 0.3 and the third at 0.6, hence one row at 0.28, two at 0.32 and three at 0.92.
  EXPECT_EQ(list->getListNodeCount(), 1);
  h.wait(0.28);
  EXPECT_EQ(list->getListNodeCount(), 1);
  h.wait(0.04);
  EXPECT_EQ(list->getListNodeCount(), 2) << "0.1 s counts as 0.3 s";
  h.wait(0.6);
  EXPECT_EQ(list->getListNodeCount(), 3);
  EXPECT_EQ(done, 1);
  // The callbacks count rows from 1 while getNodeByIndex counts from 0, so the row filled as 3 is
  // row(2) below.
  EXPECT_EQ(filled, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}}));
  EXPECT_EQ(shown, filled);
  EXPECT_EQ(row(2)->getNodeByTag(2)->getString(), "第3行");
}

TEST_F(ListEffectsTest, AppendingKeepsAtMostTheLimitOfRows) {
  fill(3);
  auto top = row(0);
  Value queue(List{Value(1), Value(2)});
  std::vector<std::pair<int, int>> filled;
  int done = 0;
  fx().zhanbaoUp_Actions(
      screen, list, "ceshi_row", queue, 3, 0.5,
      [&](const host::WidgetPtr&, int k, int nth) { filled.emplace_back(k, nth); }, {},
      [&] { ++done; });
  // The new row goes in before the top one leaves, so the list holds one row more than the limit
  // for 0.3 s: four at once, three at 0.32, four again when the second step comes at 0.5, and
  // three at the end.
  EXPECT_EQ(list->getListNodeCount(), 4);
  h.wait(0.32);
  EXPECT_EQ(list->getListNodeCount(), 3) << "the top row goes 0.3 s later";
  EXPECT_NE(row(0), top);
  EXPECT_EQ(queue.as_list().size(), 2u);
  h.wait(0.2);
  EXPECT_EQ(queue.as_list().size(), 1u) << "the caller's queue shrinks with each step";
  EXPECT_EQ(list->getListNodeCount(), 4);
  h.wait(1);
  EXPECT_EQ(list->getListNodeCount(), 3);
  EXPECT_EQ(done, 1);
  // Both steps append to a list already cut back to three, so the new row is number 4 each time.
  // The second number stays 1 as well; it does not count the steps as it does in
  // saodangUp_Actions.
  EXPECT_EQ(filled, (std::vector<std::pair<int, int>>{{4, 1}, {4, 1}}));
}

TEST_F(ListEffectsTest, RowsUnfoldWhileTheGuideWaits) {
  fill(1);
  fx().ListStepwiseAppear(list);
  EXPECT_FALSE(guideWait());
  // The count proves that the flag was raised and dropped within the call, since the hook above
  // ignores a clear that finds no wait.
  EXPECT_EQ(waitCleared, 1) << "one row: the wait ends at once";

  fill(5);  // six rows, four of them visible
  std::vector<host::Point> places;
  // The places are noted before the effect starts, because it stacks the visible rows at the first
  // row's height and then lets them travel back. Four are visible: 220 / 60, rounded up.
  for (int i = 0; i < 6; ++i) places.push_back(row(i)->getPosition());
  fx().ListStepwiseAppear(list);
  EXPECT_TRUE(guideWait());
  EXPECT_EQ(row(3)->getPosition().y, places[0].y);
  EXPECT_EQ(row(4)->getPosition(), places[4]) << "rows out of view stay";
  h.wait(0.38);
  EXPECT_TRUE(guideWait());
  h.wait(0.02);
  EXPECT_FALSE(guideWait());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(row(i)->getPosition(), places[i]) << i;
}

TEST_F(ListEffectsTest, TheScreensCloseEndsTheGuidesWaitForRowsStillUnfoldingAndTheStepRunsAgain) {
  fill(5);  // six rows, four of them visible: they have all arrived after 0.4 s
  fx().ListStepwiseAppear(list);
  ASSERT_TRUE(guideWait());
  // A guide step that comes meanwhile waits for the rows.
  h.entry("script_beginExecByName", {Value("gs_guide1")});
  auto& guide = h.client.get<guide::Guide>();
  EXPECT_EQ(guide.pauseID, 68);
  h.wait(0.1);
  h.client.get<Screens>().close(screen);
  EXPECT_FALSE(guideWait());
  EXPECT_EQ(waitCleared, 1);
  // The step ran again: out of the world it now waits for the game state.
  EXPECT_EQ(guide.pauseID, 2);
  // This second runs past the 0.4 s at which the rows would have arrived, so anything they still
  // had pending would fall within it.
  h.wait(1);
  EXPECT_EQ(waitCleared, 1) << "the wait ends once";
}

TEST_F(ListEffectsTest, CellsSlideInOneAfterAnother) {
  int done = 0;
  // An empty list neither runs done nor leaves the guide waiting, so a caller cannot count on done
  // to go on.
  fx().ListStepwiseAppear2(list, [&] { ++done; });
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(guideWait());

  list->setDirection(0);
  fill(1, "ceshi_cell");
  auto cell = row(0);
  host::Point place = cell->getPosition();
  fx().ListStepwiseAppear2(list, [&] { ++done; });
  EXPECT_TRUE(guideWait());
  EXPECT_EQ(cell->getPosition().x, 1280);
  EXPECT_FALSE(cell->isVisible());
  h.wait(0.02);
  EXPECT_TRUE(cell->isVisible());
  // Two cells of 100 put the start 200 to the right; 150 leaves room for what the cell has already
  // travelled in the first frames.
  EXPECT_GT(cell->getPosition().x, place.x + 150) << "it starts two cells to the right";
  h.wait(0.32);
  EXPECT_EQ(done, 0);
  h.wait(0.02);
  EXPECT_EQ(done, 1) << "done 0.35 s after the cell starts";
  EXPECT_EQ(cell->getPosition(), place);
  EXPECT_FALSE(guideWait());

  fill(9, "ceshi_cell");  // ten cells, six visible (560 / 100, rounded up)
  fx().ListStepwiseAppear2(list, {});
  // Cells 0 to 5 are the six in view, so 5 is the last one hidden for its entrance and 6 the first
  // left as it was.
  EXPECT_FALSE(row(5)->isVisible());
  EXPECT_TRUE(row(6)->isVisible()) << "a cell out of view is left alone";
  h.wait(0.5);
  EXPECT_TRUE(row(5)->isVisible());
}

TEST_F(ListEffectsTest, TheScreensCloseEndsTheGuidesWaitForCellsStillSlidingIn) {
  struct Case {
    double closeAfter;
    int done;  // done runs only when the cells came in
  };
  // Three cells come in 0.55 s after the start.
  for (const Case& c : {Case{0.1, 0}, Case{0.5, 0}, Case{1.0, 1}}) {
    SCOPED_TRACE(c.closeAfter);
    screen = h.client.get<Screens>().openForm("ceshi_main").proxy;
    ASSERT_TRUE(screen);
    list = screen->form->getNodeByTag(6);
    list->setDirection(0);
    fill(3, "ceshi_cell");
    waitCleared = 0;
    int done = 0;
    fx().ListStepwiseAppear2(list, [&] { ++done; }, screen);
    ASSERT_TRUE(guideWait());
    h.wait(c.closeAfter);
    h.client.get<Screens>().close(screen);
    EXPECT_FALSE(guideWait());
    EXPECT_EQ(waitCleared, 1);
    h.wait(1);
    EXPECT_EQ(waitCleared, 1) << "the wait ends once";
    EXPECT_EQ(done, c.done);
  }
  // Another screen's close leaves the wait of this one's cells.
  screen = h.client.get<Screens>().openForm("ceshi_main").proxy;
  list = screen->form->getNodeByTag(6);
  list->setDirection(0);
  fill(3, "ceshi_cell");
  // Passing the screen ties the wait to that screen's close. The popup closed below is not it, so
  // the flag stays up until the cells themselves have arrived.
  fx().ListStepwiseAppear2(list, {}, screen);
  auto other = h.client.get<Screens>().openForm("ceshi_popup").proxy;
  ASSERT_TRUE(other);
  h.client.get<Screens>().close(other);
  EXPECT_TRUE(guideWait());
  h.wait(1);
  EXPECT_FALSE(guideWait());
}

TEST_F(ListEffectsTest, TheSelectionMovesToTheNewRowWhichSwellsIn) {
  fill(4);
  host::WidgetPtr oldRow, newRow;
  // Both rows are built anew, the old one from ceshi_row and the new one from ceshi_rowsel, and
  // swapped in at their own indexes, so the count stays at four. The callback receives the
  // replacements; handles taken before the call would be stale.
  fx().roleEffection(screen, 0, 2, *list, {2, "Widget"}, "ceshi_row", "ceshi_rowsel",
                     [&](const host::WidgetPtr& o, const host::WidgetPtr& n) {
                       oldRow = o;
                       newRow = n;
                     });
  ASSERT_EQ(list->getListNodeCount(), 4);
  EXPECT_EQ(row(0), oldRow);
  EXPECT_EQ(row(0)->getXmlName(), "ceshi_row");
  EXPECT_EQ(row(2), newRow);
  EXPECT_EQ(row(2)->getXmlName(), "ceshi_rowsel");
  EXPECT_EQ(newRow->getZOrder(), 3);
  // The node named by {2, "Widget"} swells, not the whole row: its height grows from 0.6 to full
  // in 0.1 s.
  auto swell = newRow->getNodeByTag(2);
  EXPECT_FLOAT_EQ(swell->getScaleY(), 0.6f);
  h.wait(0.1);
  EXPECT_FLOAT_EQ(swell->getScaleY(), 1.0f);

  fx().roleEffection(screen, 2, 2, *list, {2, "Widget"}, "ceshi_row", "ceshi_rowsel");
  EXPECT_EQ(row(2), newRow) << "the same index changes nothing";
}

}  // namespace
}  // namespace pilgrim

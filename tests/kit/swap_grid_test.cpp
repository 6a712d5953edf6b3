// The screen kit's drag grid: where a point lies, and what the owner hears on every road a drag
// can take.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/screens.h"
#include "harness.h"
#include "kit/swap_grid.h"

namespace pilgrim::kit {
namespace {

using testing::Harness;
using Touch = SwapGrid::Touch;

// Checks the grid in two halves: the geometry that turns a point into a cell or a drop, and the
// calls a drag makes on its owner. The first half compares a grid with default edges, one with
// strict edges and one without a list area on the same rectangles. The second half feeds touches
// to a grid whose owner records each call as text, then compares the record, the picture and the
// highlight. Rectangles, holders and the picture's parent are all set before the first touch.
TEST(SwapGrid, HitRectanglesHoldTheirEdgesAndTheFirstCellWins) {
  // Two overlapping cells 100 wide and 50 high at scale 1.5 wide, 2 high, 30 below unscaled;
  // a list area beside them that overlaps the second cell.
  const HitRect one = hitRect({100, 200}, {100, 50}, 1.5f, 2.0f, 30);
  // The scale widens the frame from its left bottom corner, and the margin is subtracted as it is:
  // x 200 to 200 + 100 * 1.5 = 350, y 200 - 30 = 170 to 200 + 50 * 2 = 300. It shares x 200 to 250
  // with the first cell.
  const HitRect two = hitRect({200, 200}, {100, 50}, 1.5f, 2.0f, 30);
  const HitRect list = hitRect({240, 100}, {100, 50}, 1.5f, 2.0f, 0);
  EXPECT_EQ(one.left, 100);
  EXPECT_EQ(one.right, 250);
  EXPECT_EQ(one.bottom, 170);
  EXPECT_EQ(one.top, 300);
  EXPECT_EQ(list.bottom, 100);
  // Only point lookups are made on these grids, so the owner fills in just the calls it has to
  // define. The others have defaults in the base.
  struct Refuses : SwapGrid::Owner {
    std::optional<SwapGrid::Figure> lift(int, bool) override { return std::nullopt; }
    void putBack(int, bool) override {}
    void missed(int, bool) override {}
    void moved(int, int) override {}
  } owner;
  Harness h;
  SwapGrid grid(h.client, owner, SwapGridSettings{});
  grid.setRects({one, two}, list);
  SwapGridSettings strictSettings;
  // Strict edges leave the border itself out: (150, 300) lies on the top edge and is cell 0 for
  // the default grid but no cell for this one.
  strictSettings.strictEdges = true;
  SwapGrid strict(h.client, owner, strictSettings);
  strict.setRects({one, two}, list);
  struct Case {
    const char* what;
    host::Point p;
    std::optional<int> cell;
    GridDrop::Kind drop;
    int dropCell;
    std::optional<int> strictCell;
  };
  // Each row gives the point, the cell under it, the kind and cell of a drop there, and the cell
  // under strict edges. At (300, 180) the lookup still says cell 1 although a drop goes to the
  // list, because only the drop considers the list area.
  const Case cases[] = {
      {"the left edge", {100, 250}, 0, GridDrop::Kind::Cell, 0, std::nullopt},
      {"the top edge", {150, 300}, 0, GridDrop::Kind::Cell, 0, std::nullopt},
      {"30 below the frame", {150, 170}, 0, GridDrop::Kind::Cell, 0, std::nullopt},
      {"inside the first", {150, 250}, 0, GridDrop::Kind::Cell, 0, 0},
      {"31 below the frame", {150, 169}, std::nullopt, GridDrop::Kind::Nowhere, 0, std::nullopt},
      {"just past the right edge of the first alone", {251, 310}, std::nullopt,
       GridDrop::Kind::Nowhere, 0, std::nullopt},
      {"where both cells overlap: the lower-numbered wins", {220, 250}, 0, GridDrop::Kind::Cell, 0,
       0},
      {"the second cell alone", {260, 301}, std::nullopt, GridDrop::Kind::Nowhere, 0,
       std::nullopt},
      {"the second cell's right edge", {350, 280}, 1, GridDrop::Kind::Cell, 1, std::nullopt},
      {"the list area over the second cell: the list wins on a drop", {300, 180}, 1,
       GridDrop::Kind::List, 0, 1},
      {"the list area's bottom edge has no margin", {300, 100}, std::nullopt,
       GridDrop::Kind::List, 0, std::nullopt},
      {"below the list area", {300, 99}, std::nullopt, GridDrop::Kind::Nowhere, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grid.cellAt(c.p), c.cell) << c.what;
    const GridDrop d = grid.dropAt(c.p);
    EXPECT_EQ(d.kind, c.drop) << c.what;
    // The cell number carries meaning only for a drop on a cell; for the list and for nowhere it
    // is expected to stay 0.
    EXPECT_EQ(d.cell, c.dropCell) << c.what;
    EXPECT_EQ(strict.cellAt(c.p), c.strictCell) << c.what << " (strict edges)";
  }
  // A grid without a list area never takes a member off.
  SwapGridSettings seats;
  // The list rectangle is still handed over below, but with this off it is ignored: (300, 180)
  // lies in both and now gives the second cell.
  seats.listArea = false;
  SwapGrid noList(h.client, owner, seats);
  noList.setRects({one, two}, list);
  EXPECT_EQ(noList.dropAt({300, 180}).kind, GridDrop::Kind::Cell);
}

// An owner that writes down what it hears. Cell 2 refuses; `answering` false leaves every touch
// unanswered.
struct Recorder : SwapGrid::Owner {
  std::vector<std::string> heard;
  bool answering = true;
  void note(std::string s) { heard.push_back(std::move(s)); }
  // Leaves no note, so an owner that does not answer must end with an empty record.
  bool answers(Touch) override { return answering; }
  // The note is written before the refusal, so a refused attempt shows up as a lift with no
  // "lifted" after it.
  std::optional<SwapGrid::Figure> lift(int cell, bool press) override {
    note("lift " + std::to_string(cell) + (press ? " press" : " move"));
    if (cell == 2) return std::nullopt;
    return SwapGrid::Figure{"actor" + std::to_string(cell), std::nullopt};
  }
  void lifted(int cell) override { note("lifted " + std::to_string(cell)); }
  void putBack(int cell, bool held) override {
    note("putBack " + std::to_string(cell) + (held ? " held" : ""));
  }
  void dropping(int cell) override { note("dropping " + std::to_string(cell)); }
  void missed(int from, bool held) override {
    note("missed " + std::to_string(from) + (held ? " held" : ""));
  }
  void droppedOnList(int from) override { note("list " + std::to_string(from)); }
  void moved(int from, int to) override {
    note("moved " + std::to_string(from) + " " + std::to_string(to));
  }
};

TEST(SwapGrid, WhatTheOwnerHearsOnEachRoadOfADrag) {
  // Cells 0-2 side by side, 100 wide; the list area below them.
  const std::vector<HitRect> cells{{0, 100, 0, 100}, {100, 200, 0, 100}, {200, 300, 0, 100}};
  // The fields run left, right, bottom, top. The strip from y -10 to 0 belongs to neither the list
  // nor a cell.
  const HitRect list{0, 300, -100, -10};
  constexpr host::Point kIn0{50, 50}, kIn1{150, 50}, kNowhere{500, 500}, kList{50, -50};
  // The cell is the one the touch is reported for and stays the source throughout the drag, while
  // the point is where the finger is. The two may disagree: the refusing road presses cell 2 with
  // the finger over cell 0, and cell 2 is the one asked.
  struct Step {
    Touch touch;
    int cell;
    host::Point p;
  };
  struct Case {
    const char* road;
    bool holdsWhileMoving;
    bool answering;
    std::vector<Step> steps;
    std::vector<std::string> heard;
    bool pictureLeft;  // the figure still follows the finger after the last step
    std::optional<int> lit;  // the highlighted cell after the last step
  };
  // In the first road the press lifts cell 0, the drag only shifts the highlight, and the release
  // at (150, 50) falls in cell 1, giving "dropping 0" and then "moved 0 1". "lifted" follows a
  // lift by press, not one by move. A refused press is tried again at the next move, even outside
  // the cell, whereas a drag outside with no press before it asks nothing.
  const std::vector<Case> cases{
      {"a drag from one cell to another moves",
       false, true,
       {{Touch::Down, 0, kIn0}, {Touch::DragOutside, 0, kIn1}, {Touch::UpOutside, 0, kIn1}},
       {"lift 0 press", "lifted 0", "dropping 0", "moved 0 1"}, false, std::nullopt},
      {"the highlight follows the finger onto the cell under it",
       false, true,
       {{Touch::Down, 0, kIn0}, {Touch::DragOutside, 0, kIn1}},
       {"lift 0 press", "lifted 0"}, true, 1},
      {"a release at home puts the figure back",
       false, true,
       {{Touch::Down, 0, kIn0}, {Touch::DragInside, 0, kIn0}, {Touch::UpInside, 0, kIn0}},
       {"lift 0 press", "lifted 0", "putBack 0 held"}, false, std::nullopt},
      {"a drop on no cell misses",
       false, true,
       {{Touch::Down, 0, kIn0}, {Touch::UpOutside, 0, kNowhere}},
       {"lift 0 press", "lifted 0", "dropping 0", "missed 0 held"}, false, std::nullopt},
      {"a drop on the list area takes the member off",
       false, true,
       {{Touch::Down, 1, kIn1}, {Touch::UpOutside, 1, kList}},
       {"lift 1 press", "lifted 1", "dropping 1", "list 1"}, false, std::nullopt},
      {"a cell that refuses drags nothing, and its drop misses unheld",
       false, true,
       {{Touch::Down, 2, kIn0}, {Touch::DragOutside, 2, kIn1}, {Touch::UpOutside, 2, kIn1}},
       {"lift 2 press", "lift 2 move", "dropping 2", "missed 2"}, false, std::nullopt},
      {"a drag without a touch down lifts at its first move inside",
       false, true,
       {{Touch::DragInside, 0, kIn0}, {Touch::DragInside, 0, kIn0}, {Touch::UpOutside, 0, kIn1}},
       {"lift 0 move", "dropping 0", "moved 0 1"}, false, std::nullopt},
      {"a drag outside without a touch down lifts nothing",
       false, true,
       {{Touch::DragOutside, 0, kIn1}},
       {}, false, std::nullopt},
      {"the figure waits for the server's answer on a move",
       true, true,
       {{Touch::Down, 0, kIn0}, {Touch::UpOutside, 0, kIn1}},
       {"lift 0 press", "lifted 0", "dropping 0", "moved 0 1"}, true, 0},
      {"holding while moving: a drop on its own cell goes home",
       true, true,
       {{Touch::Down, 0, kIn0}, {Touch::UpOutside, 0, kIn0}},
       {"lift 0 press", "lifted 0", "dropping 0", "missed 0 held"}, false, std::nullopt},
      {"holding while moving: over no cell the mark stays on the source",
       true, true,
       {{Touch::Down, 0, kIn0}, {Touch::DragOutside, 0, kNowhere}},
       {"lift 0 press", "lifted 0"}, true, 0},
      {"an owner that does not answer hears nothing",
       false, false,
       {{Touch::Down, 0, kIn0}, {Touch::DragInside, 0, kIn0}, {Touch::UpOutside, 0, kIn1}},
       {}, false, std::nullopt},
  };
  for (const Case& c : cases) {
    Harness h;
    // A real form is opened so that the holders and the dragged picture have a parent to hang on.
    ProxyPtr screen = h.client.get<Screens>().openForm("ceshi_main").proxy;
    ASSERT_TRUE(screen) << c.road;
    auto& form = dynamic_cast<Screen&>(*screen).form;
    Recorder owner;
    owner.answering = c.answering;
    SwapGridSettings settings;
    // One flag of the case drives three settings, the last one inverted, so the roads cover two
    // combinations: lifting on a move, or holding the figure with the mark kept on the source.
    settings.holdsWhileMoving = c.holdsWhileMoving;
    settings.markStaysOnSource = c.holdsWhileMoving;
    settings.liftOnMove = !c.holdsWhileMoving;
    // The grid is declared after the harness and the owner it refers to, so it is destroyed before
    // them.
    SwapGrid grid(h.client, owner, settings);
    grid.setRects(cells, list);
    std::vector<host::WidgetPtr> holders;
    // One holder for each of the three cells, in cell order.
    for (int k = 0; k < 3; ++k) {
      holders.push_back(h.host.layouts().createNode("Widget"));
      form->addChild(holders.back());
    }
    grid.setHolders(holders);
    grid.setPictureParent(form.get());
    for (const Step& s : c.steps) grid.touched(s.touch, s.cell, s.p);
    EXPECT_EQ(owner.heard, c.heard) << c.road;
    EXPECT_EQ(grid.hasPicture(), c.pictureLeft) << c.road;
    EXPECT_EQ(grid.highlighted(), c.lit) << c.road;
    // Some roads end with the picture still up, such as the held move that leaves cell 0 lit.
    // Reset must clear picture, highlight and hold from there as well as from an idle grid.
    grid.reset();
    EXPECT_FALSE(grid.hasPicture()) << c.road;
    EXPECT_FALSE(grid.highlighted()) << c.road;
    EXPECT_FALSE(grid.holding()) << c.road;
  }
}

}  // namespace
}  // namespace pilgrim::kit

/*
 * Exercises the list helpers against simulated widgets: filling and refilling rows, paging by
 * pulling past the end, arrows, row highlights, widget values, geometry, bag cells, page points
 * and drag and drop. ListFixture supplies one vertical list, and its records carry picture ids
 * that count from 1, so a row's picture tells which record fills it. Most list tests fill the list
 * first, as selecting or marking a row needs existing rows. State that outlives a call, such as a
 * highlight, a swipe or a timed fill, sits in an object the test owns and passes in or calls.
 */
#include "framework/widgets/lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "framework/screens.h"
#include "framework/widgets/selection.h"
#include "harness.h"

namespace pilgrim {
namespace {

using testing::Harness;

// A picture value in the table form the helpers read: atlas name under actorname, picture id under
// actionId.
Value pic(int id) { return Value::table({{"actorname", Value("chakan")}, {"actionId", Value(id)}}); }
// One record is a list with one value per widget of the column, here a single picture.
Value record(int id) { return Value(List{pic(id)}); }
// Ids start at 1 while rows start at 0, so row 9 shows picture 10 after a full fill in order.
List records(int n) {
  List out;
  for (int i = 1; i <= n; ++i) out.push_back(record(i));
  return out;
}

// The menu popup's list with its one-button rows, on a screen proxy of its own.
struct ListFixture {
  Harness h;
  ProxyPtr proxy = h.client.treller().create_proxy();
  host::WidgetPtr form = h.host.factory().CreateLightUI("xml/chakan_main.xml");
  host::WidgetPtr list = form->getNodeByTag(8);
  // One column whose only widget is the row's button with tag 2. The nullopt means the column has
  // no switch widget to hide when its cell is empty.
  lists::Columns one{lists::Column{{{2, "Widget"}}, std::nullopt}};
  // Reads the button's normal state, which is state 0. The row must exist, since nothing is
  // checked on the way down.
  int picture(int row) {
    return list->getNodeByIndex(row)->getNodeByTag(2)->getWidgetState(0)->id;
  }
};

TEST(ListFill, PagesOfTenUntilTheRecordsRunOut) {
  ListFixture f;
  List all = records(25);
  // Mode 0 fills from the start and 10 is the block size, so 15 of the 25 records are held back.
  lists::listviewSetChild(f.h.client, f.proxy, f.one, all, *f.list, "chakan_liebiao0", 0, 10);
  EXPECT_EQ(f.list->getListNodeCount(), 10);
  EXPECT_TRUE(f.list->isBounceable()) << "a refill that holds records back can be pulled";
  EXPECT_EQ(f.picture(0), 1);
  EXPECT_EQ(f.picture(9), 10);
  // Mode 1 keeps the rows and appends the next block. The whole record list is passed each time;
  // the next record follows from the rows already there.
  lists::listviewSetChild(f.h.client, f.proxy, f.one, all, *f.list, "chakan_liebiao0", 1, 10);
  EXPECT_EQ(f.list->getListNodeCount(), 20);
  EXPECT_EQ(f.picture(19), 20);
  lists::listviewSetChild(f.h.client, f.proxy, f.one, all, *f.list, "chakan_liebiao0", 1, 10);
  // The last block is short: 20 rows plus the 5 records left.
  EXPECT_EQ(f.list->getListNodeCount(), 25);
  EXPECT_EQ(f.picture(24), 25);
  // Kept to prove two things: an append with nothing left keeps this very node, and the later
  // refill frees it.
  auto last = f.list->getNodeByIndex(24);
  lists::listviewSetChild(f.h.client, f.proxy, f.one, all, *f.list, "chakan_liebiao0", 1, 10);
  EXPECT_EQ(f.list->getListNodeCount(), 25) << "nothing is left to append";
  EXPECT_EQ(f.list->getNodeByIndex(24), last);
  // A refill with fewer records reuses the first rows and drops the rest from the end.
  auto first = f.list->getNodeByIndex(0);
  // Without a block size all records given are shown at once.
  lists::listviewSetChild(f.h.client, f.proxy, f.one, records(3), *f.list, "chakan_liebiao0");
  EXPECT_EQ(f.list->getListNodeCount(), 3);
  EXPECT_EQ(f.list->getNodeByIndex(0), first);
  EXPECT_FALSE(last->isLive());
}

TEST(ListFill, TwoColumnsHideTheSwitchOfAnEmptyCell) {
  ListFixture f;
  // Both columns use the row's button; the second column's switch is that same button.
  lists::Columns two{lists::Column{{}, std::nullopt}, lists::Column{{}, TagDescriptor{2, "Widget"}}};
  // Collects the row index of each cell callback, which shows both how many cells were filled and
  // in which order.
  std::vector<int> rowsSeen;
  auto perCell = [&](const host::WidgetPtr&, const lists::Column&, const Value&, bool, int row) {
    rowsSeen.push_back(row);
  };
  lists::listviewSetChild(f.h.client, f.proxy, two, records(7), *f.list, "chakan_liebiao0", 0, 0,
                          perCell);
  EXPECT_EQ(f.list->getListNodeCount(), 4);
  // Seven records over two columns need four rows, the last one half full. The callback runs once
  // per record, so row 3 appears once and the empty cell gets no call.
  EXPECT_EQ(rowsSeen, (std::vector<int>{0, 0, 1, 1, 2, 2, 3}));
  EXPECT_TRUE(f.list->getNodeByIndex(2)->getNodeByTag(2)->isVisible());
  // Row 3 has no record for its second column, so that column's switch is hidden. Row 2 is full
  // and keeps its button visible.
  EXPECT_FALSE(f.list->getNodeByIndex(3)->getNodeByTag(2)->isVisible());
}

TEST(ListFill, MissingArgumentsDoNothing) {
  ListFixture f;
  f.h.mark();
  // Three ways of asking for nothing: no columns, no row layout name and a negative block size.
  // Each must return before touching the list.
  lists::listviewSetChild(f.h.client, f.proxy, {}, records(3), *f.list, "chakan_liebiao0");
  lists::listviewSetChild(f.h.client, f.proxy, f.one, records(3), *f.list, "");
  lists::listviewSetChild(f.h.client, f.proxy, f.one, records(3), *f.list, "chakan_liebiao0", 0, -1);
  EXPECT_EQ(f.list->getListNodeCount(), 0);
  // An unchanged row count alone would not show that no row was created and thrown away, so the
  // harness record must be empty as well.
  EXPECT_EQ(f.h.happened(), std::vector<std::string>{});
}

TEST(ListPull, TrueOnceWhenTheReleaseRepeatsTheLastPointPastTheEnd) {
  ListFixture f;
  // follow takes the touch event, the point, the direction (1 vertical, 0 horizontal) and the
  // list. Event 0 begins a touch, 1 moves it, and 2 or 3 releases it.
  lists::ListEndSwipe swipe;
  const host::Widget& list = *f.list;
  f.list->setContentOffset({0, 12});  // pulled past the end of a vertical list
  EXPECT_FALSE(swipe.follow(1, 0, 260, 1, list)) << "no touch has begun";
  EXPECT_FALSE(swipe.follow(2, 0, 260, 1, list)) << "moves without a beginning are not followed";
  EXPECT_FALSE(swipe.follow(0, 0, 300, 1, list));
  EXPECT_FALSE(swipe.follow(1, 0, 280, 1, list));
  EXPECT_FALSE(swipe.follow(1, 0, 260, 1, list));
  // True needs all three conditions: a begun touch, a release at the last moved point (260 again)
  // and content past the end (offset 12).
  EXPECT_TRUE(swipe.follow(2, 0, 260, 1, list));
  EXPECT_FALSE(swipe.follow(2, 0, 260, 1, list)) << "a new touch must begin";
  // The same kind of gesture with the content back at offset 0, so only the position differs from
  // the case that reported true.
  f.list->setContentOffset({0, 0});
  EXPECT_FALSE(swipe.follow(0, 0, 300, 1, list));
  EXPECT_FALSE(swipe.follow(1, 0, 260, 1, list));
  EXPECT_FALSE(swipe.follow(2, 0, 260, 1, list)) << "a release inside the list ends nothing";
  // A horizontal list: the x coordinate, past the end once the content is left of its end.
  f.list->setContentOffset({-1000, 0});
  EXPECT_FALSE(swipe.follow(0, 40, 0, 0, list));
  EXPECT_FALSE(swipe.follow(1, 20, 90, 0, list));
  // The release repeats x = 20, while y goes from 90 to 0 without spoiling the match.
  EXPECT_TRUE(swipe.follow(3, 20, 0, 0, list)) << "only x counts along a horizontal list";
}

TEST(ListPull, PullingAPagedListAppendsTheNextBlock) {
  ListFixture f;
  List all = records(25);
  Client* c = &f.h.client;
  // The drag handler calls this later with a mode of its own choosing, so the mode and block size
  // of the first fill and of later appends meet here. Captured locals must live as long as the
  // list can be touched.
  auto fill = [&, c](const ProxyPtr& p, int mode) {
    lists::listviewSetChild(*c, p, f.one, all, *f.list, "chakan_liebiao0", mode, 10);
  };
  // The first block has to be there before the pull: an append continues from the rows present.
  fill(f.proxy, 0);
  lists::reisitListDragEvent(f.h.client, f.proxy, *f.list, fill);
  auto& node = static_cast<sim::Node&>(*f.list);
  // Puts the content past the end by hand, since firing raw touch events does not have to scroll
  // the list.
  f.list->setContentOffset({0, 30});
  host::WidgetEvent ev;
  ev.y = 400;
  node.fire(host::EventKind::Touch, 0, ev);
  ev.y = 380;
  node.fire(host::EventKind::Touch, 1, ev);
  // The event still holds y = 380 from the move, and that repeated point is what makes the release
  // count as a pull.
  node.fire(host::EventKind::Touch, 3, ev);
  EXPECT_EQ(f.list->getListNodeCount(), 20);
  EXPECT_EQ(node.binding(host::EventKind::Touch, 0)->handlerName, "reisitListDragEvent");
}

TEST(ListArrows, ShowTowardsWhatIsOutOfView) {
  ListFixture f;
  // The first arrow points back to the head and the second on to the end; -200 is the offset at
  // which the end is reached.
  auto a = std::make_shared<sim::Node>("Widget"), b = std::make_shared<sim::Node>("Widget");
  f.list->setContentOffset({0, 0});
  lists::isListInHeadOrEnd(0, a.get(), b.get(), *f.list, -200.f);
  EXPECT_FALSE(a->isVisible());
  EXPECT_TRUE(b->isVisible());
  f.list->setContentOffset({-200, 0});
  lists::isListInHeadOrEnd(0, a.get(), b.get(), *f.list, -200.f);
  EXPECT_TRUE(a->isVisible());
  EXPECT_FALSE(b->isVisible());
  // Bounce only when the rows outgrow the view (200 high; rows 56 each).
  lists::listviewSetChild(f.h.client, f.proxy, f.one, records(3), *f.list, "chakan_liebiao0");
  // Three rows take 168 of the 200, so there is nothing to scroll.
  EXPECT_FALSE(f.list->isBounceable());
  lists::listviewSetChild(f.h.client, f.proxy, f.one, records(4), *f.list, "chakan_liebiao0");
  // Four rows take 224 and outgrow the view by 24.
  EXPECT_TRUE(f.list->isBounceable());
}

TEST(RowSelection, HighlightsOneRowAndReportsTheOneItLeft) {
  ListFixture f;
  lists::listviewSetChild(f.h.client, f.proxy, f.one, records(3), *f.list, "chakan_liebiao0");
  // The first picture is the normal look, the second the highlighted one.
  lists::StatePair pair{pic(100), pic(200)};
  lists::Selection selection;
  // The result has three values: false when no other row lost its highlight, true when one did,
  // and nullopt when the row does not exist. Comparing with false is exact, because an empty
  // optional is not equal to false.
  EXPECT_EQ(selection.select(f.h.client, *f.list, 0, pair), false);
  EXPECT_EQ(f.picture(0), 200);
  EXPECT_EQ(selection.select(f.h.client, *f.list, 2, pair), true);
  EXPECT_EQ(f.picture(0), 100);
  EXPECT_EQ(f.picture(2), 200);
  // Selecting the highlighted row again keeps its highlight and takes none away.
  EXPECT_EQ(selection.select(f.h.client, *f.list, 2, pair), false);
  EXPECT_EQ(f.picture(2), 200);
  EXPECT_EQ(f.picture(0), 100);
  // No such row: nothing changes, the highlighted row stays the one left next time.
  EXPECT_EQ(selection.select(f.h.client, *f.list, 3, pair), std::nullopt);
  // The failed call must not forget the current row; otherwise the next selection would leave row
  // 2 highlighted for good.
  EXPECT_EQ(selection.row(), f.list->getNodeByIndex(2));
  EXPECT_EQ(selection.select(f.h.client, *f.list, 1, pair), true);
  EXPECT_EQ(f.picture(2), 100);
  EXPECT_EQ(lists::getNodeByIndex(*f.list, 3), nullptr);
  EXPECT_EQ(lists::getNodeByIndex(*f.list, -1), nullptr);
  // Selections are apart: a second one (another list's) takes no highlight of the first away.
  lists::Selection other;
  // Rows 0 and 1 are now both highlighted, each remembered by a different Selection.
  EXPECT_EQ(other.select(f.h.client, *f.list, 0, pair), false) << "the second had none";
  EXPECT_EQ(f.picture(1), 200);
}

TEST(RowSelection, ARowFreedByARefillIsNotDrawnOnAgain) {
  ListFixture f;
  lists::listviewSetChild(f.h.client, f.proxy, f.one, records(3), *f.list, "chakan_liebiao0");
  lists::StatePair pair{pic(100), pic(200)};
  lists::Selection selection;
  selection.select(f.h.client, *f.list, 2, pair);
  // Holding the node keeps its memory valid after the refill, so the test can ask whether it is
  // still live.
  host::WidgetPtr freed = f.list->getNodeByIndex(2);
  lists::listviewSetChild(f.h.client, f.proxy, f.one, records(2), *f.list, "chakan_liebiao0");
  ASSERT_FALSE(freed->isLive());
  // A selection whose row is no longer live answers null, which keeps the next select from
  // restoring a picture on a freed row.
  EXPECT_EQ(selection.row(), nullptr);
  EXPECT_EQ(selection.select(f.h.client, *f.list, 0, pair), false) << "no live row lost it";
  EXPECT_EQ(f.picture(0), 200);
}

TEST(WidgetValues, PicturesTextsAndClearing) {
  Harness h;
  auto w = std::make_shared<sim::Node>("Widget");
  // The helper goes by the widget's class: a Widget takes the value as a picture, and a Label
  // further down takes it as text.
  lists::setControlValue2(h.client, *w, pic(7));
  EXPECT_EQ(w->getWidgetState(0)->atlas, "chakan");
  lists::setControlValue2(h.client, *w, Value::table({{"actorname", Value("empty")}}));
  EXPECT_TRUE(w->getWidgetState(0)->atlas.empty()) << "the empty picture hides it";
  lists::showPicture(h.client, *w, host::Picture{.atlas = "ui", .id = 3});
  EXPECT_EQ(w->getWidgetState(0)->id, 3);
  lists::showPicture(h.client, *w, std::nullopt);
  EXPECT_TRUE(w->getWidgetState(0)->atlas.empty()) << "no picture clears it";
  EXPECT_EQ(lists::pictureOf(Value::table({{"actionId", Value(3)}})), std::nullopt)
      << "a table without an actor is no picture";
  auto label = std::make_shared<sim::Node>("Label");
  label->setString("old");
  // A nil value empties the label instead of leaving the old text, which matters when rows are
  // reused for other records.
  lists::setControlValue2(h.client, *label, Value());
  EXPECT_EQ(label->getString(), "");
  lists::setControlValue2(h.client, *label, Value(12));
  EXPECT_EQ(label->getString(), "12");
  // Grey by default, un-grey only with false.
  lists::setBtnBackground(w.get(), 5, 6, "ui");
  // The two ids go to states 0 and 1, normal and pressed buttons thus getting 5 and 6.
  EXPECT_EQ(w->getWidgetState(1)->id, 6);
  lists::setBtnGray(w.get());
  EXPECT_TRUE(w->isGray());
  lists::setBtnGray(w.get(), false);
  EXPECT_FALSE(w->isGray());
  lists::setBtnBackground(w.get(), -1, 9);
  EXPECT_EQ(w->getWidgetState(0)->id, 5) << "a negative id leaves that state";
}

TEST(Geometry, CentringAnchorsAndWorldRectangles) {
  Harness h;
  auto parent = std::make_shared<sim::Node>("Widget");
  // The parent is deliberately off the origin, so a mix-up of local and world coordinates would
  // change the results.
  parent->setContentSize({300, 200});
  parent->setPosition({100, 50});
  auto n = std::make_shared<sim::Node>("Widget");
  n->setContentSize({100, 40});
  parent->addChild(n);
  lists::setCenterPosition(*n, 0.5f, std::nullopt);
  // Half of the free width: (300 - 100) * 0.5 = 100. The axis given as nullopt keeps its value.
  EXPECT_EQ(n->getPosition(), (host::Point{100, 0}));
  lists::setCenterPosition(*n, std::nullopt, 1.f);
  // A fraction of 1 takes all the free height, 200 - 40 = 160, and x stays at 100.
  EXPECT_EQ(n->getPosition(), (host::Point{100, 160}));
  lists::setNodeAnchorPoint(*n, 0.5f, 0.5f);
  // Position refers to the anchor, so moving the anchor to the middle adds half the size, 50 and
  // 20, to hold the node still.
  EXPECT_EQ(n->getPosition(), (host::Point{150, 180}));
  EXPECT_EQ(n->convertToWorldSpace({0, 0}), (host::Point{200, 210})) << "the node did not move";
  // The rectangle is in world coordinates: the parent's 100, 50 plus the node's 100, 160 give 200,
  // 210, and the node's size is added for the far edges.
  auto f = lists::rectField(h.client, *n);
  EXPECT_FLOAT_EQ(f.xMin, 200);
  EXPECT_FLOAT_EQ(f.xMax, 300);
  EXPECT_FLOAT_EQ(f.yMax, 250);
  EXPECT_EQ(lists::convertToAncestorNode(*n, {0, 0}, parent.get()), (host::Point{100, 160}));
  n->setScale(2);
  // The size counts the scale: 100 * 2.
  EXPECT_FLOAT_EQ(lists::getNodeSize(*n).w, 200);
  EXPECT_TRUE(lists::table_is_empty(Value(std::make_shared<Table>())));
  EXPECT_FALSE(lists::table_is_empty(Value::table({{"a", Value(1)}})));
}

TEST(ListFill, TheTimedFillAddsOneRowADelayApartThenCallsDone) {
  ListFixture f;
  bool done = false;
  std::vector<int> perCell;
  // Holds the state of the running fill between rows and is passed again for the next fill of the
  // same list.
  lists::TimedRows rows;
  lists::listviewSetChild2(
      f.h.client, f.proxy, f.one, records(3), *f.list, "chakan_liebiao0", rows, 0.5,
      [&](const host::WidgetPtr&, const lists::Column&, const Value&, bool, int row) {
        perCell.push_back(row);
      },
      [&] { done = true; });
  f.h.wait(0.1);
  // The first row does not wait for the delay; with 0.5 between rows the others follow in the
  // later waits.
  EXPECT_EQ(f.list->getListNodeCount(), 1);
  EXPECT_EQ(f.picture(0), 1);
  f.h.wait(0.5);
  EXPECT_EQ(f.list->getListNodeCount(), 2);
  // All rows but one are in, so the finishing callback must not have run yet.
  EXPECT_FALSE(done);
  f.h.wait(1);
  EXPECT_EQ(f.list->getListNodeCount(), 3);
  EXPECT_EQ(f.picture(2), 3);
  EXPECT_TRUE(done);
  // Each row reports once and in order, at the time it is added, as in the immediate fill.
  EXPECT_EQ(perCell, (std::vector<int>{0, 1, 2}));
  // Again with one record: the kept rows are reused and the surplus goes at once.
  auto first = f.list->getNodeByIndex(0);
  lists::listviewSetChild2(f.h.client, f.proxy, f.one, records(1), *f.list, "chakan_liebiao0",
                           rows);
  f.h.wait(0.1);
  EXPECT_EQ(f.list->getListNodeCount(), 1);
  EXPECT_EQ(f.list->getNodeByIndex(0), first);
}

TEST(RowSelection, TheFormVariantFindsTheListByDescriptor) {
  ListFixture f;
  lists::listviewSetChild(f.h.client, f.proxy, f.one, records(3), *f.list, "chakan_liebiao0");
  lists::StatePair pair{pic(50), pic(51)};
  // Tag and class name together describe the list within the form.
  TagDescriptor listDesc{8, "KXListViewScroll"};
  lists::Selection selection;
  EXPECT_EQ(selection.select(f.h.client, *f.form, listDesc, 0, pair), false);
  EXPECT_EQ(f.picture(0), 51);
  EXPECT_EQ(selection.select(f.h.client, *f.form, listDesc, 2, pair), true);
  EXPECT_EQ(f.picture(0), 50);
  EXPECT_EQ(f.picture(2), 51);
  // A row out of range and a list that isn't on the form give the same empty result, and neither
  // disturbs the highlight on row 2.
  EXPECT_EQ(selection.select(f.h.client, *f.form, listDesc, 7, pair), std::nullopt);
  EXPECT_EQ(selection.select(f.h.client, *f.form, {99, "KXListViewScroll"}, 0, pair), std::nullopt)
      << "a form without the list";
  EXPECT_EQ(f.picture(2), 51);
}

TEST(WidgetValues, PropertyListsColoursAndThePicturePlayer) {
  Harness h;
  auto form = h.host.factory().CreateLightUI("xml/ceshi_settor.xml");
  auto label = form->getNodeByTag(3), widget = form->getNodeByTag(10);
  // Each entry is a letter followed by its arguments: c is a packed colour, s the font size, t the
  // text. 0xFF8000 splits into 255, 128 and 0.
  lists::setContorlPro(h.client, *form, {3, "Label"},
                       {List{Value("c"), Value(0xFF8000)}, List{Value("s"), Value(24)},
                        List{Value("t"), Value("新")}, List{Value("v"), Value(false)}});
  EXPECT_EQ(label->getColor(), (host::Color3{255, 128, 0}));
  EXPECT_FLOAT_EQ(label->getFontSize(), 24);
  EXPECT_EQ(label->getString(), "新");
  EXPECT_TRUE(label->isVisible()) << "a label takes no visibility letter";
  // For a Widget, b takes the ids of states 0 and 1 and then the atlas; g greys it, and v with
  // false hides it, which the label above ignored.
  lists::setContorlPro(h.client, *form, {10, "Widget"},
                       {List{Value("b"), Value(7), Value(8), Value("land")},
                        List{Value("g"), Value(true)}, List{Value("e")}, List{Value("v"), Value(false)}});
  EXPECT_EQ(widget->getWidgetState(1)->id, 8);
  EXPECT_EQ(widget->getWidgetState(0)->atlas, "land");
  EXPECT_TRUE(widget->isGray());
  EXPECT_FALSE(widget->isVisible());
  EXPECT_EQ(lists::getFrontAniForGray(h.client, *form, {10, "Widget"}), widget);
  EXPECT_EQ(lists::getFrontAniForGray(h.client, *form, {2, "Widget"}), nullptr) << "no picture";
  // The list comes first and the scrollbar second; afterwards the list itself knows its bar.
  lists::boundSrollToList(h.client, *form, {12, "KXListViewScroll"}, {7, "Scrollbar"});
  EXPECT_EQ(form->getNodeByTag(12)->getScrollbar(), form->getNodeByTag(7));
  Value made = lists::produceWidgetValue("ui", 5, "a.mp3", 2);
  EXPECT_EQ(made.field("actorname"), Value("ui"));
  EXPECT_EQ(made.field("actionId"), Value(5));
  EXPECT_EQ(made.field("sound"), Value("a.mp3"));
  EXPECT_EQ(made.field("effectid"), Value(2));
}

TEST(BagCells, EmptyPicturesLabelsAndScales) {
  Harness h;
  auto form = h.host.factory().CreateLightUI("xml/ceshi_settor.xml");
  auto view = form->getNodeByTag(14);
  lists::Columns cols{lists::Column{{{2, "Label"}, {3, "Widget"}}, std::nullopt}};
  // The records cover a full cell, one with a nil text and a picture lacking its id, and one that
  // is too short to have a picture at all.
  List recs{Value(List{Value("甲"), pic(9)}),
            Value(List{Value(), Value::table({{"actorname", Value("chakan")}})}),
            Value(List{Value("丙")})};
  lists::set2BackPackCell(h.client, *form, {14, "KXPageView"}, cols, recs);
  // A bag page nests its items: page 0 holds one child per cell, whose first child is the item
  // layout with the tagged widgets.
  auto cell = [&](int i) { return view->getNodeById(0)->getChildren()[static_cast<std::size_t>(i)]->getChildren()[0]; };
  EXPECT_EQ(cell(0)->getNodeByTag(2)->getString(), "甲");
  EXPECT_EQ(cell(0)->getNodeByTag(3)->getWidgetState(0)->id, 9);
  EXPECT_EQ(cell(1)->getNodeByTag(2)->getString(), "");
  // An incomplete picture and a missing one both end as the empty-cell picture, so an old icon
  // can't remain in the cell.
  for (int i : {1, 2}) {
    EXPECT_EQ(cell(i)->getNodeByTag(3)->getWidgetState(0)->atlas, "kongde") << i;
    EXPECT_EQ(cell(i)->getNodeByTag(3)->getWidgetState(0)->id, 0) << i;
  }
  lists::packagesetScale(h.client, *form, {14, "KXPageView"}, cols, recs, 0, 0.5f);
  EXPECT_FLOAT_EQ(cell(0)->getNodeByTag(3)->getScaleY(), 0.5f);
  // Cell 3 exists on the page but has no record behind it, so its scale is untouched.
  EXPECT_FLOAT_EQ(cell(3)->getNodeByTag(3)->getScaleX(), 1) << "only the first #records items";
  auto w = h.host.factory().createNode("Widget");
  lists::set_backpackcell(*w, pic(4));
  EXPECT_EQ(w->getWidgetState(0)->id, 4);
}

TEST(PagePoints, TheCurrentPointAndTheOneItLeft) {
  ListFixture f;
  lists::listviewSetChild(f.h.client, f.proxy, f.one, records(3), *f.list, "chakan_liebiao0");
  TagDescriptor listDesc{8, "KXListViewScroll"};
  // Remembers the current point between calls. A fresh one takes the first point as current, as
  // the page view starts there.
  lists::PagePoints points;
  lists::setPointByPage(f.h.client, points, *f.form, listDesc, 2);
  EXPECT_EQ(f.list->getNodeByIndex(2)->getWidgetState(0)->id, 202);
  auto left = f.list->getNodeByIndex(0)->getWidgetState(0);
  EXPECT_EQ(left->id, 201) << "the first point was the current one";
  // The picture of a point that was left carries a sound and an effect as well as the id, so the
  // whole value is replaced.
  EXPECT_EQ(left->sound, "abc.mp3");
  EXPECT_EQ(left->effectid, 2);
  lists::setPointByPage(f.h.client, points, *f.form, listDesc, 1);
  EXPECT_EQ(f.list->getNodeByIndex(2)->getWidgetState(0)->id, 201);
  // Read before the call, as the centring below is measured against the parent's width.
  auto parentWidth = f.list->getParent()->getContentSize().width;
  lists::initPointList(f.h.client, *f.form, listDesc, 5);
  // Five points at 20 each make the strip 100 wide, which is then centred on a whole pixel.
  EXPECT_EQ(f.list->getContentSize(), (host::Size{100, 20}));
  EXPECT_FLOAT_EQ(f.list->getPosition().x, std::floor((parentWidth - 100) / 2));
  EXPECT_FALSE(f.list->isBounceable());
}

TEST(DragAndDrop, ALongPressLiftsACopyThatFollowsAndDropsOnATarget) {
  Harness h;
  auto opened = h.client.get<Screens>().openForm("ceshi_main");
  ASSERT_TRUE(opened.proxy);
  auto form = opened.proxy->form;
  auto piece = std::static_pointer_cast<sim::Node>(h.host.factory().createNode("Widget"));
  piece->setContentSize({50, 50});
  piece->setPosition({100, 100});
  host::Picture p;
  p.atlas = "ui";
  p.id = 12;
  piece->setWidgetState(0, p);
  form->addChild(piece);
  auto target = h.host.factory().createNode("Widget");
  // The target covers x from 400 to 500 and y from 100 to 200, so the drop at 450, 150 lands in
  // its middle.
  target->setContentSize({100, 100});
  target->setPosition({400, 100});
  form->addChild(target);
  using Report = std::tuple<int, int, bool>;  // index, event, flag
  std::vector<Report> seen;
  // Read by the callback on each call, so changing it later changes the answer to the next long
  // press.
  bool allow = true;
  lists::regsitdrag(h.client, opened.proxy, *piece, {target},
                    [&](const ProxyPtr&, float, float, const std::vector<host::WidgetPtr>&, int i,
                        const Value&, int ev, bool flag) -> std::optional<bool> {
                      seen.emplace_back(i, ev, flag);
                      return allow;
                    });
  // Touch ids used below: 0 begins, 3 lets go in place, 6 is the long press, 2 drags and 4 drops.
  auto touch = [&](int id, float x, float y) {
    host::WidgetEvent ev;
    ev.x = x;
    ev.y = y;
    piece->fire(host::EventKind::Touch, id, ev);
  };
  // A tap: pressed and let go in place.
  touch(0, 110, 110);
  // The finger shifts by 2 and 1 before letting go, yet without a long press this is still
  // reported as a tap.
  touch(3, 112, 111);
  EXPECT_EQ(seen, (std::vector<Report>{{0, 3, true}}));
  seen.clear();
  touch(0, 110, 110);
  touch(6, 110, 110);
  // The piece is hidden, not removed, while the copy stands in for it at 1.2 times the size.
  EXPECT_FALSE(piece->isVisible());
  host::WidgetPtr copy = form->getChildren().back();
  EXPECT_EQ(copy->getWidgetState(0)->id, 12);
  EXPECT_FLOAT_EQ(copy->getScaleX(), 1.2f);
  touch(2, 450, 150);
  // The press was 10 right of and 10 above the piece's origin, so the copy sits at 450 - 10 and
  // 150 - 10.
  EXPECT_EQ(copy->getPosition(), (host::Point{440, 140})) << "the finger keeps its offset";
  touch(4, 450, 150);
  // The order matters: after the lift, the drag first reports index 0 with false, then index 1
  // with true, and the drop comes last.
  EXPECT_EQ(seen, (std::vector<Report>{{1, 6, true}, {0, 2, false}, {1, 2, true}, {1, 4, true}}));
  EXPECT_TRUE(piece->isVisible());
  // The copy has left the form, and holding it in a pointer is what allows this check.
  EXPECT_EQ(copy->getParent(), nullptr);
  // A long press the callback refuses lifts nothing.
  allow = false;
  touch(6, 110, 110);
  EXPECT_TRUE(piece->isVisible());
}

}  // namespace
}  // namespace pilgrim

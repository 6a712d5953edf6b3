#include "framework/widgets/lists.h"

#include <gtest/gtest.h>

#include "harness.h"

namespace pilgrim {
namespace {

using testing::Harness;

Value pic(int id) { return Value::table({{"actorname", Value("chakan")}, {"actionId", Value(id)}}); }
Value record(int id) { return Value(List{pic(id)}); }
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
  lists::Columns one{lists::Column{{{2, "Widget"}}, std::nullopt}};
  int picture(int row) {
    return list->getNodeByIndex(row)->getNodeByTag(2)->getWidgetState(0)->id;
  }
};

TEST(ListFill, PagesOfTenUntilTheRecordsRunOut) {
  ListFixture f;
  List all = records(25);
  lists::listviewSetChild(f.h.client, f.proxy, f.one, all, *f.list, "chakan_liebiao0", 0, 10);
  EXPECT_EQ(f.list->getListNodeCount(), 10);
  EXPECT_TRUE(f.list->isBounceable()) << "a refill that holds records back can be pulled";
  EXPECT_EQ(f.picture(0), 1);
  EXPECT_EQ(f.picture(9), 10);
  lists::listviewSetChild(f.h.client, f.proxy, f.one, all, *f.list, "chakan_liebiao0", 1, 10);
  EXPECT_EQ(f.list->getListNodeCount(), 20);
  EXPECT_EQ(f.picture(19), 20);
  lists::listviewSetChild(f.h.client, f.proxy, f.one, all, *f.list, "chakan_liebiao0", 1, 10);
  EXPECT_EQ(f.list->getListNodeCount(), 25);
  EXPECT_EQ(f.picture(24), 25);
  auto last = f.list->getNodeByIndex(24);
  lists::listviewSetChild(f.h.client, f.proxy, f.one, all, *f.list, "chakan_liebiao0", 1, 10);
  EXPECT_EQ(f.list->getListNodeCount(), 25) << "nothing is left to append";
  EXPECT_EQ(f.list->getNodeByIndex(24), last);
  // A refill with fewer records reuses the first rows and drops the rest from the end.
  auto first = f.list->getNodeByIndex(0);
  lists::listviewSetChild(f.h.client, f.proxy, f.one, records(3), *f.list, "chakan_liebiao0");
  EXPECT_EQ(f.list->getListNodeCount(), 3);
  EXPECT_EQ(f.list->getNodeByIndex(0), first);
  EXPECT_FALSE(last->isLive());
}

TEST(ListFill, TwoColumnsHideTheSwitchOfAnEmptyCell) {
  ListFixture f;
  // Both columns use the row's button; the second column's switch is that same button.
  lists::Columns two{lists::Column{{}, std::nullopt}, lists::Column{{}, TagDescriptor{2, "Widget"}}};
  std::vector<int> rowsSeen;
  auto perCell = [&](const host::WidgetPtr&, const lists::Column&, const Value&, bool, int row) {
    rowsSeen.push_back(row);
  };
  lists::listviewSetChild(f.h.client, f.proxy, two, records(7), *f.list, "chakan_liebiao0", 0, 0,
                          perCell);
  EXPECT_EQ(f.list->getListNodeCount(), 4);
  EXPECT_EQ(rowsSeen, (std::vector<int>{0, 0, 1, 1, 2, 2, 3}));
  EXPECT_TRUE(f.list->getNodeByIndex(2)->getNodeByTag(2)->isVisible());
  EXPECT_FALSE(f.list->getNodeByIndex(3)->getNodeByTag(2)->isVisible());
}

TEST(ListFill, MissingArgumentsDoNothing) {
  ListFixture f;
  lists::listviewSetChild(f.h.client, f.proxy, {}, records(3), *f.list, "chakan_liebiao0");
  lists::listviewSetChild(f.h.client, f.proxy, f.one, records(3), *f.list, "");
  lists::listviewSetChild(f.h.client, f.proxy, f.one, records(3), *f.list, "chakan_liebiao0", 0, -1);
  EXPECT_EQ(f.list->getListNodeCount(), 0);
}

TEST(ListPull, TrueOnceWhenTheReleaseRepeatsTheLastPointPastTheEnd) {
  ListFixture f;
  Proxy& p = *f.proxy;
  f.list->setContentOffset({0, 12});  // pulled past the end of a vertical list
  EXPECT_FALSE(lists::islistBotoom(&p, 0, 0, 300, 1, f.list.get(), "0"));
  EXPECT_FALSE(lists::islistBotoom(&p, 1, 0, 280, 1, f.list.get(), "0"));
  EXPECT_FALSE(lists::islistBotoom(&p, 1, 0, 260, 1, f.list.get(), "0"));
  EXPECT_TRUE(lists::islistBotoom(&p, 2, 0, 260, 1, f.list.get(), "0"));
  EXPECT_FALSE(lists::islistBotoom(&p, 2, 0, 260, 1, f.list.get(), "0")) << "a new touch must begin";
  f.list->setContentOffset({0, 0});
  EXPECT_FALSE(lists::islistBotoom(&p, 0, 0, 300, 1, f.list.get(), "0"));
  EXPECT_FALSE(lists::islistBotoom(&p, 1, 0, 260, 1, f.list.get(), "0"));
  EXPECT_FALSE(lists::islistBotoom(&p, 2, 0, 260, 1, f.list.get(), "0"));
}

TEST(ListPull, PullingAPagedListAppendsTheNextBlock) {
  ListFixture f;
  List all = records(25);
  Client* c = &f.h.client;
  auto fill = [&, c](const ProxyPtr& p, int mode) {
    lists::listviewSetChild(*c, p, f.one, all, *f.list, "chakan_liebiao0", mode, 10);
  };
  fill(f.proxy, 0);
  lists::reisitListDragEvent(f.h.client, f.proxy, *f.list, fill);
  auto& node = static_cast<sim::Node&>(*f.list);
  f.list->setContentOffset({0, 30});
  host::WidgetEvent ev;
  ev.y = 400;
  node.fire(host::EventKind::Touch, 0, ev);
  ev.y = 380;
  node.fire(host::EventKind::Touch, 1, ev);
  node.fire(host::EventKind::Touch, 3, ev);
  EXPECT_EQ(f.list->getListNodeCount(), 20);
  EXPECT_EQ(node.binding(host::EventKind::Touch, 0)->handlerName, "reisitListDragEvent");
}

TEST(ListArrows, ShowTowardsWhatIsOutOfView) {
  ListFixture f;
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
  EXPECT_FALSE(f.list->isBounceable());
  lists::listviewSetChild(f.h.client, f.proxy, f.one, records(4), *f.list, "chakan_liebiao0");
  EXPECT_TRUE(f.list->isBounceable());
}

TEST(RowSelection, HighlightsOneRowAndReportsTheOneItLeft) {
  ListFixture f;
  lists::listviewSetChild(f.h.client, f.proxy, f.one, records(3), *f.list, "chakan_liebiao0");
  lists::StatePair pair{pic(100), pic(200)};
  EXPECT_EQ(lists::disposeList(f.h.client, *f.proxy, 0, "", *f.list, pair), false);
  EXPECT_EQ(f.picture(0), 200);
  EXPECT_EQ(lists::disposeList(f.h.client, *f.proxy, 2, "", *f.list, pair), true);
  EXPECT_EQ(f.picture(0), 100);
  EXPECT_EQ(f.picture(2), 200);
  EXPECT_EQ(lists::disposeList(f.h.client, *f.proxy, 2, "", *f.list, pair), false);
  EXPECT_EQ(lists::disposeList(f.h.client, *f.proxy, 3, "", *f.list, pair), std::nullopt);
  EXPECT_EQ(lists::getNodeByIndex(*f.list, 3), nullptr);
  EXPECT_EQ(lists::getNodeByIndex(*f.list, -1), nullptr);
}

TEST(WidgetValues, PicturesTextsAndClearing) {
  Harness h;
  auto w = std::make_shared<sim::Node>("Widget");
  lists::setControlValue2(h.client, *w, pic(7));
  EXPECT_EQ(w->getWidgetState(0)->atlas, "chakan");
  lists::setControlValue2(h.client, *w, Value::table({{"actorname", Value("empty")}}));
  EXPECT_TRUE(w->getWidgetState(0)->atlas.empty()) << "the empty picture hides it";
  auto label = std::make_shared<sim::Node>("Label");
  label->setString("old");
  lists::setControlValue2(h.client, *label, Value());
  EXPECT_EQ(label->getString(), "");
  lists::setControlValue2(h.client, *label, Value(12));
  EXPECT_EQ(label->getString(), "12");
  // Grey by default, un-grey only with false.
  lists::setBtnBackground(w.get(), 5, 6, "ui");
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
  parent->setContentSize({300, 200});
  parent->setPosition({100, 50});
  auto n = std::make_shared<sim::Node>("Widget");
  n->setContentSize({100, 40});
  parent->addChild(n);
  lists::setCenterPosition(*n, 0.5f, std::nullopt);
  EXPECT_EQ(n->getPosition(), (host::Point{100, 0}));
  lists::setCenterPosition(*n, std::nullopt, 1.f);
  EXPECT_EQ(n->getPosition(), (host::Point{100, 160}));
  lists::setNodeAnchorPoint(*n, 0.5f, 0.5f);
  EXPECT_EQ(n->getPosition(), (host::Point{150, 180}));
  EXPECT_EQ(n->convertToWorldSpace({0, 0}), (host::Point{200, 210})) << "the node did not move";
  auto f = lists::rectField(h.client, *n);
  EXPECT_FLOAT_EQ(f.xMin, 200);
  EXPECT_FLOAT_EQ(f.xMax, 300);
  EXPECT_FLOAT_EQ(f.yMax, 250);
  EXPECT_EQ(lists::convertToAncestorNode(*n, {0, 0}, parent.get()), (host::Point{100, 160}));
  n->setScale(2);
  EXPECT_FLOAT_EQ(lists::getNodeSize(*n).w, 200);
  EXPECT_TRUE(lists::table_is_empty(Value(std::make_shared<Table>())));
  EXPECT_FALSE(lists::table_is_empty(Value::table({{"a", Value(1)}})));
}

}  // namespace
}  // namespace pilgrim

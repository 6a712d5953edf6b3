#include <gtest/gtest.h>

#include "sim/sim_host.h"
#include "test_guard.h"

namespace pilgrim::sim {
namespace {

host::ActionPtr moveBy(double seconds, float dx) {
  auto a = std::make_shared<host::Action>();
  a->kind = host::Action::Kind::MoveBy;
  a->duration = seconds;
  a->a = {dx, 0};
  return a;
}

// A widget of a layout reaches the clock through its form, as every layout widget does.
struct Tree {
  Host host;
  NodePtr form = std::static_pointer_cast<Node>(host.factory().createNode("WidgetForm"));
  NodePtr panel = std::make_shared<Node>("Widget", "KXWidget2", 2);
  NodePtr other = std::make_shared<Node>("Widget", "KXWidget3", 3);
  Tree() {
    form->addChild(panel);
    form->addChild(other);
  }
};

TEST(Node, ARemovedWidgetStopsItsActions) {
  Tree t;
  t.panel->runAction(moveBy(1.0, 100));
  t.host.wait(0.5);
  EXPECT_EQ(t.panel->numberOfRunningActions(), 1);
  t.form->removeChild(*t.panel);
  t.host.wait(1.0);
  EXPECT_FLOAT_EQ(t.panel->getPosition().x, 50);
  EXPECT_EQ(t.host.clock().actionCount(*t.panel), 0);
}

TEST(Node, AWidgetMovedToAnotherParentKeepsItsActions) {
  Tree t;
  t.panel->runAction(moveBy(1.0, 100));
  t.host.wait(0.5);
  t.other->addChild(t.panel);
  t.host.wait(0.5);
  EXPECT_FLOAT_EQ(t.panel->getPosition().x, 100);
}

TEST(Node, ClearingAParentStopsItsChildrensActions) {
  Tree t;
  t.other->runAction(moveBy(1.0, 100));
  t.form->removeAllChildren();
  t.host.wait(1.0);
  EXPECT_FLOAT_EQ(t.other->getPosition().x, 0);
}

TEST(Node, AClosedWidgetTakesNoEvents) {
  Tree t;
  int taps = 0;
  t.panel->registerEventHandler(host::EventKind::Touch, 3, "tap",
                                guarded([&](const host::WidgetEvent&) { ++taps; }));
  t.panel->fire(host::EventKind::Touch, 3);
  t.form->close();
  t.panel->fire(host::EventKind::Touch, 3);
  EXPECT_EQ(taps, 1);
}

// A list of the tree, 520 high, with rows of the given heights (each 580 wide).
struct ListTree : Tree {
  NodePtr list = std::make_shared<Node>("KXListViewScroll", "ListScroll4", 4);
  ListTree() {
    list->setContentSize({580, 520});
    form->addChild(list);
  }
  NodePtr row(float height) {
    auto r = std::make_shared<Node>("WidgetForm", "", 1);
    r->setContentSize({580, height});
    list->addNode(r);
    return r;
  }
};

TEST(Node, ARefilledListHoldsAndDrawsOnlyItsNewRows) {
  ListTree t;
  auto a = t.row(100), b = t.row(100);
  t.list->removeListNodeAll();
  EXPECT_EQ(t.list->getListNodeCount(), 0);
  EXPECT_TRUE(t.list->getChildren().empty()) << "no old row stays drawn";
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_FALSE(a->isLive());
  EXPECT_FALSE(b->isLive());
  auto c = t.row(100);
  t.list->RefreshLayout();
  ASSERT_EQ(t.list->getChildren().size(), 1u);
  EXPECT_EQ(t.list->getChildren()[0], c);
  EXPECT_EQ(t.list->getNodeByIndex(0), c);
  EXPECT_TRUE(c->isLive());
}

// A vertical list laid out from the top whose rows are lower than the list stands with its rows at
// the top: its content offset is the list's height less the rows'. A list the rows fill keeps its
// offset, and so does one that gathers its rows at the bottom.
TEST(Node, TheLayoutOfAListWhoseRowsDoNotFillItPutsThemAtTheTop) {
  struct Case {
    const char* what;
    int direction;
    std::vector<float> rows;
    host::Point offset;
  };
  const Case cases[] = {
      {"two rows from the top", 1, {100, 100}, {0, 320}},
      {"no row from the top", 1, {}, {0, 520}},
      {"rows as high as the list", 1, {260, 260}, {0, 0}},
      {"rows higher than the list", 1, {300, 300}, {0, 0}},
      {"two rows gathered at the bottom", 3, {100, 100}, {0, 0}},
      {"a horizontal list", 0, {100, 100}, {0, 0}},
  };
  for (const auto& c : cases) {
    ListTree t;
    t.list->setDirection(c.direction);
    for (float h : c.rows) t.row(h);
    t.list->RefreshLayout();
    EXPECT_FLOAT_EQ(t.list->getContentOffset().x, c.offset.x) << c.what;
    EXPECT_FLOAT_EQ(t.list->getContentOffset().y, c.offset.y) << c.what;
  }
  // Refilled with fewer rows, it stands at the top again.
  ListTree t;
  t.row(100);
  t.row(100);
  t.list->RefreshLayout();
  t.list->removeListNodeAll();
  t.row(100);
  t.list->RefreshLayout();
  EXPECT_FLOAT_EQ(t.list->getContentOffset().y, 420);
  // Refilled with rows that fill it, it no longer stands below its rows' top.
  t.list->removeListNodeAll();
  for (int i = 0; i < 8; ++i) t.row(100);
  t.list->RefreshLayout();
  EXPECT_FLOAT_EQ(t.list->getContentOffset().y, 0);
}

}  // namespace
}  // namespace pilgrim::sim

namespace pilgrim::sim {
namespace {

TEST(Skeletons, AOneShotAnimationIsOverOnceItsLengthHasPassedAndALoopNever) {
  Host host;
  auto& players = host.skeletonPlayer();
  host.animations().lengths["jinhua/jinhua"] = 2.0;
  auto once = players.createInUI("jinhua", "jinhua", 0, 0, false);
  auto loop = players.createInUI("jinhua", "jinhua", 0, 0, true);
  auto plain = players.createInUI("shengji", "jinhuachenggong", 0, 0, false);  // 1 s
  host.wait(0.9);
  EXPECT_FALSE(players.isOver(*once));
  EXPECT_FALSE(players.isOver(*plain));
  host.wait(0.2);
  EXPECT_FALSE(players.isOver(*once));
  EXPECT_TRUE(players.isOver(*plain)) << "the default length is 1 s";
  host.wait(1.0);
  EXPECT_TRUE(players.isOver(*once));
  EXPECT_FALSE(players.isOver(*loop));
  // A restart plays it again from now; a jump moves its beginning back; a switch to a looping
  // animation never ends, one back to a one-shot ends after its length.
  players.setRestart(*once);
  EXPECT_FALSE(players.isOver(*once));
  players.setTime(*once, 1.5, 1);
  host.wait(0.6);
  EXPECT_TRUE(players.isOver(*once));
  players.setAction(*plain, "jinhuachenggong", true);
  host.wait(5);
  EXPECT_FALSE(players.isOver(*plain));
  players.setAction(*plain, "jinhuachenggong", false);
  EXPECT_FALSE(players.isOver(*plain));
  host.wait(1.0);
  EXPECT_TRUE(players.isOver(*plain));
  // A looping player the host let go of is over.
  std::static_pointer_cast<Node>(loop)->release();
  EXPECT_TRUE(players.isOver(*loop));
}

TEST(GameCore, TheHeroGivesItsNameAndItsPartnersByPositionAsTheHostTablesNameThem) {
  Host host;
  auto& game = host.gameCore();
  game.hero.name = "孙悟空";
  game.partners[{62, 1}] = 3;
  game.partners[{61, 1}] = 2;
  const host::GameHero& hero = host.gameCore().getGameHero();
  EXPECT_EQ(hero.chName(), "孙悟空");
  ASSERT_EQ(hero.getPetNum(), 2);
  EXPECT_EQ(hero.getPetByID(0), 61) << "ascending ids without an order";
  EXPECT_EQ(hero.getPetByID(1), 62);
  EXPECT_EQ(hero.getPetByID(2), 0) << "a position outside them";
  EXPECT_EQ(hero.getPetByID(-1), 0);
  game.partnerOrder = {62, 61};
  EXPECT_EQ(hero.getPetByID(0), 62) << "the hero's own order";
}

// The scene type is the one the host last announced to the main face ("_initMainface" first,
// scene), whether or not anything of the layer took the entry; a test's own answer wins.
TEST(Extension, TheSceneTypeIsTheOneTheHostLastAnnounced) {
  Host host;
  host.entries().registHandles(
      "_initMainface", testGuard().wrap("the main face", [](const List&) { return Value(); }));
  EXPECT_EQ(host.extension().getSceneType(), 0) << "before any announcement";
  host.entries().call("_initMainface", {Value(0), Value(3)});
  EXPECT_EQ(host.extension().getSceneType(), 3);
  host.entries().call("_initMainface", {Value(1), Value(2)});
  EXPECT_EQ(host.extension().getSceneType(), 2);
  // An announcement without a scene number changes nothing.
  host.entries().call("_initMainface", {Value(1)});
  host.entries().call("_initMainface", {Value(1), Value("3")});
  EXPECT_EQ(host.extension().getSceneType(), 2);
  host.ext().answers["getSceneType"] = [](const List&) { return Value(5); };
  EXPECT_EQ(host.extension().getSceneType(), 5) << "the test's own answer";
  Host fresh;
  fresh.entries().call("_initMainface", {Value(0), Value(1)});
  EXPECT_EQ(fresh.extension().getSceneType(), 1) << "announced with no entry registered";
}

TEST(TouchGate, NoTouchReachesAHiddenWidgetOrOneThatTakesNone) {
  auto make = [] {
    auto parent = std::make_shared<Node>("Widget", "parent");
    auto child = std::make_shared<Node>("Widget", "child");
    parent->addChild(child);
    return std::pair{parent, child};
  };
  struct Case {
    const char* what;
    void (*change)(Node& parent, Node& child);
    const char* parentBlocked;
    const char* childBlocked;
  };
  const Case cases[] = {
      {"nothing changed", [](Node&, Node&) {}, nullptr, nullptr},
      {"the parent hidden", [](Node& p, Node&) { p.setVisible(false); }, "hidden", "hidden"},
      {"the child hidden", [](Node&, Node& c) { c.setVisible(false); }, nullptr, "hidden"},
      {"the parent takes no touches", [](Node& p, Node&) { p.setTouchEnabled(false); },
       "takes no touches", nullptr},
      {"the parent's own picture hidden", [](Node& p, Node&) { p.setVisibleSelf(false); },
       nullptr, nullptr},
      {"the parent closed", [](Node& p, Node&) { p.release(); }, "takes no touches",
       "takes no touches"},
  };
  for (const auto& c : cases) {
    auto [parent, child] = make();
    c.change(*parent, *child);
    auto same = [](const char* a, const char* b) {
      return (a == nullptr) == (b == nullptr) && (!a || std::string(a) == b);
    };
    EXPECT_TRUE(same(touchBlocked(*parent), c.parentBlocked)) << c.what;
    EXPECT_TRUE(same(touchBlocked(*child), c.childBlocked)) << c.what;
  }
}

TEST(TouchGate, ABlockedWidgetGetsNoEventButATouchItClaimedGoesOn) {
  auto n = std::make_shared<Node>("Widget", "w");
  std::vector<int> got;
  for (int id : {0, 1, 3, 5}) {
    n->registerEventHandler(host::EventKind::Touch, id, "h",
                            guarded([&got](const host::WidgetEvent& e) { got.push_back(e.id); }));
  }
  n->setVisible(false);
  n->fire(host::EventKind::Touch, 5);
  n->fire(host::EventKind::Touch, 0);
  EXPECT_TRUE(got.empty());
  n->setVisible(true);
  n->fire(host::EventKind::Touch, 0);
  n->setVisible(false);  // hidden while the finger is down
  n->fire(host::EventKind::Touch, 1);
  n->fire(host::EventKind::Touch, 3);
  n->fire(host::EventKind::Touch, 3);
  EXPECT_EQ(got, (std::vector<int>{0, 1, 3})) << "the touch ended: the next one is refused";
}

}  // namespace
}  // namespace pilgrim::sim

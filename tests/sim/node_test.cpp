#include <gtest/gtest.h>

#include "sim/sim_host.h"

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
  t.panel->registerEventHandler(host::EventKind::Touch, 3, "tap", [&](const host::WidgetEvent&) {
    ++taps;
  });
  t.panel->fire(host::EventKind::Touch, 3);
  t.form->close();
  t.panel->fire(host::EventKind::Touch, 3);
  EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace pilgrim::sim

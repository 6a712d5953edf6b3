/*
 * Runs the host's picker and drum actions on a ten-cell reel and checks which cell is left
 * showing. Tests start an action on the reel node, advance the host's clock with `wait`, then read
 * the running-action count and the reel's single child. The journal gives a second view: the
 * arguments the host recorded for a create call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sim/sim_host.h"
#include "test_guard.h"

namespace pilgrim::sim {
namespace {

// A reel of a layout and its cells, each a node named after what it shows.
struct Reel {
  // Declared before `form`, whose initializer already calls `host.factory()`; members initialize
  // in declaration order.
  Host host;
  NodePtr form = std::static_pointer_cast<Node>(host.factory().createNode("WidgetForm"));
  NodePtr reel = std::make_shared<Node>("KXScrollView", "KXScrollView68", 68);
  std::vector<host::WidgetPtr> cells;
  Reel() {
    form->addChild(reel);
    for (int d = 0; d < 10; ++d) cells.push_back(std::make_shared<Node>("Widget", std::to_string(d), 0));
  }
  // A child count other than one comes back as text such as "<0 cells>", so a mismatch prints the
  // count instead of reading a missing child.
  std::string shown() const {
    auto kids = reel->getChildren();
    if (kids.size() != 1) return "<" + std::to_string(kids.size()) + " cells>";
    return kids.front()->getName();
  }
  std::vector<std::string> journaled(const std::string& what) {
    std::vector<std::string> out;
    for (const auto& e : host.journal().entries()) {
      if (e.kind != JournalEntry::Kind::Host || e.what != what) continue;
      std::string line;
      for (const auto& v : e.values) line += (line.empty() ? "" : " ") + v.to_display();
      out.push_back(line);
    }
    return out;
  }
};

TEST(Reels, APickerRunsForItsTimeAndRestsOnTheEndCell) {
  Reel r;
  auto start = std::make_shared<Node>("Widget", "placeholder", 0);
  auto end = std::make_shared<Node>("Widget", "prize", 0);
  r.reel->runAction(r.host.reelPickerAction().create(0, r.cells, start, start));
  EXPECT_EQ(r.shown(), "placeholder");  // at once, with nothing running
  EXPECT_EQ(r.reel->numberOfRunningActions(), 0);

  // With a null start the reel keeps the placeholder from the first action until the end cell
  // replaces it.
  r.reel->runAction(r.host.reelPickerAction().create(4, r.cells, nullptr, end));
  r.host.wait(3.9);
  EXPECT_EQ(r.reel->numberOfRunningActions(), 1);
  EXPECT_EQ(r.shown(), "placeholder");
  r.host.wait(0.2);
  EXPECT_EQ(r.reel->numberOfRunningActions(), 0);
  EXPECT_EQ(r.shown(), "prize");
  EXPECT_EQ(r.journaled("ReelPickerAction.create"),
            (std::vector<std::string>{"0 10 placeholder placeholder", "4 10 nil prize"}));
}

TEST(Reels, ADrumStopsOnTheCellAtItsStopPosition) {
  struct Case {
    double seconds;
    int stop;
    std::string rests;  // the cell shown at the end; none for a position outside the cells
  };
  // Valid positions are 0 to 9, so 10 and -1 lie just outside either end and leave the reel empty.
  for (const Case& c : {Case{0, 0, "0"}, Case{7, 4, "4"}, Case{2, 9, "9"}, Case{3, 10, "<0 cells>"},
                        Case{3, -1, "<0 cells>"}}) {
    SCOPED_TRACE(c.stop);
    Reel r;
    r.reel->runAction(r.host.luckyCatReelAction().create(c.seconds, r.cells, c.stop));
    // A drum of 0 seconds must be finished when `runAction` returns, so nothing is waited for.
    if (c.seconds > 0) {
      r.host.wait(c.seconds - 0.1);
      EXPECT_EQ(r.reel->numberOfRunningActions(), 1);
      r.host.wait(0.2);
    }
    EXPECT_EQ(r.reel->numberOfRunningActions(), 0);
    EXPECT_EQ(r.shown(), c.rests);
  }
}

TEST(Reels, AStoppedReelKeepsTheCellItShowed) {
  Reel r;
  r.reel->runAction(r.host.luckyCatReelAction().create(0, r.cells, 3));
  r.reel->runAction(r.host.luckyCatReelAction().create(5, r.cells, 8));
  r.host.wait(1);
  r.reel->stopAllActions();
  // Reaches 6 s in total, past the drum's 5 s, so a drum still alive would have shown "8".
  r.host.wait(5);
  EXPECT_EQ(r.shown(), "3");
}

}  // namespace
}  // namespace pilgrim::sim

// A feature's state tells the screens that follow it what changed: each follower once, in the
// order they followed, never one that is torn down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/changes.h"

namespace pilgrim {
namespace {

enum class What { A, B };

TEST(Changes, FollowersRedrawInOrderOnceEachAndATornDownScreenIsDropped) {
  Changes<What> changes;
  std::vector<std::string> drawn;
  auto first = std::make_shared<Proxy>(1), second = std::make_shared<Proxy>(2);
  auto follow = [&](const ProxyPtr& p, std::string name) {
    changes.follow(p, [&drawn, name](Proxy&, const What& w) {
      drawn.push_back(name + (w == What::A ? "A" : "B"));
    });
  };
  follow(first, "1");
  follow(second, "2");
  follow(first, "again");  // a screen follows once
  changes.notify(What::A);
  EXPECT_EQ(drawn, (std::vector<std::string>{"1A", "2A"}));

  first->wipe();
  changes.notify(What::B);
  EXPECT_EQ(drawn, (std::vector<std::string>{"1A", "2A", "2B"}));
  EXPECT_EQ(changes.followers(), 1u);

  second.reset();  // gone altogether
  changes.notify(What::A);
  EXPECT_EQ(drawn.size(), 3u);
  EXPECT_EQ(changes.followers(), 0u);
}

// A feature may not notify for a long time while its screen opens and closes again and again:
// each new follower finds the closed ones gone.
TEST(Changes, ScreensThatClosedAreDroppedWhenTheNextFollowsWithoutANotify) {
  Changes<What> changes;
  std::weak_ptr<Proxy> gone;
  for (int round = 0; round < 100; ++round) {
    auto screen = std::make_shared<Proxy>(round);
    changes.follow(screen, [](Proxy&, const What&) {});
    EXPECT_EQ(changes.followers(), 1u) << "round " << round;
    EXPECT_TRUE(gone.expired()) << "the last closed screen's memory is let go";
    screen->wipe();
    gone = screen;
  }
}

TEST(Changes, ARedrawThatClosesAnotherFollowerDoesNotDrawIt) {
  Changes<What> changes;
  auto a = std::make_shared<Proxy>(1), b = std::make_shared<Proxy>(2);
  int drawnB = 0;
  changes.follow(a, [b](Proxy&, const What&) { b->wipe(); });
  changes.follow(b, [&drawnB](Proxy&, const What&) { ++drawnB; });
  changes.notify(What::A);
  EXPECT_EQ(drawnB, 0);
}

}  // namespace
}  // namespace pilgrim

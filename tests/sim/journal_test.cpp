#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "sim/journal.h"

namespace pilgrim::sim {
namespace {

std::vector<std::size_t> seqs(const Journal& j) {
  std::vector<std::size_t> out;
  for (const auto& e : j.entries()) out.push_back(e.seq);
  return out;
}

// A reader that lets go of each step before the next holds the journal to the size of a step,
// however long the run.
TEST(Journal, EntriesLetGoAreReusedAndTheRunStaysSmall) {
  Journal j;
  for (int step = 0; step < 20000; ++step) {
    j.letGo(j.size());
    for (int k = 0; k < 5; ++k) j.log("line " + std::to_string(step) + "." + std::to_string(k));
  }
  EXPECT_EQ(j.size(), 100000u);
  EXPECT_EQ(j.capacity(), 16u);
  EXPECT_EQ(seqs(j), (std::vector<std::size_t>{99995, 99996, 99997, 99998, 99999}));
  EXPECT_EQ(j.entries().back().what, "line 19999.4");
  EXPECT_EQ(j.dropped(), 0u);
}

// Entries still kept grow the journal, in order, up to its limit; past it the oldest are
// dropped, counted, and a reader from before them is told.
TEST(Journal, KeptEntriesGrowInOrderUpToTheLimitAndThenAreCounted) {
  Journal j;
  j.setLimit(64);
  for (int k = 0; k < 40; ++k) j.log(std::to_string(k));
  auto all = j.since(0);
  ASSERT_EQ(all.size(), 40u);
  for (std::size_t k = 0; k < all.size(); ++k) EXPECT_EQ(all[k]->what, std::to_string(k));
  EXPECT_FALSE(j.lost(0));
  for (int k = 40; k < 100; ++k) j.log(std::to_string(k));
  EXPECT_EQ(j.capacity(), 64u);
  EXPECT_EQ(j.dropped(), 36u);
  EXPECT_TRUE(j.lost(0));
  EXPECT_TRUE(j.lost(35));
  EXPECT_FALSE(j.lost(36));
  EXPECT_EQ(j.entries().begin()->what, "36");
  EXPECT_EQ(j.since(90).size(), 10u);
}

Task endsAtOnce() { co_return; }

// The scheduler's trace and the settors' steps are detail lines: a host that does not keep them
// is never handed one; one that does gets each line, formatted.
TEST(Journal, DetailLinesReachOnlyAJournalThatKeepsThem) {
  for (bool keep : {false, true}) {
    testing::Harness h;
    h.host.journal().keepDetail(keep);
    h.mark();
    Treller& t = h.client.treller();
    auto self = t.create_proxy();
    t.spawn(self, &endsAtOnce);
    bool traced = false;
    for (const auto& l : h.logs()) traced |= l.rfind("[treller] task ", 0) == 0;
    EXPECT_EQ(traced, keep);
    if (keep) {
      EXPECT_TRUE(h.logged(" starts for proxy " + std::to_string(self->id())));
    }
  }
}

}  // namespace
}  // namespace pilgrim::sim

#include "framework/openers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "harness.h"

namespace pilgrim {
namespace {

using testing::Harness;

inline constexpr OpenerName<std::int64_t, std::optional<std::int64_t>> kProbe{"probe_Open"};

// A handler whose screen a build leaves out opens nothing: no named operation is called, nothing
// is logged; once the screen's feature registers the name, the same call reaches it typed.
TEST(Openers, OpenIfBuiltRunsOnlyARegisteredOpenerAndElseStaysSilent) {
  Harness h;
  auto& openers = h.client.get<Openers>();
  h.mark();
  EXPECT_FALSE(openers.openIfBuilt(kProbe, 3, std::nullopt));
  EXPECT_TRUE(h.logs().empty());
  EXPECT_FALSE(h.client.ops().unreferredCalls().contains("probe_Open"));

  std::vector<std::pair<std::int64_t, std::optional<std::int64_t>>> seen;
  openers.add(kProbe, [&](std::int64_t id, std::optional<std::int64_t> mode) {
    seen.emplace_back(id, mode);
  });
  EXPECT_TRUE(openers.openIfBuilt(kProbe, 3, std::nullopt));
  EXPECT_TRUE(openers.openIfBuilt(kProbe, 5, 1));
  const std::vector<std::pair<std::int64_t, std::optional<std::int64_t>>> expected = {
      {3, std::nullopt}, {5, 1}};
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(h.logs().empty());
}

}  // namespace
}  // namespace pilgrim

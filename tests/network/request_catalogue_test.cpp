// The request declarations as `pilgrim-sim --codes` lists them, against what the layer sends.
#include "network/request_catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "harness.h"

namespace pilgrim::testing {
namespace {

using namespace messagecode;

// Each declaration sends a sample of itself through the real service, so the catalogue's letters
// are checked against what reaches the host and not against another list.
TEST(RequestCatalogue, EveryDeclarationSendsExactlyItsDeclaredLettersInOrder) {
  Harness h;
  const auto& entries = h.client.get<RequestCatalogue>().entries();
  ASSERT_FALSE(entries.empty());
  for (const auto& r : entries) {
    SCOPED_TRACE(std::string(r.name) + " " + std::string(r.codeName));
    EXPECT_EQ(messageCodeOf(r.codeName), r.code);
    // Marking on each pass keeps requests apart when one code has several declarations, as
    // C_UI_PUTON_EQUIPS does.
    h.mark();
    r.sendSample(h.client.get<ResponseService>());
    auto sent = h.sent(r.code);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->letters, r.letters());
    // Just the number of values is compared; what the sample puts in them is left open.
    EXPECT_EQ(sent[0]->values.size(), r.fields.size());
  }
}

TEST(RequestCatalogue, EachRequestNamesItsFields) {
  Harness h;
  const auto& catalogue = h.client.get<RequestCatalogue>();
  // Collects the descriptions of a code in catalogue order, so the expected lists depend on the
  // order of declaration as well.
  auto shapes = [&](std::uint32_t code) {
    std::vector<std::string> out;
    for (const RequestInfo* r : catalogue.of(code)) out.push_back(r->describe());
    return out;
  };
  using Shapes = std::vector<std::string>;
  // A description gives the wire letter and then the field name, with fields parted by commas; a
  // request without fields reads "(none)".
  EXPECT_EQ(shapes(C_UI_USE_PROP), (Shapes{"b pos, h count"}));
  EXPECT_EQ(shapes(C_UI_VIEW_EQUIPS), (Shapes{"b kind, i partnerId, b slot, b opening"}));
  EXPECT_EQ(shapes(C_UI_EQUIP_ENCHANT), (Shapes{"b mode, i partnerId, b slot"}));
  EXPECT_EQ(shapes(C_UI_ADD_STONE_SUCCESS), (Shapes{"i partnerId, b slot, b hole, b gemId"}));
  EXPECT_EQ(shapes(C_EXIT_GAME_SERVER), (Shapes{"h x, h y"}));
  EXPECT_EQ(shapes(C_UI_CONNECTI_GM), (Shapes{"w text, b kind"}));
  EXPECT_EQ(shapes(C_UI_ENTER_SERVER), (Shapes{"(none)"}));
  // A code sent in two shapes lists both.
  EXPECT_EQ(shapes(C_UI_PUTON_EQUIPS), (Shapes{"b pos", "b pos, b hero, i partnerId"}));
  // A code no built feature sends.
  EXPECT_TRUE(shapes(C_UI_CHARGE).empty());
}

TEST(RequestCatalogue, NoRecordIsDeclaredTwice) {
  Harness h;
  // The key is the code name plus the whole description, so one code may appear in two shapes but
  // not twice in the same one. The name is a view into the catalogue, which h keeps alive during
  // the loop.
  std::set<std::pair<std::string_view, std::string>> seen;
  for (const auto& r : h.client.get<RequestCatalogue>().entries()) {
    // insert reports false in second when the pair is already in the set.
    EXPECT_TRUE(seen.insert({r.codeName, r.describe()}).second)
        << r.codeName << " " << r.describe() << " is declared twice";
  }
}

}  // namespace
}  // namespace pilgrim::testing

// Another player's view: the view opens only when its request completes, showing the viewed
// player whichever row is chosen; a partner's equipment is fetched once a view, with the view's
// cross-server flag as given; slot numbers outside the seven are skipped; the selected row takes
// no tap; the change of account empties the view.
#include <gtest/gtest.h>

#include <string>

#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "harness.h"
#include "network/codes.h"
#include "playerinfo/chakan_handle.h"
#include "playerinfo/chakan_screen.h"
#include "kit/openers.h"

namespace pilgrim::testing {
namespace {

using playerinfo::ChakanHandle;

sim::PushWriter viewPush(std::int64_t id, int partners) {
  sim::PushWriter w;
  w.i(id).s("hero").s("孙悟空").s("").b(3).h(50).i(9000).i(120).b(0).b(2).b(1).s("甲").s("乙").b(2)
      .w("齐天<大圣>").s("白骨").b(0).b(1).b(partners);
  for (int k = 1; k <= partners; ++k) {
    w.i(5000 + k).s("pet").s("伙伴" + std::to_string(k)).h(40).i(800).b(1).h(1).h(2).h(3).h(4).b(2);
  }
  return w;
}
// Equipment of the player (partner 0) or of a partner: the slots given, all empty.
sim::PushWriter equipPush(std::int64_t partner, std::vector<int> slots) {
  sim::PushWriter w;
  if (partner == 0) {
    w.b(1);
  } else {
    w.b(0).i(partner);
  }
  w.b(static_cast<int>(slots.size()));
  for (int s : slots) w.b(s).b(-1);
  return w;
}

struct View {
  ChakanHandle& handle() { return h.client.get<ChakanHandle>(); }
  void open(std::int64_t id, std::optional<std::int64_t> cross = std::nullopt, int partners = 2) {
    h.client.get<Openers>().open(openers::ziliao_Open, id, std::optional<ProxyPtr>(), cross);
    h.push(modcode::UI_TYPE_VIEW_PLAYER_MERGODHOOD, viewPush(id, partners));
    h.push(modcode::UI_TYPE_VIEW_MER, equipPush(0, {0, 1}));
    h.complete(messagecode::C_UI_VIEW_PLAYER_MERGODHOOD);
  }
  void tapRow(int row) {
    auto list = h.widget("chakan_ziliao", "ListScroll82");
    host::WidgetEvent ev;
    ev.index = row;
    list->setSelectedIndex(row);
    list->fire(host::EventKind::ListIndex, 0, ev);
    auto node = h.widget("chakan_ziliao", "ListScroll82[" + std::to_string(row) + "]/KXWidget21");
    if (node) h.tap(*node, 5);
  }
  std::string text(const char* target) { return h.widget("chakan_ziliao", target)->getString(); }
  Harness h;
};

TEST(PlayerView, OpensOnItsCompletionWithThePlayersHeader) {
  View g;
  g.h.client.get<Openers>().open(openers::ziliao_Open, std::int64_t{77}, std::optional<ProxyPtr>(),
                                 std::optional<std::int64_t>());
  g.h.push(modcode::UI_TYPE_VIEW_PLAYER_MERGODHOOD, viewPush(77, 2));
  EXPECT_FALSE(g.h.screen("chakan_ziliao")) << "a push alone opens nothing";
  g.h.complete(messagecode::C_UI_VIEW_PLAYER_MERGODHOOD);
  ASSERT_TRUE(g.h.screen("chakan_ziliao"));
  EXPECT_EQ(g.text("KXLabel69"), "孙悟空");
  EXPECT_EQ(g.text("KXLabel71"), "50级");
  EXPECT_EQ(g.text("KXLabel67"), "白骨");
  EXPECT_EQ(g.text("KXBMPLabel47"), "3");
  EXPECT_EQ(g.h.widget("chakan_ziliao", "ListScroll82")->getListNodeCount(), 3);
  // The motto is the player's own text: it shows as written.
  std::string motto;
  for (const auto& c : g.h.widget("chakan_ziliao", "KXTextPic57")->getChildren()) motto += c->getString();
  EXPECT_EQ(motto, "齐天<大圣>");
}

TEST(PlayerView, APartnersEquipmentIsFetchedOnceAViewWithTheFlagGiven) {
  struct Case {
    std::optional<std::int64_t> given;
    std::int64_t sent;
  };
  for (const Case& c : {Case{std::nullopt, 0}, Case{std::int64_t{0}, 0}, Case{std::int64_t{1}, 1}}) {
    SCOPED_TRACE(c.sent);
    View g;
    g.h.mark();
    g.open(77, c.given);
    EXPECT_EQ(g.h.sent(messagecode::C_UI_VIEW_PLAYER_MERGODHOOD)[0]->values, values(77, c.sent));
    g.h.mark();
    g.tapRow(1);
    auto asked = g.h.sent(messagecode::C_UI_VIEW_FREIENDMER);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->values, values(77, 5001, c.sent));
    g.h.push(modcode::UI_TYPE_VIEW_MER, equipPush(5001, {2}));
    g.h.complete(messagecode::C_UI_VIEW_FREIENDMER);
    EXPECT_EQ(g.text("KXLabel69"), "孙悟空") << "the header stays the player's";
    EXPECT_TRUE(g.h.widget("chakan_ziliao", "KXWidget103")->isVisible());
    // Another row, then the partner again: nothing more is asked; the player's row asks nothing.
    g.h.mark();
    g.tapRow(0);
    g.tapRow(1);
    g.tapRow(1);  // the selected row takes no tap
    EXPECT_TRUE(g.h.sent(messagecode::C_UI_VIEW_FREIENDMER).empty());
  }
}

TEST(PlayerView, SlotsOutsideTheSevenAreSkippedAndTheRestKept) {
  View g;
  g.open(77);
  g.h.mark();
  g.h.push(modcode::UI_TYPE_VIEW_MER, equipPush(0, {7, 3, -1}));
  EXPECT_TRUE(g.h.logged("player view equipment: slot 7 is not one of the seven; skipped"));
  EXPECT_TRUE(g.h.logged("player view equipment: slot -1 is not one of the seven; skipped"));
  EXPECT_FALSE(g.h.host.net().pushWasShort());
  // A cut push stages nothing; an equipment push for a partner not in the view changes no row.
  g.h.push(modcode::UI_TYPE_VIEW_MER, sim::PushWriter().b(0).i(5001).b(2).b(0));
  EXPECT_TRUE(g.h.logged("player view equipment: the push ended early"));
  g.h.push(modcode::UI_TYPE_VIEW_MER, equipPush(9999, {0}));
  g.handle().fitRolePetsEquips();
  EXPECT_FALSE(g.handle().Chakan_data()[1].zbs);
  EXPECT_FALSE(g.handle().Chakan_data()[2].zbs);
}

TEST(PlayerView, TheChangeOfAccountEmptiesTheView) {
  View g;
  g.open(77, std::int64_t{1});
  ASSERT_FALSE(g.handle().Chakan_data().empty());
  g.h.client.get<Resets>().run(Reset::ScriptTables);
  EXPECT_TRUE(g.handle().Chakan_data().empty());
  EXPECT_EQ(g.handle().crossFlag(), 0);
}

}  // namespace
}  // namespace pilgrim::testing

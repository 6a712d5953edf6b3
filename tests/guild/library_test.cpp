// The guild's library view: the library's pushes while it is open and after the window closed,
// and the upgrade's particle, which quick upgrades replace rather than pile up.
#include <gtest/gtest.h>

#include <string>

#include "framework/constants.h"
#include "guild/faction_handle.h"
#include "guild/guild_window.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

using guild::GuildWindow;

// A tap on event row `row` of the my-guild page, the list told of the row first.
void tapEvent(Harness& h, int row) {
  auto list = h.widget("bangpai_main", "bangpai_wdbp/ListScroll100");
  ASSERT_TRUE(list);
  host::WidgetEvent ev;
  ev.index = row;
  list->fire(host::EventKind::ListIndex, 0, ev);
  auto button = h.widget("bangpai_main", "bangpai_wdbp/ListScroll100[" + std::to_string(row) + "]/KXWidget97");
  ASSERT_TRUE(button);
  h.tap(*button, 5);
}

sim::PushWriter allBooks(std::int64_t firstLevel) {
  sim::PushWriter p;
  p.b(-1);
  p.b(firstLevel).b(0).h(10).i(100);
  for (int k = 1; k < 8; ++k) p.b(1).b(0).h(5).i(100);
  return p;
}

struct LibraryView : ::testing::Test {
  Harness h;
  void SetUp() override {
    auto& hero = h.host.gameCore().hero;
    hero.props[31] = 7;
    hero.props[33] = 300;
    h.client.ops().call("Faction_main_Open", {});
    h.push(modcode::UI_TYPE_VIEW_MYALLY_INFO,
           sim::PushWriter().b(0).b(4).l(1200).l(98765).h(18).h(0).s("旧"));
    h.complete(messagecode::C_UI_VIEW_MYALLY_INFO);
    tapEvent(h, 1);
    h.push(modcode::UI_TYPE_Ally_GOLDCLUB, allBooks(2));
    h.complete(messagecode::C_UI_ALLY_ACTIVITY_EVENT);
    ASSERT_EQ(GuildWindow::find(h.client)->currentView(), 6);
    h.mark();
  }
  std::string text(const std::string& target) {
    auto n = h.widget("bangpai_main", "bangpai_cjg/" + target);
    return n ? n->getString() : "(none)";
  }
  // The particles under the upgrade's tag on the window's form.
  int particles() {
    auto form = GuildWindow::find(h.client)->form;
    int n = 0;
    for (const auto& child : form->getChildren()) {
      if (child->getTag() == CHILD_TAGID[5]) ++n;
    }
    return n;
  }
};

TEST_F(LibraryView, APushWhileTheWindowIsOpenRedrawsItAndOneAfterItClosedDrawsNothing) {
  EXPECT_EQ(text("KXLabel390"), "2级");
  h.push(modcode::UI_TYPE_Ally_GOLDCLUB, sim::PushWriter().b(0).b(3).b(0).h(15).i(500));
  EXPECT_EQ(text("KXLabel390"), "3级");
  EXPECT_EQ(text("KXLabel397"), "500");
  ASSERT_TRUE(h.tap("bangpai_main", "KXWidget2"));
  h.wait(1);
  ASSERT_FALSE(GuildWindow::find(h.client));
  h.mark();
  h.push(modcode::UI_TYPE_Ally_GOLDCLUB, allBooks(4));
  EXPECT_EQ(h.client.get<guild::FactionHandle>().Faction_cjg()[0].level, 4);
  for (auto* e : h.since()) EXPECT_NE(e->kind, sim::JournalEntry::Kind::Host) << e->what;
}

TEST_F(LibraryView, TwoUpgradesInQuickSuccessionLeaveOneParticle) {
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(h.tap("bangpai_main", "bangpai_cjg/KXWidget469"));
    h.complete(messagecode::C_UI_ALLY_BOOK_UP_LVL);
  }
  EXPECT_EQ(h.sent(messagecode::C_UI_ALLY_BOOK_UP_LVL).size(), 2u);
  EXPECT_EQ(h.hostCalls("ParticleUtils.playParticleWithId").size(), 2u);
  EXPECT_EQ(particles(), 1);
}

}  // namespace
}  // namespace pilgrim::testing

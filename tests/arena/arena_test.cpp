// The arena beyond its scenarios: the pushes that change nothing, the views that wait for the one
// out and the failed one that lets the next go, the opening that never comes from a push, a
// completion without its page's push, the ranking fetched once per screen and the row's player,
// the report's five lines a step, and the exchange dialog's largest count when the price is
// missing or large.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/arena_screen.h"
#include "arena/pk_handle.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

using arena::PKHandle;

void rival(sim::PushWriter& w, std::int64_t id, std::int64_t realm) {
  w.i(id).b(0).b(0).b(0).h(30).b(realm).s("对手" + std::to_string(id)).i(5000).i(id - 200).b(0)
      .h(0).s("hero");
}
sim::PushWriter challengePush(std::int64_t left, std::int64_t cd) {
  sim::PushWriter w;
  w.b(left).i(cd).h(20).b(5).b(0).i(88).i(3);
  for (std::int64_t id = 201; id <= 204; ++id) rival(w, id, 0);
  return w;
}
sim::PushWriter reportPush(int lines) {
  sim::PushWriter w;
  w.b(3).i(0).h(20).b(5).b(0).i(88).i(3).i(40).i(9).i(12).h(50).i(300).s("").b(lines);
  for (int k = 1; k <= lines; ++k) w.w("<S s='20' t='第" + std::to_string(k) + "场' />");
  return w;
}
sim::PushWriter exchangePush(std::int64_t price, std::int64_t limit,
                             const std::string& desc = "回血") {
  return sim::PushWriter().b(3).i(0).h(0).b(5).b(0).b(1).i(501).b(0).h(12).s("灵丹").i(price).i(1)
      .b(limit).i(-1).h(0).w(desc).b(1);
}

struct Arena {
  PKHandle& pk() { return h.client.get<PKHandle>(); }
  void open(int page, const sim::PushWriter& push, std::uint16_t module) {
    h.client.ops().call("PK_Main_Open", {Value(page)});
    h.push(module, push);
    h.complete(messagecode::C_UI_VIEW_ARENA);
  }
  bool isOpen() { return arena::ArenaScreen::find(h.client) != nullptr; }
  std::string text(const std::string& target) { return h.widget("jingji_01", target)->getString(); }
  Harness h;
};

TEST(ArenaReaders, ACutPushChangesNothingAndAMissingRealmTakesRowOne) {
  Arena g;
  g.h.push(modcode::UI_TYPE_VIEW_ARENA_CHALLENGE, challengePush(3, 125));
  ASSERT_EQ(g.pk().PK_DATA().challenge.size(), 4u);
  EXPECT_EQ(g.pk().PK_DATA().challenge[1].levelText(), "30级");
  EXPECT_EQ(g.pk().PK_DATA().challenge[1].rankText(), "2名");
  // Realm 0 + 1 is row 1; a realm past the table takes row 1's colour too.
  sim::PushWriter w;
  w.i(89);
  rival(w, 301, 0);
  rival(w, 302, 120);
  rival(w, 303, 1);
  rival(w, 304, 2);
  g.h.push(539, w);
  const auto& r = g.pk().PK_DATA().challenge;
  EXPECT_EQ(r[1].namecolor, r[0].namecolor);
  EXPECT_EQ(g.pk().PK_DATA().report.ranking, 89);
  // Three rivals where four are read: logged, the four of before stay.
  sim::PushWriter cut;
  cut.i(90);
  for (std::int64_t id = 401; id <= 403; ++id) rival(cut, id, 0);
  g.h.mark();
  g.h.push(539, cut);
  EXPECT_TRUE(g.h.logged("arena rivals push: it ended early"));
  EXPECT_EQ(g.pk().PK_DATA().challenge[0].id, 301);
  EXPECT_EQ(g.pk().PK_DATA().report.ranking, 89);
  g.h.push(modcode::UI_TYPE_VIEW_ARENA_EXCHANGE, sim::PushWriter().b(3).i(0).h(0).b(5).b(0).b(2).i(1));
  EXPECT_TRUE(g.h.logged("arena exchange push: it ended early"));
  EXPECT_EQ(g.pk().PK_DATA().header->remaintimes, 3);
}

TEST(ArenaOpening, OnlyTheCompletionOpensAndAPageWithoutItsPushDrawsEmpty) {
  Arena g;
  // A push alone never opens the arena.
  g.h.push(modcode::UI_TYPE_VIEW_ARENA_CHALLENGE, challengePush(3, 0));
  EXPECT_FALSE(g.isOpen());
  // A page outside 0-2 empties the state and asks nothing.
  g.h.mark();
  g.h.client.ops().call("PK_Main_Open", {Value(3)});
  EXPECT_TRUE(g.h.sent(messagecode::C_UI_VIEW_ARENA).empty());
  EXPECT_TRUE(g.pk().PK_DATA().challenge.empty());
  // A completion without its page's push: the arena opens on an empty page.
  g.h.client.ops().call("PK_Main_Open", {Value(1)});
  g.h.complete(messagecode::C_UI_VIEW_ARENA);
  ASSERT_TRUE(g.isOpen());
  EXPECT_EQ(g.text("KXLabel210"), "");
  EXPECT_EQ(g.text("KXLabel242"), "00:00:00");
  EXPECT_EQ(g.text("KXLabel1110"), "0胜");
  EXPECT_EQ(g.h.widget("jingji_01", "ListScroll145")->getListNodeCount(), 0);
  // A failed opening leaves the arena as it was: closed.
  ASSERT_TRUE(g.h.tap("jingji_01", "jingji_01_KXWidget67_TouchUpInside"));
  g.h.client.ops().call("PK_Main_Open", {Value(0)});
  g.h.complete(messagecode::C_UI_VIEW_ARENA, 1);
  EXPECT_FALSE(g.isOpen());
}

TEST(ArenaScreen, AChallengePushWhileOpenRedrawsAndOneWhileClosedDrawsNothing) {
  Arena g;
  g.open(2, exchangePush(100, 5), modcode::UI_TYPE_VIEW_ARENA_EXCHANGE);
  ASSERT_TRUE(g.isOpen());
  EXPECT_EQ(g.h.widget("jingji_01", "KXTablepage245")->getCurrentIndex(), 2);
  // A challenge push while the exchange shows switches to the challenge page.
  g.h.push(modcode::UI_TYPE_VIEW_ARENA_CHALLENGE, challengePush(4, 10));
  EXPECT_EQ(g.h.widget("jingji_01", "KXTablepage245")->getCurrentIndex(), 0);
  EXPECT_EQ(g.text("KXLabel210"), "4");
  EXPECT_EQ(g.text("KXLabel242"), "00:00:10");
  auto label = g.h.widget("jingji_01", "KXLabel210");
  ASSERT_TRUE(g.h.tap("jingji_01", "jingji_01_KXWidget67_TouchUpInside"));
  g.h.push(modcode::UI_TYPE_VIEW_ARENA_CHALLENGE, challengePush(6, 10));
  EXPECT_EQ(label->getString(), "4");
  EXPECT_FALSE(g.isOpen());
}

TEST(ArenaScreen, AViewAskedWhileOneIsOutWaitsForItsCompletion) {
  Arena g;
  g.open(0, challengePush(3, 0), modcode::UI_TYPE_VIEW_ARENA_CHALLENGE);
  g.h.mark();
  ASSERT_TRUE(g.h.tap("jingji_01", "KXWidget103"));  // the ranking: b:3
  ASSERT_TRUE(g.h.tap("jingji_01", "KXWidget250"));  // new rivals, while the ranking is out
  auto asked = g.h.sent(messagecode::C_UI_VIEW_ARENA);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]->values, values(3));
  g.h.push(modcode::UI_TYPE_VIEW_ARENA_RANKS,
           sim::PushWriter().b(2).i(77).b(0).s("甲").s("").b(3).h(40).i(78).b(1).s("乙").s("").b(0)
               .h(39));
  g.h.mark();
  g.h.complete(messagecode::C_UI_VIEW_ARENA);
  // The ranking opened from its own completion; then the rivals went.
  EXPECT_TRUE(g.h.screen("jingji_07"));
  asked = g.h.sent(messagecode::C_UI_VIEW_ARENA);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]->values, values(4));
  EXPECT_EQ(g.h.widget("jingji_07", "ListScroll203[0]/KXBMPLabel270")->getString(), "3");
  EXPECT_EQ(g.h.widget("jingji_07", "ListScroll203[1]/KXBMPLabel270")->getString(), "");
  EXPECT_TRUE(g.h.widget("jingji_07", "ListScroll203[1]/KXWidget864")->isVisible());
  // The row opens the player of this list.
  g.h.mark();
  g.h.widget("jingji_07", "ListScroll203")->setSelectedIndex(1);
  host::WidgetEvent ev;
  ev.index = 1;
  g.h.widget("jingji_07", "ListScroll203")->fire(host::EventKind::ListIndex, 0, ev);
  g.h.tap(*g.h.widget("jingji_07", "ListScroll203[1]/KXWidget216"), 5);
  auto viewed = g.h.sent(messagecode::C_UI_VIEW_PLAYER_MERGODHOOD);
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_EQ(viewed[0]->values, values(78, 0));
  // Closed and opened again on this arena: no second request.
  ASSERT_TRUE(g.h.tap("jingji_07", "KXWidget861"));
  g.h.mark();
  ASSERT_TRUE(g.h.tap("jingji_01", "KXWidget103"));
  EXPECT_TRUE(g.h.sent(messagecode::C_UI_VIEW_ARENA).empty());
  EXPECT_TRUE(g.h.screen("jingji_07"));
}

TEST(ArenaScreen, AFailedViewLetsTheNextWaitingOneGoAtOnceWithItsOwnPage) {
  Arena g;
  g.open(0, challengePush(3, 0), modcode::UI_TYPE_VIEW_ARENA_CHALLENGE);
  std::vector<std::int64_t> ran;
  auto ask = [&](std::int64_t page) {
    g.pk().PK_OpenForm_By_Type([&ran, page] { ran.push_back(page); }, page);
  };
  g.h.mark();
  ask(3);
  ask(1);
  ask(2);
  auto asked = g.h.sent(messagecode::C_UI_VIEW_ARENA);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]->values, values(3));
  // The ranking fails: the report, which waited, goes at once.
  g.h.mark();
  g.h.complete(messagecode::C_UI_VIEW_ARENA, 1);
  asked = g.h.sent(messagecode::C_UI_VIEW_ARENA);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]->values, values(1));
  EXPECT_TRUE(ran.empty());
  // The report fails too: the exchange goes.
  g.h.mark();
  g.h.complete(messagecode::C_UI_VIEW_ARENA, 1);
  asked = g.h.sent(messagecode::C_UI_VIEW_ARENA);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]->values, values(2));
  g.h.complete(messagecode::C_UI_VIEW_ARENA);
  EXPECT_EQ(ran, (std::vector<std::int64_t>{2}));
  // Nothing waits any more: the next view goes at once, with its own page and callback.
  g.h.mark();
  ask(0);
  asked = g.h.sent(messagecode::C_UI_VIEW_ARENA);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]->values, values(0));
  g.h.complete(messagecode::C_UI_VIEW_ARENA);
  EXPECT_EQ(ran, (std::vector<std::int64_t>{2, 0}));
  g.h.mark();
  g.h.complete(messagecode::C_UI_VIEW_ARENA);
  EXPECT_TRUE(g.h.sent(messagecode::C_UI_VIEW_ARENA).empty()) << "nothing was left to go";
}

TEST(ArenaScreen, TheReportShowsFiveLinesAtFirstAtEveryVisit) {
  Arena g;
  g.open(1, reportPush(12), modcode::UI_TYPE_VIEW_ARENA_LOG);
  EXPECT_EQ(g.h.widget("jingji_01", "ListScroll145")->getListNodeCount(), 5);
  EXPECT_EQ(g.text("KXLabel1110"), "12胜");
  host::WidgetEvent ev;
  ev.index = 0;
  auto tabs = g.h.widget("jingji_01", "KXTablepage245");
  tabs->setCurrentSelectedIndex(0);
  tabs->fire(host::EventKind::TabIndex, 0, ev);
  g.h.push(modcode::UI_TYPE_VIEW_ARENA_CHALLENGE, challengePush(3, 0));
  g.h.complete(messagecode::C_UI_VIEW_ARENA);
  ev.index = 1;
  tabs->setCurrentSelectedIndex(1);
  tabs->fire(host::EventKind::TabIndex, 0, ev);
  g.h.push(modcode::UI_TYPE_VIEW_ARENA_LOG, reportPush(7));
  g.h.complete(messagecode::C_UI_VIEW_ARENA);
  EXPECT_EQ(g.h.widget("jingji_01", "ListScroll145")->getListNodeCount(), 5);
}

TEST(ArenaExchange, TheLargestCountWithAMissingOrALargePrice) {
  struct Case {
    std::int64_t price, limit, honor;
    std::string count, total;
  };
  const Case cases[] = {
      {100, 5, 250, "2/5", "200"},
      {100, 5, 50, "1/5", "100"},
      {0, 5, 250, "5/5", "0"},             // no price: the limit, never a division by zero
      {0, -1, 250, "999/999", "0"},
      {2000000000, -1, 2147483647, "1/999", "2000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    Arena g;
    g.h.host.gameCore().hero.props[35] = c.honor;
    g.open(2, exchangePush(c.price, c.limit), modcode::UI_TYPE_VIEW_ARENA_EXCHANGE);
    auto dialog = arena::ExchangeDialog::open(g.h.client, std::int64_t{0});
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(g.h.tap("jingji_09", "KXWidget255"));
    EXPECT_EQ(g.h.widget("jingji_09", "KXLabel252")->getString(), c.count);
    EXPECT_EQ(g.h.widget("jingji_09", "KXLabel384")->getString(), c.total);
  }
  // Price times count in 64 bits: 999 units at the largest 32-bit price.
  Arena g;
  g.open(2, exchangePush(2147483647, -1), modcode::UI_TYPE_VIEW_ARENA_EXCHANGE);
  arena::ExchangeDialog::open(g.h.client, std::int64_t{0});
  ASSERT_TRUE(g.h.tap("jingji_09", "KXWidget253"));  // down from 1 wraps to 999
  EXPECT_EQ(g.h.widget("jingji_09", "KXLabel252")->getString(), "999/999");
  EXPECT_EQ(g.h.widget("jingji_09", "KXLabel384")->getString(), "2145336163353");
}

// The server writes a good's description in markup, which draws as written; one that is not
// markup shows as itself in one span of size 20.
TEST(ArenaExchange, TheDescriptionDrawsItsMarkupOrElseShowsAsOnePlainSpan) {
  const host::Color3 white{255, 255, 255};
  struct Case {
    const char* what;
    std::string desc;
    std::vector<sim::TextSpan> spans;
  };
  const Case cases[] = {
      {"markup", "<P><S s='18' t='回血' r='255' g='1' b='1'/><S t='500'/></P>",
       {{"回血", 18, {255, 1, 1}}, {"500", 20, white}}},
      {"plain text with brackets", "<灵丹> & '药'", {{"<灵丹> & '药'", 20, white}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Arena g;
    g.open(2, exchangePush(100, 5, c.desc), modcode::UI_TYPE_VIEW_ARENA_EXCHANGE);
    ASSERT_TRUE(arena::ExchangeDialog::open(g.h.client, std::int64_t{0}));
    auto holder = g.h.widget("jingji_09", "KXTextPic278");
    ASSERT_TRUE(holder);
    const auto shown = holder->getChildren();
    ASSERT_EQ(shown.size(), 1u);
    const auto& spans = static_cast<sim::Node&>(*shown[0]).spans;
    ASSERT_EQ(spans.size(), c.spans.size());
    for (std::size_t k = 0; k < spans.size(); ++k) {
      EXPECT_EQ(spans[k].text, c.spans[k].text) << k;
      EXPECT_EQ(spans[k].size, c.spans[k].size) << k;
      EXPECT_EQ(spans[k].color, c.spans[k].color) << k;
    }
  }
}

}  // namespace
}  // namespace pilgrim::testing

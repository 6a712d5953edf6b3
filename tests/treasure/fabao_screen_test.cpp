// The magic treasure screen beyond what the scenario shows: the page dots for one to five pages,
// the stars of an at-once and a step upgrade, the top stage, the three outcomes of unlock-or-use,
// a second touch on the highlighted cell, a close during the bar's animation, and pushes that
// only store while the screen is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/countdown.h"
#include "harness.h"
#include "network/codes.h"
#include "treasure/fabao_handle.h"
#include "treasure/fabao_screen.h"

namespace pilgrim::testing {
namespace {

using treasure::FabaoHandle;
using treasure::FabaoScreen;

struct Listed {
  std::int64_t state = 0;
  std::int64_t mark = 0;
};

sim::PushWriter listPush(const std::vector<Listed>& entries, std::int64_t fragments = 9) {
  sim::PushWriter w;
  w.b(static_cast<std::int64_t>(entries.size()));
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const std::string n = std::to_string(k + 1);
    w.b(entries[k].state).b(static_cast<std::int64_t>(k) + 11).s("宝" + n).s("fb_" + n)
        .b(entries[k].mark);
  }
  w.i(fragments);
  return w;
}

sim::PushWriter currentPush(std::int64_t stars, std::int64_t canUp, std::int64_t stage = 3,
                            const std::string& desc = "描述") {
  sim::PushWriter w;
  w.b(0).b(11).s("宝1").s("说明").s("fb_1").w(desc).b(stage).b(stars);
  for (int k = 1; k <= 8; ++k) w.i(k);
  w.b(canUp);
  if (canUp == 1) w.i(1).i(500);
  w.b(0);
  return w;
}

// Kind 0 the initial treasure, 1 fragments (need 5), 2 VIP level (12).
sim::PushWriter detailPush(std::int64_t kind, std::int64_t have = 3) {
  sim::PushWriter w;
  w.w("说明").b(kind);
  if (kind > 0) w.h(kind == 1 ? 5 : 12);
  if (kind == 1) w.i(have);
  for (int k = 1; k <= 8; ++k) w.i(k);
  return w;
}

struct Screen {
  Harness h;
  explicit Screen(const std::vector<Listed>& entries, std::int64_t power = 35) {
    h.host.gameCore().hero.props[treasure::treasure_prop::DivinePower] = power;
    h.host.gameCore().hero.props[treasure::treasure_prop::Qiling] = 300;
    h.client.ops().call("MagicKey_Open");
    h.push(modcode::UI_TYPE_VIEW_FABAOPATTERNLIST, listPush(entries));
    h.push(modcode::UI_TYPE_VIEW_FABAO, currentPush(2, 1));
    h.complete(messagecode::C_UI_VIEW_FABAO);
  }
  FabaoHandle& fabao() { return h.client.get<FabaoHandle>(); }
  sim::NodePtr w(const std::string& target) { return h.widget("fabao2", target); }
  std::string text(const std::string& target) {
    auto n = w(target);
    EXPECT_TRUE(n) << target;
    return n ? n->getString() : "<no widget " + target + ">";
  }
  std::optional<host::Picture> picture(const std::string& target) {
    auto n = w(target);
    EXPECT_TRUE(n) << target;
    return n ? n->getWidgetState(0) : std::nullopt;
  }
  // The values of the one request of `code` sent since the last mark.
  List sentValues(std::uint32_t code) {
    auto sent = h.sent(code);
    EXPECT_EQ(sent.size(), 1u) << code;
    return sent.empty() ? List{} : sent[0]->values;
  }
  void toGrid(const std::vector<Listed>& entries, std::int64_t kind = 0) {
    EXPECT_TRUE(h.tap("fabao2", "stateChange_Widget_Event_TouchUpInside"));
    h.push(modcode::UI_TYPE_VIEW_FABAOPATTERNLIST, listPush(entries));
    h.push(modcode::UI_TYPE_VIEW_FABAOPATTERN, detailPush(kind));
    h.complete(messagecode::C_UI_VIEW_FABAOPATTERN_LIST);
    h.wait(0.4);
  }
  // Touches cell `cell` (0-5) of the page shown and answers its detail when it is fetched.
  void touchCell(int cell, std::optional<sim::PushWriter> detail = std::nullopt) {
    h.mark();
    // The view reports the touched cell before the cell's own event.
    host::WidgetEvent ev;
    ev.index = cell;
    ev.nodeId = 1;
    w("fabaomain2/KXBackpackNew506")->fire(host::EventKind::ListIndex, 0, ev);
    EXPECT_TRUE(h.tap("fabao2", "fabaomain2/KXBackpackNew506[" + std::to_string(cell) +
                                    "]/KXWidget453"));
    if (detail) {
      h.push(modcode::UI_TYPE_VIEW_FABAOPATTERN, *detail);
      h.complete(messagecode::C_UI_VIEW_FABAOPATTERN_LIST);
    }
  }
};

std::vector<Listed> treasures(int n, int inUse = 1) {
  std::vector<Listed> v(static_cast<std::size_t>(n));
  v[static_cast<std::size_t>(inUse - 1)].state = 2;
  return v;
}

TEST(TreasureScreen, ThePageDotsStandByThePageCountAndPagesPastThreeLightNone) {
  struct Case {
    int treasures;
    std::vector<bool> shown;
    std::vector<float> x;
    bool bounces;
  };
  const Case cases[] = {
      {6, {true, false, false}, {281}, false},
      {7, {true, true, false}, {246, 316}, true},
      {18, {true, true, true}, {246, 281, 316}, true},
      {19, {true, true, true}, {246, 281, 316}, true},
      {30, {true, true, true}, {246, 281, 316}, true},
  };
  const char* const holders[] = {"fabaomain2/KXWidget296", "fabaomain2/KXWidget298",
                                 "fabaomain2/KXWidget299"};
  const char* const lights[] = {"fabaomain2/KXWidget139", "fabaomain2/KXWidget141",
                                "fabaomain2/KXWidget142"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.treasures);
    Screen s(treasures(c.treasures));
    s.toGrid(treasures(c.treasures));
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(s.w(holders[k])->isVisible(), c.shown[k]) << "dot " << k;
      if (k < c.x.size()) EXPECT_EQ(s.w(holders[k])->getPosition().x, c.x[k]) << "dot " << k;
    }
    EXPECT_EQ(s.w("fabaomain2/KXBackpackNew506")->isBounceable(), c.bounces);
    EXPECT_EQ(s.picture(lights[0]).value_or(host::Picture{}).id, 55);
    const int pages = (c.treasures + 5) / 6;
    if (pages <= 3) continue;
    // the fourth page and the last: no dot is lit, and the page still shows its treasures
    for (int page : {3, pages - 1}) {
      s.w("fabaomain2/KXBackpackNew506")->resetPageIndex(page + 1);
      for (const char* light : lights) {
        EXPECT_NE(s.picture(light).value_or(host::Picture{}).id, 55) << light;
      }
      EXPECT_EQ(s.text("fabaomain2/KXBackpackNew506[0]/KXLabel457"),
                "宝" + std::to_string(page * 6 + 1));
    }
    s.w("fabaomain2/KXBackpackNew506")->resetPageIndex(2);
    EXPECT_EQ(s.picture(lights[1]).value_or(host::Picture{}).id, 55);
  }
}

TEST(TreasureScreen, AStepUpgradeLightsItsStarAndAnAtOnceUpgradeRedrawsAll) {
  struct Case {
    const char* what;
    const char* button;
    std::int64_t stars;
    std::vector<bool> lit;  // after the upgrade, from two lit stars
  };
  const Case cases[] = {
      {"at once to 4", "fabaoUp_onetime_Widget_Event_TouchUpInside", 4, {1, 1, 1, 1, 0}},
      {"at once to 0", "fabaoUp_onetime_Widget_Event_TouchUpInside", 0, {0, 0, 0, 0, 0}},
      {"a step to 3", "fabao_Up_onebyone_Widget_Event_TouchUpInside", 3, {1, 1, 1, 0, 0}},
      {"a step to 1 of the next stage", "fabao_Up_onebyone_Widget_Event_TouchUpInside", 1,
       {1, 0, 0, 0, 0}},
      {"a step to 0 leaves the stars", "fabao_Up_onebyone_Widget_Event_TouchUpInside", 0,
       {1, 1, 0, 0, 0}},
  };
  const char* const stars[] = {"fabaomain1/KXWidget74", "fabaomain1/KXWidget77",
                               "fabaomain1/KXWidget78", "fabaomain1/KXWidget79",
                               "fabaomain1/KXWidget80"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s(treasures(2));
    ASSERT_TRUE(s.h.tap("fabao2", c.button));
    s.h.push(modcode::UI_TYPE_VIEW_FABAO, currentPush(c.stars, 1));
    s.h.mark();
    s.h.complete(messagecode::C_UI_FABAO_LVLUP);
    for (std::size_t k = 0; k < 5; ++k) {
      EXPECT_EQ(s.picture(stars[k]).value_or(host::Picture{}).id == 43, c.lit[k])
          << "star " << k + 1;
    }
    EXPECT_EQ(s.h.hostCalls("SkeletonPlayer.createInUI").size() >= 1, true);
  }
}

// The server writes the description in markup, which draws as written; a description that is
// not markup shows as itself, brackets and quotes too, in one span of size 20.
TEST(TreasureScreen, TheDescriptionDrawsItsMarkupOrElseShowsAsOnePlainSpan) {
  const host::Color3 white{255, 255, 255};
  struct Case {
    const char* what;
    std::string desc;
    std::vector<sim::TextSpan> spans;
  };
  const Case cases[] = {
      {"a container of two coloured spans",
       "<C><P><S s='24' t='能放' r='255' g='1' b='1'/><S t='烟火'/></P></C>",
       {{"能放", 24, {255, 1, 1}}, {"烟火", 20, white}}},
      {"a single span", "<S s='18' t='摇之生火'/>", {{"摇之生火", 18, white}}},
      {"plain text with brackets", "能放<烟火> & 'x'", {{"能放<烟火> & 'x'", 20, white}}},
      {"a broken tag", "<P><S t='open", {{"<P><S t='open", 20, white}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s(treasures(2));
    ASSERT_TRUE(s.h.tap("fabao2", "fabaoUp_onetime_Widget_Event_TouchUpInside"));
    s.h.push(modcode::UI_TYPE_VIEW_FABAO, currentPush(3, 1, 3, c.desc));
    s.h.complete(messagecode::C_UI_FABAO_LVLUP);
    auto holder = s.w("fabaomain/KXTextPic161");
    ASSERT_TRUE(holder);
    const auto shown = holder->getChildren();
    ASSERT_EQ(shown.size(), 1u) << "the description drawn once";
    const auto& spans = static_cast<sim::Node&>(*shown[0]).spans;
    ASSERT_EQ(spans.size(), c.spans.size());
    for (std::size_t k = 0; k < spans.size(); ++k) {
      EXPECT_EQ(spans[k].text, c.spans[k].text) << k;
      EXPECT_EQ(spans[k].size, c.spans[k].size) << k;
      EXPECT_EQ(spans[k].color, c.spans[k].color) << k;
    }
  }
}

TEST(TreasureScreen, AtTheTopTheUpgradeButtonsTakeNoTouches) {
  Screen s(treasures(2));
  ASSERT_TRUE(s.h.tap("fabao2", "fabaoUp_onetime_Widget_Event_TouchUpInside"));
  s.h.push(modcode::UI_TYPE_VIEW_FABAO, currentPush(5, 0, 10));
  s.h.complete(messagecode::C_UI_FABAO_LVLUP);
  EXPECT_EQ(s.text("fabaomain1/KXLabel86"), "已满级");
  EXPECT_EQ(s.text("fabaomain1/KXLabel394"), "十阶");
  for (const char* b : {"fabaomain1/KXWidget364", "fabaomain1/KXWidget365"}) {
    EXPECT_FALSE(s.w(b)->isTouchEnabled()) << b;
    EXPECT_TRUE(s.w(b)->isGray()) << b;
  }
  s.h.mark();
  s.h.tap(*s.w("fabaomain1/KXWidget364"));
  EXPECT_TRUE(s.h.sent(messagecode::C_UI_FABAO_LVLUP).empty());
}

TEST(TreasureScreen, AFragmentUnlockOwnsTheTreasureSpendsTheFragmentsAndDropsEveryDetail) {
  Screen s(treasures(3));
  s.toGrid(treasures(3));
  // the hint push that comes with an unlock names the third treasure
  s.h.push(modcode::UI_TYPE_REFRESH_HINT, sim::PushWriter().b(3).b(0).b(0).b(1));
  s.touchCell(1, detailPush(1, 7));
  EXPECT_EQ(s.text("fabaomain3/KXLabel191"), "需要法宝碎片：7/5");
  // enough fragments: the record's green
  EXPECT_EQ(s.w("fabaomain3/KXLabel191")->getColor().g, 255);
  ASSERT_TRUE(s.fabao().entry(2));
  s.h.mark();
  ASSERT_TRUE(s.h.tap("fabao2", "stateChange2_KXWidget277_Widget_Event_TouchUpInside"));
  EXPECT_EQ(s.sentValues(messagecode::C_UI_CHANGE_FABAO_PATTERN), values(12));
  s.h.complete(messagecode::C_UI_CHANGE_FABAO_PATTERN);
  EXPECT_EQ(s.fabao().entry(2)->state, 1);
  EXPECT_EQ(s.fabao().magic_data().deris, 2);
  EXPECT_EQ(s.text("KXLabel280"), "2");
  EXPECT_EQ(s.text("fabaomain3/KXLabel193"), "已经解锁");
  EXPECT_EQ(s.picture("fabaomain3/KXWidget277").value_or(host::Picture{}).id, 143);
  EXPECT_FALSE(s.w("fabaomain2/KXBackpackNew506[1]/KXWidget453")->isGray());
  // the latest flags became the marks: the third cell and the grid button carry one
  EXPECT_EQ(s.fabao().entry(3)->mark, 1);
  EXPECT_EQ(s.h.hostCalls("SkeletonPlayer.createInUI").size(), 3u);
  // the treasure in use is fetched again when it is next selected
  s.touchCell(0);
  EXPECT_EQ(s.sentValues(messagecode::C_UI_VIEW_FABAOPATTERN_LIST), values(11));
}

TEST(TreasureScreen, AVipTreasureClosesIntoTheRechargeWindow) {
  Screen s(treasures(3));
  s.toGrid(treasures(3));
  s.touchCell(2, detailPush(2));
  EXPECT_EQ(s.text("fabaomain3/KXLabel191"), "需要VIP等级：12");
  EXPECT_EQ(s.text("fabaomain3/KXLabel193"), "           ");
  ASSERT_TRUE(s.h.tap("fabao2", "stateChange2_KXWidget277_Widget_Event_TouchUpInside"));
  s.h.mark();
  s.h.complete(messagecode::C_UI_CHANGE_FABAO_PATTERN);
  s.h.wait(1);
  EXPECT_FALSE(s.h.client.get<Screens>().getselfByxml("fabao2"));
  EXPECT_EQ(s.h.sent(messagecode::C_UI_VIEW_CHARGE_VIP).size(), 1u) << "the recharge list is asked for";
}

TEST(TreasureScreen, UsingAnOwnedTreasureFliesItBackAsTheOneInUse) {
  std::vector<Listed> list = treasures(3);
  list[2].state = 1;
  Screen s(list);
  s.toGrid(list);
  s.touchCell(2, detailPush(1, 9));
  EXPECT_EQ(s.text("fabaomain3/KXLabel193"), "已经解锁");
  ASSERT_TRUE(s.h.tap("fabao2", "stateChange2_KXWidget277_Widget_Event_TouchUpInside"));
  s.h.push(modcode::UI_TYPE_VIEW_FABAO,
           sim::PushWriter().b(0).b(13).s("宝3").s("三号").s("fb_3").w("描述").b(6).b(1)
               .i(1).i(2).i(3).i(4).i(5).i(6).i(7).i(8).b(1).i(1).i(900).b(0));
  s.h.complete(messagecode::C_UI_CHANGE_FABAO_PATTERN);
  EXPECT_EQ(s.fabao().magic_data().cindex, 3);
  EXPECT_EQ(s.fabao().entry(1)->state, 1);
  EXPECT_EQ(s.text("fabaomain/KXLabel269"), "三号");
  EXPECT_EQ(s.text("fabaomain/KXLabel270"), "6阶");
  s.h.wait(0.4);
  EXPECT_EQ(FabaoScreen::find(s.h.client)->view(), FabaoScreen::View::Upgrade);
  EXPECT_EQ(s.picture("fabaomain2/KXBackpackNew506[2]/KXWidget455").value_or(host::Picture{}).id,
            100);
  EXPECT_FALSE(s.w("KXWidget48")->isVisible());
  EXPECT_TRUE(s.w("fabaomain/KXWidget295")->isVisible());
}

TEST(TreasureScreen, TheHighlightedCellTouchedAgainOnlyShakesItsChains) {
  Screen s(treasures(3));
  s.toGrid(treasures(3));
  s.touchCell(1, detailPush(1));
  s.touchCell(1);
  EXPECT_TRUE(s.h.sent(messagecode::C_UI_VIEW_FABAOPATTERN_LIST).empty());
  EXPECT_EQ(s.h.hostCalls("SkeletonPlayer.setAction").size(), 1u);
  // the treasure in use has no chains: touched again it does nothing
  s.touchCell(0, detailPush(0));
  s.touchCell(0);
  EXPECT_TRUE(s.h.hostCalls("SkeletonPlayer.setAction").empty());
  EXPECT_EQ(s.h.sounds().size(), 1u);
}

TEST(TreasureScreen, ClosingDuringTheBarsAnimationEndsItsTimer) {
  Screen s(treasures(2));
  ASSERT_TRUE(s.h.tap("fabao2", "addShentong_Widget_Event_TouchUpInside"));
  s.h.host.gameCore().hero.props[treasure::treasure_prop::DivinePower] = 85;
  s.h.complete(messagecode::C_UI_ADD_WITHGOLD);
  s.h.wait(0.5);
  const auto running = s.h.client.get<Countdowns>().table().size();
  ASSERT_TRUE(s.h.tap("fabao2", "fabao_Close_Widget_Event_TouchUpInside"));
  s.h.wait(1);
  // both the bar's timer and the 1 s countdown went with the screen
  EXPECT_EQ(s.h.client.get<Countdowns>().table().size(), running - 2);
}

TEST(TreasureScreen, PushesWhileOpenOnlyStoreUntilACompletionMerges) {
  Screen s(treasures(2));
  s.h.mark();
  s.h.push(modcode::UI_TYPE_VIEW_FABAO, currentPush(4, 1, 7));
  s.h.push(modcode::UI_TYPE_VIEW_FABAOPATTERNLIST, listPush(treasures(2)));
  EXPECT_EQ(s.text("fabaomain1/KXLabel394"), "三阶");
  EXPECT_EQ(s.text("fabaomain/KXLabel270"), "3阶");
  EXPECT_TRUE(s.h.hostCalls("ExtensionLib.initUIDownAnimPlay").empty());
  // closed, a push draws nothing either
  ASSERT_TRUE(s.h.tap("fabao2", "fabao_Close_Widget_Event_TouchUpInside"));
  s.h.wait(1);
  s.h.mark();
  s.h.push(modcode::UI_TYPE_VIEW_FABAO, currentPush(4, 1, 7));
  EXPECT_TRUE(s.h.hostCalls("ExtensionLib.initUIDownAnimPlay").empty());
}

}  // namespace
}  // namespace pilgrim::testing

namespace pilgrim::testing {
namespace {

TEST(TreasureScreen, TurningAPageSelectsItsFirstCellAndTurningBackTheOneInUse) {
  // the treasure in use is the third of the first page; the second page starts at the seventh
  Screen s(treasures(8, 3));
  s.toGrid(treasures(8, 3));
  EXPECT_EQ(s.picture("fabaomain2/KXBackpackNew506[2]/KXWidget221").value_or(host::Picture{}).id,
            139);
  s.h.mark();
  s.w("fabaomain2/KXBackpackNew506")->resetPageIndex(2);
  EXPECT_EQ(s.sentValues(messagecode::C_UI_VIEW_FABAOPATTERN_LIST), values(17));
  s.h.push(modcode::UI_TYPE_VIEW_FABAOPATTERN, detailPush(1));
  s.h.complete(messagecode::C_UI_VIEW_FABAOPATTERN_LIST);
  EXPECT_EQ(s.text("fabaomain3/KXLabel270"), "宝7");
  EXPECT_EQ(s.picture("fabaomain2/KXBackpackNew506[0]/KXWidget221").value_or(host::Picture{}).id,
            139);
  // back on its page the treasure in use is selected again, its detail still held
  s.h.mark();
  s.w("fabaomain2/KXBackpackNew506")->resetPageIndex(1);
  EXPECT_TRUE(s.h.sent(messagecode::C_UI_VIEW_FABAOPATTERN_LIST).empty());
  EXPECT_EQ(s.text("fabaomain3/KXLabel270"), "宝3");
  EXPECT_EQ(s.text("fabaomain3/KXLabel193"), "已经解锁");
}

TEST(TreasureScreen, TheCountdownAloneJumpsTheBarWithoutSteps) {
  Screen s(treasures(2), 35);
  s.h.host.gameCore().hero.props[treasure::treasure_prop::DivinePower] = 80;
  s.h.wait(0.5);
  EXPECT_EQ(s.text("fabaomain/KXLabel297"), "35/100");
  s.h.wait(0.6);
  EXPECT_EQ(s.text("fabaomain/KXLabel297"), "80/100");
  EXPECT_EQ(s.fabao().magic_data().shentong, 80);
}

// How many widgets each render batch under a widget draws, in the order they were added.
std::vector<int> batchesUnder(const sim::NodePtr& node) {
  std::vector<int> out;
  if (!node) return {-1};
  for (const auto& child : node->getChildren()) {
    if (child->getBatchNodeCount() > 0) out.push_back(child->getBatchNodeCount());
  }
  return out;
}

// The frame's background in one batch; the upgrade and detail panels each with a batch of their
// own pictures and one of their buttons'; turning the view adds none.
TEST(TreasureScreen, StaticPicturesAreDrawnInBatches) {
  Screen s(treasures(3));
  EXPECT_EQ(batchesUnder(s.w("KXWidget2")), (std::vector<int>{3}));
  EXPECT_EQ(batchesUnder(s.w("fabaomain1/KXWidget2")), (std::vector<int>{1, 2}));
  EXPECT_EQ(batchesUnder(s.w("fabaomain3/KXWidget2")), (std::vector<int>{1, 1}));
  s.toGrid(treasures(3));
  EXPECT_EQ(batchesUnder(s.w("fabaomain1/KXWidget2")), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace pilgrim::testing

// The escort carts beyond their scenario: the placement of the carts on the road, the pick of
// the nearest centre, the look at a cart and the rob, the own countdown, the offer's marquee and
// its presses, the fight log, and what the escort keeps when the screen is closed, when the
// shared activity state is emptied and when a short offer comes first.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "activity/huodong_handle.h"
#include "activity/join.h"
#include "escort/escort.h"
#include "escort/escort_screens.h"
#include "framework/countdown.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

using escort::EscortHandle;
using escort::EscortScreen;
using escort::MarkerHit;
using escort::pickCart;

constexpr std::int64_t kMe = 1001;

struct Cart {
  std::int64_t id;
  const char* name;
  int enemy, realm, finish, quality;
};

// The road's push: the own cart's time (none: no own cart), the counters, the carts, the log.
sim::PushWriter roadPush(std::optional<std::int64_t> ownTime, const std::vector<Cart>& carts,
                         const std::vector<std::string>& log = {}) {
  sim::PushWriter w;
  if (ownTime) {
    w.b(1).i(*ownTime).b(0).i(500);
  } else {
    w.b(0);
  }
  w.b(1).b(0).b(5).b(3).b(static_cast<std::int64_t>(carts.size()));
  for (const auto& c : carts) {
    w.i(c.id).s(c.name).b(c.enemy).b(c.realm).h(40).b(c.finish).b(c.quality);
  }
  w.b(static_cast<std::int64_t>(log.size()));
  for (const auto& line : log) w.w(line);
  return w;
}
sim::PushWriter offerPush(int flag) {
  return sim::PushWriter().b(0).b(flag).i(600).i(1000).i(1200).i(3000).i(1800).i(8000).h(20);
}
// The floating messages raised from now on.
std::shared_ptr<std::vector<std::string>> watchFloats(Harness& h) {
  auto seen = std::make_shared<std::vector<std::string>>();
  h.client.setObserver([seen](std::string_view what, const List& v) {
    if (what == "float" && !v.empty()) seen->push_back(v[0].to_display());
  });
  return seen;
}
sim::PushWriter detailPush(std::int64_t remain, int robbed, int limit) {
  return sim::PushWriter().i(88000).i(remain).b(robbed).b(limit).i(7000);
}

struct EscortTest : ::testing::Test {
  Harness h;
  EscortTest() { h.host.gameCore().hero.props[0] = kMe; }
  EscortHandle& escort() { return h.client.get<EscortHandle>(); }
  std::shared_ptr<EscortScreen> screen() { return EscortScreen::find(h.client); }
  void enter(std::optional<std::int64_t> mode = std::nullopt) {
    h.client.get<activity::JoinDispatch>().Joinactivitys(6, mode, {});
  }
  void road(std::optional<std::int64_t> ownTime, const std::vector<Cart>& carts,
            const std::vector<std::string>& log = {}) {
    h.push(modcode::UI_TYPE_RUNNING_ESCORTS_VIEW, roadPush(ownTime, carts, log));
  }
  // A touch up inside on the road's touch area at (x, y).
  void touchRoad(float x, float y) {
    auto area = h.widget("huodong_biaoche", "KXWidget122");
    ASSERT_TRUE(area);
    host::WidgetEvent ev;
    ev.x = x;
    ev.y = y;
    area->fire(host::EventKind::Touch, 3, ev);
  }
  // The centre of the marker of cart k as the road last laid it out.
  host::Point centre(std::size_t k) {
    for (const auto& p : screen()->hits()) {
      if (p.index == k) {
        return {p.x + p.width * 0.85f / 2, p.y + p.height * 0.85f / 2};
      }
    }
    ADD_FAILURE() << "no marker for cart " << k;
    return {};
  }
  // The markers on the road, in the order of the names given (the drawing order is another).
  std::vector<sim::NodePtr> markers(const std::vector<std::string>& names = {}) {
    std::vector<sim::NodePtr> all;
    for (const auto& child : h.widget("huodong_biaoche", "KXWidget80")->getChildren()) {
      auto n = std::static_pointer_cast<sim::Node>(child);
      if (n->getXmlName() == "huodong_xiaobiaoche") all.push_back(n);
    }
    if (names.empty()) return all;
    std::vector<sim::NodePtr> out;
    for (const auto& name : names) {
      for (const auto& n : all) {
        if (n->getNodeByTag(415)->getString() == name) out.push_back(n);
      }
    }
    return out;
  }
};

TEST(EscortPick, ANearestCentreAmongTheMarkersWhenOneHoldsTheTouch) {
  // Two overlapping markers of 100 x 100 (85 x 85 drawn) and one far away.
  const std::vector<MarkerHit> hits{
      {0, 0, 0, 100, 100}, {60, 0, 1, 100, 100}, {500, 500, 2, 100, 100}};
  struct Case {
    float x, y, sx, sy;
    std::optional<std::size_t> picked;
  };
  const Case cases[] = {
      {10, 40, 1, 1, 0},
      {75, 40, 1, 1, 1},               // inside both, nearer the centre of marker 1
      {0, 0, 1, 1, 0},                 // the corner is inside
      {145, 85, 1, 1, 1},              // the far edges are inside
      {145.5f, 40, 1, 1, std::nullopt},
      {300, 300, 1, 1, std::nullopt},  // no marker holds it, however near a centre
      {72.5f, 42.5f, 1, 1, 0},         // equal distances: the first
      {160, 40, 2, 1, 1},              // the screen's scale widens the markers
      {10, 90, 1, 2, 0},
      {10, 90, 1, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pickCart(hits, c.x, c.y, 0.85f, c.sx, c.sy), c.picked)
        << c.x << "," << c.y << " at " << c.sx << "x" << c.sy;
  }
  EXPECT_EQ(pickCart({}, 0, 0, 0.85f, 1, 1), std::nullopt);
  // Only the big marker holds the touch, yet the small one's centre is nearer: the small one.
  const std::vector<MarkerHit> nested{{0, 0, 0, 100, 100}, {80, 80, 1, 10, 10}};
  EXPECT_EQ(pickCart(nested, 79, 79, 0.85f, 1, 1), 1u);
}

TEST_F(EscortTest, TheJoinAsksForTheRoadAtOnceWhosePushOpensTheScreenOverTheHiddenHub) {
  h.push(modcode::UI_TYPE_VIEW_ACTIVITY_LIST, sim::PushWriter().b(1).b(6).h(1).h(1).b(1));
  h.push(modcode::UI_TYPE_VIEW_ACTIVITY,
         sim::PushWriter().s("运镖").b(6).w("说明").s("每日").h(10).b(0));
  h.wait(1);
  auto hub = h.screen("huodong_mian");
  ASSERT_TRUE(hub);
  bool ran = false;
  h.mark();
  h.client.get<activity::JoinDispatch>().Joinactivitys(6, 1, [&] { ran = true; });
  EXPECT_TRUE(h.sent(messagecode::C_UI_ATTEND_ACTIVITY).empty());
  ASSERT_EQ(h.sent(messagecode::C_UI_VIEW_ESCORTS).size(), 1u);
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_ESCORTS)[0]->values, (List{Value(0)}));
  EXPECT_FALSE(ran) << "the escort runs no callback";
  road(std::nullopt, {});
  ASSERT_TRUE(screen());
  EXPECT_FALSE(hub->isVisible());
  EXPECT_TRUE(h.widget("huodong_biaoche", "KXWidget353")->isVisible());
  h.complete(messagecode::C_UI_VIEW_ESCORTS);
  EXPECT_FALSE(h.widget("huodong_biaoche", "KXWidget353")->isVisible()) << "mode 1 hides Back";
  // Close closes the hub with it.
  ASSERT_TRUE(h.tap("huodong_biaoche", "KXWidget2950"));
  EXPECT_FALSE(screen());
  EXPECT_FALSE(h.screen("huodong_mian"));
}

TEST_F(EscortTest, AModeOtherThanOneKeepsBackWhichGoesBackToTheHub) {
  h.push(modcode::UI_TYPE_VIEW_ACTIVITY_LIST, sim::PushWriter().b(1).b(6).h(1).h(1).b(1));
  h.push(modcode::UI_TYPE_VIEW_ACTIVITY,
         sim::PushWriter().s("运镖").b(6).w("说明").s("每日").h(10).b(0));
  h.wait(1);
  auto hub = h.screen("huodong_mian");
  ASSERT_TRUE(hub);
  enter(0);
  road(std::nullopt, {});
  h.complete(messagecode::C_UI_VIEW_ESCORTS);
  ASSERT_TRUE(screen());
  EXPECT_TRUE(h.widget("huodong_biaoche", "KXWidget353")->isVisible());
  ASSERT_TRUE(h.tap("huodong_biaoche", "KXWidget353"));
  EXPECT_FALSE(screen());
  EXPECT_TRUE(hub->isVisible());
}

TEST_F(EscortTest, CartsStandByTheirShareOnLanesInADrawnOrderTheLowerDrawnOver) {
  enter();
  // Three carts: cart 1 draws the third of the free lanes, cart 2 the first of the two left,
  // cart 3 the one left.
  h.host.rng().force({3, 1, 1});
  road(std::nullopt, {{7, "甲", 0, 0, 0, 0}, {kMe, "悟空", 0, 2, 50, 1}, {9, "乙", 1, 9, 100, 2}});
  ASSERT_TRUE(screen());
  const float width = h.widget("huodong_biaoche", "KXWidget80")->getContentSize().width;
  // The road runs to 170 points short of its end, over three lanes of a 400-point band.
  const float distance = width - 170;
  auto m = markers({"甲", "悟空", "乙"});
  ASSERT_EQ(m.size(), 3u);
  const float lane = 400.0f / 3;
  struct Want {
    float x, y;
    int badge;
    bool enemy;
    int quality;
  };
  const Want want[] = {{0, -10 + 2 * lane, 263, false, 0},
                       {std::floor(distance / 2), -10, 257, false, 1},
                       {distance, -10 + lane, 263, true, 2}};
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(m[k]->getPosition().x, want[k].x);
    EXPECT_FLOAT_EQ(m[k]->getPosition().y, want[k].y);
    EXPECT_FLOAT_EQ(m[k]->getScaleX(), 0.85f);
    auto part = [&](const char* name) {
      return std::static_pointer_cast<sim::Node>(
          m[k]->getNodeByTag(std::stoi(std::string(name).substr(8))));
    };
    EXPECT_EQ(part("KXWidget5")->getWidgetState(0)->id, want[k].badge);
    EXPECT_EQ(part("KXWidget414")->getWidgetState(0)->id, want[k].quality);
    EXPECT_EQ(part("KXWidget39")->isVisible(), want[k].enemy);
  }
  // The realm's colour names the owner: realm 9 is row 10 of the realms.
  auto name = std::static_pointer_cast<sim::Node>(m[2]->getNodeByTag(415));
  EXPECT_EQ(name->getString(), "乙");
  EXPECT_EQ(name->getColor().r, 0xFF);
  EXPECT_EQ(name->getColor().g, 0x3C);
  // Drawing order: the lower a marker, the later it is drawn.
  EXPECT_GT(m[1]->getZOrder(), m[2]->getZOrder());
  EXPECT_GT(m[2]->getZOrder(), m[0]->getZOrder());
  // Fewer carts: the markers are reused, those beyond hidden, once the old ones faded to half.
  road(std::nullopt, {{9, "乙", 0, 0, 10, 0}});
  EXPECT_TRUE(m[2]->isVisible()) << "the old layout stands during the fade";
  h.wait(0.6);
  EXPECT_EQ(markers().size(), 3u);
  EXPECT_TRUE(m[0]->isVisible());
  EXPECT_FALSE(m[1]->isVisible());
  EXPECT_FALSE(m[2]->isVisible());
}

TEST_F(EscortTest, ATouchPicksTheNearestCartAndItsDetailsOpenThePopupOrTellOfTheSettling) {
  enter();
  h.host.rng().force({1, 1});
  road(3600, {{kMe, "悟空", 0, 2, 0, 1}, {9, "乙", 0, 0, 80, 2}});
  ASSERT_TRUE(screen());
  struct Case {
    std::size_t cart;
    std::int64_t remain;
    int robbed, limit;
    const char* floated;  // none: the popup opens
    bool robShown, robTouchable;
  };
  const Case cases[] = {
      {0, 0, 0, 3, "你的镖车正在结算,请稍后", false, false},
      {1, -5, 0, 3, "该镖车正在结算中,请稍后", false, false},
      {0, 100, 0, 3, nullptr, false, false},  // the own cart: no Rob
      {1, 100, 2, 3, nullptr, true, true},
      {1, 100, 3, 3, nullptr, true, false},   // robbed as often as a cart may be
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cart);
    SCOPED_TRACE(c.remain);
    const host::Point p = centre(c.cart);
    auto floats = watchFloats(h);
    h.mark();
    touchRoad(p.x, p.y);
    const auto sent = h.sent(messagecode::C_UI_VIEW_THE_ESCORT);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->values, (List{Value(c.cart == 0 ? kMe : 9)}));
    h.push(modcode::UI_TYPE_VIEW_THE_ESCORT, detailPush(c.remain, c.robbed, c.limit));
    h.complete(messagecode::C_UI_VIEW_THE_ESCORT);
    if (c.floated) {
      EXPECT_EQ(*floats, std::vector<std::string>{c.floated});
      EXPECT_FALSE(h.screen("huodong_jiequbiaoche"));
      continue;
    }
    ASSERT_TRUE(h.screen("huodong_jiequbiaoche"));
    auto rob = h.widget("huodong_jiequbiaoche", "KXWidget204");
    EXPECT_EQ(rob->isVisible(), c.robShown);
    if (c.robShown) {
      EXPECT_EQ(rob->isTouchEnabled(), c.robTouchable);
    }
    EXPECT_EQ(h.widget("huodong_jiequbiaoche", "KXLabel212")->getString(),
              std::to_string(c.robbed) + "/" + std::to_string(c.limit));
    EXPECT_EQ(h.widget("huodong_jiequbiaoche", "KXLabel213")->getString(), "00:01:40");
    if (c.cart == 0) {
      EXPECT_EQ(h.widget("huodong_jiequbiaoche", "KXWidget208")->getWidgetState(0)->id, 262);
    }
  }
  // The popup's countdown runs down to the settling.
  h.wait(101);
  EXPECT_EQ(h.widget("huodong_jiequbiaoche", "KXLabel213")->getString(), "结算中...");
  // Outside the markers a touch asks for nothing.
  h.mark();
  touchRoad(-500, -500);
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_THE_ESCORT).empty());
}

TEST_F(EscortTest, ARobClosesTheHubEmptiesTheActivityStateAndTheRoadWaitsForTheNextOverview) {
  h.push(modcode::UI_TYPE_VIEW_ACTIVITY_LIST, sim::PushWriter().b(1).b(6).h(1).h(1).b(1));
  h.push(modcode::UI_TYPE_VIEW_ACTIVITY,
         sim::PushWriter().s("运镖").b(6).w("说明").s("每日").h(10).b(0));
  h.wait(1);
  ASSERT_TRUE(h.screen("huodong_mian"));
  enter();
  road(std::nullopt, {{9, "乙", 0, 0, 30, 2}});
  h.complete(messagecode::C_UI_VIEW_ESCORTS);
  const host::Point p = centre(0);
  touchRoad(p.x, p.y);
  h.push(modcode::UI_TYPE_VIEW_THE_ESCORT, detailPush(100, 0, 3));
  h.complete(messagecode::C_UI_VIEW_THE_ESCORT);
  ASSERT_TRUE(h.screen("huodong_jiequbiaoche"));
  h.mark();
  ASSERT_TRUE(h.tap("huodong_jiequbiaoche", "KXWidget204"));
  EXPECT_EQ(h.sounds(), std::vector<std::string>{"anniu"});
  ASSERT_EQ(h.sent(messagecode::C_UI_BE_ESCORT_BANDIT).size(), 1u);
  EXPECT_EQ(h.sent(messagecode::C_UI_BE_ESCORT_BANDIT)[0]->values, (List{Value(9)}));
  h.complete(messagecode::C_UI_BE_ESCORT_BANDIT);
  EXPECT_FALSE(h.screen("huodong_mian"));
  EXPECT_TRUE(h.client.get<activity::HuodongHandle>().activity_Data().activitys.empty());
  EXPECT_FALSE(escort().finaceCar_Data());
  EXPECT_TRUE(screen()) << "the escort screen stays";
  EXPECT_TRUE(h.screen("huodong_jiequbiaoche")) << "and so does the popup";
  // Until the next overview the road takes no touch: its carts are gone.
  h.mark();
  touchRoad(p.x, p.y);
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_THE_ESCORT).empty());
  ASSERT_TRUE(h.tap("huodong_jiequbiaoche", "KXWidget204"));
  EXPECT_TRUE(h.sent(messagecode::C_UI_BE_ESCORT_BANDIT).empty());
  road(std::nullopt, {{9, "乙", 0, 0, 30, 2}});
  h.wait(0.6);
  EXPECT_FALSE(h.screen("huodong_jiequbiaoche")) << "a placement closes the popup";
  const host::Point again = centre(0);
  h.mark();
  touchRoad(again.x, again.y);
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_THE_ESCORT).size(), 1u);
}

TEST_F(EscortTest, TouchesWaitWhileANewLayoutFadesIn) {
  enter();
  road(std::nullopt, {{9, "乙", 0, 0, 30, 2}});
  const host::Point p = centre(0);
  road(std::nullopt, {{9, "乙", 0, 0, 30, 2}});
  h.mark();
  touchRoad(p.x, p.y);
  ASSERT_TRUE(h.tap("huodong_biaoche", "KXWidget73"));
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_THE_ESCORT).empty());
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_ESCORTS).empty());
  EXPECT_EQ(h.sounds(), std::vector<std::string>{"anniu"}) << "the other-carts button still sounds";
  h.wait(0.6);
  h.mark();
  ASSERT_TRUE(h.tap("huodong_biaoche", "KXWidget73"));
  ASSERT_EQ(h.sent(messagecode::C_UI_VIEW_ESCORTS).size(), 1u);
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_ESCORTS)[0]->values, (List{Value(1)}));
}

TEST_F(EscortTest, AnOverviewAfterTheScreenClosedIsOnlyKept) {
  enter();
  road(std::nullopt, {{9, "乙", 0, 0, 30, 2}}, {"一"});
  ASSERT_TRUE(screen());
  screen()->close();
  h.mark();
  road(std::nullopt, {{9, "丙", 0, 0, 60, 2}}, {"二"});
  EXPECT_FALSE(screen());
  ASSERT_TRUE(escort().finaceCar_Data());
  EXPECT_EQ(escort().finaceCar_Data()->carts[0].name, "丙");
  // A new entry opens it again.
  enter();
  road(std::nullopt, {{9, "丁", 0, 0, 60, 2}});
  EXPECT_TRUE(screen());
}

TEST_F(EscortTest, TheOwnCountdownRunsOnlyFromATimeTheRoadGivesAndAsksAgainAtZero) {
  enter();
  // The own cart listed while the road gives it no time: no countdown.
  road(std::nullopt, {{kMe, "悟空", 0, 0, 30, 2}});
  h.mark();
  h.wait(3);
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_ESCORTS).empty());
  EXPECT_FALSE(screen()->ownCountdownRuns());
  road(2, {{kMe, "悟空", 0, 0, 30, 2}});
  h.wait(0.6);
  EXPECT_EQ(h.widget("huodong_biaoche", "KXLabel109")->getString(), "00:00:02");
  h.mark();
  h.wait(1);
  EXPECT_EQ(h.widget("huodong_biaoche", "KXLabel109")->getString(), "00:00:01");
  h.wait(1);
  EXPECT_EQ(h.widget("huodong_biaoche", "KXLabel109")->getString(), "结算中...");
  ASSERT_EQ(h.sent(messagecode::C_UI_VIEW_ESCORTS).size(), 1u);
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_ESCORTS)[0]->values, (List{Value(1)}));
  h.mark();
  h.wait(3);
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_ESCORTS).empty()) << "the countdown ended";
  // A road without the own cart neither stops nor restarts a running countdown.
  road(100, {{kMe, "悟空", 0, 0, 30, 2}});
  h.wait(0.6);
  road(100, {{9, "乙", 0, 0, 30, 2}});
  h.wait(5);
  EXPECT_EQ(h.widget("huodong_biaoche", "KXLabel109")->getString(), "00:01:35");
}

TEST_F(EscortTest, AnEmptyLogKeepsTheRowsOfTheLast) {
  enter();
  road(std::nullopt, {}, {"一", "二"});
  auto list = h.widget("huodong_biaoche", "ListScroll3051");
  EXPECT_EQ(h.widget("huodong_biaoche", "ListScroll3051[1]/KXLabel3057")->getString(), "二");
  road(std::nullopt, {}, {});
  EXPECT_EQ(h.widget("huodong_biaoche", "ListScroll3051[1]/KXLabel3057")->getString(), "二");
  road(std::nullopt, {}, {"三"});
  EXPECT_EQ(h.widget("huodong_biaoche", "ListScroll3051[0]/KXLabel3057")->getString(), "三");
  EXPECT_FALSE(h.widget("huodong_biaoche", "ListScroll3051[1]/KXLabel3057"));
  (void)list;
}

// The offer panel open on the road, its offer rolled as `flag` says (below 0: not yet).
void openOffer(Harness& h, int flag) {
  h.host.gameCore().hero.props[0] = kMe;
  h.client.get<activity::JoinDispatch>().Joinactivitys(6, std::nullopt, {});
  h.push(modcode::UI_TYPE_RUNNING_ESCORTS_VIEW, roadPush(std::nullopt, {}));
  ASSERT_TRUE(h.tap("huodong_biaoche", "KXWidget3034"));
  h.push(modcode::UI_TYPE_VIEW_WANNA_ESCORTS, offerPush(flag));
  h.complete(messagecode::C_UI_WANNA_ESCORT);
  ASSERT_TRUE(h.screen("huodong_huoqubiaoche"));
}
std::array<int, 3> frames(Harness& h) {
  std::array<int, 3> out{};
  const char* names[] = {"KXWidget3065", "KXWidget3067", "KXWidget3068"};
  for (std::size_t k = 0; k < 3; ++k) {
    out[k] = h.widget("huodong_huoqubiaoche", names[k])->getWidgetState(0)->id;
  }
  return out;
}
bool shown(Harness& h, const char* name) { return h.widget("huodong_huoqubiaoche", name)->isVisible(); }

TEST(EscortOffer, TheMarqueeSlowsDownAndStopsOnTheRolledGrade) {
  struct Case {
    int flag;
    std::array<int, 3> lit;
    double lastStep;  // seconds after the roll's completion, at one tick a frame
  };
  // Step k comes k ticks after step k - 1: 9 + flag steps take (9 + flag)(10 + flag) / 2 ticks.
  const Case cases[] = {{0, {81, 76, 76}, 45 * 0.02}, {1, {76, 81, 76}, 55 * 0.02},
                        {2, {76, 76, 81}, 66 * 0.02}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    Harness h;
    openOffer(h, -1);
    EXPECT_TRUE(shown(h, "KXWidget57"));
    for (const char* name : {"KXWidget3063", "KXWidget3064", "KXWidget246", "KXWidget244",
                             "KXWidget243"}) {
      EXPECT_FALSE(shown(h, name)) << name;
    }
    h.mark();
    ASSERT_TRUE(h.tap("huodong_huoqubiaoche", "KXWidget57"));
    EXPECT_EQ(h.sounds(), std::vector<std::string>{"anniu"});
    EXPECT_EQ(h.sent(messagecode::C_UI_WANNA_ESCORT)[0]->values, (List{Value(1)}));
    h.push(modcode::UI_TYPE_VIEW_WANNA_ESCORTS, sim::PushWriter().b(1).b(c.flag));
    h.complete(messagecode::C_UI_WANNA_ESCORT);
    EXPECT_FALSE(shown(h, "KXWidget57"));
    for (const char* name : {"KXWidget3063", "KXWidget3064", "KXWidget246", "KXWidget244",
                             "KXWidget243"}) {
      EXPECT_TRUE(shown(h, name)) << name;
    }
    EXPECT_EQ(h.widget("huodong_huoqubiaoche", "KXLabel3133")->getString(), "20");
    // The first step lights the second frame.
    h.wait(0.02);
    EXPECT_EQ(frames(h), (std::array<int, 3>{76, 81, 76}));
    h.wait(c.lastStep + 0.05);
    EXPECT_EQ(frames(h), c.lit);
    // Presses while the light runs sound and send nothing; once it stopped they send.
    h.mark();
    ASSERT_TRUE(h.tap("huodong_huoqubiaoche", "KXWidget3064"));
    h.wait(1);
    EXPECT_EQ(frames(h), c.lit);
    EXPECT_EQ(h.sent(messagecode::C_UI_WANNA_ESCORT).size(), 1u);
  }
}

TEST(EscortOffer, PressesWhileTheLightRunsSoundAndSendNothing) {
  Harness h;
  openOffer(h, 0);
  // A rolled offer shows its grade lit, the roll button hidden.
  EXPECT_EQ(frames(h), (std::array<int, 3>{81, 76, 76}));
  EXPECT_FALSE(shown(h, "KXWidget57"));
  ASSERT_TRUE(h.tap("huodong_huoqubiaoche", "KXWidget3064"));
  h.push(modcode::UI_TYPE_VIEW_WANNA_ESCORTS, sim::PushWriter().b(1).b(2));
  auto floats = watchFloats(h);
  h.complete(messagecode::C_UI_WANNA_ESCORT);
  EXPECT_EQ(*floats, std::vector<std::string>{"刷新成功"});
  EXPECT_EQ(frames(h), (std::array<int, 3>{76, 76, 76}));
  h.wait(0.1);
  // (the roll button is hidden once the roll is answered)
  EXPECT_FALSE(shown(h, "KXWidget57"));
  for (const char* button : {"KXWidget3063", "KXWidget3064"}) {
    h.mark();
    auto node = h.widget("huodong_huoqubiaoche", button);
    host::WidgetEvent ev;
    node->fire(host::EventKind::Touch, 3, ev);
    EXPECT_EQ(h.sounds(), std::vector<std::string>{"anniu"}) << button;
    EXPECT_TRUE(h.sent(messagecode::C_UI_WANNA_ESCORT).empty()) << button;
    EXPECT_TRUE(h.sent(messagecode::C_UI_START_ESCORT).empty()) << button;
  }
  // A failed refresh leaves the frames as they were.
  h.wait(2);
  ASSERT_TRUE(h.tap("huodong_huoqubiaoche", "KXWidget3064"));
  h.complete(messagecode::C_UI_WANNA_ESCORT, 1);
  EXPECT_EQ(frames(h), (std::array<int, 3>{76, 76, 81}));
  // Closing ends a running light.
  ASSERT_TRUE(h.tap("huodong_huoqubiaoche", "KXWidget3064"));
  h.complete(messagecode::C_UI_WANNA_ESCORT);
  const auto running = h.client.get<Countdowns>().table().size();
  ASSERT_TRUE(h.tap("huodong_huoqubiaoche", "KXWidget332"));
  EXPECT_FALSE(h.screen("huodong_huoqubiaoche"));
  EXPECT_EQ(h.client.get<Countdowns>().table().size(), running - 1);
}

TEST(EscortOffer, AStartedCartWritesTheEscortCounterAndTheOfferGoes) {
  Harness h;
  openOffer(h, 1);
  ASSERT_TRUE(h.tap("huodong_huoqubiaoche", "KXWidget3063"));
  ASSERT_EQ(h.sent(messagecode::C_UI_START_ESCORT).size(), 1u);
  EXPECT_EQ(h.widget("huodong_biaoche", "KXLabel3038")->getString(), "1/5");
  sim::PushWriter road;
  road.b(1).i(600).b(0).i(1000).b(2).b(0).b(5).b(3).b(0).b(0);
  h.push(modcode::UI_TYPE_RUNNING_ESCORTS_VIEW, road);
  EXPECT_EQ(h.widget("huodong_biaoche", "KXLabel3038")->getString(), "1/5")
      << "an overview does not write the counters";
  h.complete(messagecode::C_UI_START_ESCORT);
  EXPECT_EQ(h.widget("huodong_biaoche", "KXLabel3038")->getString(), "2/5");
  EXPECT_FALSE(h.screen("huodong_huoqubiaoche"));
  EXPECT_FALSE(h.client.get<EscortHandle>().newfinaceCar_Data());
}

TEST(EscortOffer, AShortOfferBeforeAFullOneIsKeptWithoutHarm) {
  Harness h;
  h.client.get<activity::JoinDispatch>().Joinactivitys(6, std::nullopt, {});
  h.push(modcode::UI_TYPE_RUNNING_ESCORTS_VIEW, roadPush(std::nullopt, {}));
  ASSERT_TRUE(h.tap("huodong_biaoche", "KXWidget3034"));
  h.mark();
  h.push(modcode::UI_TYPE_VIEW_WANNA_ESCORTS, sim::PushWriter().b(1).b(2));
  EXPECT_FALSE(h.client.get<EscortHandle>().newfinaceCar_Data());
  EXPECT_TRUE(h.logged("a roll came before any offer"));
  h.complete(messagecode::C_UI_WANNA_ESCORT);
  EXPECT_FALSE(h.screen("huodong_huoqubiaoche")) << "no offer, no panel";
  // The full offer that follows is the offer, with its own flag.
  ASSERT_TRUE(h.tap("huodong_biaoche", "KXWidget3034"));
  h.push(modcode::UI_TYPE_VIEW_WANNA_ESCORTS, offerPush(-1));
  h.complete(messagecode::C_UI_WANNA_ESCORT);
  ASSERT_TRUE(h.client.get<EscortHandle>().newfinaceCar_Data());
  EXPECT_EQ(h.client.get<EscortHandle>().newfinaceCar_Data()->flag, -1);
  EXPECT_TRUE(h.screen("huodong_huoqubiaoche"));
  EXPECT_EQ(h.widget("huodong_huoqubiaoche", "KXLabel3205")->getString(), "3000");
}

TEST(EscortState, TheDataResetAndLeavingTheGameStartTheEscortAfresh) {
  for (const char* leave : {"ClearScriptDataTable", "changeGameAccount"}) {
    SCOPED_TRACE(leave);
    Harness h;
    h.client.get<activity::JoinDispatch>().Joinactivitys(6, 1, {});
    h.push(modcode::UI_TYPE_RUNNING_ESCORTS_VIEW, roadPush(std::nullopt, {{9, "乙", 0, 0, 30, 2}}));
    h.complete(messagecode::C_UI_VIEW_ESCORTS);
    auto& e = h.client.get<EscortHandle>();
    ASSERT_TRUE(e.finaceCar_mind().opened);
    ASSERT_TRUE(e.finaceCar_mind().backHidden);
    h.entry(leave);
    EXPECT_FALSE(e.finaceCar_mind().opened);
    EXPECT_FALSE(e.finaceCar_mind().backHidden);
    EXPECT_FALSE(e.finaceCar_mind().gzuid);
    EXPECT_FALSE(e.finaceCar_Data());
  }
}

}  // namespace
}  // namespace pilgrim::testing

// The role screen over the role records: the guide's lookup of a bag cell across pages, the
// cells a use redraws, the godhood panel's evolution show cut short by a close, the pillars, the
// titles' stat group, and the jumps to the forge that open nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/feature_hooks.h"
#include "framework/screens.h"
#include "framework/ui_manager.h"
#include "guide/guide.h"
#include "guide/guide_list.h"
#include "framework/sound_table.h"
#include "layouts/juesechenghao.h"
#include "layouts/wupinchakan.h"
#include "layouts/zhuangbeichakan2.h"
#include "network/codes.h"
#include "pilgrim-sim/inspect.h"
#include "role/role_fixture.h"
#include "rolescreen/item_tooltips.h"
#include "framework/countdown.h"
#include "layouts/juese.h"
#include "layouts/juese_beibaoliebiao.h"
#include "layouts/juese_liebiao1.h"
#include "layouts/juesebeibao.h"
#include "layouts/juesehuanzhuang.h"
#include "layouts/jueseshengepeiyang.h"
#include "layouts/jueseshuxing.h"
#include "kit/member_rows.h"
#include "rolescreen/role_screen.h"
#include "rolescreen/swap_popup.h"
#include "rolescreen/titles_popup.h"

namespace pilgrim::testing {
namespace {

using rolescreen::RoleScreen;
using rolescreen::RoleScreens;
using A = layouts::jueseshuxing;
using B = layouts::juesebeibao;
using C = layouts::juese_beibaoliebiao;
using G = layouts::jueseshengepeiyang;
using M = layouts::juese_liebiao1;
using L = layouts::juese;

class RoleScreenTest : public RoleTest {
 protected:
  void pushCells(const std::function<void(sim::PushWriter&)>& entries, std::int64_t n) {
    sim::PushWriter w;
    w.b(n);
    entries(w);
    h.push(modcode::PACKMOD, w);
  }
  std::shared_ptr<RoleScreen> open(std::int64_t page) {
    h.client.get<RoleScreens>().Role_main(page);
    return RoleScreen::find(h.client);
  }
  // A widget of the role screen or of one of its pages, as the player sees it.
  template <class L>
  sim::NodePtr at(const WidgetName<L>& name) {
    auto form = h.host.layouts().newestForm(std::string(L::name));
    return form ? std::static_pointer_cast<sim::Node>(widgetIn(form, name)) : nullptr;
  }
  sim::NodePtr view() { return at(B::KXBackpackNew571); }
  // The cell form of the page the view shows, from 0.
  sim::NodePtr shownCell(int cell) {
    return scenario::inspect::cells(*view())[static_cast<std::size_t>(cell)];
  }
  // The guide's lookup of a bag cell.
  std::pair<std::int64_t, host::WidgetPtr> lookUp(std::vector<std::int64_t> goodsIds) {
    List ids;
    for (auto id : goodsIds) ids.push_back(Value(id));
    return h.client.get<RoleScreens>().GetBackNodeByGoodsId(ids);
  }
  // A list's row touched and then tapped on `widget`, as the player chooses a member.
  template <class Row>
  void choose(const sim::NodePtr& list, int row, const WidgetName<Row>& widget, int event) {
    host::WidgetEvent ev;
    ev.index = row;
    list->fire(host::EventKind::ListIndex, 0, ev);
    h.tap(*std::static_pointer_cast<sim::Node>(widgetIn(list->getNodeByIndex(row), widget)), event);
  }
  // The row of the attributes page's member list that shows the selected look.
  int attributesRowShown() {
    auto list = at(A::ListScroll50);
    for (int r = 0; r < list->getListNodeCount(); ++r) {
      if (widgetIn(list->getNodeByIndex(r), M::KXWidget2)->getWidgetState(0)->id == 21) return r;
    }
    return -1;
  }
  // The row of a shared-row member list that is the selected row.
  static int selectedRow(const sim::NodePtr& list) {
    for (int r = 0; r < list->getListNodeCount(); ++r) {
      if (kit::MemberRows::isSelectedRow(*list, r)) return r;
    }
    return -1;
  }
  bool godhoodShown() {
    auto panel = h.host.layouts().newestForm(std::string(G::name));
    return panel && panel->isVisible();
  }
  // A partner with godhood values on the host.
  void godhoodPartner(std::int64_t id, std::int64_t quality) {
    partner(id, true, 500);
    auto& p = h.host.gameCore().partners;
    p[{id, role::partner_prop::Quality}] = quality - 1;
    p[{id, role::partner_prop::PillarMax}] = 100;
    p[{id, role::partner_prop::Pillar1}] = 50;
    p[{id, role::partner_prop::TrainCost}] = 3;
    p[{id, role::partner_prop::EvolveCost}] = 9;
    pushWorn(id, {});
  }
  void pushGodhood(std::int64_t flag1 = 1, std::int64_t flag2 = -1) {
    sim::PushWriter w;
    w.b(flag1);
    if (flag1 != -1) w.s("等级达到40");
    w.b(flag2);
    if (flag2 != -1) w.s("拥有碎片");
    w.i(20).h(560).b(1);
    h.push(modcode::UI_TYPE_VIEW_MERGODHOOD, w);
  }
};

TEST_F(RoleScreenTest, TheGuidesLookupTurnsToTheGoodsPageThenFindsItsCell) {
  pushCells(
      [](sim::PushWriter& w) {
        goods(w, 3, 2);
        goods(w, 40, 1, 3, 7001);  // page 3, cell 8 of it
        goods(w, 70, 1, 3, 7002);  // page 5: never drawn
      },
      3);
  // Before the bag page is built there is nothing to point at.
  auto attributes = open(0);
  ASSERT_TRUE(attributes);
  EXPECT_EQ(lookUp({7001}).first, role::RetCode_NoFound);

  auto s = open(1);
  ASSERT_TRUE(s);
  // Page 3 comes into view once and the player turns back to page 1.
  EXPECT_EQ(lookUp({7001}).first, role::RetCode_NoFound) << "never drawn yet";
  view()->resetPageIndex(2);
  view()->resetPageIndex(1);
  EXPECT_EQ(view()->getCurrentIndex(), 0);
  auto [code, cell] = lookUp({7001});
  EXPECT_EQ(code, rolescreen::RetCode_WaitSomeFrame);
  EXPECT_FALSE(cell);
  EXPECT_EQ(view()->getCurrentIndex(), 2) << "the view turned to page 3";
  auto [again, found] = lookUp({7001});
  EXPECT_EQ(again, role::RetCode_OK);
  EXPECT_EQ(found, shownCell(8));
  EXPECT_EQ(std::static_pointer_cast<sim::Node>(widgetIn(found, C::KXLabel10))->getString(), "3");

  // The first goods id that matches decides, even when it lies in a cell never drawn.
  EXPECT_EQ(lookUp({7002, 7001}).first, role::RetCode_NoFound);
  EXPECT_EQ(lookUp({9999}).first, role::RetCode_NoFound);
}

TEST_F(RoleScreenTest, TheGuidesBagStepWaitsForThePageThenHighlightsTheCell) {
  pushCells([](sim::PushWriter& w) { goods(w, 40, 1, 3, 7001); }, 1);
  auto s = open(1);
  ASSERT_TRUE(s);
  view()->resetPageIndex(3);
  view()->resetPageIndex(1);
  // The role screen drops in and then stands on the stack; a guide step points at the goods 7001.
  h.wait(0.5);
  ASSERT_TRUE(h.client.get<UIManager>().getTopUI());
  ASSERT_EQ(h.client.get<UIManager>().getTopUI()->m_uiName, "juese");
  guide::Step item;
  item.scriptID = guide::Script_MASKITEM;
  item.itemid = {7001};
  item.tipAnimID = -1;
  guide::Step quit;
  quit.scriptID = guide::Script_QUIT;
  h.client.get<guide::GuideList>().add(
      "ceshi_bag", guide::Script{guide::Segment{.bindUIName = "juese", .steps = {item, quit}}});
  h.mark();
  h.entry("script_beginExecByName", {Value("ceshi_bag")});
  auto& g = h.client.get<guide::Guide>();
  EXPECT_EQ(g.pauseID, guide::PID_WaitAndRunAgain) << "the bag turns to the page first";
  EXPECT_TRUE(h.hostCalls("UIBoardLayer.addGuideRect").empty());
  EXPECT_EQ(view()->getCurrentIndex(), 2);
  h.wait(0.15);
  EXPECT_EQ(g.pauseID, guide::PID_WAITCLICK);
  auto rects = h.hostCalls("UIBoardLayer.addGuideRect");
  ASSERT_EQ(rects.size(), 1u);
  // The rectangle is the cell's, in screen pixels from its world origin.
  auto cell = shownCell(8);
  host::Point at = cell->convertToWorldSpace({0, 0});
  host::Size size = cell->getContentSize();
  EXPECT_EQ(rects[0]->values, (List{Value(static_cast<std::int64_t>(at.x)),
                                    Value(static_cast<std::int64_t>(at.y)),
                                    Value(static_cast<std::int64_t>(size.width)),
                                    Value(static_cast<std::int64_t>(size.height))}));
}

TEST_F(RoleScreenTest, AUseRedrawsOnlyTheCellsItChanged) {
  pushCells(
      [](sim::PushWriter& w) {
        goods(w, 0, 2, 1);
        goods(w, 1, 2, 4);
        goods(w, 2, 2, 6);
      },
      3);
  auto s = open(1);
  ASSERT_TRUE(s);
  // A mark on the cells the use leaves alone: a redraw would write their count again.
  auto count = [&](int cell) {
    return std::static_pointer_cast<sim::Node>(widgetIn(shownCell(cell), C::KXLabel10));
  };
  count(1)->setString("untouched");
  count(5)->setString("untouched");
  view()->fire(host::EventKind::ListIndex, 0, [] {
    host::WidgetEvent ev;
    ev.index = 0;
    ev.nodeId = 1;
    return ev;
  }());
  h.tap(*std::static_pointer_cast<sim::Node>(widgetIn(shownCell(0), C::KXWidget579)), 5);
  auto tip = h.client.get<Screens>().getselfAs<rolescreen::GoodsTooltipScreen>("wupinchakan");
  ASSERT_TRUE(tip);
  h.tap(*std::static_pointer_cast<sim::Node>(tip->w(layouts::wupinchakan::KXWidget100)));
  auto sent = h.sent(messagecode::C_UI_USE_PROP);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value(0), Value(1)})) << "one held: no count dialog";
  // The server empties cell 0 and fills cells 2 and 5 before it completes.
  pushCells(
      [](sim::PushWriter& w) {
        emptyCell(w, 0);
        goods(w, 2, 2, 9);
        goods(w, 5, 2, 2);
      },
      3);
  h.complete(messagecode::C_UI_USE_PROP);
  EXPECT_FALSE(h.client.get<Screens>().getselfByxml("wupinchakan"));
  EXPECT_FALSE(widgetIn(shownCell(0), C::KXWidget579)->isVisible());
  EXPECT_EQ(count(2)->getString(), "9");
  EXPECT_EQ(count(5)->getString(), "2");
  EXPECT_EQ(count(1)->getString(), "untouched");
}

TEST_F(RoleScreenTest, AUseThatCompletesAfterTheCloseDrawsNothing) {
  pushCells([](sim::PushWriter& w) { goods(w, 0, 2, 1); }, 1);
  auto s = open(1);
  ASSERT_TRUE(s);
  h.client.get<rolescreen::ItemTooltips>().ViewGoodDetails(h.client.get<role::RolePackHandle>().backpack_data()[0]);
  auto tip = h.client.get<Screens>().getselfAs<rolescreen::GoodsTooltipScreen>("wupinchakan");
  ASSERT_TRUE(tip);
  h.tap(*std::static_pointer_cast<sim::Node>(tip->w(layouts::wupinchakan::KXWidget100)));
  s->close();
  h.wait(1);
  pushCells([](sim::PushWriter& w) { emptyCell(w, 0); }, 1);
  h.mark();
  h.complete(messagecode::C_UI_USE_PROP);
  EXPECT_FALSE(h.logged("[guard]"));
  EXPECT_TRUE(h.client.get<role::RolePackHandle>().backpack_data()[0]->empty());
}

TEST_F(RoleScreenTest, AnEvolutionShowCutByACloseLeavesTouchesWorking) {
  godhoodPartner(501, 5);
  const std::size_t windows = h.host.windowManager().windowNodes().size();
  const std::size_t timers = h.client.get<Countdowns>().table().size();
  auto s = open(2);
  ASSERT_TRUE(s);
  ASSERT_TRUE(godhoodShown());
  ASSERT_EQ(h.sent(messagecode::C_UI_VIEW_MERGODHOOD).size(), 1u);
  pushGodhood();
  h.complete(messagecode::C_UI_VIEW_MERGODHOOD);
  auto evolve = std::static_pointer_cast<sim::Node>(at(G::KXWidget76));
  ASSERT_TRUE(evolve);
  EXPECT_TRUE(evolve->isTouchEnabled());
  h.tap(*evolve);
  auto sent = h.sent(messagecode::C_UI_MER_EVOLUTION);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, List{Value(501)});
  pushGodhood();
  h.host.gameCore().partners[{501, role::partner_prop::Quality}] = 5;  // quality 5 -> 6
  h.complete(messagecode::C_UI_MER_EVOLUTION);
  // The member list under the panel shows him in his new quality's colour.
  auto seat = at(A::ListScroll50)->getNodeByIndex(1);
  EXPECT_EQ(widgetIn(seat, M::KXLabel5)->getColor(),
            (host::Color3{0xFF, 0x3C, 0x3C}));
  EXPECT_EQ(h.host.windowManager().windowNodes().size(), windows + 1) << "the touch blocker stands";
  h.wait(0.2);  // the particles fly
  // A jump the server orders closes the screen in the middle of the show.
  s->close();
  h.wait(2);
  EXPECT_EQ(h.host.windowManager().windowNodes().size(), windows) << "no blocker is left behind";
  EXPECT_EQ(h.client.get<Countdowns>().table().size(), timers) << "the show's timers ended";
  // The next screen takes touches.
  auto again = open(0);
  ASSERT_TRUE(again);
  h.mark();
  auto row = at(A::ListScroll50)->getNodeByIndex(1);
  auto list = std::static_pointer_cast<sim::Node>(at(A::ListScroll50));
  host::WidgetEvent ev;
  ev.index = 1;
  list->fire(host::EventKind::ListIndex, 0, ev);
  h.tap(*std::static_pointer_cast<sim::Node>(widgetIn(row, M::KXWidget2)));
  EXPECT_EQ(attributesRowShown(), 1);
}

// The tab looks are the tabs' normal-state animations restarted by the host; the godhood panel
// only hides and shows the tabs, so they come back with the looks they had.
TEST_F(RoleScreenTest, TheGodhoodPanelHidesTheTabsAndItsCloseBringsThemBackAsTheyWere) {
  godhoodPartner(501, 5);
  h.mark();
  auto s = open(2);
  ASSERT_TRUE(s);
  ASSERT_TRUE(godhoodShown());
  using L = layouts::juese;
  auto looks = [&] {
    std::vector<List> out;
    for (auto* e : h.hostCalls("AniBridger.resetQuorelAnimate")) out.push_back(e->values);
    return out;
  };
  const auto opening = looks();
  EXPECT_NE(std::find(opening.begin(), opening.end(), List{Value("KXWidget5"), Value("ui"), Value(17)}),
            opening.end());
  EXPECT_NE(std::find(opening.begin(), opening.end(), List{Value("KXWidget6"), Value("ui"), Value(18)}),
            opening.end());
  EXPECT_FALSE(at(L::KXWidget5)->isVisible());
  EXPECT_FALSE(at(L::KXWidget6)->isVisible());

  // The piece icons take their pictures the same way.
  pushGodhood();
  h.mark();
  h.complete(messagecode::C_UI_VIEW_MERGODHOOD);
  const auto pieces = looks();
  EXPECT_NE(std::find(pieces.begin(), pieces.end(), List{Value("KXWidget80"), Value("ui"), Value(63)}),
            pieces.end());
  EXPECT_NE(std::find(pieces.begin(), pieces.end(), List{Value("KXWidget81"), Value("icon3"), Value(60)}),
            pieces.end());
  auto icon = at(G::KXWidget81)->getWidgetState(0);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->atlas, "icon3");
  EXPECT_EQ(icon->id, 60);

  h.mark();
  h.tap(*std::static_pointer_cast<sim::Node>(at(L::KXWidget7)));
  EXPECT_FALSE(godhoodShown());
  EXPECT_TRUE(at(L::KXWidget5)->isVisible());
  EXPECT_TRUE(at(L::KXWidget6)->isVisible());
  EXPECT_TRUE(looks().empty()) << "showing the tabs leaves their looks alone";
  auto attrTab = at(L::KXWidget5)->getWidgetState(0);
  ASSERT_TRUE(attrTab);
  EXPECT_EQ(attrTab->id, 17);
}

TEST_F(RoleScreenTest, TheShowEndsWhenTheEvolutionAnimationHasPlayed) {
  godhoodPartner(501, 5);
  const std::size_t windows = h.host.windowManager().windowNodes().size();
  auto s = open(2);
  pushGodhood();
  h.complete(messagecode::C_UI_VIEW_MERGODHOOD);
  h.tap(*std::static_pointer_cast<sim::Node>(at(G::KXWidget76)));
  pushGodhood();
  h.complete(messagecode::C_UI_MER_EVOLUTION);
  h.wait(1.5);  // the particles' 30 frames and the card's pulse
  auto layer = std::static_pointer_cast<sim::Node>(at(G::KXWidget86));
  sim::NodePtr anim;
  layer->walk([&](sim::Node& n) {
    if (n.getClassName() == "SkeletonPlayer" && n.getString() == "jinhua") anim = std::static_pointer_cast<sim::Node>(n.shared_from_this());
  });
  ASSERT_TRUE(anim) << "the evolution animation plays";
  EXPECT_EQ(h.host.windowManager().windowNodes().size(), windows + 1) << "the touch blocker stands";
  h.mark();
  anim->release();  // it has played out
  h.wait(0.1);
  EXPECT_EQ(h.host.windowManager().windowNodes().size(), windows);
  auto sounds = h.sounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), std::string(kSoundTable[8].name)), sounds.end());
}

TEST_F(RoleScreenTest, TheShowEndsWhenTheHostReportsTheEvolutionAnimationPlayedOut) {
  godhoodPartner(501, 5);
  h.host.animations().lengths["jinhua/jinhua"] = 2.0;
  const std::size_t windows = h.host.windowManager().windowNodes().size();
  auto s = open(2);
  pushGodhood();
  h.complete(messagecode::C_UI_VIEW_MERGODHOOD);
  h.tap(*std::static_pointer_cast<sim::Node>(at(G::KXWidget76)));
  pushGodhood();
  h.mark();
  h.complete(messagecode::C_UI_MER_EVOLUTION);
  auto layer = at(G::KXWidget86);
  auto particles = [&] {
    int n = 0;
    layer->walk([&](sim::Node& p) { n += p.getClassName() == "Particle" && p.getName() == "602"; });
    return n;
  };
  EXPECT_EQ(particles(), 4);
  h.wait(0.7);  // the particles' 30 frames
  // Each flying particle stops emitting where it ended and stays on the layer.
  auto stopped = h.hostCalls("ParticleUtils.stopSystem");
  ASSERT_EQ(stopped.size(), 4u);
  for (const auto* c : stopped) EXPECT_EQ(c->values, List{Value("602")});
  EXPECT_EQ(particles(), 4);
  h.wait(0.4);  // the card's pulse: the evolution animation begins
  auto made = [&](const char* animation) {
    int n = 0;
    for (const auto* c : h.hostCalls("SkeletonPlayer.createInUI")) n += c->values.at(1) == Value(animation);
    return n;
  };
  EXPECT_EQ(made("jinhua"), 1);
  h.wait(1.8);
  EXPECT_EQ(h.host.windowManager().windowNodes().size(), windows + 1) << "still playing";
  const auto early = h.sounds();
  EXPECT_EQ(std::count(early.begin(), early.end(), std::string(kSoundTable[8].name)), 0);
  h.mark();
  h.wait(0.4);  // its 2 s have passed
  EXPECT_EQ(h.host.windowManager().windowNodes().size(), windows) << "the touch blocker goes";
  auto sounds = h.sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), std::string(kSoundTable[8].name)), 1);
  EXPECT_EQ(made("jinhuachenggong"), 1);
  h.mark();
  h.wait(3);
  EXPECT_TRUE(h.sounds().empty()) << "the show ended once";
}

TEST_F(RoleScreenTest, PillarsRiseByValueOverMaximumAndAMaximumOfNoneStaysEmpty) {
  godhoodPartner(501, 3);
  auto& p = h.host.gameCore().partners;
  p[{501, role::partner_prop::Pillar2}] = 150;  // above the maximum: stops at the top
  auto s = open(2);
  pushGodhood();
  h.complete(messagecode::C_UI_VIEW_MERGODHOOD);
  h.wait(1);
  auto y = [&](const WidgetName<G>& fill) { return at(fill)->getPosition().y; };
  EXPECT_FLOAT_EQ(y(G::KXWidget31), -290 + 145);
  EXPECT_FLOAT_EQ(y(G::KXWidget32), 0);
  EXPECT_FLOAT_EQ(y(G::KXWidget33), -290);
  EXPECT_EQ(at(G::KXLabel41)->getString(), "50/100");
  EXPECT_EQ(at(G::KXLabel64)->getString(), "蓝色武将");

  // A partner whose maximum is 0 has an empty pillar, not one divided by nothing.
  godhoodPartner(502, 3);
  p[{502, role::partner_prop::PillarMax}] = 0;
  auto t = open(2);
  pushGodhood();
  h.complete(messagecode::C_UI_VIEW_MERGODHOOD);
  auto list = std::static_pointer_cast<sim::Node>(at(G::ListScroll10));
  ASSERT_EQ(list->getListNodeCount(), 2);
  host::WidgetEvent ev;
  ev.index = 1;
  list->fire(host::EventKind::ListIndex, 0, ev);
  auto row = list->getNodeByIndex(1);
  h.tap(*std::static_pointer_cast<sim::Node>(widgetIn(row, kit::NormalRow::KXWidget21)), 5);
  pushGodhood();
  h.complete(messagecode::C_UI_VIEW_MERGODHOOD);
  h.wait(1);
  EXPECT_EQ(selectedRow(list), 1);
  EXPECT_FLOAT_EQ(at(G::KXWidget31)->getPosition().y, -290);
  EXPECT_EQ(at(G::KXLabel41)->getString(), "50/0");
}

TEST_F(RoleScreenTest, TrainingSendsThePartnerShownWithTheStepsChosen) {
  godhoodPartner(501, 3);
  godhoodPartner(502, 3);
  auto s = open(2);
  pushGodhood();
  h.complete(messagecode::C_UI_VIEW_MERGODHOOD);
  auto list = std::static_pointer_cast<sim::Node>(at(G::ListScroll10));
  // A row touched but not chosen changes nothing of what is trained.
  host::WidgetEvent ev;
  ev.index = 1;
  list->fire(host::EventKind::ListIndex, 0, ev);
  auto box = std::static_pointer_cast<sim::Node>(at(G::KXCheckBox75));
  host::WidgetEvent check;
  check.checked = true;
  box->fire(host::EventKind::CheckState, 0, check);
  EXPECT_EQ(at(G::KXLabel74)->getString(), "15");
  h.mark();
  h.tap(*std::static_pointer_cast<sim::Node>(at(G::KXWidget73)));
  auto sent = h.sent(messagecode::C_UI_TRAIN_MERGODHOOD);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value(501), Value(5)}));
}

TEST_F(RoleScreenTest, TheStrengthenButtonLeavesTheScreenEvenWhenTheForgeHasNoPieceToOpen) {
  auto& hooks = h.client.get<FeatureHooks>();
  hooks.iconEnabled = [](std::int64_t icon) -> std::optional<bool> { return icon == 33; };
  hooks.iconVisible = [](std::int64_t) { return true; };
  // A later bag push marks its cell new.
  pushCells([](sim::PushWriter& w) { goods(w, 0, 2); }, 1);
  pushCells([](sim::PushWriter& w) { goods(w, 1, 2); }, 1);
  ASSERT_TRUE(pack().backpack_data()[1]->ifNEW);
  // The hero wears nothing: the role screen closes, the bag's new marks go, no forge opens.
  auto s = open(1);
  ASSERT_TRUE(s);
  h.tap(*std::static_pointer_cast<sim::Node>(at(B::KXWidget143)));
  h.wait(1);
  EXPECT_FALSE(RoleScreen::find(h.client));
  EXPECT_FALSE(pack().backpack_data()[1]->ifNEW);
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_EQUIPS).empty());
  EXPECT_FALSE(h.client.get<Screens>().getselfByxml("zhuangbeimain"));
  // A worn piece: the tooltip's jump opens the forge and closes the tooltip and the screen.
  Piece sword;
  pushWorn(std::nullopt, {{0, &sword}});
  s = open(1);
  auto slot = std::static_pointer_cast<sim::Node>(at(B::KXWidget168));
  h.tap(*slot);
  auto tip = h.client.get<Screens>().getselfAs<rolescreen::EquipTooltipScreen>("zhuangbeichakan");
  ASSERT_TRUE(tip);
  h.tap(*std::static_pointer_cast<sim::Node>(tip->w(layouts::zhuangbeichakan::KXWidget34)));
  h.wait(1);
  EXPECT_FALSE(h.client.get<Screens>().getselfByxml("zhuangbeichakan"));
  EXPECT_FALSE(RoleScreen::find(h.client));
}

TEST_F(RoleScreenTest, AWingTakenOffIntoACellNoPushHadNamedIsDrawnThere) {
  Piece wing;
  wing.subtype = 6;
  pushWorn(std::nullopt, {{role::kWingSlot, &wing}});
  pushCells([](sim::PushWriter& w) { goods(w, 0, 2); }, 1);
  auto s = open(1);
  ASSERT_TRUE(s);
  // Cell 1 holds the empty record the opening filled in: no push has named it.
  ASSERT_TRUE(pack().backpack_data()[1] && pack().backpack_data()[1]->empty());
  auto icon = [&] { return widgetIn(shownCell(1), C::KXWidget579); };
  ASSERT_FALSE(icon()->isVisible());
  h.tap(*at(B::KXWidget284));
  auto tip = rolescreen::WingTooltipScreen::find(h.client);
  ASSERT_TRUE(tip);
  h.tap(*std::static_pointer_cast<sim::Node>(tip->w(layouts::zhuangbeichakan2::KXWidget231)));
  ASSERT_EQ(h.sent(messagecode::C_UI_PUTOFF_EQUIPS).size(), 1u);
  // Before it completes the server moves the wing into cell 1 and empties the slot.
  pushCells([&](sim::PushWriter& w) { equipment(w, 1, wing); }, 1);
  pushWorn(std::nullopt, {{role::kWingSlot, nullptr}});
  h.complete(messagecode::C_UI_PUTOFF_EQUIPS);
  h.wait(0.5);
  EXPECT_TRUE(icon()->isVisible()) << "the wing shows in the cell it went to";
  EXPECT_FALSE(pack().backpack_data()[1]->ifNEW);
  auto marker = widgetIn(shownCell(1), C::KXWidget38)->getWidgetState(0);
  EXPECT_TRUE(!marker || marker->id != 403) << "drawn without the new marker";
}

TEST_F(RoleScreenTest, ThePartnersMarkOnTheRoleListFollowsTrainingEvolutionAndASwap) {
  godhoodPartner(501, 5);
  auto& props = h.host.gameCore().partners;
  auto mark = [&] { return widgetIn(at(A::ListScroll50)->getNodeByIndex(1), M::KXWidget11); };
  auto s = open(2);
  ASSERT_TRUE(s);
  pushGodhood();
  h.complete(messagecode::C_UI_VIEW_MERGODHOOD);
  ASSERT_FALSE(mark()->isVisible());
  // Training: the server gives him his mark.
  h.tap(*at(G::KXWidget73));
  props[{501, role::partner_prop::Mark}] = 1;
  pushGodhood();
  h.complete(messagecode::C_UI_TRAIN_MERGODHOOD);
  EXPECT_TRUE(mark()->isVisible()) << "after training";
  h.wait(1);
  // Evolution: it goes.
  h.tap(*at(G::KXWidget76));
  props[{501, role::partner_prop::Mark}] = 0;
  pushGodhood();
  h.complete(messagecode::C_UI_MER_EVOLUTION);
  EXPECT_FALSE(mark()->isVisible()) << "after evolution";
  h.wait(4);  // the show ends
  // A swap from the bag page: it comes back.
  h.tap(*at(L::KXWidget7));
  h.tap(*at(L::KXWidget6));
  h.tap(*at(B::KXWidget72));
  auto popup = rolescreen::SwapScreen::find(h.client);
  ASSERT_TRUE(popup);
  auto list = std::static_pointer_cast<sim::Node>(popup->w(layouts::juesehuanzhuang::ListScroll308));
  host::WidgetEvent ev;
  ev.index = 0;
  list->fire(host::EventKind::ListIndex, 0, ev);
  h.tap(*std::static_pointer_cast<sim::Node>(
            widgetIn(list->getNodeByIndex(0), rolescreen::SwapScreen::Row::KXWidget475)),
        5);
  ASSERT_EQ(h.sent(messagecode::C_UI_EXCHANGE_EQUIPS).size(), 1u);
  props[{501, role::partner_prop::Mark}] = 1;
  h.complete(messagecode::C_UI_EXCHANGE_EQUIPS);
  EXPECT_TRUE(mark()->isVisible()) << "after a swap";
}

TEST_F(RoleScreenTest, AfterAnEvolutionTheBagPagesRowOfThePartnerTakesHisNewColour) {
  godhoodPartner(501, 5);
  auto s = open(1);
  ASSERT_TRUE(s);
  auto name = [&] {
    return widgetIn(at(B::ListScroll840)->getNodeByIndex(1), kit::NormalRow::KXLabel22);
  };
  ASSERT_EQ(name()->getColor(), (host::Color3{0xFF, 0x9A, 0x1F})) << "orange, quality 5";
  // The attributes page opens his godhood panel; he evolves to red.
  h.tap(*at(L::KXWidget5));
  choose(at(A::ListScroll50), 1, M::KXWidget12, 5);
  pushGodhood();
  h.complete(messagecode::C_UI_VIEW_MERGODHOOD);
  ASSERT_TRUE(godhoodShown());
  h.tap(*at(G::KXWidget76));
  h.host.gameCore().partners[{501, role::partner_prop::Quality}] = 5;
  pushGodhood();
  h.complete(messagecode::C_UI_MER_EVOLUTION);
  EXPECT_EQ(name()->getColor(), (host::Color3{0xFF, 0x3C, 0x3C}));
}

TEST_F(RoleScreenTest, WhiteAndGreenItemsAskForNoParticle) {
  Piece white;
  white.grade = 0;  // stored 1: white
  pushCells(
      [&](sim::PushWriter& w) {
        goods(w, 0, 2);  // green goods
        equipment(w, 1, white);
        equipment(w, 2);  // purple: its particle plays
      },
      3);
  h.mark();
  auto s = open(1);
  ASSERT_TRUE(s);
  h.tap(*std::static_pointer_cast<sim::Node>(widgetIn(shownCell(1), C::KXWidget579)), 5);
  std::vector<Value> ids;
  for (const auto* c : h.hostCalls("ParticleUtils.playParticleWithId")) ids.push_back(c->values.at(0));
  EXPECT_EQ(std::count(ids.begin(), ids.end(), Value(-1)), 0);
  EXPECT_NE(std::count(ids.begin(), ids.end(), Value(1002)), 0) << "the purple piece's";
}

TEST_F(RoleScreenTest, TheTitlesStatGroupStandsAsForThreeLinesWithMore) {
  sim::PushWriter w;
  w.b(2);
  w.h(11).b(5).b(1).b(2).s("斗战胜佛").b(4).b(0).i(50).b(1).i(30).b(2).i(10).b(3).i(5).w("取得真经");
  w.h(12).b(-1).b(0).b(1).s("美猴王").b(1).b(0).i(20).w("花果山称王");
  auto s = open(0);
  ASSERT_TRUE(s);
  h.client.get<RoleScreens>().Role_Title_Open();
  h.push(modcode::UI_TYPE_VIEW_MY_TITLES, w);
  h.complete(messagecode::C_VIEW_MY_TITLES);
  auto t = rolescreen::TitlesScreen::find(h.client);
  ASSERT_TRUE(t);
  using T = layouts::juesechenghao;
  const float laidOut = 300;
  ASSERT_EQ(t->shown(), 0) << "the worn title is shown";
  EXPECT_FLOAT_EQ(t->w(T::KXWidget19)->getPosition().x, laidOut);
  EXPECT_TRUE(t->w(T::KXWidget14)->isVisible());
  EXPECT_EQ(t->w(T::KXLabel316)->getString(), "斗战胜佛");
  t->showTitle(1);
  EXPECT_FLOAT_EQ(t->w(T::KXWidget19)->getPosition().x, laidOut + 150);
  EXPECT_FALSE(t->w(T::KXWidget12)->isVisible());
  EXPECT_EQ(t->w(T::KXLabel316)->getString(), "") << "a title that is a picture shows no name";
}


// The fate bond's description comes from the host in markup and draws as written; one that is
// not markup shows as itself in one span of size 20.
TEST_F(RoleScreenTest, TheFateTipDrawsItsMarkupOrElseShowsAsOnePlainSpan) {
  const host::Color3 white{255, 255, 255};
  struct Case {
    const char* what;
    std::string desc;
    std::vector<sim::TextSpan> spans;
  };
  const Case cases[] = {
      {"markup", "<P><S s='22' t='同心' r='1' g='255' b='1'/><S t='攻击+5%'/></P>",
       {{"同心", 22, {1, 255, 1}}, {"攻击+5%", 20, white}}},
      {"plain text with brackets", "<同心> 攻击+5%", {{"<同心> 攻击+5%", 20, white}}},
  };
  partner(501, true, 500);
  pushWorn(501, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.host.gameCore().hero.petTexts[{501, role::partner_prop::FateDesc}] = c.desc;
    ASSERT_TRUE(open(0));  // the records are read from the host again
    choose(at(A::ListScroll50), 1, M::KXWidget2, static_cast<int>(TouchEvent::UpInside));
    h.tap(*at(A::KXWidget34), static_cast<int>(TouchEvent::Down));
    auto tips = h.screen("tips");
    ASSERT_TRUE(tips);
    std::vector<sim::TextSpan> spans;
    tips->walk([&](sim::Node& n) {
      if (n.getClassName() == "KXTextPic") spans.insert(spans.end(), n.spans.begin(), n.spans.end());
    });
    ASSERT_EQ(spans.size(), c.spans.size());
    for (std::size_t k = 0; k < spans.size(); ++k) {
      EXPECT_EQ(spans[k].text, c.spans[k].text) << k;
      EXPECT_EQ(spans[k].size, c.spans[k].size) << k;
      EXPECT_EQ(spans[k].color, c.spans[k].color) << k;
    }
    h.tap(*at(A::KXWidget34), static_cast<int>(TouchEvent::UpInside));
  }
}

TEST_F(RoleScreenTest, TheSwapListsTheOtherMembersAndExchangesWithTheOneChosen) {
  auto floats = std::make_shared<std::vector<std::string>>();
  h.client.get<FeatureHooks>().floatText = [floats](const std::string& t) { floats->push_back(t); };
  auto alone = open(1);
  ASSERT_TRUE(alone);
  h.tap(*std::static_pointer_cast<sim::Node>(at(B::KXWidget72)));
  EXPECT_EQ(*floats, std::vector<std::string>{"当前没有可供换装的武将"});
  EXPECT_FALSE(rolescreen::SwapScreen::find(h.client)) << "no one to swap with: no popup";

  partner(501, true, 500);
  partner(502, true, 400);
  pushWorn(501, {});
  pushWorn(502, {});
  auto s = open(1);
  ASSERT_TRUE(s);
  // The second partner shown.
  choose(at(B::ListScroll840), 2, kit::NormalRow::KXWidget21, 5);
  EXPECT_EQ(selectedRow(at(B::ListScroll840)), 2);
  h.tap(*std::static_pointer_cast<sim::Node>(at(B::KXWidget72)));
  auto popup = rolescreen::SwapScreen::find(h.client);
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->candidates(), (std::vector<int>{0, 1})) << "the hero, then the first partner";
  auto list = std::static_pointer_cast<sim::Node>(popup->w(layouts::juesehuanzhuang::ListScroll308));
  ASSERT_EQ(list->getListNodeCount(), 2);
  host::WidgetEvent ev;
  ev.index = 1;
  list->fire(host::EventKind::ListIndex, 0, ev);
  h.mark();
  h.tap(*std::static_pointer_cast<sim::Node>(
            widgetIn(list->getNodeByIndex(1), rolescreen::SwapScreen::Row::KXWidget475)),
        5);
  auto sent = h.sent(messagecode::C_UI_EXCHANGE_EQUIPS);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value(501), Value(502)})) << "the chosen one first";
  h.complete(messagecode::C_UI_EXCHANGE_EQUIPS);
  EXPECT_FALSE(rolescreen::SwapScreen::find(h.client));
}

TEST_F(RoleScreenTest, ATidyMarksNothingNewAndClearsTheMarkers) {
  pushCells([](sim::PushWriter& w) { goods(w, 0, 2); }, 1);
  pushCells([](sim::PushWriter& w) { goods(w, 1, 2); }, 1);  // a later push: new
  auto s = open(1);
  ASSERT_TRUE(s);
  auto marker = [&](int cell) { return widgetIn(shownCell(cell), C::KXWidget38)->getWidgetState(0)->id; };
  EXPECT_EQ(marker(1), 403);
  h.tap(*std::static_pointer_cast<sim::Node>(at(B::KXWidget180)));
  ASSERT_EQ(h.sent(messagecode::C_UI_ARRANGE_BAG).size(), 1u);
  pushCells(
      [](sim::PushWriter& w) {
        goods(w, 0, 2);
        goods(w, 1, 2);
      },
      2);
  EXPECT_FALSE(h.client.get<role::RolePackHandle>().backpack_data()[0]->ifNEW);
  h.complete(messagecode::C_UI_ARRANGE_BAG);
  EXPECT_FALSE(h.client.get<role::RoleHandle>().role_mind.makeupFlag);
  EXPECT_EQ(marker(1), 56);
  EXPECT_EQ(marker(0), 56);
}


TEST_F(RoleScreenTest, PageTwoWithoutAPartnerOpensTheAttributesPageAlone) {
  auto s = open(2);
  ASSERT_TRUE(s);
  EXPECT_FALSE(godhoodShown());
  EXPECT_TRUE(at(A::ListScroll50)->getParent()->isVisible());
  EXPECT_TRUE(at(layouts::juese::KXWidget5)->isVisible()) << "the tabs stay";
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_MERGODHOOD).empty());
}


TEST_F(RoleScreenTest, TheFollowSwitchHoldsOnlyTheKnobAndAReleaseOnItsSideSendsNothing) {
  partner(501, true, 500);
  h.host.gameCore().partners[{501, role::partner_prop::Follow}] = 0;
  pushWorn(501, {});
  auto s = open(0);
  ASSERT_TRUE(s);
  auto list = std::static_pointer_cast<sim::Node>(at(A::ListScroll50));
  host::WidgetEvent pick;
  pick.index = 1;
  list->fire(host::EventKind::ListIndex, 0, pick);
  h.tap(*std::static_pointer_cast<sim::Node>(
      widgetIn(list->getNodeByIndex(1), M::KXWidget2)));
  ASSERT_EQ(attributesRowShown(), 1);
  auto track = std::static_pointer_cast<sim::Node>(at(A::KXWidget36));
  auto knob = at(A::KXWidget37);
  const host::Point origin = track->convertToWorldSpace({0, 0});
  auto touch = [&](int id, float x) {
    host::WidgetEvent ev;
    ev.x = origin.x + x;
    ev.y = origin.y + 10;
    track->fire(host::EventKind::Touch, id, ev);
  };
  h.mark();
  // Held on the knob, dragged past the end: the knob stops at the track's end.
  touch(0, 10);
  touch(1, 500);
  EXPECT_FLOAT_EQ(knob->getPosition().x, 60);
  // Released left of the middle: the side the partner is on already; it slides back, nothing sent.
  touch(3, 30);
  h.wait(0.3);
  EXPECT_FLOAT_EQ(knob->getPosition().x, 0);
  EXPECT_TRUE(h.sent(messagecode::C_UI_LET_SELLSWORD_FOLLOW).empty());
  // A press beyond the knob's 40 points does not take it; the tap that follows still toggles.
  touch(0, 70);
  touch(1, 90);
  EXPECT_FLOAT_EQ(knob->getPosition().x, 0);
  touch(3, 90);
  EXPECT_TRUE(h.sent(messagecode::C_UI_LET_SELLSWORD_FOLLOW).empty());
  touch(5, 90);
  auto sent = h.sent(messagecode::C_UI_LET_SELLSWORD_FOLLOW);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value(501), Value(1)}));
  // The host says he still does not follow: the knob lands where the host says.
  h.complete(messagecode::C_UI_LET_SELLSWORD_FOLLOW);
  h.wait(0.3);
  EXPECT_FLOAT_EQ(knob->getPosition().x, 0);
  EXPECT_EQ(knob->getWidgetState(0)->id, 424);
}

}  // namespace
}  // namespace pilgrim::testing

namespace pilgrim::testing {
namespace {

using rolescreen::RoleScreen;
using rolescreen::RoleScreens;

// The flows over the role screen change the records through a request; its completion tells the
// records' changes, which the open role screen answers. Each flow runs with the screen open at
// the completion, and with the screen closed before it: a closed screen is not drawn.
struct RecordFlow {
  const char* name;
  std::int64_t page;  // the page the screen opens on
  std::string shownBefore, shownAfter;
};

void PrintTo(const RecordFlow& flow, std::ostream* os) { *os << flow.name; }

const RecordFlow kRecordFlows[] = {
    {"TitleWornRedrawsTheHerosAttributes", 0, "100", "150"},
    {"WingTakenOffRedrawsTheEquipmentPower", 1, "300", "0"},
    {"UseRedrawsTheCellItEmptied", 1, "shown", "hidden"},
    {"SwapRedrawsTheShownMembersEquipment", 1, "300", "0"},
};

class RoleScreenFollowsTheRecords
    : public RoleTest,
      public ::testing::WithParamInterface<std::tuple<RecordFlow, bool>> {
 protected:
  using A = layouts::jueseshuxing;
  using B = layouts::juesebeibao;
  using C = layouts::juese_beibaoliebiao;

  static sim::Node& node(const host::WidgetPtr& w) { return *std::static_pointer_cast<sim::Node>(w); }
  // A widget of one of the role screen's pages, as the player sees it.
  template <class L>
  host::WidgetPtr at(const WidgetName<L>& name) {
    return widgetIn(h.host.layouts().newestForm(std::string(L::name)), name);
  }

  // The records as the host and the server have them before the opening.
  void before(std::string_view flow) {
    heroProp(role::hero_prop::FirstAttribute, 100);
    if (flow == "WingTakenOffRedrawsTheEquipmentPower") {
      wing_.subtype = 6;
      pushWorn(std::nullopt, {{role::kWingSlot, &wing_}});
    } else if (flow == "UseRedrawsTheCellItEmptied") {
      sim::PushWriter w;
      w.b(1);
      goods(w, 0, 2, 1);
      h.push(modcode::PACKMOD, w);
    } else if (flow == "SwapRedrawsTheShownMembersEquipment") {
      partner(501, true, 500);
      pushWorn(std::nullopt, {{0, &sword_}});
      pushWorn(501, {});
    }
  }
  // The widget that shows the change, and what it shows.
  host::WidgetPtr showing(std::string_view flow) {
    if (flow == "TitleWornRedrawsTheHerosAttributes") return at(A::KXLabel11);
    if (flow == "UseRedrawsTheCellItEmptied") {
      auto cell = scenario::inspect::cells(node(at(B::KXBackpackNew571)))[0];
      return widgetIn(cell, C::KXWidget579);
    }
    return at(B::KXLabel142);
  }
  static std::string shown(std::string_view flow, const host::WidgetPtr& w) {
    if (flow == "UseRedrawsTheCellItEmptied") return w->isVisible() ? "shown" : "hidden";
    return w->getString();
  }
  // The player asks for the change; gives the request sent.
  std::uint32_t ask(std::string_view flow) {
    if (flow == "TitleWornRedrawsTheHerosAttributes") {
      h.client.get<RoleScreens>().Role_Title_Open();
      sim::PushWriter w;
      w.b(1).h(11).b(5).b(1).b(1).s("斗战胜佛").b(0).w("取得真经");
      h.push(modcode::UI_TYPE_VIEW_MY_TITLES, w);
      h.complete(messagecode::C_VIEW_MY_TITLES);
      auto t = rolescreen::TitlesScreen::find(h.client);
      EXPECT_TRUE(t);
      if (t) h.tap(node(t->w(layouts::juesechenghao::KXWidget18)));
      return messagecode::C_USE_MY_TITLE;
    }
    if (flow == "WingTakenOffRedrawsTheEquipmentPower") {
      h.tap(node(at(B::KXWidget284)));
      auto t = rolescreen::WingTooltipScreen::find(h.client);
      EXPECT_TRUE(t);
      if (t) h.tap(node(t->w(layouts::zhuangbeichakan2::KXWidget231)));
      return messagecode::C_UI_PUTOFF_EQUIPS;
    }
    if (flow == "UseRedrawsTheCellItEmptied") {
      auto& view = node(at(B::KXBackpackNew571));
      host::WidgetEvent ev;
      ev.index = 0;
      ev.nodeId = 1;
      view.fire(host::EventKind::ListIndex, 0, ev);
      h.tap(node(widgetIn(scenario::inspect::cells(view)[0], C::KXWidget579)), 5);
      auto t = rolescreen::GoodsTooltipScreen::find(h.client);
      EXPECT_TRUE(t);
      if (t) h.tap(node(t->w(layouts::wupinchakan::KXWidget100)));
      return messagecode::C_UI_USE_PROP;
    }
    h.tap(node(at(B::KXWidget72)));
    auto popup = rolescreen::SwapScreen::find(h.client);
    EXPECT_TRUE(popup);
    if (popup) {
      auto& list = node(popup->w(layouts::juesehuanzhuang::ListScroll308));
      host::WidgetEvent ev;
      ev.index = 0;
      list.fire(host::EventKind::ListIndex, 0, ev);
      h.tap(node(widgetIn(list.getNodeByIndex(0), rolescreen::SwapScreen::Row::KXWidget475)), 5);
    }
    return messagecode::C_UI_EXCHANGE_EQUIPS;
  }
  // What the server and the host change before the completion.
  void serverChange(std::string_view flow) {
    heroProp(role::hero_prop::FirstAttribute, 150);
    if (flow == "WingTakenOffRedrawsTheEquipmentPower") {
      pushWorn(std::nullopt, {{role::kWingSlot, nullptr}});
    } else if (flow == "UseRedrawsTheCellItEmptied") {
      sim::PushWriter w;
      w.b(1);
      emptyCell(w, 0);
      h.push(modcode::PACKMOD, w);
    } else if (flow == "SwapRedrawsTheShownMembersEquipment") {
      pushWorn(std::nullopt, {{0, nullptr}});
      pushWorn(501, {{0, &sword_}});
    }
  }

  Piece wing_, sword_;
};

TEST_P(RoleScreenFollowsTheRecords, OnlyWhileOpen) {
  const auto& [flow, closedFirst] = GetParam();
  before(flow.name);
  h.client.get<RoleScreens>().Role_main(flow.page);
  auto s = RoleScreen::find(h.client);
  ASSERT_TRUE(s);
  const host::WidgetPtr widget = showing(flow.name);
  ASSERT_TRUE(widget);
  ASSERT_EQ(shown(flow.name, widget), flow.shownBefore);
  const std::uint32_t code = ask(flow.name);
  ASSERT_EQ(h.sent(code).size(), 1u);
  if (closedFirst) {
    s->close();
    h.wait(1);
  }
  serverChange(flow.name);
  h.mark();
  h.complete(code);
  h.wait(0.5);
  EXPECT_FALSE(h.logged("[guard]"));
  if (closedFirst) {
    EXPECT_EQ(shown(flow.name, widget), flow.shownBefore) << "a closed screen is not drawn";
  } else {
    EXPECT_EQ(shown(flow.name, widget), flow.shownAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Flows, RoleScreenFollowsTheRecords,
    ::testing::Combine(::testing::ValuesIn(kRecordFlows), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<RecordFlow, bool>>& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "_ClosedFirst" : "_Open");
    });

}  // namespace
}  // namespace pilgrim::testing

// The forge screen: the star ring's swing, the strengthen detail by preview, the grade-up
// animation, a member change onto a member with fewer pieces, and the inlay's delayed refresh.
#include <gtest/gtest.h>

#include "../role/role_fixture.h"
#include "forge/forge_screen.h"
#include "framework/formats.h"
#include "sim/node.h"

namespace pilgrim::testing {
namespace {

using forge::ForgeScreen;
using forge::InlayPage;
using forge::StarUpPage;
using forge::StrengthenPage;
using Page = StrengthenPage::Layout;
using StarPage = StarUpPage::Layout;

class ForgeScreenTest : public RoleTest {
 protected:
  Piece sword, helmet;
  void SetUp() override {
    helmet.name = "凤翅紫金冠";
    helmet.lines = {{1, 80, 4}};  // one base stat only
    pushWorn(std::nullopt, {{0, &sword}, {2, &helmet}});
  }
  std::shared_ptr<ForgeScreen> screen() { return ForgeScreen::find(h.client); }
  // Opens the forge on a tab with the preview push the view request is answered with.
  std::shared_ptr<ForgeScreen> open(std::int64_t tab, std::uint16_t module, const sim::PushWriter& preview) {
    forge().Strength_Open(tab);
    h.push(module, preview);
    h.complete(messagecode::C_UI_VIEW_EQUIPS);
    return screen();
  }
  template <class L>
  host::WidgetPtr at(int tab, const WidgetName<L>& name) {
    auto s = screen();
    forge::ForgeTab* page = s ? s->tab(tab) : nullptr;
    return page ? FormOf<L>(page->pageForm()).w(name) : nullptr;
  }
  std::string text(const WidgetName<Page>& name) { return at(forge::kStrengthenTab, name)->getString(); }
};

sim::PushWriter enchant(std::int64_t isMAX, std::int64_t cost = 1500) {
  sim::PushWriter w;
  w.b(1).b(0).b(isMAX);
  if (isMAX != 1) w.i(cost).i(1).h(6).i(15).i(8);
  return w;
}

TEST_F(ForgeScreenTest, TheStarRingSwingsInOnEveryTabChangeAndNeverOnAMemberChange) {
  partner(61, true, 500);
  pushWorn(61, {{0, &sword}});
  auto s = open(1, modcode::UI_TYPE_REVIEW_STARLVLUP,
                sim::PushWriter().b(1).b(0).h(3).h(4).b(0).b(5).b(5).b(6).b(6).h(1).h(1));
  ASSERT_TRUE(s);
  auto ring = at(forge::kStarUpTab, StarPage::KXWidget561);
  ASSERT_TRUE(ring);
  // It turns about its top centre, from where it rests.
  EXPECT_EQ(ring->getAnchorPoint(), (host::Point{0.5f, 1.0f}));
  const host::Point rest = ring->getPosition();
  struct Moment {
    double after;   // seconds since the last moment
    float degrees;  // turned from rest
  };
  auto follow = [&](const char* when) {
    for (const Moment m : {Moment{0.4, 220}, Moment{0.3, 160}, Moment{0.3, 180}, Moment{1.0, 180}}) {
      h.wait(m.after);
      EXPECT_NEAR(ring->getRotation(), m.degrees, 0.5) << when;
    }
    EXPECT_EQ(ring->getPosition(), rest) << when;
  };
  follow("on opening");
  EXPECT_FALSE(s->page<StarUpPage>()->swingDue);

  // A member change keeps the ring where it stands.
  s->pendingMember = 1;
  s->onMemberRow({});
  h.complete(messagecode::C_UI_VIEW_EQUIPS);
  ASSERT_EQ(s->selectedMember, 1);
  h.wait(1.0);
  EXPECT_NEAR(ring->getRotation(), 180, 0.5);

  // Away and back: it starts again from rest, even when stopped half way.
  h.tap(*std::static_pointer_cast<sim::Node>(s->w(ForgeScreen::Layout::KXWidget258)));
  h.complete(messagecode::C_UI_VIEW_EQUIPS);
  h.tap(*std::static_pointer_cast<sim::Node>(s->w(ForgeScreen::Layout::KXWidget259)));
  h.wait(0.2);
  h.tap(*std::static_pointer_cast<sim::Node>(s->w(ForgeScreen::Layout::KXWidget258)));
  h.tap(*std::static_pointer_cast<sim::Node>(s->w(ForgeScreen::Layout::KXWidget259)));
  follow("after a tab change");
}

TEST_F(ForgeScreenTest, TheStrengthenDetailFollowsThePreview) {
  heroProp(role::hero_prop::Copper, 1000);
  struct Case {
    const char* what;
    sim::PushWriter preview;
    std::string after1, after2, cost;
    int costRed;  // 0xRRGGBB
    bool usable, panel;
  };
  const Case cases[] = {
      {"dearer than the copper held", enchant(0, 1500), "-->135", "", "1500", 0xFF0101, true, false},
      {"within the copper", enchant(0, 900), "-->135", "", "900", 0xFFFFFF, true, false},
      {"with the extra panel", enchant(2, 900), "-->135", "", "900", 0xFFFFFF, true, true},
      {"at the top", enchant(1), "  已满级", "  已满级", "已满级", 0xFFFFFF, false, false},
      {"without a preview", sim::PushWriter().b(0), "", "", "", 0xFFFFFF, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = open(0, modcode::UI_TYPE_ENCHANT, c.preview);
    ASSERT_TRUE(s);
    EXPECT_EQ(text(Page::KXLabel312), "120");  // the current stat shows in every case
    EXPECT_EQ(text(Page::KXLabel313), c.after1);
    EXPECT_EQ(text(Page::KXLabel316), c.after2);  // the sword has one base stat
    EXPECT_EQ(text(Page::KXLabel318), c.cost);
    EXPECT_EQ(at(0, Page::KXLabel318)->getColor(), formats::ConvertRGB(c.costRed));
    for (const auto& button : {Page::KXWidget322, Page::KXWidget323}) {
      EXPECT_EQ(at(0, button)->isTouchEnabled(), c.usable);
      EXPECT_EQ(at(0, button)->isGray(), !c.usable);
    }
    EXPECT_EQ(at(0, Page::KXWidget321)->isVisible(), c.panel);
    s->close();
  }
}

TEST_F(ForgeScreenTest, AStrengthenThatRaisesTheGradePlaysItsAnimation) {
  struct Case {
    std::int64_t before, after;  // wire grades (stored plus 1)
    std::optional<std::string> animation;
  };
  for (const Case& c : {Case{1, 2, "lanse"}, Case{4, 5, "jinse"}, Case{5, 6, std::nullopt},
                        Case{2, 2, std::nullopt}}) {
    sword.grade = c.before;
    pushWorn(std::nullopt, {{0, &sword}});
    auto s = open(0, modcode::UI_TYPE_ENCHANT, enchant(0));
    ASSERT_TRUE(s);
    s->page<StrengthenPage>()->onStrengthen({});
    sword.grade = c.after;
    pushWorn(std::nullopt, {{0, &sword}});
    h.mark();
    h.complete(messagecode::C_UI_EQUIP_ENCHANT);
    std::optional<std::string> played;
    for (auto* e : h.hostCalls("SkeletonPlayer.createInUI")) {
      if (e->values[0].as_text() == "zhuangbeijinjie") played = e->values[1].as_text();
    }
    EXPECT_EQ(played, c.animation) << c.before << " to " << c.after;
    s->close();
  }
}

TEST_F(ForgeScreenTest, AMemberWithFewerPiecesShowsItsFirstAndOneWithNoneShowsAnEmptyPage) {
  partner(61, true, 500);
  partner(62, true, 400);
  Piece ring;
  ring.name = "锁子黄金甲";
  pushWorn(61, {{3, &ring}});
  pushWorn(62, {});
  h.push(modcode::UI_TYPE_ENCHANT, enchant(0));
  forge().Strength_Open(0, 0, 1);
  h.complete(messagecode::C_UI_VIEW_EQUIPS);
  auto s = screen();
  ASSERT_TRUE(s);
  EXPECT_EQ(at(0, Page::KXLabel316)->getString(), "");  // the helmet: one base stat
  ASSERT_EQ(s->page<StrengthenPage>()->selectedPiece, 1);

  s->pendingMember = 1;
  s->onMemberRow({});
  h.push(modcode::UI_TYPE_ENCHANT, sim::PushWriter().b(1).b(3).b(0).i(700).i(1).h(2).i(5).i(1));
  h.complete(messagecode::C_UI_VIEW_EQUIPS);
  EXPECT_EQ(s->selectedMember, 1);
  EXPECT_EQ(s->page<StrengthenPage>()->selectedPiece, 0);
  EXPECT_EQ(at(0, Page::ListScroll305)->getListNodeCount(), 1);
  EXPECT_EQ(text(Page::KXLabel318), "700");
  h.mark();
  s->page<StrengthenPage>()->onStrengthen({});
  ASSERT_EQ(h.sent(messagecode::C_UI_EQUIP_ENCHANT).size(), 1u);
  EXPECT_EQ(h.sent(messagecode::C_UI_EQUIP_ENCHANT)[0]->values,
            (List{Value(0), Value(61), Value(3)}));

  // The partner wears nothing: no request, an empty page whose buttons do nothing.
  s->pendingMember = 2;
  h.mark();
  s->onMemberRow({});
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_EQUIPS).empty());
  EXPECT_EQ(s->selectedMember, 2);
  EXPECT_EQ(at(0, Page::ListScroll305)->getListNodeCount(), 0);
  EXPECT_EQ(text(Page::KXLabel318), "");
  EXPECT_FALSE(at(0, Page::KXWidget322)->isTouchEnabled());
  h.mark();
  s->page<StrengthenPage>()->onStrengthen({});
  EXPECT_TRUE(h.sent(messagecode::C_UI_EQUIP_ENCHANT).empty());
}

// What the forge's records hear of while the forge is open shows at once; while it is closed
// nothing is drawn, and the next open shows the records as they are.
TEST_F(ForgeScreenTest, APushWhileTheForgeIsOpenRedrawsItAndOneWhileItIsClosedDrawsNothing) {
  using L = ForgeScreen::Layout;
  // The star-up materials the preview names: none of the first is owned, five of the second.
  h.push(modcode::UI_TYPE_ALL_STAR_DATA, sim::PushWriter()
                                             .b(2)
                                             .b(3).b(0).b(10).s("玄铁").b(1).i(0).s("")
                                             .b(4).b(0).b(11).s("精金").b(1).i(5).s(""));
  auto s = open(1, modcode::UI_TYPE_REVIEW_STARLVLUP,
                sim::PushWriter().b(1).b(0).h(3).h(4).b(0).b(5).b(5).b(6).b(6).h(2).h(1));
  ASSERT_TRUE(s);
  auto counts = at(forge::kStarUpTab, StarPage::KXLabel569);
  auto starMark = s->w(L::KXWidget262), gemMark = s->w(L::KXWidget263);
  EXPECT_EQ(counts->getString(), "0/2");
  EXPECT_FALSE(starMark->isVisible());
  EXPECT_FALSE(gemMark->isVisible());

  h.push(modcode::UI_TYPE_EQUIP_HINT, sim::PushWriter().b(1).b(1));
  EXPECT_TRUE(starMark->isVisible());
  EXPECT_TRUE(gemMark->isVisible());
  h.push(modcode::UI_TYPE_ALL_STAR_DATA, sim::PushWriter().b(1).b(3).b(1).i(7));
  EXPECT_EQ(counts->getString(), "7/2");
  EXPECT_EQ(counts->getColor(), formats::ConvertRGB(0xFFFFFF));

  s->close();
  h.tick(3);
  h.mark();
  h.push(modcode::UI_TYPE_EQUIP_HINT, sim::PushWriter().b(0).b(1));
  h.push(modcode::UI_TYPE_ALL_STAR_DATA, sim::PushWriter().b(1).b(3).b(1).i(1));
  EXPECT_FALSE(screen());
  EXPECT_EQ(h.screen("zhuangbeimain"), nullptr);
  EXPECT_TRUE(starMark->isVisible());  // the closed form is not drawn on
  EXPECT_EQ(counts->getString(), "7/2");
  EXPECT_TRUE(h.hostCalls("ParticleUtils.playParticleWithId").empty());
  // The records kept what came: the next open shows them.
  EXPECT_EQ(forge().Strengthen_gantanhao(), (std::array<std::int64_t, 2>{0, 1}));
  auto again = open(1, modcode::UI_TYPE_REVIEW_STARLVLUP,
                    sim::PushWriter().b(1).b(0).h(3).h(4).b(0).b(5).b(5).b(6).b(6).h(2).h(1));
  ASSERT_TRUE(again);
  EXPECT_EQ(at(forge::kStarUpTab, StarPage::KXLabel569)->getString(), "1/2");
  EXPECT_EQ(at(forge::kStarUpTab, StarPage::KXLabel569)->getColor(), formats::ConvertRGB(0xFF0101));
  EXPECT_FALSE(again->w(L::KXWidget262)->isVisible());  // the star-up tab shows: its mark is down
  EXPECT_TRUE(again->w(L::KXWidget263)->isVisible());
}

TEST_F(ForgeScreenTest, TheInlaysDelayedRefreshIsDroppedWhenTheScreenCloses) {
  auto s = open(2, modcode::UI_TYPE_ADD_STONES,
                sim::PushWriter().b(1).b(7).b(0).b(41).s("红宝石").b(2).i(3).s("攻击加成"));
  ASSERT_TRUE(s);
  s->page<InlayPage>()->gemChanged(1, true);
  s->close();
  h.mark();
  h.wait(1.0);
  EXPECT_TRUE(h.hostCalls("ParticleUtils.playParticleWithId").empty());
}

}  // namespace
}  // namespace pilgrim::testing

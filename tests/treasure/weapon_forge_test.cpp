// The divine weapon forge and refine screen beyond the scenario: an empty position's detail with
// its action off, the material slots following the record's counts, a server skeleton name that
// is not a plain name, a name that looks like markup, the unforged and top-stage details, the
// extra material, the owned counts, the figure after a forge and a refine, the tips, choosing a
// row, and pushes while the screen is closed.
#include <gtest/gtest.h>

#include "harness.h"
#include "network/codes.h"
#include "treasure/weapon_forge.h"
#include "treasure/weapon_handle.h"
#include "treasure/weapon_overview.h"

namespace pilgrim::testing {
namespace {

using treasure::SbHandle;
using treasure::WeaponForge;

// One weapon of the list push.
struct Listed {
  std::int64_t id;
  std::string name;
  // The stage. 0 is a weapon not yet forged; from 1 on the row shows it, as in 1阶.
  std::int64_t jie;
};

sim::PushWriter listPush(const std::vector<Listed>& weapons) {
  sim::PushWriter w;
  w.i(9000).b(static_cast<std::int64_t>(weapons.size()));
  // No position is written: a weapon takes the slot of its place in the list. Weapon 2 listed
  // alone therefore sits on the first slot, KXWidget355.
  for (const auto& x : weapons) w.b(x.id).h(300 + x.id).s(x.name).b(x.jie).b(1).b(0).i(10);
  return w;
}

void material(sim::PushWriter& w, std::int64_t id, std::int64_t need, const std::string& name) {
  // The record gives the amount needed but not the amount owned, which comes in a separate count
  // push. Until then a label reads /5 with nothing before the slash.
  w.i(id).h(400).s(name).b(2).i(need).s(name + "的说明");
}

// A forged weapon's detail: `ordinary` refine materials and the extra one.
void forgedDetail(sim::PushWriter& w, std::int64_t id, std::int64_t jie, std::int64_t isMax,
                  int ordinary, const std::string& skeleton = "jingubang") {
  // The fields run in wire order: 5600 is the figure shown in KXLabel1383, and 12 is the current
  // value, shown as 12%.
  w.b(id).s(skeleton).i(5600).b(jie).b(1).b(isMax).b(0).i(12);
  // The next value is on the wire just when the weapon is not at its top stage. Writing it at the
  // top stage would push all later fields out of place.
  if (isMax == 0) w.i(14);
  // The first text is shown without the extra material, the second with it. The count after them
  // covers the ordinary materials alone; the extra one follows uncounted.
  w.b(1).s("精炼一次").s("精炼并保底").b(ordinary);
  for (int k = 0; k < ordinary; ++k) material(w, 5001 + k, 5, "料" + std::to_string(k + 1));
  material(w, 5009, 1, "补天石");
}

// An unforged weapon's detail with `count` forge materials.
void unforgedDetail(sim::PushWriter& w, std::int64_t id, int count) {
  // At stage 0 the record is shorter: no top-stage byte, one value instead of two, no descriptions
  // and no extra material. The 5 is what forging would give, shown as -->5%.
  w.b(id).s("dingpa").i(0).b(0).b(1).b(2).i(5).b(count);
  for (int k = 0; k < count; ++k) material(w, 6001 + k, 4, "锻料" + std::to_string(k + 1));
}

struct Forge {
  // The overview over `weapons`, then the forge screen on `position` with `details`.
  Forge(const std::vector<Listed>& weapons, const sim::PushWriter& details, const char* slot) {
    // The order follows the live one: open the overview, store the list, complete its request, tap
    // a slot, then store the details and complete. The forge screen appears after that last
    // completion, so tests can look at it as soon as this constructor returns.
    h.client.ops().call("sb_01_Open");
    h.push(modcode::UI_TYPE_VIEW_SHENBING, listPush(weapons));
    h.complete(messagecode::C_UI_VIEW_SHENBING);
    EXPECT_TRUE(h.tap("sb_01", slot));
    h.push(modcode::UI_TYPE_VIEW_SHENBING_DETAIL, details);
    h.complete(messagecode::C_UI_VIEW_SHENBING_DETAIL);
  }
  bool open() { return WeaponForge::find(h.client) != nullptr; }
  // The widget is used without a null check, so a test should first assert that the screen is
  // open.
  std::string text(const std::string& name) { return h.widget("sb_02", name)->getString(); }
  host::Color3 colour(const std::string& name) { return h.widget("sb_02", name)->getColor(); }
  // Whether the widget shows a picture or a figure.
  bool hasIcon(const std::string& name) {
    auto node = h.widget("sb_02", name);
    auto picture = node->getWidgetState(0);
    // A picture state with a negative id counts as empty. A figure is held as a state node
    // instead, so both places are checked.
    return (picture && picture->id >= 0) || node->getWidgetStateNode(0) != nullptr;
  }
  // The large figure's particles played since the last mark.
  std::size_t figureParticles() {
    std::size_t n = 0;
    for (auto* e : h.hostCalls("ParticleUtils.playParticleWithId")) {
      // A forged figure plays both of these particles, so one drawing of it counts as two.
      if (e->values.at(0) == Value(730) || e->values.at(0) == Value(732)) ++n;
    }
    return n;
  }
  // The skeletons made since the last mark other than the resource button's.
  std::size_t figures() {
    std::size_t n = 0;
    for (auto* e : h.hostCalls("SkeletonPlayer.createInUI")) {
      // The resource button makes a skeleton of its own, which would otherwise be counted as a
      // weapon figure.
      if (e->values.at(0) != Value("ziyuanhuoqu")) ++n;
    }
    return n;
  }
  void materials(std::initializer_list<std::pair<std::int64_t, std::int64_t>> owned) {
    sim::PushWriter w;
    w.b(static_cast<std::int64_t>(owned.size()));
    for (auto [id, n] : owned) w.i(id).i(n);
    h.push(modcode::UI_TYPE_VIEW_METERIAL_SUM, w);
  }
  Harness h;
};

sim::PushWriter details(std::initializer_list<std::function<void(sim::PushWriter&)>> parts) {
  sim::PushWriter w;
  w.i(9100).b(static_cast<std::int64_t>(parts.size()));
  // Each part appends one weapon's record to the same writer, so the records go out in the order
  // the parts are listed, and the count before them must match.
  for (const auto& p : parts) p(w);
  return w;
}

constexpr host::Color3 kRed{255, 1, 1}, kWhite{255, 255, 255};

TEST(WeaponForgeScreen, AnEmptyPositionOpensWithItsActionOff) {
  // One weapon is listed, so slot 5 is empty, yet the screen still has to open. The blank labels
  // and the missing figure checked below follow from having no record to show.
  Forge f({{1, "金箍棒", 3}}, details({[](auto& w) { forgedDetail(w, 1, 3, 0, 2); }}),
          "KXWidget363");  // slot 5: no weapon there
  ASSERT_TRUE(f.open());
  EXPECT_EQ(f.text("KXLabel1204"), "锻造");
  EXPECT_EQ(f.text("KXLabel1383"), "--");
  EXPECT_EQ(f.text("KXLabel45"), "");
  EXPECT_EQ(f.text("KXLabel701"), "");
  EXPECT_FALSE(f.hasIcon("KXWidget1384"));
  auto action = f.h.widget("sb_02", "KXWidget1202");
  EXPECT_TRUE(action->isGray());
  EXPECT_FALSE(action->isTouchEnabled());
  f.h.mark();
  // Looking disabled is not enough: the tap checks that no request leaves for a position without a
  // weapon.
  f.h.tap(*action);
  EXPECT_TRUE(f.h.sent(messagecode::C_UI_DEBLOCK_REFINE_SHENBING).empty());
}

TEST(WeaponForgeScreen, MaterialSlotsFollowTheRecordsCounts) {
  struct Case {
    const char* what;
    std::function<void(sim::PushWriter&)> detail;
    // The expected texts of the three slots' labels, in order. An empty text also means that the
    // slot shows no icon.
    std::array<std::string, 3> counts;
  };
  // The extra material keeps the third slot even when the second is empty: one ordinary material
  // gives /5, nothing, /1. Forge materials fill from the first slot, so two of them leave the
  // third empty.
  const Case cases[] = {
      {"one ordinary refine material and the extra one",
       [](auto& w) { forgedDetail(w, 1, 3, 0, 1); }, {"/5", "", "/1"}},
      {"two ordinary and the extra", [](auto& w) { forgedDetail(w, 1, 3, 0, 2); },
       {"/5", "/5", "/1"}},
      {"two forge materials", [](auto& w) { unforgedDetail(w, 1, 2); }, {"/4", "/4", ""}},
      {"no forge material", [](auto& w) { unforgedDetail(w, 1, 0); }, {"", "", ""}},
  };
  for (const auto& c : cases) {
    // The list says stage 3 in all four cases, even for the unforged details, so the slots must be
    // filled from the detail record and not from the list.
    Forge f({{1, "金箍棒", 3}}, details({c.detail}), "KXWidget355");
    ASSERT_TRUE(f.open()) << c.what;
    EXPECT_EQ(f.text("KXLabel45"), c.counts[0]) << c.what;
    EXPECT_EQ(f.text("KXLabel47"), c.counts[1]) << c.what;
    EXPECT_EQ(f.text("KXLabel48"), c.counts[2]) << c.what;
    EXPECT_EQ(f.hasIcon("KXWidget1711"), !c.counts[1].empty()) << c.what;
    EXPECT_EQ(f.hasIcon("KXWidget1714"), !c.counts[2].empty()) << c.what;
  }
}

TEST(WeaponForgeScreen, ASkeletonNameThatIsNotPlainDrawsNoFigure) {
  // The name holds path parts and a control character. The hex escape ends at the j because that
  // is not a hex digit; a letter from a to f in its place would become part of the escape.
  Forge f({{1, "金箍棒", 3}},
          details({[](auto& w) { forgedDetail(w, 1, 3, 0, 2, "../skel/\x01jgb"); }}),
          "KXWidget355");
  ASSERT_TRUE(f.open());
  EXPECT_FALSE(f.hasIcon("KXWidget1384"));
  // The control character is logged as the four visible characters \x01, not as the raw byte.
  EXPECT_TRUE(f.h.logged("divine weapon figure refused: ../skel/\\x01jgb"));
  // No mark was set, so this covers the opening as well: the name is refused before a skeleton is
  // made or a particle played.
  EXPECT_EQ(f.figures(), 0u);
  EXPECT_EQ(f.figureParticles(), 0u);
}

TEST(WeaponForgeScreen, ANameThatLooksLikeMarkupShowsAsItself) {
  // The name mixes a complete tag, an ampersand and a stray quote. Read as markup it would show 假
  // or lose characters.
  const std::string name = "<S t='假' s='90'/>&金箍棒'";
  Forge f({{1, name, 3}}, details({[](auto& w) { forgedDetail(w, 1, 3, 0, 2); }}),
          "KXWidget355");
  ASSERT_TRUE(f.open());
  auto holder = f.h.widget("sb_02", "KXWidget778");
  // A single child holding the whole name shows that the text was not split into styled pieces.
  ASSERT_EQ(holder->getChildren().size(), 1u);
  EXPECT_EQ(holder->getChildren()[0]->getString(), name);
  EXPECT_EQ(f.h.widget("sb_02", "ListScroll1198[0]/KXLabel89")->getString(), name);
}

TEST(WeaponForgeScreen, AnUnforgedWeaponIsForgedWithItsThreeMaterials) {
  Forge f({{2, "钉耙", 0}}, details({[](auto& w) { unforgedDetail(w, 2, 3); }}), "KXWidget355");
  ASSERT_TRUE(f.open());
  EXPECT_EQ(f.text("KXLabel1204"), "锻造");
  EXPECT_EQ(f.text("KXLabel1383"), "--");
  EXPECT_EQ(f.h.widget("sb_02", "KXWidget1379")->getWidgetState(0)->id, 38);
  EXPECT_FALSE(f.h.widget("sb_02", "KXCheckBox1365")->isVisible());
  EXPECT_FALSE(f.h.widget("sb_02", "KXWidget1716")->isVisible());
  EXPECT_EQ(f.text("KXLabel1370"), "");
  EXPECT_EQ(f.text("KXLabel701"), "生命");
  // An unforged weapon has no current value, so dashes stand for it, and the one value in the
  // record is shown as the next.
  EXPECT_EQ(f.text("KXLabel63"), "--");
  EXPECT_EQ(f.text("KXLabel70"), "-->5%");
  EXPECT_EQ(f.text("KXLabel48"), "/4");
  EXPECT_TRUE(f.h.widget("sb_02", "ListScroll1198[0]/KXLabel91")->isVisible());
  EXPECT_EQ(f.text("ListScroll1198[0]/KXLabel225"), "");
  EXPECT_FALSE(f.h.widget("sb_02", "ListScroll1198[0]/KXWidget252")->isVisible());
  f.h.mark();
  f.h.tap(*f.h.widget("sb_02", "KXWidget1202"));
  auto sent = f.h.sent(messagecode::C_UI_DEBLOCK_REFINE_SHENBING);
  ASSERT_EQ(sent.size(), 1u);
  // The fields are the weapon's id, 1 for a forge (a refine sends 2), and 0 for no extra material.
  EXPECT_EQ(sent[0]->values, (List{Value(2), Value(1), Value(0)}));
}

TEST(WeaponForgeScreen, TheExtraMaterialSwitchesTheDescriptionAndTheRequest) {
  Forge f({{1, "金箍棒", 6}}, details({[](auto& w) { forgedDetail(w, 1, 6, 0, 2); }}),
          "KXWidget355");
  ASSERT_TRUE(f.open());
  EXPECT_EQ(f.text("KXLabel1204"), "精炼");
  EXPECT_EQ(f.text("KXLabel1383"), "5600");
  EXPECT_EQ(f.text("KXLabel63"), "12%");
  EXPECT_EQ(f.text("KXLabel70"), "-->14%");
  EXPECT_EQ(f.text("KXLabel1370"), "精炼一次");
  auto box = f.h.widget("sb_02", "KXCheckBox1365");
  auto action = f.h.widget("sb_02", "KXWidget1202");
  struct Case {
    bool ticked;
    const char* desc;
    std::int64_t extra;
  };
  // Ticking comes first and unticking second, so the second round proves that both the text and
  // the request go back.
  for (const Case& c : {Case{true, "精炼并保底", 1}, Case{false, "精炼一次", 0}}) {
    // The fired event carries no state of its own, so the box has to be set before it.
    box->setChecked(c.ticked);
    box->fire(host::EventKind::CheckState, 0, {});
    EXPECT_EQ(f.text("KXLabel1370"), c.desc);
    f.h.mark();
    f.h.tap(*action);
    auto sent = f.h.sent(messagecode::C_UI_DEBLOCK_REFINE_SHENBING);
    // The first request was not completed before the second tap, and the second still goes out.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->values, (List{Value(1), Value(2), Value(c.extra)}));
  }
}

TEST(WeaponForgeScreen, CountsAreRedWhileAKnownSumIsShort) {
  Forge f({{1, "金箍棒", 6}}, details({[](auto& w) { forgedDetail(w, 1, 6, 0, 2); }}),
          "KXWidget355");
  // Before a count push the owned amount is unknown, which is not the same as zero: the label
  // stays white instead of warning of a shortage.
  EXPECT_EQ(f.text("KXLabel45"), "/5");
  EXPECT_EQ(f.colour("KXLabel45"), kWhite);
  // The three counts cover short, more than enough and exact: 3 of 5 is red, while 9 of 5 and 1 of
  // 1 are white, so having just the needed amount is enough.
  f.materials({{5001, 3}, {5002, 9}, {5009, 1}});
  EXPECT_EQ(f.text("KXLabel45"), "3/5");
  EXPECT_EQ(f.colour("KXLabel45"), kRed);
  EXPECT_EQ(f.text("KXLabel47"), "9/5");
  EXPECT_EQ(f.colour("KXLabel47"), kWhite);
  EXPECT_EQ(f.text("KXLabel48"), "1/1");
  EXPECT_EQ(f.colour("KXLabel48"), kWhite);
}

TEST(WeaponForgeScreen, AForgedWeaponTakesItsForgedLookWhenTheCountsComeAndARefineKeepsIt) {
  Forge f({{2, "钉耙", 0}}, details({[](auto& w) { unforgedDetail(w, 2, 3); }}), "KXWidget355");
  auto figure = f.h.widget("sb_02", "KXWidget1384");
  EXPECT_EQ(figure->getWidgetStateNode(0)->getString(), "weiduanzao");
  // The forge: the detail push, the counts (the weapon is now at stage 1), the completion.
  f.h.tap(*f.h.widget("sb_02", "KXWidget1202"));
  f.h.push(modcode::UI_TYPE_VIEW_SHENBING_DETAIL,
           details({[](auto& w) { forgedDetail(w, 2, 1, 0, 2); }}));
  // The detail push already carries stage 1, but the figure is redrawn when the counts arrive, so
  // both pushes are needed in this order.
  EXPECT_EQ(figure->getWidgetStateNode(0)->getString(), "weiduanzao") << "not before the counts";
  f.h.mark();
  f.materials({{5001, 1}});
  EXPECT_EQ(figure->getWidgetStateNode(0)->getString(), "yiduanzao");
  EXPECT_EQ(f.figureParticles(), 2u);
  f.h.complete(messagecode::C_UI_DEBLOCK_REFINE_SHENBING);
  // The row takes the new stage by the time the request completes, and its unforged label gives
  // way to the stage text.
  EXPECT_EQ(f.text("ListScroll1198[0]/KXLabel225"), "1阶");
  EXPECT_FALSE(f.h.widget("sb_02", "ListScroll1198[0]/KXLabel91")->isVisible());
  // A refine to stage 2: the counts leave the figure as it is.
  f.h.tap(*f.h.widget("sb_02", "KXWidget1202"));
  f.h.push(modcode::UI_TYPE_VIEW_SHENBING_DETAIL,
           details({[](auto& w) { forgedDetail(w, 2, 2, 0, 2); }}));
  // The mark leaves out the forge's own particles and skeletons. Going from stage 1 to 2 keeps the
  // forged look, so drawing the figure again would show as a count above 0.
  f.h.mark();
  f.materials({{5001, 2}});
  EXPECT_EQ(f.figureParticles(), 0u);
  EXPECT_EQ(f.figures(), 0u);
  f.h.complete(messagecode::C_UI_DEBLOCK_REFINE_SHENBING);
  EXPECT_EQ(f.text("ListScroll1198[0]/KXLabel225"), "2阶");
}

TEST(WeaponForgeScreen, AtTheTopStageTheNextValuesAreFullAndTheButtonIsOff) {
  // With the top-stage byte set, the record carries no next value, and the label shows the
  // full-level text in its place.
  Forge f({{1, "金箍棒", 20}}, details({[](auto& w) { forgedDetail(w, 1, 20, 1, 2); }}),
          "KXWidget355");
  EXPECT_EQ(f.text("KXLabel70"), " 已满级");
  auto action = f.h.widget("sb_02", "KXWidget1202");
  EXPECT_TRUE(action->isGray());
  EXPECT_FALSE(action->isTouchEnabled());
  EXPECT_EQ(f.h.widget("sb_02", "ListScroll1198[0]/KXWidget252")->getWidgetState(0)->id, 15);
}

TEST(WeaponForgeScreen, AMaterialsTipsShowWhileTheFingerIsDown) {
  Forge f({{1, "金箍棒", 6}}, details({[](auto& w) { forgedDetail(w, 1, 6, 0, 2); }}),
          "KXWidget355");
  auto icon = f.h.widget("sb_02", "KXWidget1714");
  // Event 0 is the finger going down, which opens the tips, and event 4 below closes them. This
  // icon is the third slot, so the tips must name the extra material.
  f.h.tap(*icon, 0);
  auto tips = f.h.screen("tips");
  ASSERT_NE(tips, nullptr);
  const auto shown = f.h.shows("tips");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "补天石"), shown.end());
  f.h.tap(*icon, 4);
  EXPECT_EQ(f.h.screen("tips"), nullptr);
}

TEST(WeaponForgeScreen, ATapChoosesTheRowTheListReportedAndTheChosenRowAgainDoesNothing) {
  Forge f({{1, "金箍棒", 6}, {2, "钉耙", 0}},
          details({[](auto& w) { forgedDetail(w, 1, 6, 0, 2); },
                   [](auto& w) { unforgedDetail(w, 2, 3); }}),
          "KXWidget355");
  // Picture 25 marks the chosen row and 24 the others, so a change of choice has to redraw both
  // rows.
  EXPECT_EQ(f.h.widget("sb_02", "ListScroll1198[0]/KXWidget1200")->getWidgetState(0)->id, 25);
  EXPECT_EQ(f.h.widget("sb_02", "ListScroll1198[1]/KXWidget1200")->getWidgetState(0)->id, 24);
  auto list = f.h.widget("sb_02", "ListScroll1198");
  host::WidgetEvent ev;
  // The list reports the row by index, counted from zero, before the tap arrives. The tap then
  // chooses that reported row, so without this event the second row would not be picked.
  ev.index = 1;
  list->fire(host::EventKind::ListIndex, 0, ev);
  f.h.tap(*f.h.widget("sb_02", "ListScroll1198[1]/KXWidget1200"), 5);
  EXPECT_EQ(f.text("KXLabel1204"), "锻造");
  EXPECT_EQ(f.h.widget("sb_02", "ListScroll1198[1]/KXWidget1200")->getWidgetState(0)->id, 25);
  EXPECT_EQ(f.h.widget("sb_02", "ListScroll1198[0]/KXWidget1200")->getWidgetState(0)->id, 24);
  f.h.mark();
  // The reported index is still 1 and that row is already chosen, so the tap must neither rebuild
  // the figure nor set anything else off.
  f.h.tap(*f.h.widget("sb_02", "ListScroll1198[1]/KXWidget1200"), 5);
  EXPECT_EQ(f.figures(), 0u);
  EXPECT_EQ(f.h.happened(), std::vector<std::string>{});
}

TEST(WeaponForgeScreen, PushesWhileClosedOnlyStore) {
  Forge f({{1, "金箍棒", 6}}, details({[](auto& w) { forgedDetail(w, 1, 6, 0, 2); }}),
          "KXWidget355");
  // This button closes the forge screen and leaves the overview open.
  f.h.tap(*f.h.widget("sb_02", "KXWidget1197"));
  ASSERT_FALSE(f.open());
  EXPECT_NE(treasure::WeaponOverview::find(f.h.client), nullptr);
  f.h.mark();
  f.materials({{5001, 3}});
  // The handle keeps the count whether or not the screen is open. The push must not reopen the
  // screen or draw a figure for it.
  EXPECT_EQ(f.h.client.get<SbHandle>().owned(5001), 3);
  EXPECT_EQ(f.h.screen("sb_02"), nullptr);
  EXPECT_EQ(f.figures(), 0u);
}

}  // namespace
}  // namespace pilgrim::testing

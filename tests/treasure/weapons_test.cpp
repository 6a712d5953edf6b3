// The divine weapons' records and overview beyond the scenario: the stage rule and its star
// pictures, the detail push (a weapon the list lacks, counts-only materials, an unforged weapon),
// the hint push redrawing only what changed, the figure, a new visit emptying the records, and a
// failed list request.
#include <gtest/gtest.h>

#include "harness.h"
#include "network/codes.h"
#include "treasure/weapon_handle.h"
#include "treasure/weapon_overview.h"

namespace pilgrim::testing {
namespace {

using treasure::GradeAndStar;
using treasure::SbHandle;
using treasure::WeaponOverview;

// Drives the weapon records and their window through a simulated host: a push is written field by
// field, delivered by the harness, then checked in the SbHandle records or on the widgets. The
// first two tests call the stage and star functions directly. The others start from the Weapons
// fixture, which plays a whole opening: the open op, the list push, then the completion of the
// list request. That order matters, because opening empties the records and the window needs a
// successful completion.
TEST(WeaponStage, GradeAndStarsByStage) {
  struct Case {
    std::int64_t stage, grade, star;
  };
  // From stage 1 up, stages come in blocks of four: the grade is 2 + (stage - 1) / 4 and the star
  // (stage - 1) % 4. Stage 8 gives 2 + 7 / 4 = 3 and 7 % 4 = 3. Stages 0 and -3 lie below the
  // first block and get the same result as stage 1.
  const Case cases[] = {
      {0, 2, 0},  {1, 2, 0},  {2, 2, 1},  {3, 2, 2},  {4, 2, 3},  {5, 3, 0},  {8, 3, 3},
      {9, 4, 0},  {12, 4, 3}, {13, 5, 0}, {16, 5, 3}, {17, 6, 0}, {20, 6, 3}, {21, 7, 0},
      {-3, 2, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(treasure::returnEquipgradeAndStar(c.stage), (GradeAndStar{c.grade, c.star}))
        << "stage " << c.stage;
  }
}

TEST(WeaponStage, StarPlacesShowTheGradeUpToTheStarCountElseTheUnlitStar) {
  struct Case {
    std::int64_t grade, star;
    std::optional<int> places[3];
  };
  // A lit place shows picture 9 + grade, so grade 3 gives 12 and grade 6 gives 15. A place beyond
  // the star count shows 10 whatever the grade, even at grade 7, where the lit places have no
  // picture.
  const Case cases[] = {
      {2, 0, {10, 10, 10}},
      {2, 3, {11, 11, 11}},
      {3, 1, {12, 10, 10}},
      {6, 2, {15, 15, 10}},
      {7, 2, {std::nullopt, std::nullopt, 10}},  // no picture above grade 6
  };
  for (const auto& c : cases) {
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(treasure::starPicture(c.grade, c.star, k), c.places[k - 1])
          << "grade " << c.grade << " star " << c.star << " place " << k;
    }
  }
}

// The push opens with zongzhanli and the number of weapons; each weapon then gives its id, icon
// action, name, stage, number of stats and the stats. Weapon 1 is sent at stage 6, which must come
// out as grade 3, star 1; weapon 2 is at stage 0, so not forged.
sim::PushWriter listPush() {
  sim::PushWriter w;
  w.i(9000).b(2);
  w.b(1).h(301).s("金箍棒").b(6).b(1).b(0).i(12);
  w.b(2).h(302).s("钉耙").b(0).b(1).b(1).i(5);
  return w;
}

// The details of weapon 1 (forged, stage `jie`) with materials in full or counts only.
void forgedDetail(sim::PushWriter& w, std::int64_t jie, bool countsOnly, std::int64_t isMax = 0) {
  // The isMax byte stands between the number of stats and the first stat, and a forged weapon
  // alone sends it.
  w.b(1).s("jingubang").i(5600).b(jie).b(1).b(isMax).b(0).i(12);
  // The stat's next value is on the wire only while isMax is 0. Writing it in the other case would
  // shift every field after it.
  if (isMax == 0) w.i(14);
  // The first byte chooses the form of the materials: 1 for full records, 2 for counts only. The
  // byte after the two descriptions is one less than the number of materials that follow, so 2
  // announces three; the last of them is what extraMaterial() returns.
  w.b(countsOnly ? 2 : 1).s("精炼").s("精炼保底").b(2);
  if (countsOnly) {
    // In this form a count is a single byte, with no id or name, so a material is known by its
    // position alone.
    w.b(7).b(8).b(9);
  } else {
    w.i(5001).h(401).s("玄铁").b(2).i(5).s("铁");
    w.i(5002).h(402).s("陨铁").b(3).i(2).s("铁");
    w.i(5003).h(403).s("补天石").b(4).i(1).s("石");
  }
}

host::Picture pictureOf(const sim::NodePtr& node) {
  return node->getWidgetState(0).value_or(host::Picture{});
}

// Leaves the overview open with weapons 1 and 2 listed and no details received yet. Each test
// builds its own, so no records carry over between tests.
struct Weapons {
  Weapons() {
    // Property 1 is the hero's school; the check box test needs it for the school's look and
    // erases it later.
    h.host.gameCore().hero.props[1] = 1;
    h.host.gameCore().hero.props[6] = 30;
    h.client.ops().call("sb_01_Open");
    // The push must come before the completion: it fills the records from which the window is
    // drawn when the request completes.
    h.push(modcode::UI_TYPE_VIEW_SHENBING, listPush());
    h.complete(messagecode::C_UI_VIEW_SHENBING);
  }
  SbHandle& sb() { return h.client.get<SbHandle>(); }
  std::string text(const char* name) { return h.widget("sb_01", name)->getString(); }
  Harness h;
};

TEST(WeaponRecords, TheListPushMakesTheRecordsWithTheirStatsAndLook) {
  Weapons wp;
  ASSERT_NE(WeaponOverview::find(wp.h.client), nullptr);
  const auto& list = wp.sb().sbMagical();
  EXPECT_EQ(list.zongzhanli, 9000);
  ASSERT_EQ(list.weapons.size(), 2u);
  const auto& first = list.weapons[0];
  EXPECT_EQ(first.icon.actionId, 301);
  EXPECT_EQ(first.icon.actorname, "icon");
  EXPECT_EQ(first.equipgrade, 3);
  EXPECT_EQ(first.star, 1);
  EXPECT_EQ(first.look.frame, 212);
  ASSERT_EQ(first.shuxing.size(), 1u);
  // The list sends this stat's type as 0 and the record holds 1.
  EXPECT_EQ(first.shuxing[0].statstype, 1);
  EXPECT_EQ(first.shuxing[0].statsname, "攻击");
  EXPECT_EQ(wp.text("KXLabel606"), "+12%");
  // Grade 3 with star 1 lights the first place with picture 9 + 3 = 12 and leaves the second at
  // the unlit 10.
  EXPECT_EQ(pictureOf(wp.h.widget("sb_01", "KXWidget609")), (host::Picture{"shenbing", 12}));
  EXPECT_EQ(pictureOf(wp.h.widget("sb_01", "KXWidget610")), (host::Picture{"shenbing", 10}));
}

TEST(WeaponRecords, DetailsOfAWeaponTheListLacksAreReadToTheirEndAndDropped) {
  Weapons wp;
  sim::PushWriter w;
  w.i(9100).b(2);
  // weapon 7 is not in the list; its fields are read so that weapon 1's come in step
  w.b(7).s("none").i(1).b(0).b(0).b(1).i(50).h(1).s("料").b(0).i(1).s("");
  // The known weapon comes second on purpose: one field too many or too few read for weapon 7
  // would garble everything checked below.
  forgedDetail(w, 6, false);
  wp.h.push(modcode::UI_TYPE_VIEW_SHENBING_DETAIL, w);
  const auto* first = wp.sb().weaponAt(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(wp.sb().sbMagical().zongzhanli, 9100);
  EXPECT_EQ(first->bigskeleton, "jingubang");
  EXPECT_EQ(first->zhandouli, 5600);
  EXPECT_EQ(first->refinedesc2, "精炼保底");
  ASSERT_EQ(first->refine.size(), 3u);
  EXPECT_EQ(first->refine[2].id, 5003);
  EXPECT_EQ(first->extraMaterial()->name, "补天石");
  ASSERT_EQ(first->shuxing.size(), 1u);
  EXPECT_EQ(first->shuxing[0].nextvalue, 14);
  EXPECT_EQ(wp.sb().sbMagical().weapons.size(), 2u);
  for (const auto& weapon : wp.sb().sbMagical().weapons) EXPECT_NE(weapon.id, 7);
}

TEST(WeaponRecords, CountsOnlyChangeTheNeededCountsAndKeepTheMaterials) {
  Weapons wp;
  sim::PushWriter full;
  full.i(9000).b(1);
  forgedDetail(full, 6, false);
  wp.h.push(modcode::UI_TYPE_VIEW_SHENBING_DETAIL, full);
  sim::PushWriter counts;
  counts.i(9300).b(1);
  forgedDetail(counts, 7, true);
  wp.h.push(modcode::UI_TYPE_VIEW_SHENBING_DETAIL, counts);
  const auto* first = wp.sb().weaponAt(1);
  ASSERT_EQ(first->refine.size(), 3u);
  EXPECT_EQ(first->refine[0].name, "玄铁");
  EXPECT_EQ(first->refine[0].num, 7);
  EXPECT_EQ(first->refine[2].name, "补天石");
  EXPECT_EQ(first->refine[2].num, 9);
  EXPECT_EQ(first->jie, 7);
  // Stage 7 gives (7 - 1) % 4 = 2, where stage 6 gave 1.
  EXPECT_EQ(first->star, 2) << "derived again from the new stage";

  // Counts for positions the record never held make records of just their count.
  sim::PushWriter fresh;
  fresh.i(9300).b(1);
  // Weapon 2 is now at stage 1, so the forged layout applies. After the two empty descriptions the
  // byte 1 announces two counts, 4 and 2.
  fresh.b(2).s("dingpa").i(800).b(1).b(1).b(0).b(1).i(5).i(6).b(2).s("").s("").b(1).b(4).b(2);
  wp.h.push(modcode::UI_TYPE_VIEW_SHENBING_DETAIL, fresh);
  const auto* second = wp.sb().weaponAt(2);
  ASSERT_EQ(second->refine.size(), 2u);
  EXPECT_TRUE(second->refine[0].countOnly);
  EXPECT_EQ(second->refine[1].num, 2);
}

TEST(WeaponRecords, AnUnforgedWeaponHasForgeMaterialsNoNextValuesAndNoDescriptions) {
  Weapons wp;
  sim::PushWriter w;
  w.i(9000).b(1);
  // A forged detail goes first so that isMAX, the descriptions and the next value are set, and the
  // stage 0 push has something to clear.
  forgedDetail(w, 3, false);
  wp.h.push(modcode::UI_TYPE_VIEW_SHENBING_DETAIL, w);
  sim::PushWriter back;  // the server says weapon 1 is at stage 0 after all
  back.i(9000).b(1);
  // At stage 0 the layout is shorter: no isMax, no next value, no form byte and no descriptions.
  // The byte before the materials is here their exact number, so 1 gives one forge record.
  back.b(1).s("jingubang").i(0).b(0).b(1).b(2).i(30).b(1).i(5009).h(409).s("精金").b(2).i(4).s("");
  wp.h.push(modcode::UI_TYPE_VIEW_SHENBING_DETAIL, back);
  const auto* first = wp.sb().weaponAt(1);
  EXPECT_FALSE(first->isMAX.has_value());
  EXPECT_EQ(first->refinedesc, "");
  EXPECT_EQ(first->refinedesc2, "");
  ASSERT_EQ(first->forge.size(), 1u);
  EXPECT_EQ(first->forge[0].id, 5009);
  EXPECT_EQ(first->shuxing[0].statsname, "生命");
  EXPECT_FALSE(first->shuxing[0].nextvalue.has_value());
  EXPECT_EQ(first->equipgrade, 2);
}

TEST(WeaponOverviewScreen, AHintPushRedrawsOnlyTheSlotsWhoseFlagChanged) {
  Weapons wp;
  // A hint push is eight flags in slot order, with no count or ids, so all eight must be written
  // each time.
  auto hint = [](std::array<int, 8> flags) {
    sim::PushWriter w;
    for (int f : flags) w.b(f);
    return w;
  };
  wp.h.push(modcode::UI_TYPE_VIEW_SHENBING_HINT, hint({1, 0, 0, 0, 0, 0, 0, 0}));
  auto first = wp.h.widget("sb_01", "KXWidget601");
  auto third = wp.h.widget("sb_01", "KXWidget641");
  EXPECT_EQ(pictureOf(first), (host::Picture{"ui", 403}));
  // Paint over both marks: a slot that is redrawn loses the paint.
  first->setWidgetState(0, host::Picture{"ui", 7});
  third->setWidgetState(0, host::Picture{"ui", 7});
  wp.h.push(modcode::UI_TYPE_VIEW_SHENBING_HINT, hint({1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(pictureOf(first), (host::Picture{"ui", 7})) << "an equal push redraws nothing";
  wp.h.push(modcode::UI_TYPE_VIEW_SHENBING_HINT, hint({1, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(pictureOf(first), (host::Picture{"ui", 7}));
  EXPECT_EQ(pictureOf(third), (host::Picture{"ui", 403}));
  // The third slot takes its mark although the list holds only weapons 1 and 2.
  EXPECT_TRUE(wp.sb().marked(3));
}

TEST(WeaponOverviewScreen, PushesWhileClosedOnlyStore) {
  Weapons wp;
  ASSERT_TRUE(wp.h.tap("sb_01", "KXWidget127"));
  ASSERT_EQ(WeaponOverview::find(wp.h.client), nullptr);
  wp.h.mark();
  sim::PushWriter w;
  for (int f : {0, 1, 0, 0, 0, 0, 0, 0}) w.b(f);
  wp.h.push(modcode::UI_TYPE_VIEW_SHENBING_HINT, w);
  EXPECT_TRUE(wp.sb().marked(2));
  EXPECT_EQ(wp.h.screen("sb_01"), nullptr);
}

TEST(WeaponOverviewScreen, TheCheckBoxDressesTheFigureInTheSchoolsLook) {
  Weapons wp;
  auto figure = wp.h.widget("sb_01", "KXWidget305");
  EXPECT_EQ(figure->getWidgetStateNode(0)->getName(), "xuanzang");
  auto box = wp.h.widget("sb_01", "KXCheckBox300");
  // The box is ticked before the event is fired, so the handler finds the new state.
  box->setChecked(true);
  box->fire(host::EventKind::CheckState, 0, {});
  EXPECT_EQ(figure->getWidgetStateNode(0)->getName(), "qianyue_equip");
  // A hero without a school keeps his own look.
  wp.h.host.gameCore().hero.props.erase(1);
  wp.h.client.ops().call("sb_01_Open");
  wp.h.push(modcode::UI_TYPE_VIEW_SHENBING, listPush());
  wp.h.complete(messagecode::C_UI_VIEW_SHENBING);
  // The box is still ticked after reopening, so the hero's own look below comes from the missing
  // school, not from a cleared box.
  EXPECT_TRUE(wp.h.widget("sb_01", "KXCheckBox300")->isChecked());
  EXPECT_EQ(figure->getWidgetStateNode(0)->getName(), "xuanzang");
}

TEST(WeaponOverviewScreen, ANewVisitEmptiesTheRecordsAndAFailedListOpensNothing) {
  Weapons wp;
  sim::PushWriter m;
  m.b(1).i(5001).i(3);
  wp.h.push(modcode::UI_TYPE_VIEW_METERIAL_SUM, m);
  EXPECT_EQ(wp.sb().owned(5001), 3);
  ASSERT_TRUE(wp.h.tap("sb_01", "KXWidget127"));
  wp.h.client.ops().call("sb_01_Open");
  EXPECT_TRUE(wp.sb().sbMagical().weapons.empty());
  // An emptied store answers with no value, which differs from owning zero.
  EXPECT_FALSE(wp.sb().owned(5001).has_value());
  wp.h.complete(messagecode::C_UI_VIEW_SHENBING, 1);
  EXPECT_EQ(WeaponOverview::find(wp.h.client), nullptr);
}

TEST(WeaponOverviewScreen, TheDetailsAreAskedForOnceAnOpening) {
  Weapons wp;
  wp.h.mark();
  ASSERT_TRUE(wp.h.tap("sb_01", "KXWidget357"));
  EXPECT_EQ(wp.h.sent(messagecode::C_UI_VIEW_SHENBING_DETAIL).size(), 1u);
  // No detail push comes with this completion, so the silence of the next tap doesn't depend on
  // details having arrived.
  wp.h.complete(messagecode::C_UI_VIEW_SHENBING_DETAIL);
  wp.h.mark();
  ASSERT_TRUE(wp.h.tap("sb_01", "KXWidget355"));
  EXPECT_TRUE(wp.h.sent(messagecode::C_UI_VIEW_SHENBING_DETAIL).empty());
  // A new opening asks again.
  wp.h.client.ops().call("sb_01_Open");
  wp.h.push(modcode::UI_TYPE_VIEW_SHENBING, listPush());
  wp.h.complete(messagecode::C_UI_VIEW_SHENBING);
  wp.h.mark();
  ASSERT_TRUE(wp.h.tap("sb_01", "KXWidget359"));
  EXPECT_EQ(wp.h.sent(messagecode::C_UI_VIEW_SHENBING_DETAIL).size(), 1u);
}

}  // namespace
}  // namespace pilgrim::testing

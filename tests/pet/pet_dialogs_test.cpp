// The evolution, wash, awakening and skill-learning dialogs: each opens after its view request
// on what the server pushed, for its own pet; its request carries that pet, and its completion
// redraws the dialog (the aptitude bars running to their new percentages) or closes it; a
// refused request changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/constants.h"
#include "framework/screen_registry.h"
#include "layouts/cw_jinhua.h"
#include "layouts/cw_jnxz.h"
#include "layouts/cw_py.h"
#include "layouts/cw_xisui.h"
#include "pet/pet_dialogs.h"
#include "pet_fixture.h"

namespace pilgrim::testing {
namespace {

using J = layouts::cw_jinhua;
using X = layouts::cw_xisui;
using P = layouts::cw_py;
using N = layouts::cw_jnxz;

// Each test builds one of these locally, so it starts from a new game with pets 11 and 12 listed
// and trained. The two differ in quality and aptitudes, which lets a test tell which pet a dialog
// was filled from.
struct Dialogs : Pets {
  Dialogs() {
    // Pets 11 (quality 1) and 12 (quality 2), each with its training record.
    listPush({{11, "小白", 1}, {12, "大黄", 2}});
    train(11, {30, 40, 50, 60}, 100);
    train(12, {10, 10, 10, 10}, 100);
  }
  pet::PetDialogs& openers() { return h.client.get<pet::PetDialogs>(); }
  // A training record for `pet`, as the answer to a request sent for it.
  void train(std::int64_t pet, std::array<int, 4> v, int max) {
    // The request goes first because the training push carries no pet id: the handle files the
    // record under the pet it was last asked about.
    handle().sendPetClickButtonChange(pet, 2, {});
    sim::PushWriter w;
    // On the wire come the four aptitudes, the maximum they share, then eight property values,
    // here 0 to 7.
    w.h(v[0]).h(v[1]).h(v[2]).h(v[3]).h(max);
    for (int k = 0; k < 8; ++k) w.i(k);
    h.push(modcode::UI_TYPE_PET_ATTRIBUTES, w);
    h.complete(messagecode::C_UI_VIEW_PET_ATTRIS);
  }
  template <class L>
  host::WidgetPtr at(const WidgetName<L>& name) {
    // The layout type L carries the screen's name, so the widget name alone decides which dialog
    // is searched.
    return widgetIn(h.screen(std::string(L::name)), name);
  }
  template <class L>
  std::string text(const WidgetName<L>& name) {
    return at(name)->getString();
  }
  template <class L>
  float percent(const WidgetName<L>& name) {
    return at(name)->getPercentage();
  }
  template <class L>
  int picture(const WidgetName<L>& name) {
    // -1 stands for a widget without a picture in state 0, so a missing picture fails the
    // comparison instead of being dereferenced.
    auto pic = at(name)->getWidgetState(0);
    return pic ? pic->id : -1;
  }
  bool isOpen(const char* screen) { return h.client.get<ScreenRegistry>().find(screen) != nullptr; }
  void openEvolution(std::int64_t pet) {
    h.mark();
    openers().openEvolution(pet);
    ASSERT_EQ(h.sent(messagecode::C_UI_VIEW_PET_EVOLUTION).size(), 1u);
    EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_PET_EVOLUTION)[0]->values, values(pet));
    // A leading 0 means the highest grade is not reached yet, and the two texts follow it.
    h.push(modcode::UI_TYPE_PET_EVOLUTION, sim::PushWriter().b(0).w("1/5").w("5/5"));
    EXPECT_FALSE(isOpen("cw_jinhua")) << "the dialog waits for its record";
    h.complete(messagecode::C_UI_VIEW_PET_EVOLUTION);
    ASSERT_TRUE(isOpen("cw_jinhua"));
  }
  void openWash(std::int64_t pet) {
    openers().openWash(pet);
    // The record has to be pushed before the completion, which opens the dialog on what the handle
    // holds by then.
    h.push(modcode::UI_TYPE_PET_UPGODHOOD, sim::PushWriter().w("洗髓2次").w("最多10次"));
    h.complete(messagecode::C_UI_VIEW_PET_GODHOOD);
    ASSERT_TRUE(isOpen("cw_xisui"));
  }
};

std::vector<float> bars(Dialogs& g, const std::array<WidgetName<J>, 4>& names) {
  std::vector<float> out;
  for (const auto& n : names) out.push_back(g.percent(n));
  return out;
}
// The order matches the four values of a training push, first wild and last tenacity, so results
// compare position by position.
const std::array<WidgetName<J>, 4> kEvolveBars{J::KXScrollBar611, J::KXScrollBar615,
                                               J::KXScrollBar618, J::KXScrollBar621};

TEST(PetEvolution, OpensOnItsPreviewWithFramesAptitudesAndTexts) {
  Dialogs g;
  g.openEvolution(11);
  // Pet 11 has quality 1, so its own frame is row 1 + 2 = 3 and the next one row 1 + 3 = 4.
  EXPECT_EQ(g.picture(J::KXWidget256), EQUIP_QUALITY[pet::petQualityRow(1)].frame);
  EXPECT_EQ(g.picture(J::KXWidget258), EQUIP_QUALITY[pet::nextQualityRow(1)].frame);
  EXPECT_EQ(bars(g, kEvolveBars), (std::vector<float>{30, 40, 50, 60}));
  EXPECT_EQ(g.text(J::KXLabel470), "30");
  EXPECT_EQ(g.text(J::KXLabel473), "60");
  EXPECT_EQ(g.text(J::KXLabel303), "1/5");
  EXPECT_EQ(g.text(J::KXLabel304), "5/5");
}

TEST(PetEvolution, AnEvolutionShowsTheNewValuesAtOnceAndRunsTheBarsToThem) {
  Dialogs g;
  // The fourth aptitude is raised to its maximum before the dialog opens, so that its bar starts
  // full.
  g.train(11, {30, 40, 50, 100}, 100);
  g.openEvolution(11);
  g.h.mark();
  g.h.tap("cw_jinhua", "petEvolveSure_TouchUpInside");
  ASSERT_EQ(g.h.sent(messagecode::C_UI_PET_EVOLUTION).size(), 1u);
  EXPECT_EQ(g.h.sent(messagecode::C_UI_PET_EVOLUTION)[0]->values, values(11));
  // The server raises wild and lowers tenacity from a full bar, then completes.
  g.handle().sendPetClickButtonChange(11, 2, {});
  sim::PushWriter w;
  w.h(80).h(40).h(50).h(40).h(100);
  for (int k = 0; k < 8; ++k) w.i(k);
  g.h.push(modcode::UI_TYPE_PET_ATTRIBUTES, w);
  g.h.push(modcode::UI_TYPE_PET_EVOLUTION, sim::PushWriter().b(0).w("2/5").w("5/5"));
  g.h.complete(messagecode::C_UI_PET_EVOLUTION);
  EXPECT_EQ(g.text(J::KXLabel470), "80");
  EXPECT_EQ(g.text(J::KXLabel473), "40");
  EXPECT_EQ(g.text(J::KXLabel303), "2/5");
  EXPECT_EQ(g.percent(J::KXScrollBar611), 30) << "the bar starts where it stood";
  g.h.wait(0.2);
  const float wild = g.percent(J::KXScrollBar611), tenacity = g.percent(J::KXScrollBar621);
  EXPECT_GT(wild, 30);
  EXPECT_LT(wild, 80);
  // A bar sinking straight from 100 to 40 would still read above 40 here; a value below it shows
  // the restart from 0.
  EXPECT_LT(tenacity, 40) << "a full bar with a lower target climbs again from 0";
  g.h.wait(0.5);
  // After 0.7 seconds in all the run is over and the bars stand exactly on their targets; the
  // middle two aptitudes did not change.
  EXPECT_EQ(bars(g, kEvolveBars), (std::vector<float>{80, 40, 50, 40}));
}

TEST(PetEvolution, EvolvingToTheHighestGradeClosesTheDialogAndARefusalChangesNothing) {
  Dialogs g;
  g.openEvolution(11);
  g.h.tap("cw_jinhua", "petEvolveSure_TouchUpInside");
  g.h.complete(messagecode::C_UI_PET_EVOLUTION, 1);
  EXPECT_TRUE(g.isOpen("cw_jinhua"));
  EXPECT_EQ(g.text(J::KXLabel303), "1/5");
  g.h.tap("cw_jinhua", "petEvolveSure_TouchUpInside");
  // At the highest grade the push is the flag alone, without texts, and the completion then closes
  // the dialog instead of redrawing it.
  g.h.push(modcode::UI_TYPE_PET_EVOLUTION, sim::PushWriter().b(1));
  g.h.complete(messagecode::C_UI_PET_EVOLUTION);
  EXPECT_FALSE(g.isOpen("cw_jinhua"));
}

// The dialog belongs to the pet it was opened for: a selection that moves meanwhile does not
// carry its fills or its requests to another pet.
TEST(PetDialogs, FillsAndRequestsUseTheDialogsOwnPet) {
  Dialogs g;
  // The selection is pet 12, whose aptitudes are all 10 and whose quality is 2; a dialog that read
  // the selection would show 10 where 30 is expected.
  g.handle().setCurrectPetId(12);
  g.openEvolution(11);
  EXPECT_EQ(g.text(J::KXLabel470), "30");
  EXPECT_EQ(g.picture(J::KXWidget256), EQUIP_QUALITY[pet::petQualityRow(1)].frame);
  g.h.mark();
  g.h.tap("cw_jinhua", "petEvolveSure_TouchUpInside");
  EXPECT_EQ(g.h.sent(messagecode::C_UI_PET_EVOLUTION)[0]->values, values(11));
  // This completion comes with no new record, so the redraw takes pet 11's stored aptitudes again.
  g.h.complete(messagecode::C_UI_PET_EVOLUTION);
  g.h.wait(1);
  EXPECT_EQ(g.text(J::KXLabel470), "30");
  g.openWash(11);
  EXPECT_EQ(g.text(X::KXLabel564), "30");
  g.h.mark();
  g.h.tap("cw_xisui", "Pet_WahProperty");
  EXPECT_EQ(g.h.sent(messagecode::C_UI_PET_UP_GODHOOD)[0]->values, values(11));
}

TEST(PetWash, OpensWithThePromptHiddenAndEachWashSendsAndAnimates) {
  Dialogs g;
  g.openWash(11);
  EXPECT_FALSE(g.at(X::KXWidget715)->isVisible());
  EXPECT_TRUE(g.at(X::KXWidget702)->isVisible());
  EXPECT_EQ(g.text(X::KXLabel267), "是否保存当前属性？");
  EXPECT_EQ(g.text(X::KXLabel446), "洗髓2次");
  EXPECT_EQ(g.percent(X::KXScrollBar633), 60);
  // The second round shows that a finished wash leaves the button ready for another. The fourth
  // aptitude goes from 60 to 70 to 80, and the count text from 2 to 3 to 4.
  for (int wash = 1; wash <= 2; ++wash) {
    g.h.mark();
    g.h.tap("cw_xisui", "Pet_WahProperty");
    ASSERT_EQ(g.h.sent(messagecode::C_UI_PET_UP_GODHOOD).size(), 1u) << "wash " << wash;
    g.train(11, {30, 40, 50, 60 + 10 * wash}, 100);
    g.h.push(modcode::UI_TYPE_PET_UPGODHOOD, sim::PushWriter().w("洗髓" + std::to_string(wash + 2) + "次").w("最多10次"));
    g.h.complete(messagecode::C_UI_PET_UP_GODHOOD);
    EXPECT_EQ(g.text(X::KXLabel570), std::to_string(60 + 10 * wash)) << "wash " << wash;
    g.h.wait(0.7);
    EXPECT_EQ(g.percent(X::KXScrollBar633), 60 + 10 * wash) << "wash " << wash;
  }
  EXPECT_EQ(g.text(X::KXLabel446), "洗髓4次");
  // Nothing shows the save prompt, so its confirm and cancel cannot be pressed.
  EXPECT_FALSE(g.at(X::KXWidget715)->isVisible());
}

TEST(PetAwakening, ShowsBothLooksAndTheGainsAndAnAwakeningWritesTheNewLook) {
  Dialogs g;
  g.openers().openAwakening(12);
  sim::PushWriter w;
  w.s("look_12_awake");
  // Eight pairs of value and gain, from 100 with 1 up to 800 with 8. The checks below read the
  // first and the last pair.
  for (int k = 1; k <= 8; ++k) w.i(100 * k).i(k);
  w.w("觉醒1/2").w("觉醒2/2");
  g.h.push(modcode::UI_TYPE_PET_AWAKEN, w);
  g.h.complete(messagecode::C_UI_VIEW_PET_AWEKEN);
  ASSERT_TRUE(g.isOpen("cw_py"));
  EXPECT_EQ(g.text(P::KXLabel634), "1.觉醒后可开启觉醒技能\n2.觉醒后普通技能栏全部解锁");
  EXPECT_EQ(g.text(P::KXLabel614), "100");
  EXPECT_EQ(g.text(P::KXLabel625), "+1");
  EXPECT_EQ(g.text(P::KXLabel621), "800");
  EXPECT_EQ(g.text(P::KXLabel633), "+8");
  EXPECT_EQ(g.text(P::KXLabel38), "觉醒1/2");
  EXPECT_EQ(g.picture(P::KXWidget481), EQUIP_QUALITY[pet::petQualityRow(2)].frame);
  // Both looks take the same frame, row 2 + 2 = 4, where the evolution dialog gives its second
  // picture the frame of the next quality.
  EXPECT_EQ(g.picture(P::KXWidget483), EQUIP_QUALITY[pet::petQualityRow(2)].frame);
  // Pet 12 has no information record: its list entry takes the look all the same.
  ASSERT_FALSE(g.entry(12).info);
  g.h.mark();
  g.h.tap("cw_py", "petSkillAwakeSure_TouchUpInside");
  EXPECT_EQ(g.h.sent(messagecode::C_UI_PET_AWEKEN)[0]->values, values(12));
  g.h.complete(messagecode::C_UI_PET_AWEKEN);
  EXPECT_EQ(g.entry(12).actorName, "look_12_awake");
  EXPECT_EQ(g.entry(11).actorName, "look_11");
  EXPECT_FALSE(g.isOpen("cw_py"));
  // With an information record cached, that takes the look too.
  g.infoPush(11);
  g.openers().openAwakening(11);
  // The same body is pushed again, so pet 11 ends up with the name look_12_awake.
  g.h.push(modcode::UI_TYPE_PET_AWAKEN, w);
  g.h.complete(messagecode::C_UI_VIEW_PET_AWEKEN);
  g.h.tap("cw_py", "petSkillAwakeSure_TouchUpInside");
  g.h.complete(messagecode::C_UI_PET_AWEKEN);
  EXPECT_EQ(g.entry(11).info->actorname, "look_12_awake");
}

TEST(PetLearning, TheChoiceStartsAtTheFirstWayAndTheButtonsChooseIt) {
  struct Case {
    const char* what;
    // The buttons pressed, in order, before the study button; choice is the index of the way the
    // request must then carry.
    std::vector<const char*> presses;
    int choice;
  };
  // The left button sets way 1 and does not toggle: pressed twice it still gives 1. Only the right
  // button leads back to way 0.
  const Case cases[] = {
      {"learn at once", {}, 0},
      {"the left button first", {"petSkillTreasury_TouchUpInside"}, 1},
      {"left, then right", {"petSkillTreasury_TouchUpInside", "petSkillResidual_TouchUpInside"}, 0},
      {"left twice", {"petSkillTreasury_TouchUpInside", "petSkillTreasury_TouchUpInside"}, 1},
  };
  for (const Case& c : cases) {
    Dialogs g;
    g.openers().openSkillLearning(11);
    g.h.push(modcode::UI_TYPE_PET_LEARN_SKILLS,
             sim::PushWriter().i(3).w("残页学习").i(7).w("宝库学习").w("技能随机"));
    g.h.complete(messagecode::C_UI_VIEW_PET_LEARN_SKILL);
    ASSERT_TRUE(g.isOpen("cw_jnxz")) << c.what;
    for (const char* press : c.presses) g.h.tap("cw_jnxz", press);
    // The label joins the chosen way's text and the tip, which the push carries last, with a line
    // break.
    EXPECT_EQ(g.text(N::KXLabel275), std::string(c.choice == 0 ? "残页学习" : "宝库学习") + "\n技能随机")
        << c.what;
    EXPECT_EQ(g.text(N::KXLabel274), "3") << c.what;
    EXPECT_EQ(g.text(N::KXLabel272), "7") << c.what;
    // The two pictures change together with the choice: 82 and 85 for way 0, 84 and 83 for way 1.
    EXPECT_EQ(g.picture(N::KXWidget147), c.choice == 0 ? 82 : 84) << c.what;
    EXPECT_EQ(g.picture(N::KXWidget259), c.choice == 0 ? 85 : 83) << c.what;
    g.h.mark();
    g.h.tap("cw_jnxz", "petSkillStudy_TouchUpInside");
    ASSERT_EQ(g.h.sent(messagecode::C_UI_PET_LEARN_SKILL).size(), 1u) << c.what;
    EXPECT_EQ(g.h.sent(messagecode::C_UI_PET_LEARN_SKILL)[0]->values, values(11, c.choice))
        << c.what;
    g.h.complete(messagecode::C_UI_PET_LEARN_SKILL);
    EXPECT_FALSE(g.isOpen("cw_jnxz")) << c.what;
  }
}

}  // namespace
}  // namespace pilgrim::testing

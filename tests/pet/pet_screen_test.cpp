// The pet screen and the exp-item dialog beyond what the scenarios show: a selection or release
// whose answer is not in yet, the buttons without a pet, the bars of a zero maximum, the pet a
// late skill push belongs to, the shared embattle code, and what the exp-item dialog keeps from
// one opening to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/screens.h"
#include "network/codes.h"
#include "pet/pet_exp.h"
#include "pet/pet_screen.h"
#include "pet_fixture.h"

namespace pilgrim::testing {
namespace {

// The pet screen opened on a list (information pushed for the pets in `viewed`).
struct Screen : Pets {
  explicit Screen(const std::vector<Listed>& pets, const std::vector<std::int64_t>& viewed = {}) {
    handle().pet_mainface_open();
    listPush(pets);
    for (std::int64_t id : viewed) infoPush(id);
    h.complete(messagecode::C_UI_VIEW_ALL_PETS);
    h.mark();
  }
  bool open() { return pet::PetScreen::find(h.client) != nullptr; }
  std::string text(const std::string& target) { return h.widget("cw_01", target)->getString(); }
  // The list reports the row, then the row's highlight its touch.
  void tapRow(int row) {
    host::WidgetEvent ev;
    ev.index = row;
    h.widget("cw_01", "ListScroll153")->fire(host::EventKind::ListIndex, 0, ev);
    h.tap(*h.widget("cw_01", "ListScroll153[" + std::to_string(row) + "]/KXWidget226"),
          static_cast<int>(TouchEvent::DownUpNoDrag));
  }
  std::size_t sent(std::uint32_t code) { return h.sent(code).size(); }
};

TEST(PetScreen, AFailedSelectionLeavesThePetShownAndCanBeAskedAgain) {
  Screen s({{11, "小白"}, {12, "阿黄"}}, {11});
  s.tapRow(1);
  ASSERT_EQ(s.sent(messagecode::C_UI_VIEW_THE_PET), 1u);
  s.h.complete(messagecode::C_UI_VIEW_THE_PET, 1);
  EXPECT_EQ(s.text("KXLabel147"), "小白");
  EXPECT_EQ(s.handle().currectPetId(), 11);
  // The touch is tried again: it asks again, and this answer moves the selection.
  s.h.mark();
  s.tapRow(1);
  ASSERT_EQ(s.sent(messagecode::C_UI_VIEW_THE_PET), 1u);
  EXPECT_EQ(s.h.sent(messagecode::C_UI_VIEW_THE_PET)[0]->values, values(12, 0));
  s.infoPush(12, 8);
  s.h.complete(messagecode::C_UI_VIEW_THE_PET);
  EXPECT_EQ(s.text("KXLabel147"), "阿黄");
  EXPECT_EQ(s.text("KXLabel149"), "8级");
  EXPECT_EQ(s.handle().currectPetId(), 12);
}

TEST(PetScreen, WithoutAPetTheButtonsSendNothing) {
  Screen s({});
  ASSERT_TRUE(s.open());
  EXPECT_EQ(s.h.widget("cw_01", "ListScroll153")->getListNodeCount(), 0);
  // Rename and release have no pet to name.
  s.h.tap("cw_01", "petModifyName_TouchUpInside");
  EXPECT_EQ(pet::PetRenameScreen::find(s.h.client), nullptr);
  s.h.tap("cw_01", "petFree_TouchUpInside");
  s.h.tick(2);
  EXPECT_EQ(s.h.screen("querenjiemian"), nullptr);
  // Nor do the tabs, the fight toggle or the exp items.
  s.h.tap("cw_01", "KXWidget713");
  s.h.tap("cw_01", "cw_03/petModifyFightMark_TouchUpInside");
  s.h.tap("cw_01", "cw_03/petAddExperience_TouchUpInside");
  for (auto* e : s.h.since()) {
    EXPECT_NE(e->kind, sim::JournalEntry::Kind::Sent) << e->code;
  }
  EXPECT_TRUE(s.open());
}

TEST(PetScreen, APetShownAfterAReleaseIsFetchedWhenItHasNoInformation) {
  Screen s({{11, "小白"}, {12, "阿黄"}}, {11});
  s.h.tap("cw_01", "petFree_TouchUpInside");
  s.h.tap("querenjiemian", "Make_Sure_Ok");
  ASSERT_EQ(s.h.sent(messagecode::C_UI_RELEASE_PET)[0]->values, values(11));
  s.listPush({{12, "阿黄"}});
  s.h.mark();
  s.h.complete(messagecode::C_UI_RELEASE_PET);
  // Pet 12 was never viewed: its information is asked for, and drawn when it comes.
  ASSERT_EQ(s.sent(messagecode::C_UI_VIEW_THE_PET), 1u);
  EXPECT_EQ(s.h.sent(messagecode::C_UI_VIEW_THE_PET)[0]->values, values(12, 0));
  EXPECT_EQ(s.text("KXLabel147"), "阿黄");
  s.infoPush(12, 9);
  s.h.complete(messagecode::C_UI_VIEW_THE_PET);
  EXPECT_EQ(s.text("KXLabel149"), "9级");
  EXPECT_EQ(s.text("cw_03/KXLabel364"), "350/1000");
}

TEST(PetScreen, ABarOfAZeroMaximumIsEmpty) {
  Pets s;
  s.handle().pet_mainface_open();
  s.listPush({{11, "小白"}});
  sim::PushWriter info;
  info.i(11).s("look_11").i(5000).h(60).i(350).i(0).b(1).w("简介").b(0).w("描述").w("a").w("b")
      .w("c").w("d");
  s.h.push(modcode::UI_TYPE_VIEW_PET, info);
  s.h.complete(messagecode::C_UI_VIEW_ALL_PETS);
  auto bar = [&](const std::string& target) { return s.h.widget("cw_01", target)->getPercentage(); };
  EXPECT_EQ(bar("cw_03/KXScrollBar371"), 0.0f);
  EXPECT_EQ(s.h.widget("cw_01", "cw_03/KXLabel364")->getString(), "350/0");
  s.h.tap("cw_01", "KXWidget715");
  sim::PushWriter train;
  train.h(10).h(20).h(30).h(40).h(0);
  for (int k = 0; k < 8; ++k) train.i(k);
  s.h.push(modcode::UI_TYPE_PET_ATTRIBUTES, train);
  s.h.complete(messagecode::C_UI_VIEW_PET_ATTRIS);
  for (const char* name : {"KXScrollBar442", "KXScrollBar445", "KXScrollBar448", "KXScrollBar451"}) {
    EXPECT_EQ(bar(std::string("cw_05/") + name), 0.0f) << name;
  }
  EXPECT_EQ(s.h.widget("cw_01", "cw_05/KXLabel387")->getString(), "10");
}

TEST(PetScreen, ASkillPushLandingAfterAnotherPetIsChosenGoesToThePetItWasAskedFor) {
  Screen s({{11, "小白"}, {12, "阿黄"}}, {11, 12});
  s.h.tap("cw_01", "KXWidget713");
  ASSERT_EQ(s.h.sent(messagecode::C_UI_VIEW_PET_SKILLS)[0]->values, values(11));
  // Pet 12 is chosen (its information is cached, so at once) before pet 11's skills land.
  s.tapRow(1);
  ASSERT_EQ(s.handle().currectPetId(), 12);
  s.skillPush(4);
  EXPECT_TRUE(s.entry(11).skill.has_value());
  EXPECT_FALSE(s.entry(12).skill.has_value());
}

TEST(PetScreen, TheFightToggleSendsNothingWhileTheEmbattleViewIsOut) {
  Screen s({{11, "小白", 1, 0}}, {11});
  s.h.tap("cw_01", "cw_03/petEmbattleRequest_TouchUpInside");
  ASSERT_EQ(s.h.sent(messagecode::C_UI_VIEW_PET_ZHENXING)[0]->values, values(0));
  s.h.mark();
  s.h.tap("cw_01", "cw_03/petModifyFightMark_TouchUpInside");
  EXPECT_EQ(s.sent(messagecode::C_UI_VIEW_PET_ZHENXING), 0u);
  // Once the view is answered the toggle goes out, and its answer redraws the marks.
  s.h.complete(messagecode::C_UI_VIEW_PET_ZHENXING);
  s.h.tap("cw_01", "cw_03/petModifyFightMark_TouchUpInside");
  ASSERT_EQ(s.h.sent(messagecode::C_UI_VIEW_PET_ZHENXING)[0]->values, values(11));
  s.listPush({{11, "小白", 1, 1}});
  EXPECT_FALSE(s.h.widget("cw_01", "ListScroll153[0]/KXWidget292")->isVisible());
  s.h.complete(messagecode::C_UI_VIEW_PET_ZHENXING);
  EXPECT_TRUE(s.h.widget("cw_01", "ListScroll153[0]/KXWidget292")->isVisible());
}

// The exp-item dialog opened over the screen.
struct ExpDialog : Screen {
  ExpDialog() : Screen({{11, "小白"}}, {11}) { openDialog(); }
  void openDialog() {
    h.tap("cw_01", "cw_03/petAddExperience_TouchUpInside");
    h.push(modcode::UI_TYPE_PET_LEVEL_UP, expBody(0));
    h.complete(messagecode::C_UI_VIEW_PET_LEVELUP);
    h.mark();
  }
  void tapSlot(const char* area, int event) { h.tap(*h.widget("cw_ys", area), event); }
  List lastUse() {
    auto uses = h.sent(messagecode::C_UI_PET_USE_PROP);
    return uses.empty() ? List{} : uses.back()->values;
  }
};

TEST(PetExpDialog, APressHeldWhenTheDialogClosedDoesNotEatTheNextOpeningsFirstTap) {
  ExpDialog d;
  d.tapSlot("KXWidget1198", 6);
  EXPECT_EQ(d.lastUse(), values(11, 7001, 1, 1));
  // Closed while the finger is still down: the repetition ends with the dialog.
  d.h.tap("cw_ys", "close_PetAddExperience");
  d.h.mark();
  d.h.wait(1);
  EXPECT_TRUE(d.h.sent(messagecode::C_UI_PET_USE_PROP).empty());
  // Opened again: the counter starts afresh and the first tap uses an item.
  d.openDialog();
  d.tapSlot("KXWidget1211", 3);
  EXPECT_EQ(d.lastUse(), values(11, 7003, 1, 1));
}

TEST(PetExpDialog, AReleaseOutsideEndsTheRepetitionWithoutAUse) {
  ExpDialog d;
  d.tapSlot("KXWidget1207", 6);
  d.h.wait(0.5);
  EXPECT_EQ(d.h.sent(messagecode::C_UI_PET_USE_PROP).size(), 2u);
  d.h.mark();
  d.tapSlot("KXWidget1207", 4);
  d.h.wait(1);
  EXPECT_TRUE(d.h.sent(messagecode::C_UI_PET_USE_PROP).empty());
  // The next tap uses one at once: the press is over.
  d.tapSlot("KXWidget1207", 3);
  EXPECT_EQ(d.lastUse(), values(11, 7002, 1, 3));
}

TEST(PetExpDialog, AnItemTextShowsAsItselfNotAsMarkup) {
  Screen s({{11, "小白"}}, {11});
  s.h.tap("cw_01", "cw_03/petAddExperience_TouchUpInside");
  sim::PushWriter w;
  for (int k = 0; k < 3; ++k) w.i(7001 + k).i(2).h(40).b(1).w("丹' /><S s='40' t='假");
  w.i(0);
  s.h.push(modcode::UI_TYPE_PET_LEVEL_UP, w);
  s.h.complete(messagecode::C_UI_VIEW_PET_LEVELUP);
  const auto shown = s.h.shows("cw_ys");
  EXPECT_NE(std::find(shown.begin(), shown.end(), " 丹' /><S s='40' t='假 "), shown.end());
}

TEST(PetExpDialog, ReopeningEmptiesTheQueueOfAnswers) {
  ExpDialog d;
  d.h.tap("cw_ys", "close_PetAddExperience");
  // Answers that come while the dialog is closed wait in the queue and draw nothing.
  d.h.push(modcode::UI_TYPE_PET_LEVEL_UP, Pets::expBody(4, 90));
  d.h.wait(0.1);
  ASSERT_EQ(d.handle().petAddExpDataCache().size(), 1u);
  d.openDialog();
  d.h.wait(0.1);
  EXPECT_EQ(d.h.widget("cw_ys", "KXLabel260")->getString(), "5");
}

}  // namespace
}  // namespace pilgrim::testing

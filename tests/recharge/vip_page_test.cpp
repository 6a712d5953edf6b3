// The VIP privileges page and the decorations beyond their scenario: the level shown first and
// the scroll that brings it into view, the gift by its state, a claim held while out and let
// go when it fails, a claim completed after another level was chosen, the page changes, and the
// decorations' first row, scroll, use button and failed use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "network/codes.h"
#include "recharge/recharge_handle.h"
#include "recharge/decorations_screen.h"
#include "recharge/recharge_screen.h"

namespace pilgrim::testing {
namespace {

// Drives the VIP privileges page and the decorations screen, which share a fixture for row taps,
// picture ids and visibility. Levels or decorations are pushed after the request and before its
// completion, which draws them and chooses the row of the player's own level or worn decoration.
// Taps then move the choice or send a claim or use, and the completion of that request settles the
// button and the record. Picture 165 marks the chosen row in both lists, 164 a level row not
// chosen.
constexpr const char* kWindow = "cz_01";
constexpr const char* kDecor = "zs_01";

struct Vip {
  recharge::RechargeHandle& handle() { return h.client.get<recharge::RechargeHandle>(); }
  // The last 0 says that no other player's name follows, so the progress is the own player's.
  void pushProgress(int vip) {
    h.push(modcode::UI_TYPE_VIEW_CHARGE, sim::PushWriter().b(0).b(vip).s("a").i(300).i(200).i(500).b(0));
  }
  // Levels with the gift states given, each with one reward.
  void pushLevels(const std::vector<int>& states) {
    sim::PushWriter w;
    w.b(static_cast<int>(states.size()));
    for (std::size_t k = 0; k < states.size(); ++k) {
      w.w("VIP" + std::to_string(k + 1) + "特权").b(states[k]).b(1).h(10).s("金疮药").b(1).i(5).s("回复");
    }
    h.push(modcode::UI_TYPE_VIEW_VIPS, w);
  }
  // Page 1 asks for the levels, not the products, so the completion is that of the VIP request.
  // Levels and progress both have to be there by then: the progress says which level is shown
  // first.
  void open(int vip, const std::vector<int>& states) {
    handle().Recharge_Main(1, std::nullopt);
    pushLevels(states);
    pushProgress(vip);
    h.complete(messagecode::C_VIEW_VIP_UI);
  }
  // Touches level row `row` as the engine's list reports it: the row first, then its button.
  void tapRow(const char* screen, const std::string& list, const std::string& button, int row) {
    auto l = h.widget(screen, list);
    auto b = h.widget(screen, list + "[" + std::to_string(row) + "]/" + button);
    ASSERT_TRUE(l && b);
    host::WidgetEvent ev;
    ev.index = row;
    // The list's event is what carries the row; the button's touch has no index of its own and
    // relies on this one having come first.
    ev.widget = l.get();
    l->fire(host::EventKind::ListIndex, 0, ev);
    host::WidgetEvent touch;
    touch.widget = b.get();
    b->fire(host::EventKind::Touch, static_cast<int>(TouchEvent::DownUpNoDrag), touch);
  }
  int picture(const char* screen, const std::string& target) {
    auto state = h.widget(screen, target)->getWidgetState(0);
    // A widget without a first state gives -1, so a comparison fails instead of reading through
    // null.
    return state ? state->id : -1;
  }
  // The widget and every parent are visible.
  bool shown(const std::string& target) {
    auto node = h.widget(kWindow, target);
    // A widget can be visible itself while a parent hides it, as when a whole page is switched
    // away, so the walk goes up to the root. For a missing widget the loop is skipped and the
    // result is false.
    for (host::Widget* n = node.get(); n; n = n->getParent()) {
      if (!n->isVisible()) return false;
    }
    return node != nullptr;
  }
  Harness h;
};

TEST(VipPage, TheOwnLevelShowsFirstAndFromTheSeventhIsScrolledTo) {
  struct Case {
    int vip;
    const char* heading;
    bool scrolled;
  };
  for (const Case& c : {Case{0, "VIP1", false}, Case{6, "VIP6", false}, Case{7, "VIP7", true}}) {
    SCOPED_TRACE(c.vip);
    Vip v;
    v.open(c.vip, std::vector<int>(10, 0));
    ASSERT_TRUE(v.h.screen(kWindow));
    EXPECT_EQ(v.h.widget(kWindow, "KXLabel95")->getString(), c.heading);
    // Level 0 has no row of its own and falls back to the first, while level 7 is row 6.
    const int row = std::max(c.vip - 1, 0);
    EXPECT_EQ(v.picture(kWindow, "ListScroll49[" + std::to_string(row) + "]/KXWidget121"), 165);
    v.h.wait(0.5);
    const float offset = v.h.widget(kWindow, "ListScroll49")->getContentOffset().y;
    if (c.scrolled) {
      // With ten levels the seventh has three below it: -80 x 3 = -240. Level 6 leaves the list at
      // 0.
      EXPECT_FLOAT_EQ(offset, -80.f * (10 - 7)) << "the seventh row's height times the rows below it";
    } else {
      EXPECT_FLOAT_EQ(offset, 0.f);
    }
  }
}

TEST(VipPage, TheGiftButtonFollowsTheLevelsState) {
  struct Case {
    int state;
    int picture;
    bool grey, touchable;
  };
  // Not yet and already claimed both refuse touches but look different: the first is picture 42 in
  // grey, the second picture 70 in full colour.
  for (const Case& c : {Case{0, 42, true, false}, Case{1, 42, false, true}, Case{2, 70, false, false}}) {
    SCOPED_TRACE(c.state);
    Vip v;
    v.open(1, {c.state});
    auto gift = v.h.widget(kWindow, "KXWidget94");
    EXPECT_EQ(v.picture(kWindow, "KXWidget94"), c.picture);
    EXPECT_EQ(gift->isGray(), c.grey);
    EXPECT_EQ(gift->isTouchEnabled(), c.touchable);
    // The mark on the row belongs to a gift that can be claimed now, so it goes for 0 and for 2.
    EXPECT_EQ(v.h.widget(kWindow, "ListScroll49[0]/KXWidget964")->isVisible(), c.state == 1);
  }
}

TEST(VipPage, AClaimIsHeldWhileOutAndAFailedClaimUnlocks) {
  Vip v;
  // Level 2 is the chosen one, with its gift to be claimed; level 1 is already done.
  v.open(2, {2, 1});
  v.h.mark();
  ASSERT_TRUE(v.h.tap(kWindow, "Accept_VipAwrds"));
  ASSERT_EQ(v.h.sent(messagecode::C_UI_POST_VIP_REWARD).size(), 1u);
  EXPECT_EQ(v.h.sent(messagecode::C_UI_POST_VIP_REWARD)[0]->values.at(0).as_int(), 1);
  EXPECT_FALSE(v.h.widget(kWindow, "KXWidget94")->isTouchEnabled());
  v.h.complete(messagecode::C_UI_POST_VIP_REWARD, 1);
  EXPECT_TRUE(v.h.widget(kWindow, "KXWidget94")->isTouchEnabled()) << "the failure lets it go";
  // A failed claim leaves the state at 1, which is what allows the second tap below.
  EXPECT_EQ(v.handle().CZ_VipData()[1].flag, 1);
  v.h.mark();
  ASSERT_TRUE(v.h.tap(kWindow, "Accept_VipAwrds"));
  v.h.complete(messagecode::C_UI_POST_VIP_REWARD);
  // No new levels are pushed: the completion itself turns the state to 2 and redraws button and
  // row.
  EXPECT_EQ(v.handle().CZ_VipData()[1].flag, 2);
  EXPECT_EQ(v.picture(kWindow, "KXWidget94"), 70);
  EXPECT_FALSE(v.h.widget(kWindow, "KXWidget94")->isTouchEnabled());
  EXPECT_FALSE(v.h.widget(kWindow, "ListScroll49[1]/KXWidget964")->isVisible());
  const auto sounds = v.h.sounds();
  // Searched for and not compared as a whole, because other sounds may stand beside it.
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "caiji"), sounds.end());
}

TEST(VipPage, AClaimCompletedAfterAnotherLevelWasChosenMarksTheLevelClaimed) {
  Vip v;
  v.open(1, {1, 1});
  ASSERT_TRUE(v.h.tap(kWindow, "Accept_VipAwrds"));
  // The choice moves to the second level while the claim for the first is still out, so the
  // completion cannot go by the level on screen.
  v.tapRow(kWindow, "ListScroll49", "KXWidget120", 1);
  EXPECT_EQ(v.h.widget(kWindow, "KXLabel95")->getString(), "VIP2");
  v.h.complete(messagecode::C_UI_POST_VIP_REWARD);
  // The claimed level is settled in the record and on its row, while the button, which now belongs
  // to the second level, keeps its claim.
  EXPECT_EQ(v.handle().CZ_VipData()[0].flag, 2);
  EXPECT_EQ(v.handle().CZ_VipData()[1].flag, 1);
  EXPECT_FALSE(v.h.widget(kWindow, "ListScroll49[0]/KXWidget964")->isVisible());
  EXPECT_TRUE(v.h.widget(kWindow, "KXWidget94")->isTouchEnabled()) << "the level shown may still be claimed";
  EXPECT_EQ(v.picture(kWindow, "KXWidget94"), 42);
}

TEST(VipPage, TheLevelShownAgainChangesNothing) {
  Vip v;
  v.open(1, {0, 0});
  v.h.mark();
  v.tapRow(kWindow, "ListScroll49", "KXWidget120", 0);
  // Level 1 was chosen at the opening, so tapping it again gives no click. The next row gives
  // exactly one, and the pictures 164 and 165 change places.
  EXPECT_TRUE(v.h.sounds().empty());
  v.tapRow(kWindow, "ListScroll49", "KXWidget120", 1);
  EXPECT_EQ(v.h.sounds(), std::vector<std::string>{"anniu"});
  EXPECT_EQ(v.picture(kWindow, "ListScroll49[0]/KXWidget121"), 164);
  EXPECT_EQ(v.picture(kWindow, "ListScroll49[1]/KXWidget121"), 165);
}

TEST(VipPage, ThePageChangesAskForTheLevelsOnceAWindow) {
  Vip v;
  v.handle().Recharge_Main(0, std::nullopt);
  v.h.push(modcode::UI_TYPE_VIEW_CHARGE_VIP, sim::PushWriter().i(88).s("").b(0));
  v.pushProgress(1);
  v.h.complete(messagecode::C_UI_VIEW_CHARGE_VIP);
  // The page buttons do not take touches right after a page is built, so a wait comes before the
  // next change.
  v.h.wait(1);
  v.h.mark();
  ASSERT_TRUE(v.h.tap(kWindow, "To_RechargeNow"));
  ASSERT_EQ(v.h.sent(messagecode::C_VIEW_VIP_UI).size(), 1u);
  v.pushLevels({0});
  v.h.complete(messagecode::C_VIEW_VIP_UI);
  EXPECT_TRUE(v.shown("ListScroll49"));
  EXPECT_FALSE(v.shown("ListScroll55"));
  EXPECT_EQ(v.picture(kWindow, "KXWidget270"), 71);
  v.h.wait(1);
  // The same button leads both ways: from the products to the levels and back.
  ASSERT_TRUE(v.h.tap(kWindow, "To_RechargeNow"));
  EXPECT_TRUE(v.shown("ListScroll55"));
  EXPECT_FALSE(v.shown("ListScroll49"));
  v.h.wait(1);
  // Marked again, so the request of the first visit does not count towards the second.
  v.h.mark();
  ASSERT_TRUE(v.h.tap(kWindow, "To_RechargeNow"));
  EXPECT_TRUE(v.h.sent(messagecode::C_VIEW_VIP_UI).empty()) << "shown again, not asked for";
  EXPECT_TRUE(v.shown("ListScroll49"));
  v.h.wait(1);
  // From the VIP page to the shop and back to the recharge list.
  ASSERT_TRUE(v.h.tap(kWindow, "Recharge_ToVipShop"));
  // A shop without goods is a full answer too, and its page still takes the place of the levels.
  v.h.push(modcode::UI_TYPE_VIEW_VIPSHOP, sim::PushWriter().b(0));
  v.h.complete(messagecode::C_UI_VIEW_VIPSHOP);
  EXPECT_FALSE(v.shown("ListScroll49"));
  EXPECT_TRUE(v.shown("ListScroll97"));
}

struct Decor : Vip {
  // The id worn is written first, then the rows with ids from 10 up, so row 3 is id 13. The mark
  // comes before the request so that a test can count the opening message itself.
  void openDecorations(int worn, const std::vector<int>& states) {
    sim::PushWriter w;
    w.b(worn).b(static_cast<int>(states.size()));
    for (std::size_t k = 0; k < states.size(); ++k) {
      w.s("饰" + std::to_string(k)).s("说明" + std::to_string(k)).b(static_cast<int>(k) + 10).b(states[k]);
    }
    h.mark();
    recharge::DecorationsScreen::To_Decorate(h.client);
    h.push(modcode::UI_TYPE_VIP_ROUND_EFFECTS, w);
    h.complete(messagecode::C_VIEW_VIP_EFFECTS);
  }
};

TEST(Decorations, TheWornOneShowsFirstAndFromTheSixthIsScrolledTo) {
  struct Case {
    const char* what;
    int worn;  // the id worn: rows carry the ids 10, 11, ...
    int row;
    bool scrolled;
  };
  // An id that no row carries falls back to the first row. Id 15 is row 5, the sixth of eight, and
  // scrolls by -76 x 2 = -152.
  const Case cases[] = {{"the fourth worn", 13, 3, false},
                        {"none of them worn", 99, 0, false},
                        {"the sixth worn", 15, 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Decor d;
    d.openDecorations(c.worn, std::vector<int>(8, 0));
    ASSERT_EQ(d.h.sent(messagecode::C_VIEW_VIP_EFFECTS).size(), 1u);
    // Viewing and using go out under the same message code: 0 asks for the list, a decoration's id
    // uses it.
    EXPECT_EQ(d.h.sent(messagecode::C_VIEW_VIP_EFFECTS)[0]->values.at(0).as_int(), 0);
    ASSERT_TRUE(d.h.screen(kDecor));
    EXPECT_EQ(d.h.widget(kDecor, "KXLabel196")->getString(), "说明" + std::to_string(c.row));
    EXPECT_EQ(d.picture(kDecor, "ListScroll41[" + std::to_string(c.row) + "]/KXWidget152"), 165);
    d.h.wait(0.5);
    const float offset = d.h.widget(kDecor, "ListScroll41")->getContentOffset().y;
    if (c.scrolled) {
      EXPECT_FLOAT_EQ(offset, -76.f * (8 - 6));
    } else {
      EXPECT_FLOAT_EQ(offset, 0.f);
    }
  }
}

TEST(Decorations, TheUseButtonFollowsTheState) {
  struct Case {
    int state;
    int picture;
    bool usable;
    host::Color3 desc;
  };
  // States 0 and 1 can both be used and differ in the button's picture. State 2 keeps picture 116
  // but is grey, takes no touch and turns the description red.
  const Case cases[] = {{0, 116, true, {120, 212, 0}}, {1, 135, true, {120, 212, 0}}, {2, 116, false, {255, 1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Decor d;
    d.openDecorations(10, {c.state});
    auto use = d.h.widget(kDecor, "KXWidget195");
    EXPECT_EQ(d.picture(kDecor, "KXWidget195"), c.picture);
    EXPECT_EQ(use->isTouchEnabled(), c.usable);
    EXPECT_EQ(use->isGray(), !c.usable);
    EXPECT_EQ(d.h.widget(kDecor, "KXLabel196")->getColor(), c.desc);
  }
}

TEST(Decorations, AUseClosesAtItsCompletionAndAFailedOneUnlocks) {
  Decor d;
  d.openDecorations(10, {0, 1});
  // Moves the choice off the worn row, so the request has to carry 11, the id of the row tapped,
  // and not 10.
  d.tapRow(kDecor, "ListScroll41", "KXWidget152", 1);
  d.h.mark();
  ASSERT_TRUE(d.h.tap(kDecor, "Descorate_Use"));
  ASSERT_EQ(d.h.sent(messagecode::C_VIEW_VIP_EFFECTS).size(), 1u);
  EXPECT_EQ(d.h.sent(messagecode::C_VIEW_VIP_EFFECTS)[0]->values.at(0).as_int(), 11);
  EXPECT_FALSE(d.h.widget(kDecor, "KXWidget195")->isTouchEnabled()) << "held while out";
  d.h.complete(messagecode::C_VIEW_VIP_EFFECTS, 1);
  ASSERT_TRUE(d.h.screen(kDecor));
  EXPECT_TRUE(d.h.widget(kDecor, "KXWidget195")->isTouchEnabled());
  // The button works again after the failure; this time the completion succeeds and closes the
  // screen.
  ASSERT_TRUE(d.h.tap(kDecor, "Descorate_Use"));
  d.h.complete(messagecode::C_VIEW_VIP_EFFECTS);
  EXPECT_FALSE(d.h.screen(kDecor));
}

TEST(Decorations, AFailedRequestOpensNothing) {
  Decor d;
  recharge::DecorationsScreen::To_Decorate(d.h.client);
  // Nothing was pushed before the refusal, so there are no rows to show and the screen stays away.
  d.h.complete(messagecode::C_VIEW_VIP_EFFECTS, 1);
  EXPECT_FALSE(d.h.screen(kDecor));
}

}  // namespace
}  // namespace pilgrim::testing

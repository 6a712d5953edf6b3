#include "mainface/mainface.h"

#include <gtest/gtest.h>

#include <functional>

#include "framework/feature_hooks.h"
#include "guide/guide.h"
#include "guide_tap.h"
#include "harness.h"
#include "framework/effects/globle_manager.h"
#include "network/codes.h"

namespace pilgrim::mainface {
namespace {

using testing::Harness;
using testing::values;

// A main face built after a push that came while the host had none: the push's records are the
// icons' state when the face is laid out.
struct Face {
  Harness h;
  explicit Face(std::vector<std::pair<int, int>> ops) {
    h.host.faces().setPresent(false);
    sim::PushWriter w;
    w.b(static_cast<std::int64_t>(ops.size()));
    for (auto [id, op] : ops) w.b(id).b(op);
    h.push(modcode::UI_TYPE_MF_ICON_VIS, w);
    h.host.faces().setPresent(true);
    h.entry("_initMainface", values(0, 1));
    h.wait(1);  // the entrance lands
  }
  Mainface& mf() { return h.client.get<Mainface>(); }
  std::shared_ptr<sim::FaceIcon> icon(int id) { return h.host.face()->icon(id); }
};

host::Point slot(Group g, int k) {
  const IconRow* r = iconRow(groupRows(g)[static_cast<std::size_t>(k - 1)]);
  return {r->px, 720 - r->py};
}

// Counts the icon-resume events (8 with pause 65) the main face raises, then lets the guide
// take them as it would.
void countResumes(Harness& h, int& resumed) {
  auto& hook = h.client.get<FeatureHooks>().guide.dispatchPauseEvent;
  hook = [&resumed, next = hook](int id, const GuideEventArg& arg) {
    if (id == 8 && arg.pauseId == 65) ++resumed;
    if (next) next(id, arg);
  };
}

TEST(MainfaceGroups, TheKthEnabledIconTakesSlotKAndDisabledOnesLeaveNoGap) {
  // The top group holds icons 17, 18, 19, 20, 51, 54, 55 in slot order.
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> ops;
    std::vector<std::pair<int, int>> slots;  // icon, slot it stands in
    std::vector<int> hidden;
  };
  const Case cases[] = {
      {"second and fourth of five disabled", {{17, 1}, {18, 0}, {19, 1}, {20, 0}, {51, 1}},
       {{17, 1}, {19, 2}, {51, 3}}, {18, 20}},
      {"all enabled", {{17, 1}, {18, 1}, {19, 1}, {20, 1}, {51, 1}, {54, 1}, {55, 1}},
       {{17, 1}, {18, 2}, {19, 3}, {20, 4}, {51, 5}, {54, 6}, {55, 7}}, {}},
      {"only the last enabled", {{55, 1}}, {{55, 1}}, {}},
      {"an icon without a record is skipped", {{18, 1}, {20, 1}}, {{18, 1}, {20, 2}}, {}},
      {"enabled, then disabled in the same push", {{17, 1}, {17, 0}, {18, 1}}, {{18, 1}}, {17}},
  };
  for (const auto& c : cases) {
    Face f(c.ops);
    for (auto [id, k] : c.slots) {
      auto ic = f.icon(id);
      EXPECT_EQ(ic->home(), slot(Group::Tops, k)) << c.what << ": icon " << id;
      EXPECT_EQ(ic->getPosition(), slot(Group::Tops, k)) << c.what << ": icon " << id;
      EXPECT_TRUE(ic->isVisible()) << c.what << ": icon " << id;
    }
    for (int id : c.hidden) EXPECT_FALSE(f.icon(id)->isVisible()) << c.what << ": icon " << id;
  }
  // An icon without a record keeps its own place and is neither shown nor hidden by a layout.
  Face f({{18, 1}});
  EXPECT_EQ(f.icon(17)->home(), slot(Group::Tops, 1));
  EXPECT_EQ(f.icon(18)->home(), slot(Group::Tops, 1));
  EXPECT_TRUE(f.icon(17)->isVisible());
}

TEST(MainfaceGroups, DisablingAnIconClosesUpItsGroupAndEnablingInPlaceShowsItInItsSlot) {
  Face f({{17, 1}, {18, 1}, {19, 1}});
  f.h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(18).b(0));
  EXPECT_FALSE(f.icon(18)->isVisible());
  EXPECT_EQ(f.icon(19)->home(), slot(Group::Tops, 2));
  // The guild (an in-place icon of the right-hand column) shows at once, with no fly-in.
  f.h.mark();
  f.h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(25).b(1));
  EXPECT_TRUE(f.h.hostCalls("MainFace.setIconMoveStart").empty());
  EXPECT_EQ(f.icon(25)->home(), slot(Group::Cols, 1));
  // the bar is folded: an icon of the bar stays hidden
  EXPECT_FALSE(f.icon(25)->isVisible());
}

TEST(MainfaceGroups, AnIconEnabledWhileTheSceneHidesItIsLaidOutAtTheNextInitialisation) {
  // Scene type 2 hides the gift centre (44), an icon that shows in place when enabled.
  Face f({{44, 1}});
  f.h.entry("_initMainface", values(1, 2));
  f.h.wait(1);
  EXPECT_FALSE(f.icon(44)->isVisible());
  f.h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(2).b(44).b(0).b(44).b(1));
  EXPECT_FALSE(f.icon(44)->isVisible());
  EXPECT_FALSE(f.mf().mf_ecmove_icon().tableflag[static_cast<int>(Group::Tops2)]);
  f.h.entry("_initMainface", values(1, 1));
  f.h.wait(1);
  EXPECT_TRUE(f.icon(44)->isVisible());
  EXPECT_TRUE(f.mf().mf_ecmove_icon().tableflag[static_cast<int>(Group::Tops2)]);
}

TEST(MainfaceGroups, APushWithNoMainFaceStartsFromAnEmptyState) {
  Face f({{17, 1}});
  f.h.entry("_taskTrace", values(-1, 0, "", 0, ""));
  f.h.host.faces().setPresent(false);
  f.h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(18).b(1));
  EXPECT_EQ(f.mf().flag(17), nullptr);
  ASSERT_NE(f.mf().flag(18), nullptr);
  EXPECT_TRUE(f.mf().flag(18)->isable);
  // the soon-to-gain button gets a disabled record
  ASSERT_NE(f.mf().flag(46), nullptr);
  EXPECT_FALSE(f.mf().flag(46)->isable);
  EXPECT_FALSE(f.mf().mf_task_trace().flag.has_value());
  EXPECT_EQ(f.mf().mf_sceneType(), -1);
  EXPECT_EQ(f.mf().mf_addIcon_flag(), -1);
}

// ---------------------------------------------------------------- the toggle

enum class Do { Open, Fold, OpenNow, FoldNow };

TEST(MainfaceToggle, FourStatesAndInterruptions) {
  struct Step {
    Do what;
    double wait;  // seconds after it
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    MfState midway;  // the state right after the last step, before it settles
    MfState settled;
    bool shown;       // the bar's icons show at home
    int guideEvents;  // MainFaceExtendVoer calls
    float rotation;   // the toggle's
  };
  using S = MfState;
  const Case cases[] = {
      {"open", {{Do::Open, 0}}, S::MF_EXTEND_DING, S::MF_EXTEND_OVER, true, 1, 225},
      {"open, then fold", {{Do::Open, 1}, {Do::Fold, 0}}, S::MF_CONTRACT_DING,
       S::MF_CONTRACT_OVER, false, 1, 360},
      {"open at once", {{Do::OpenNow, 0}}, S::MF_EXTEND_OVER, S::MF_EXTEND_OVER, true, 0, 225},
      {"fold at once when open", {{Do::OpenNow, 0}, {Do::FoldNow, 0}}, S::MF_CONTRACT_OVER,
       S::MF_CONTRACT_OVER, false, 0, 0},
      {"open during a fold", {{Do::OpenNow, 0}, {Do::Fold, 0.1}, {Do::Open, 0}},
       S::MF_EXTEND_DING, S::MF_EXTEND_OVER, true, 1, 225},
      {"fold during an open", {{Do::Open, 0.1}, {Do::Fold, 0}}, S::MF_CONTRACT_DING,
       S::MF_CONTRACT_OVER, false, 0, 360},
      {"fold at once during an open", {{Do::Open, 0.1}, {Do::FoldNow, 0}}, S::MF_CONTRACT_OVER,
       S::MF_CONTRACT_OVER, false, 0, 0},
      {"open at once during a fold", {{Do::OpenNow, 0}, {Do::Fold, 0.2}, {Do::OpenNow, 0}},
       S::MF_EXTEND_OVER, S::MF_EXTEND_OVER, true, 0, 225},
  };
  for (const auto& c : cases) {
    // Icon 30 is of the bottom row, icon 22 of the right-hand column.
    Face f({{30, 1}, {22, 1}});
    testing::GuideTap tap(f.h.client);
    const int& guide = tap.extendsOver;
    ASSERT_EQ(f.mf().mf_ecmove_icon().scaleState, S::MF_CONTRACT_OVER) << c.what;
    for (const auto& s : c.steps) {
      switch (s.what) {
        case Do::Open: f.mf().mf_icon_extendIcons(false); break;
        case Do::Fold: f.mf().mf_icon_contractIcons(false); break;
        case Do::OpenNow: f.mf().mf_icon_extendIcons(true); break;
        case Do::FoldNow: f.mf().mf_icon_contractIcons(true); break;
      }
      f.h.wait(s.wait);
    }
    EXPECT_EQ(f.mf().mf_ecmove_icon().scaleState, c.midway) << c.what;
    f.h.wait(1);
    EXPECT_EQ(f.mf().mf_ecmove_icon().scaleState, c.settled) << c.what;
    EXPECT_EQ(guide, c.guideEvents) << c.what;
    auto toggle = f.icon(11);
    for (int id : {30, 22, 32}) {
      auto ic = f.icon(id);
      EXPECT_EQ(ic->isVisible(), c.shown) << c.what << ": icon " << id;
      EXPECT_EQ(ic->getPosition(), c.shown ? ic->home() : toggle->home())
          << c.what << ": icon " << id;
    }
    EXPECT_FLOAT_EQ(toggle->getRotation(), c.rotation)
        << c.what;
  }
}

TEST(MainfaceToggle, TheBarDoesNotFoldWhileTheGuidePointsAtTheMainFace) {
  Face f({{30, 1}});
  f.mf().mf_icon_extendIcons(true);
  // A main-face icon step of the guide is up while the host reports the guide executing.
  auto& guide = f.h.client.get<guide::Guide>();
  guide.m_isValid = true;
  guide.isCurMainFaceIcon = true;
  f.h.host.gameCore().GameGuideExecute(true);
  ASSERT_TRUE(guide.isGuideByMainface());
  f.mf().mf_icon_contractIcons(false);
  f.h.wait(1);
  EXPECT_EQ(f.mf().mf_ecmove_icon().scaleState, MfState::MF_EXTEND_OVER);
  EXPECT_TRUE(f.icon(30)->isVisible());
  // Without the host's flag the bar folds.
  f.h.host.gameCore().GameGuideExecute(false);
  f.mf().mf_icon_contractIcons(false);
  f.h.wait(1);
  EXPECT_EQ(f.mf().mf_ecmove_icon().scaleState, MfState::MF_CONTRACT_OVER);
}

TEST(MainfaceToggle, NoRoadFoldsTheBarWhileTheGuidePointsAtTheMainFace) {
  // Each road that folds the open bar: the toggle's tap, the face set up for a new scene (which
  // folds at once), a fold of another feature. With a guide step on a main-face icon the bar
  // stays open, its icons where the step points.
  struct Case {
    const char* what;
    std::function<void(Face&)> fold;
  };
  const Case cases[] = {
      {"the toggle's tap", [](Face& f) { f.h.entry("_touchMainface", values(11)); }},
      {"the face set up again", [](Face& f) { f.h.entry("_initMainface", values(1, 1)); }},
      {"an immediate fold", [](Face& f) { f.mf().mf_icon_contractIcons(true); }},
  };
  for (const auto& c : cases) {
    for (bool guided : {false, true}) {
      Face f({{30, 1}});
      f.mf().mf_icon_extendIcons(true);
      auto& guide = f.h.client.get<guide::Guide>();
      guide.m_isValid = guided;
      guide.isCurMainFaceIcon = guided;
      f.h.host.gameCore().GameGuideExecute(guided);
      c.fold(f);
      f.h.wait(1);
      EXPECT_EQ(f.mf().mf_ecmove_icon().scaleState,
                guided ? MfState::MF_EXTEND_OVER : MfState::MF_CONTRACT_OVER)
          << c.what << (guided ? ", guided" : "");
      EXPECT_EQ(f.icon(30)->isVisible(), guided) << c.what << (guided ? ", guided" : "");
    }
  }
}

TEST(MainfaceFlyIn, AnIconOfNoGroupStaysFlyingUntilTheNextEnable) {
  Face f({});
  f.h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(37).b(1));
  f.h.entry("_mfIconMove", values(37));
  f.h.wait(2);
  EXPECT_EQ(f.mf().mf_addIcon_flag(), 37);
  f.h.mark();
  f.h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(31).b(1));
  EXPECT_EQ(f.h.hostCalls("MainFace.setIconMoveState").size(), 1u);
  EXPECT_EQ(f.mf().mf_addIcon_flag(), 31);
  // an initialisation finishes the flying icon too
  f.h.entry("_initMainface", values(1, 0));
  EXPECT_EQ(f.mf().mf_addIcon_flag(), -1);
}

TEST(MainfaceFlyIn, AnIconTurnedOffInItsFlightEndsItHiddenAndStaysOff) {
  // The bottom row holds the role (slot 1), the bag, 30, 26 ... and the task list 31; the bar
  // stands open so that an icon laid out again would show.
  struct Case {
    const char* what;
    bool arrived;  // the host reported the arrival before the icon was turned off
  };
  for (const Case c : {Case{"during the flight", false}, Case{"during the slide", true}}) {
    Face f({{30, 1}});
    f.mf().mf_icon_extendIcons(true);
    f.h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(31).b(1));
    ASSERT_EQ(f.mf().mf_addIcon_flag(), 31) << c.what;
    if (c.arrived) {
      f.h.entry("_mfIconMove", values(31));
      f.h.wait(0.6);  // the slide has begun
    }
    f.h.mark();
    f.h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(31).b(0));
    EXPECT_EQ(f.h.hostCalls("MainFace.setIconMoveState").size(), 1u) << c.what;
    EXPECT_EQ(f.mf().mf_addIcon_flag(), -1) << c.what;
    EXPECT_FALSE(f.icon(31)->isVisible()) << c.what;
    // The next enable flies its own icon and leaves the one turned off where it is, hidden.
    f.h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(26).b(1));
    EXPECT_EQ(f.mf().mf_addIcon_flag(), 26) << c.what;
    f.h.entry("_mfIconMove", values(26));
    f.h.wait(2);
    f.h.entry("_initMainface", values(1, 1));
    f.h.wait(2);
    f.mf().mf_icon_extendIcons(true);
    EXPECT_FALSE(f.icon(31)->isVisible()) << c.what;
    EXPECT_TRUE(f.icon(26)->isVisible()) << c.what;
    EXPECT_EQ(f.icon(26)->home(), slot(Group::Rows, 3)) << c.what << ": 31 takes no slot";
  }
}

TEST(MainfaceFlyIn, TheArrivingIconSlidesAndThoseAfterItMoveOneSlotOn) {
  // The bottom row: 32 (slot 1), 42, 30, 26 ... ; 30 and 26 are enabled, then the bag (42).
  Face f({{30, 1}, {26, 1}});
  f.mf().mf_icon_extendIcons(true);
  f.h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(42).b(1));
  testing::GuideTap tap(f.h.client);
  int resumed = 0;
  auto& hooks = f.h.client.get<FeatureHooks>().guide;
  hooks.dispatchPauseEvent = [&resumed, real = hooks.dispatchPauseEvent](int id,
                                                                        const GuideEventArg& a) {
    if (id == EventID_UIResume && a.pauseId == PID_WaitAddIcon) ++resumed;
    real(id, a);
  };
  f.h.entry("_mfIconMove", values(42));
  f.h.wait(0.4);
  EXPECT_EQ(resumed, 0);  // the slide waits 0.5 s
  f.h.wait(1);
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(f.icon(32)->home(), slot(Group::Rows, 1));
  EXPECT_EQ(f.icon(42)->home(), slot(Group::Rows, 2));
  EXPECT_EQ(f.icon(30)->home(), slot(Group::Rows, 3));
  EXPECT_EQ(f.icon(26)->home(), slot(Group::Rows, 4));
  EXPECT_EQ(f.icon(26)->getPosition(), slot(Group::Rows, 4));
  EXPECT_EQ(f.mf().mf_addIcon_flag(), -1);
}

TEST(MainfaceFlyIn, EveryEndOfAFlightTellsTheGuideOnce) {
  // A guide step waiting on the fly-in (pause 65) hears of its end however it ends; a flight
  // that ended without the event would leave the step waiting for good.
  struct Case {
    const char* what;
    bool arrived;                    // the host reported the arrival (the slide has begun)
    std::function<void(Face&)> end;  // what ends the flight before it lands
  };
  auto turnedOff = [](Face& f) {
    f.h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(31).b(0));
  };
  auto builtAgain = [](Face& f) { f.h.entry("_initMainface", values(1, 1)); };
  auto builtAnew = [](Face& f) { f.h.entry("_initMainface", values(0, 1)); };
  const Case cases[] = {
      {"lands", true, nullptr},
      {"turned off in the flight", false, turnedOff},
      {"turned off in the slide", true, turnedOff},
      {"the face set up again in the flight", false, builtAgain},
      {"the face set up again in the slide", true, builtAgain},
      {"the face built anew in the flight", false, builtAnew},
      {"the face built anew in the slide", true, builtAnew},
  };
  for (const auto& c : cases) {
    Face f({{30, 1}});
    f.mf().mf_icon_extendIcons(true);
    int resumed = 0;
    countResumes(f.h, resumed);
    f.h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(31).b(1));
    ASSERT_EQ(f.mf().mf_addIcon_flag(), 31) << c.what;
    if (c.arrived) {
      f.h.entry("_mfIconMove", values(31));
      f.h.wait(0.6);  // the slide has begun
    }
    EXPECT_EQ(resumed, 0) << c.what;
    if (c.end) c.end(f);
    f.h.wait(2);
    EXPECT_EQ(resumed, 1) << c.what;
    EXPECT_EQ(f.mf().mf_addIcon_flag(), -1) << c.what;
  }
}

TEST(MainfaceFlyIn, AFlightFinishedByTheNextEnableTellsTheGuideAndTheNewOneFlies) {
  Face f({{30, 1}});
  int resumed = 0;
  countResumes(f.h, resumed);
  f.h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(31).b(1));
  f.h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(26).b(1));
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(f.mf().mf_addIcon_flag(), 26);
  f.h.entry("_mfIconMove", values(26));
  f.h.wait(2);
  EXPECT_EQ(resumed, 2);
}

TEST(MainfaceLabels, BelowLevelTenTheBecomeStrongerIconsHideAndOnlyOneComesBackAtTen) {
  Harness h;
  h.host.gameCore().hero.props[6] = 9;
  h.entry("_initMainface", values(0, 1));
  auto* face = h.host.face();
  EXPECT_FALSE(face->icon(7)->isVisible());
  EXPECT_FALSE(face->icon(43)->isVisible());
  h.entry("_noticeMainface", values(6, 9, 10));
  EXPECT_TRUE(face->icon(7)->isVisible());
  EXPECT_FALSE(face->icon(43)->isVisible());
  EXPECT_EQ(face->label(1)->text(), "10");
}

TEST(MainfaceLabels, MoneyText) {
  const std::pair<std::optional<std::int64_t>, const char*> cases[] = {
      {0, "0"}, {99999, "99999"}, {100000, "10万"}, {123456789, "12345万"}, {-1, ""},
      {std::nullopt, ""}};
  for (auto [v, text] : cases) EXPECT_EQ(moneyText(v), text);
}

TEST(MainfaceLabels, AShortSoonToGainPushKeepsTheRecordItHad) {
  Harness h;
  h.entry("_initMainface", values(0, 1));
  h.push(modcode::UI_TYPE_BUTTON_WILL_GAIN,
         sim::PushWriter().b(1).h(12).s("zuoqi").s("zuoqi_big").h(3).s("坐骑").w("说明").b(1));
  auto& mf = h.client.get<Mainface>();
  EXPECT_EQ(mf.mf_jjhd_table().title, "坐骑");
  EXPECT_EQ(mf.mf_jjhd_table().popupActor, "zuoqi_big");
  h.push(modcode::UI_TYPE_BUTTON_WILL_GAIN, sim::PushWriter().b(1).h(13).s("fabao"));
  EXPECT_TRUE(h.logged("the push ended early"));
  EXPECT_EQ(mf.mf_jjhd_table().title, "坐骑");
  EXPECT_TRUE(h.host.face()->icon(46)->isVisible());
}

TEST(MainfaceGuide, TheChatBadgeAndTheStateOthersRead) {
  Harness h;
  h.entry("_initMainface", values(0, 1));
  h.client.get<Mainface>().mf_icon_UIset(1);
  EXPECT_TRUE(h.host.face()->icon(14)->skeletons.contains("mf_tanhao"));
  h.client.get<Mainface>().mf_icon_UIset(-1);
  EXPECT_FALSE(h.host.face()->icon(14)->skeletons.contains("mf_tanhao"));
  // the game-state query reads the icon records and the icon objects
  auto state = h.client.get<GlobleManager>().getCurState(14);
  EXPECT_EQ(state.enabled, std::optional(true));
  EXPECT_FALSE(h.client.get<GlobleManager>().getCurState(17).enabled.has_value());
}

}  // namespace
}  // namespace pilgrim::mainface

namespace pilgrim::mainface {
namespace {

TEST(MainfaceScenes, ARefreshNamesTheSceneExceptInSceneZeroAndLeavingTheDemonKingClosesItsOverlay) {
  testing::Harness h;
  // The demon king's overlay, on the face of its scene: each removal is one close.
  auto closed = [&h] { return h.hostCalls("MainFace.removeChild").size(); };
  h.entry("_initMainface", values(0, 2));
  h.push(modcode::UI_TYPE_ENTER_DEVIL_SCENE,
         sim::PushWriter().b(0).h(0).s("牛魔王").s("火焰山").s("niumowang").i(120).i(30).i(60));
  h.mark();
  auto& mf = h.client.get<Mainface>();
  // the entrance: its flag is down until the labels have landed, 0.8 s later
  EXPECT_FALSE(mf.mf_popOut_flag());
  h.wait(0.7);
  EXPECT_FALSE(mf.mf_popOut_flag());
  h.wait(0.2);
  EXPECT_TRUE(mf.mf_popOut_flag());
  auto* face = h.host.face();
  EXPECT_EQ(face->label(0)->getPosition(), face->label(0)->home());
  face->sceneName = "花果山";
  h.entry("_initMainface", values(1, 0));
  EXPECT_EQ(closed(), 1u);
  EXPECT_NE(face->label(5)->text(), "花果山");
  h.entry("_initMainface", values(1, 1));
  EXPECT_EQ(face->label(5)->text(), "花果山");
  EXPECT_EQ(closed(), 1u);
  // the dungeon shows its exit and auto-move icons, the city hides them
  h.entry("_initMainface", values(1, 3));
  EXPECT_TRUE(face->icon(34)->isVisible());
  h.entry("_initMainface", values(1, 0));
  EXPECT_FALSE(face->icon(34)->isVisible());
}

// ---------------------------------------------------------------- the state tells its followers

// The face draws each push at once while the host shows it, and nothing while the host has none
// (the records wait for the face's initialisation); either way a screen that follows the state
// hears what changed.
TEST(MainfaceState, APushDrawsTheShownFaceNothingWithoutOneAndItsFollowersHearIt) {
  struct Case {
    const char* what;
    std::function<void(Harness&)> push;
    MainfaceChange change;
  };
  const Case cases[] = {
      {"an icon enabled in place",
       [](Harness& h) { h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(44).b(1)); },
       MainfaceChange::Icons},
      {"a task trace", [](Harness& h) { h.entry("_taskTrace", values(5, 2, "npc", 3, "去长安")); },
       MainfaceChange::TaskTrace},
      {"a soon-to-gain record",
       [](Harness& h) {
         h.push(modcode::UI_TYPE_BUTTON_WILL_GAIN,
                sim::PushWriter().b(1).h(-1).s("npc").h(1).s("题").w("文").b(1));
       },
       MainfaceChange::SoonToGain},
      {"the chat badge", [](Harness& h) { h.client.get<Mainface>().mf_icon_UIset(1); },
       MainfaceChange::Icons},
  };
  auto drawn = [](const Harness& h) {
    std::size_t n = 0;
    for (auto* e : h.since()) {
      n += e->kind == sim::JournalEntry::Kind::Host && e->what.rfind("MainFace", 0) == 0;
    }
    return n;
  };
  for (bool shown : {true, false}) {
    for (const auto& c : cases) {
      Harness h;
      h.host.faces().setPresent(shown);
      if (shown) {
        h.entry("_initMainface", values(0, 1));
        h.wait(1);
      }
      auto follower = h.client.treller().create_proxy();
      std::vector<MainfaceChange> heard;
      h.client.get<Mainface>().changes.follow(
          follower, [&heard](Proxy&, const MainfaceChange& what) { heard.push_back(what); });
      h.mark();
      c.push(h);
      if (shown) {
        EXPECT_GT(drawn(h), 0u) << c.what;
      } else {
        EXPECT_EQ(drawn(h), 0u) << c.what << ": nothing is drawn without a face";
      }
      EXPECT_EQ(heard, std::vector<MainfaceChange>{c.change}) << c.what;
    }
  }
}

TEST(MainfaceState, FoldingAndOpeningTheBarTellTheFollowersOfEachState) {
  Face f({{25, 1}});
  auto follower = f.h.client.treller().create_proxy();
  std::vector<MainfaceChange> heard;
  f.mf().changes.follow(follower,
                        [&heard](Proxy&, const MainfaceChange& what) { heard.push_back(what); });
  f.mf().mf_icon_extendIcons(false);
  EXPECT_EQ(f.mf().mf_ecmove_icon().scaleState, MfState::MF_EXTEND_DING);
  f.h.wait(1);
  EXPECT_EQ(f.mf().mf_ecmove_icon().scaleState, MfState::MF_EXTEND_OVER);
  EXPECT_EQ(heard, (std::vector<MainfaceChange>{MainfaceChange::Bar, MainfaceChange::Bar}));
  // a follower torn down hears nothing more
  follower->wipe();
  f.mf().mf_icon_contractIcons(true);
  EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace pilgrim::mainface

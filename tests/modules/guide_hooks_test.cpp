// What the screens give the new-player guide. Every screen with tabs answers which tab it shows
// (`shownTabs`, what the guide compares with a step's `tabIdx` and `tabIdx2`): opened as the game
// opens it, then switched as the player switches it, each screen is read after both. And the
// screens a guide step points into stand on the screen stack once they have come in.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "core/client.h"
#include "fixtures/screens/fixture_screens.h"
#include "framework/screen_binding.h"
#include "framework/screens.h"
#include "framework/ui_manager.h"
#include "pilgrim-sim/scenario.h"
#include "sim/sim_host.h"

namespace pilgrim::testing {
namespace {

// One run's result, copied out while the simulated client can still be asked, so a test can judge
// it after the run. The last three fields are filled by the finish callback and keep their
// defaults if it does not run: not open, no tabs, nothing stacked.
struct Read {
  // Starts as Error so that a Read nobody filled cannot be taken for a run that passed.
  scenario::Outcome outcome = scenario::Outcome::Error;
  std::string transcript;
  // Needed beside `tabs`, because a screen that is not open also reads as a ShownTabs without an
  // index.
  bool open = false;
  ShownTabs tabs;
  // Counts the whole stack, not the entries of the screen asked about, so 0 means that nothing is
  // left on it.
  int stacked = 0;  // entries of the screen stack
};

// Plays `text` and reads the tabs of `screen` when it ends.
Read play(const std::string& screen, const std::string& text) {
  // Declared before the callback that captures it by reference, and returned after scenario::play
  // is done with that callback.
  Read read;
  scenario::RunOptions options;
  options.quiet = true;
  options.modules = fixtures::testModules();
  // The host and the client are handed to the callback by reference, so whatever the tests want to
  // know is copied here into plain values.
  options.finish = [&](sim::Host&, Client& client) {
    // The lookup goes by the screen's layout name. A null proxy is taken to mean that the screen
    // is not open when the script ends.
    ProxyPtr proxy = client.get<Screens>().getselfByxml(screen);
    read.open = proxy != nullptr;
    // Called for a null proxy too; the result is then an empty ShownTabs, as the
    // NoScreenAnswersNothing test pins down.
    read.tabs = shownTabsOf(proxy);
    read.stacked = client.get<UIManager>().m_uiCount();
  };
  std::ostringstream out;
  read.outcome = scenario::play(text, "tabs.scn", out, options);
  // Kept for passed and failed runs alike, because the assertions print it to show where a script
  // stopped.
  read.transcript = out.str();
  return read;
}

// Spells both indexes for a failure message: {0, kNone} becomes "(0, -)" and {kNone, 1} becomes
// "(-, 1)".
std::string shown(const ShownTabs& t) {
  // The dash keeps a missing index apart from tab 0, which is a real answer. The test is for
  // presence, not for a nonzero value.
  auto one = [](const std::optional<int>& v) { return v ? std::to_string(*v) : std::string("-"); };
  return "(" + one(t.curTabIdx) + ", " + one(t.curTabIdx2) + ")";
}

// Marks an index the screen does not answer. It is not the same as 0: fabao2 answers {kNone, 0},
// with its tab in the second index and nothing in the first.
constexpr std::nullopt_t kNone = std::nullopt;

// One switch on one screen. `open` is played alone for the first reading, then `open` and `change`
// are joined and played from the start for the second, so `change` has to begin where `open`
// stops.
struct Case {
  // The layout name that play looks up. It need not be unique: zhuangbeimain has two rows, one for
  // each of its indexes.
  const char* screen;
  // Must end in a line break, because `change` or further steps are appended to it directly. The
  // GuideScreens test borrows this text as well.
  const char* open;    // opens it as the game does
  // Not 0 in every row: bq_01 is opened with the arguments 1 and 4 and answers 1 at first.
  ShownTabs opened;    // what it answers then
  // Holds the tap or selection and, where the new tab waits for the server, the pushed reply and
  // its completion.
  const char* change;  // the player's switch
  // Differs from `opened` in every row, so a screen whose answer stays the same after a switch
  // fails one of the two checks.
  ShownTabs changed;   // what it answers after it
};

// The texts are also fetched by screen name through caseOf, so removing or renaming a row can
// break the GuideScreens test. A new row should switch to a tab other than the opening one; cw_01,
// for instance, goes from 0 to 2 and liaotianmain from 0 to 5.
const Case kCases[] = {
    {"zhuangbeimain", R"(
push EQUIPMOD b:1 b:1 {b:0 b:0 h:12 s:"金箍棒" b:3 i:500 h:20 b:2 h:5 i:300 b:1 w:"如意金箍棒" b:110 b:1 {b:0 i:120 b:10} b:-2 b:-2 b:-3}
call Strength_Open 0 0 0
push UI_TYPE_ENCHANT b:1 {b:0 b:0 i:900 i:1 h:6 i:15 i:8}
complete C_UI_VIEW_EQUIPS
expect open zhuangbeimain
)", {0, kNone}, R"(
tap zhuangbeimain #7
push UI_TYPE_REVIEW_STARLVLUP b:1 {b:0 h:31 h:32 b:0 b:5 b:3 b:7 b:4 h:5 h:5}
complete C_UI_VIEW_EQUIPS
)", {1, kNone}},
    // The forge's second index is the member chosen, once the player chose one.
    {"zhuangbeimain", R"(
push EQUIPMOD b:1 b:1 {b:0 b:0 h:12 s:"金箍棒" b:3 i:500 h:20 b:2 h:5 i:300 b:1 w:"如意金箍棒" b:110 b:1 {b:0 i:120 b:10} b:-2 b:-2 b:-3}
call Strength_Open 0 0 0
push UI_TYPE_ENCHANT b:1 {b:0 b:0 i:900 i:1 h:6 i:15 i:8}
complete C_UI_VIEW_EQUIPS
expect open zhuangbeimain
)", {0, kNone}, R"(
select zhuangbeimain ListScroll195 0
tap zhuangbeimain ListScroll195[0]/KXWidget36
)", {0, 0}},
    {"fabao2", R"(
call MagicKey_Open
push UI_TYPE_VIEW_FABAOPATTERNLIST b:2 {b:2 b:11 s:"紫金铃" s:"fb_ling" b:0} {b:0 b:12 s:"幌金绳" s:"fb_sheng" b:0} i:3
push UI_TYPE_VIEW_FABAO b:0 b:11 s:"紫金铃" s:"摇之生火" s:"fb_ling" w:"能放烟火沙尘" b:3 b:2 i:110 i:120 i:130 i:140 i:150 i:160 i:170 i:180 b:1 i:77 i:500 b:0
complete C_UI_VIEW_FABAO
expect open fabao2
)", {kNone, 0}, R"(
tap fabao2 stateChange_Widget_Event_TouchUpInside
push UI_TYPE_VIEW_FABAOPATTERNLIST b:2 {b:2 b:11 s:"紫金铃" s:"fb_ling" b:0} {b:0 b:12 s:"幌金绳" s:"fb_sheng" b:0} i:3
push UI_TYPE_VIEW_FABAOPATTERN w:"初始的法宝" b:0 i:1 i:2 i:3 i:4 i:5 i:6 i:7 i:8
complete C_UI_VIEW_FABAOPATTERN_LIST
wait 1
)", {kNone, 1}},
    {"zhenxingmain", R"(
partner 101 22 1
partner 101 11 900
hero 6 30
call Formation_Open
push UI_TYPE_VIEW_ZHENXING b:4 b:0 b:1 {i:101 b:1} s:"提升境界"
push UI_TYPE_VIEW_ALL_ZHENXING b:1 {b:2 s:"鱼鳞阵" h:6 b:2 b:1 b:4 b:2 b:2 {b:0 b:4} {b:2 b:6} b:0}
complete C_VIEW_TEAM_ZHENXING
expect open zhenxingmain
)", {0, kNone}, R"(
tap zhenxingmain dangqianzhenxing/KXWidget25
wait 0.4
)", {1, kNone}},
    {"juese", "call Role_main 0\nexpect open juese\n", {0, kNone}, "tap juese KXWidget6\n",
     {1, kNone}},
    {"jingji_01", R"(
call PK_Main_Open 0
push UI_TYPE_VIEW_ARENA_CHALLENGE b:3 i:0 h:20 b:5 b:0 i:88 i:1 {i:201 b:0 b:0 b:0 h:30 b:0 s:"甲" i:5000 i:10 b:1 h:20 s:"hero1"}
complete C_UI_VIEW_ARENA
expect open jingji_01
)", {0, kNone}, R"(
select jingji_01 KXTablepage245 1
push UI_TYPE_VIEW_ARENA_LOG b:3 i:0 h:20 b:5 b:0 i:87 i:3 i:40 i:9 i:12 h:50 i:300 s:"每日22点" b:1 w:"<S s='20' t='你击败了甲' />"
complete C_UI_VIEW_ARENA
)", {1, kNone}},
    {"youjian", R"(
host _initMainface 0 1
host _touchMainface 10
push UI_TYPE_MAIL_SHOW_RECEIVEBOX_LIST b:1 {l:5001 b:2 s:"12-27" s:"系统奖励" b:0}
complete C_UI_MAIL_SHOW_BOX_LIST
expect open youjian
)", {0, kNone}, "select youjian KXTablepage7 1\n", {1, kNone}},
    {"liaotianmain", "call Chat_MainOpen\nexpect open liaotianmain\n", {0, kNone},
     "select liaotianmain KXTablepage3 5\n", {5, kNone}},
    {"haoyou_main", R"(
call GoodFriend_Open
push UI_TYPE_VIEW_FRIENDS b:1 i:1 {i:7 s:"head_1" s:"孙七" h:40 s:"花果山" b:0 b:0 h:37 b:0 b:0}
complete C_UI_VIEW_ALLFRIEND
expect open haoyou_main
)", {0, kNone}, R"(
select haoyou_main KXTablepage6 1
push UI_TYPE_VIEW_FRIENDSASK i:1 {i:8 s:"head_2" s:"猪八" h:30 b:2 b:0 b:3}
complete C_UI_VIEW_ALLFRIEND_ASK
)", {1, kNone}},
    {"jiuguan_01", R"(
hero 5 100
call Tavern_Open
push UI_TYPE_OPENTAVERN i:600 i:1800 i:3600 b:3 i:0 b:1 i:0 i:0 i:200 i:1800 i:100 b:0 b:1 s:"" s:"" b:1
complete C_UI_OPEN_TAVERN
wait 0.5
expect open jiuguan_01
)", {0, kNone}, R"(
select jiuguan_01 KXTablePage5 1
push UI_TYPE_VIEWALLPETS b:1 {b:4 b:0 s:"sunwukong" s:"sunwukong" b:5 b:1 s:"孙悟空" h:30 h:30}
complete C_UI_OPEN_TAVERN
wait 2
)", {1, kNone}},
    {"mj_01", R"(
push UI_TYPE_VIEW_SECRET i:1 b:2 b:5 i:1 b:2 b:0 b:1 {h:310 s:"铜钱" b:1 i:2 s:"钱"} b:1 {b:2 s:"妖" s:"yao"} w:"说明" i:2 b:0 i:3 b:0
expect open mj_01
)", {0, kNone}, R"(
tap mj_01 KXWidget262
push UI_TYPE_VIEW_SECRET_SHOP b:0 i:60 i:500 i:900 b:1 i:31 h:310 s:"灵丹" b:2 i:1 s:"回血" b:0 b:1 {b:3 i:100}
complete C_UI_ATTEND_SECRET_SHOP
wait 2
)", {1, kNone}},
    {"cw_01", R"(
host _initMainface 0 1
host _touchMainface 53
push UI_TYPE_VIEW_PET_LIST b:1 {i:11 s:"小白" s:"baihu" b:1 b:2} h:100
push UI_TYPE_VIEW_PET i:11 s:"baihu" i:5200 h:12 i:350 i:1000 b:2 w:"山中白虎" b:1 w:"性情温顺" w:"风之域" w:"土之域" w:"水之域" w:"火之域"
complete C_UI_VIEW_ALL_PETS
expect open cw_01
)", {0, kNone}, R"(
tap cw_01 KXWidget715
push UI_TYPE_PET_ATTRIBUTES h:30 h:40 h:50 h:100 h:100 i:1 i:2 i:3 i:4 i:5 i:6 i:7 i:8
complete C_UI_VIEW_PET_ATTRIS
)", {2, kNone}},
    {"bq_01", R"(
call bq_Form_EnterMain 1 4
push UI_TYPE_GETRESOURCE b:1 {b:1 s:"副本" s:"ui" i:500 i:25 b:1 {b:5 h:60 s:"ui" s:"灵石" b:2}}
complete C_UI_BESTRONGER
expect open bq_01
)", {1, kNone}, R"(
select bq_01 KXTablePage3 0
push UI_TYPE_BESTRONGER b:1 {s:"ui" h:300 s:"ui" h:301 b:4 i:5000 b:1 {i:38 s:"ui" h:310 s:"ui" h:311 b:0}}
complete C_UI_BESTRONGER
)", {0, kNone}},
    {"fs_01", R"(
host _initMainface 0 1
host _touchMainface 56
push UI_TYPE_VIEW_BIGGIFT b:0 w:"七日目标，天天有礼" i:90000 b:3 s:"第一天" s:"第二天" s:"第三天"
push UI_TYPE_VIEW_BIGGIFT_DETIAL b:3 b:2 {s:"登录" b:1 {s:"登录1次" s:"1/1" b:1 {h:60 s:"铜钱" b:1 i:5000 s:"买东西用"}}} {s:"战斗" b:1 {s:"战斗5场" s:"0/5" b:0}}
push UI_TYPE_VIEW_BIGGIFT_STATE b:0 b:3 b:0 b:0 b:1 b:3 b:2 b:1 b:0
push UI_TYPE_VIEW_BIGGIFT_BUTTON b:3 b:2 {b:2 b:2 b:1} {b:1 b:0}
complete C_UI_ATTEND_BIGGIFT
expect open fs_01
)", {0, kNone}, "tap fs_01 KXWidget20\n", {1, kNone}},
    {"bangpai_main", R"(
hero 0 50
hero 31 7
call Faction_main_Open 2
push UI_TYPE_VIEW_MYALLY_INFO b:0 b:4 l:1200 l:98765 h:18 h:0 s:"旧"
complete C_UI_VIEW_MYALLY_INFO
expect open bangpai_main
)", {0, kNone}, R"(
select bangpai_main KXTablepage460 1
push UI_TYPE_VIEW_MYALLY b:1 i:2 i:55 b:0 b:0 s:"唐僧" s:"" b:3 h:60 i:9 i:9 b:0 b:1 i:56 b:2 b:1 s:"悟空" s:"" b:0 h:40 i:7 i:8 b:0 b:0
complete C_UI_VIEW_MYALLY
)", {1, kNone}},
    {"cz_01", R"(
hero 0 777
call Recharge_Main
push UI_TYPE_VIEW_CHARGE_VIP i:88 s:"" b:1 {i:2 s:"icoB" s:"ordB" w:"dB" s:"60元宝" b:1 s:"60" b:4 h:6 b:0} b:1
push UI_TYPE_VIEW_CHARGE b:0 b:1 s:"a" i:300 i:200 i:500 b:0
complete C_UI_VIEW_CHARGE_VIP
expect open cz_01
)", {0, kNone}, R"(
wait 1
tap cz_01 To_RechargeNow
push UI_TYPE_VIEW_VIPS b:1 {w:"一级特权" b:2 b:1 h:10 s:"金疮药" b:1 i:5 s:"回复"}
push UI_TYPE_VIEW_CHARGE b:0 b:2 s:"a" i:100 i:400 i:500 b:0
complete C_VIEW_VIP_UI
)", {1, kNone}},
    {"fuben_02", R"(
hero 22 9
call Copy_Open
push UI_TYPE_VIEW_ALL_DUNGEONS b:0 b:1 b:0 s:"第一章" h:1002 h:1001 b:3 {h:1001 b:0 b:3 s:"五行山" b:0 s:"-1" b:6 i:900 b:1 {b:1 h:12 s:"金疮药" b:1 i:2 w:"回血"}} {h:1002 b:0 b:1 s:"火焰山" b:2 s:"<b>等级30</b>" s:"hero" b:12 i:2000 b:0 b:0} {h:1003 b:1 s:"流沙河" b:1 s:"shaseng" b:6 i:3000 b:0} {b:4 b:0 b:1 {h:310 s:"铜钱" b:2 i:500 s:"钱"}} {b:6 b:1} {b:9 b:0 b:1 {h:311 s:"<仙桃>" b:3 i:1 s:"桃"}}
expect open fuben_02
)", {0, kNone}, R"(
tap fuben_02 KXWidget168
expect sent C_UI_VIEW_ELITE_DUNGEONS s:"第一章"
push UI_TYPE_VIEW_ALL_DUNGEONS b:0 b:1 b:1 s:"第一章" h:1001 h:1001 b:1 {h:1001 b:3 b:3 b:0 b:3 s:"五行山" b:0 s:"-1" b:6 i:900 b:0} {b:4 b:0 b:0} {b:6 b:0 b:0} {b:9 b:0 b:0}
)", {1, kNone}},
};

// Plays every row twice in separate runs, so the second reading does not depend on the first. A
// failed ASSERT leaves the test and skips the remaining rows, while a wrong tab is recorded by
// EXPECT and the loop goes on.
TEST(ShownTabs, EachTabbedScreenAnswersTheTabItShowsAfterOpeningAndAfterASwitch) {
  for (const Case& c : kCases) {
    Read before = play(c.screen, c.open);
    // Comes before the tab check, since a script that stopped early says nothing about the tab the
    // screen should show.
    ASSERT_EQ(before.outcome, scenario::Outcome::Passed) << c.screen << "\n" << before.transcript;
    ASSERT_TRUE(before.open) << c.screen;
    EXPECT_EQ(before.tabs, c.opened) << c.screen << " opened: " << shown(before.tabs);
    // For juese the joined script is "call Role_main 0", "expect open juese", "tap juese
    // KXWidget6". The std::string is needed because two character pointers cannot be added.
    Read after = play(c.screen, std::string(c.open) + c.change);
    ASSERT_EQ(after.outcome, scenario::Outcome::Passed) << c.screen << "\n" << after.transcript;
    // Catches a switch that closed the screen, which would otherwise look like a wrong tab.
    ASSERT_TRUE(after.open) << c.screen;
    EXPECT_EQ(after.tabs, c.changed) << c.screen << " switched: " << shown(after.tabs);
  }
}

// Pins the null case that play relies on when a screen is closed: the answer equals a default
// ShownTabs.
TEST(ShownTabs, NoScreenAnswersNothing) { EXPECT_EQ(shownTabsOf(nullptr), ShownTabs{}); }

// Gives the first row with this name, or null if there is none. The pointer leads into the
// constant table and stays valid for the whole test run.
const Case* caseOf(const std::string& screen) {
  for (const Case& c : kCases) {
    // Compares the text, not the pointers, because one side is a std::string.
    if (c.screen == screen) return &c;
  }
  return nullptr;
}

// Opened as the game opens it, each stands on top of the stack once its entrance has played, and
// its close takes its own entry off the stack.
TEST(GuideScreens, EachScreenAGuideStepPointsIntoStandsOnTheStackAndGoesWithItsClose) {
  // Each entry is played twice: up to the check that the screen is on top, then again with its
  // close added.
  struct Stacked {
    const char* screen;
    // Owns its text because several entries are pieced together from rows of kCases. It must end
    // in a line break, as "wait 1" is appended directly.
    std::string open;   // opens it (over the screen under it, when there is one)
    std::string close;  // closes it
    // Null when the screen stands alone. Otherwise it must be on top again after the close, which
    // shows that the close took one entry and not the one beneath it.
    const char* under;  // the screen it opens over, which stays on the stack
  };
  // Reuses the opening script of the tab table, so both tests open a screen in the same way. The
  // result of caseOf is used directly, so the name must have a row there.
  auto tabbed = [](const char* screen) { return std::string(caseOf(screen)->open); };
  // Two entries open over another screen: chakan_main is opened by the host over juese, and
  // jiuguan_05 by a tap in a row of the tavern list, which needs the tavern's tab switch played
  // first.
  const Stacked cases[] = {
      {"juese", tabbed("juese"), "tap juese Role_Close\n", nullptr},
      {"zhuangbeimain", tabbed("zhuangbeimain"), "tap zhuangbeimain close\n", nullptr},
      {"zhenxingmain", tabbed("zhenxingmain"), "tap zhenxingmain formation_close\n", nullptr},
      {"fabao2", tabbed("fabao2"), "tap fabao2 fabao_Close_Widget_Event_TouchUpInside\n", nullptr},
      {"haoyou_main", tabbed("haoyou_main"), "tap haoyou_main GoodFrind_close\n", nullptr},
      {"jingji_01", tabbed("jingji_01"), "tap jingji_01 jingji_01_KXWidget67_TouchUpInside\n", nullptr},
      {"jiuguan_01", tabbed("jiuguan_01"), "tap jiuguan_01 tavernClose_Event_TouchUpInside\n", nullptr},
      {"cw_01", tabbed("cw_01"), "tap cw_01 petClose_ClickButton\n", nullptr},
      {"bangpai_main", tabbed("bangpai_main"), "tap bangpai_main KXWidget2\n", nullptr},
      {"mj_01", tabbed("mj_01"), "tap mj_01 KXWidget259\n", nullptr},
      {"zuoqi", R"(
call Ride_Open
push UI_TYPE_VIEW_HORSE b:0 b:2 s:"白龙马" s:"zuoqi_bailong" h:3 b:0 s:"西海龙子" i:3 b:10 b:1 i:100 i:110 i:200 i:210 i:300 i:310 i:400 i:410 i:500 i:510 i:600 i:610 i:700 i:710 i:800 i:810 i:500 i:50 b:1
push UI_TYPE_VIEW_HORSETYPE_LIST b:2 b:3 b:2 s:"白龙马" s:"zq_bailong" h:1 b:0 b:0 b:6 s:"火麒麟" s:"zq_qilin" h:2 b:1
complete C_UI_VIEW_HORSE
)", "tap zuoqi KXWidget296\n", nullptr},
      {"renwu_01", R"(
push UI_TYPE_TOUCH_NPC s:"yx_01" b:1 b:0 i:5001 s:"土地的请托" w:"<C><P><S t='山下有妖' s='20' /></P></C>" b:3 s:"前往" i:655999 s:"ib" i:12345 b:7 s:"npc_obj_1" s:"土地公" b:0
)", "tap renwu_01 KXWidget112\n", nullptr},
      {"chakan_main", tabbed("juese") + "wait 0.5\nhost Around_Open 2005 \"王五\" 40 300 200\n",
       "tap chakan_main ClickOutSide_CloseForm\n", "juese"},
      {"jiuguan_05",
       tabbed("jiuguan_01") + caseOf("jiuguan_01")->change + "wait 0.5\ntap jiuguan_01 ListScroll202[0]/KXWidget914\n",
       "tap jiuguan_05 KXWidget513\n", "jiuguan_01"},
  };
  for (const Stacked& c : cases) {
    const std::string top = std::string("expect top ") + c.screen + "\n";
    // The wait lets the entrance play before the stack is looked at. For juese the text is its two
    // opening lines, "wait 1" and "expect top juese".
    std::string text = c.open + "wait 1\n" + top;
    Read opened = play(c.screen, text);
    // EXPECT and not ASSERT, so the closing run and the other screens are still played after a
    // failure.
    EXPECT_EQ(opened.outcome, scenario::Outcome::Passed) << c.screen << "\n" << opened.transcript;
    // Appended to the same text, so the second run opens the screen anew and checks the top once
    // more before closing it.
    text += c.close + "wait 1\nexpect closed " + c.screen + "\n";
    if (c.under) text += std::string("expect top ") + c.under + "\n";
    Read closed = play(c.screen, text);
    EXPECT_EQ(closed.outcome, scenario::Outcome::Passed) << c.screen << "\n" << closed.transcript;
    // Checked just for screens that stand alone; over another screen the count cannot be 0, and
    // the "expect top" line covers that case.
    if (!c.under) EXPECT_EQ(closed.stacked, 0) << c.screen << ": its entry went with it";
  }
}

}  // namespace
}  // namespace pilgrim::testing

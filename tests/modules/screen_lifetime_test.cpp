// Every built screen, opened and closed as the game does it (host entries, pushes, completions,
// taps and the names the tables give), leaves nothing of itself behind: once it is closed no
// form of it, of its pages, its rows or its popups exists in the headless host, the screen stack
// keeps nothing filed for it, and 25 rounds hold no more of the host's widgets than 5.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include "core/client.h"
#include "fixtures/screens/fixture_screens.h"
#include "framework/screen_registry.h"
#include "framework/ui_manager.h"
#include "pilgrim-sim/scenario.h"
#include "sim/node.h"
#include "sim/sim_host.h"

namespace pilgrim::testing {
namespace {

// What a played file left when it ended.
struct Left {
  // Starts as Error, so a result that was not filled in fails the outcome assertions and does not
  // reach the comparisons of counts.
  scenario::Outcome outcome = scenario::Outcome::Error;
  // Printed when the outcome assertion fails. A script of 25 rounds repeats the same lines many
  // times, and the transcript is what shows which round went wrong.
  std::string transcript;
  // A total over widgets of all kinds and owners, among them those that exist before the tested
  // screen opens. The number means little by itself, so the test compares two runs of the same
  // script that differ in the number of rounds.
  std::int64_t nodes = 0;             // the host's widgets that exist
  // Maps a layout name to the number of its forms. Comparing two maps checks names and numbers
  // together, so a second copy of a form that was there before counts as a difference just as a
  // new name does.
  std::map<std::string, int> forms;   // the forms that exist, by layout
  // Filled from the size of the stack's buffer. It is held against 0 and not against the run
  // without rounds, so nothing may remain buffered even in a row whose setup leaves a screen open.
  std::size_t buffered = 0;           // child forms the screen stack keeps for screens not on top
  // May be above 0 after a good run, because a row's setup can open a screen that stays. It is
  // therefore compared with the run that plays the setup alone.
  int stacked = 0;                    // entries of the screen stack
  // Kept beside the stack count because the registry and the screen stack are separate records. A
  // close that clears one and forgets the other shows up in just one of the two numbers.
  std::size_t open = 0;               // screens in the open-screen registry
};

// Plays `before` once and then `round` `rounds` times in one layer.
Left play(const std::string& before, const std::string& round, int rounds) {
  // The line break ends the last line of the setup, which some rows leave open, as "hero 26 35"
  // does. An empty setup becomes a blank line, which the scripts in the table contain anyway.
  std::string text = before + "\n";
  // Puts all rounds into one script for one run, so whatever a round leaves behind is still there
  // in the next one and adds up. With `rounds` at 0 the loop adds nothing and the setup is played
  // alone. With 5, a form left behind once per round would be counted five times.
  for (int i = 0; i < rounds; ++i) text += round + "\n";
  // Lives outside the callback, which fills it by reference while the script's host and client are
  // at hand.
  Left left;
  scenario::RunOptions options;
  options.quiet = true;
  // The same fixture modules serve the runs with and without rounds, so a difference between their
  // counts comes from the rounds and not from another set of modules.
  options.modules = fixtures::testModules();
  // Takes every count at one moment, after the last line of the script, with the host and the
  // client still there. The numbers are thus what the running game holds on to after its screens
  // were closed, not what is left after the client has been torn down.
  options.finish = [&](sim::Host& host, Client& client) {
    // A static count, not asked of this host. Widgets that live outside the layouts of the open
    // screens are therefore included too.
    left.nodes = sim::Node::liveCount();
    // Holds the forms of the whole host, with those the setup opened among them. A screen in a
    // row's setup, such as ceshi_chest, is listed in the run without rounds as well, and so
    // cancels out in the comparison.
    left.forms = host.layouts().existingForms();
    // Bound by reference to look at the client's own manager. The const allows reading calls
    // alone, so taking the counts cannot alter the stack being measured.
    const auto& stack = client.get<UIManager>();
    left.buffered = stack.MgerBufferUI().size();
    left.stacked = stack.m_uiCount();
    // Reads the size of the registry and not its names. If the test reports a difference here, the
    // list of forms printed by the same test is the place to look for the screen's name.
    left.open = client.get<ScreenRegistry>().open.size();
  };
  std::ostringstream out;
  // The qualified name picks the scenario player and not the local play above. The call runs the
  // whole script, including the finish callback, so the other fields of `left` are set by the time
  // it returns.
  left.outcome = scenario::play(text, "lifetime.scn", out, options);
  // Copied after the run, when the stream holds the complete output, including that of a script
  // which failed half way.
  left.transcript = out.str();
  return left;
}

// Writes the forms for a failure message. One juese form and two tips forms give " juese×1
// tips×2". The map is sorted by name, so the lists of two runs come in the same order and can be
// compared by eye.
std::string listed(const std::map<std::string, int>& forms) {
  std::string s;
  // Puts the space in front of each entry, so the text can follow a colon directly and needs no
  // trimming at the end.
  for (const auto& [name, n] : forms) s += " " + name + "×" + std::to_string(n);
  // Says "none" for an empty map, so that a message about a run without forms does not end in a
  // bare colon that looks cut off.
  return s.empty() ? " none" : s;
}

// A screen's round: it opens (with what it needs from the server) and closes again, its pages
// and popups shown on the way. `before` sets up what every round reads (the records pushed
// once, the host's values).
struct Case {
  // A label, not a lookup key: it names the layouts and says what the row shows. It is printed for
  // the row and turned into its test name, so two labels must still differ once their punctuation
  // has become underscores. The two rows that begin with "juese:" differ in the words after it.
  const char* screen;
  // Played once in each of the three runs, including the one without rounds. What it opens or
  // pushes is thus part of the baseline and is not held against the screen. Steps that must be
  // repeated for every opening belong in `round`.
  const char* before;
  // Has to end where it began, since it is played up to 25 times in a row: it closes what it opens
  // and puts back the values it changes. The fabao2 row shows this: its setup sets hero value 26
  // to 35, the round raises it to 85 in between and sets it to 35 again before it ends.
  const char* round;
};

// The hero wears the sword; partner 501 sits in the lineup with godhood values.
constexpr const char* kMembers = R"(
hero 34 4659
partner 501 22 1
partner 501 11 500
partner 501 1 4
partner 501 14 100
partner 501 13 50
partner 501 23 3
partner 501 21 9
push EQUIPMOD b:0 i:501 b:0
push EQUIPMOD b:1 b:1 {b:0 b:0 h:12 s:"金箍棒" b:3 i:500 h:20 b:2 h:5 i:300 b:1 w:"如意金箍棒" b:110 b:1 {b:0 i:120 b:10} {b:-1 h:40 b:2 b:0 i:5} b:-2 b:-3}
push PACKMOD b:2 {b:3 b:2 h:60 s:"蟠桃" b:1 i:20 h:1 h:5 b:1 b:1 w:"吃了长生不老"} {b:9 b:2 h:61 s:"人参果" b:1 i:30 h:1 h:1 b:1 b:1 w:"闻一闻活三百六十岁"}
)";

// A typical round calls the opening function, pushes the server's records, completes the request,
// visits pages and popups, and closes. The "expect" lines matter as much as the counts: a screen
// that did not open would leave nothing behind either. Several rows close at an awkward moment.
// The star-up row closes zhuangbeimain while the tips are still held down, the guild row closes
// bangpai_main under the open bangpai_duihuan, and the money cat is closed 2 into its roll. The
// waits after a close let it finish before the next round opens the screen again.
const Case kCases[] = {
    {"bangpai_qifu bangpai_cjg bangpai_shangdian bangpai_duihuan: the guild's prayer, library and shop", R"(
hero 31 7
hero 33 250
)", R"(
call Faction_main_Open 2
push UI_TYPE_VIEW_MYALLY_INFO b:0 b:4 l:1200 l:98765 h:18 h:0 s:"旧"
complete C_UI_VIEW_MYALLY_INFO
tap bangpai_main bangpai_wdbp/ListScroll100[0]/KXWidget97
push UI_TYPE_Ally_Bless i:10 i:1 i:1000 i:20 i:2 i:2000 i:50 i:5 i:30 b:2 l:4444
complete C_UI_ALLY_ACTIVITY_EVENT
tap bangpai_main bangpai_qifu/KXWidget74
complete C_UI_ALLY_BLESS
tap bangpai_main KXWidget182
complete C_UI_VIEW_MYALLY_INFO
tap bangpai_main bangpai_wdbp/ListScroll100[1]/KXWidget97
push UI_TYPE_Ally_GOLDCLUB b:5 b:3 b:0 h:12 i:800
complete C_UI_ALLY_ACTIVITY_EVENT
tap bangpai_main bangpai_cjg/KXWidget469
complete C_UI_ALLY_BOOK_UP_LVL
tap bangpai_main bangpai_cjg/KXWidget510 TouchDown
expect showing tips
tap bangpai_main KXWidget182
complete C_UI_VIEW_MYALLY_INFO
tap bangpai_main bangpai_wdbp/ListScroll100[2]/KXWidget97
push UI_TYPE_Ally_STORE i:3 {b:0 i:3001 h:60 s:"蟠桃" i:100 h:0 b:2 w:"仙果" h:1 b:5} {b:1 i:3002 h:61 s:"金丹" i:10 h:0 b:3 w:"丹" h:3 b:-1} {b:2 i:3003 h:62 s:"灵芝" i:20 h:0 b:1 w:"草" h:1 b:0}
complete C_UI_ALLY_ACTIVITY_EVENT
wait 1
tap bangpai_main bangpai_shangdian/ListScroll90[0]/KXWidget158
expect open bangpai_duihuan
tap bangpai_duihuan KXWidget57 TouchLongTime
wait 0.3
tap bangpai_duihuan KXWidget1166
complete C_UI_ALLY_STORE_EXCHANGE
wait 0.5
tap bangpai_main bangpai_shangdian/ListScroll90[0]/KXWidget173
expect open bangpai_duihuan
tap bangpai_main KXWidget2
wait 1
expect closed bangpai_main
tap bangpai_duihuan KXWidget1155
wait 0.5
expect closed bangpai_duihuan
)"},
    {"huodong_dianjiangtai: the General's Stage", "", R"(
push UI_TYPE_VIEW_GENERAL_ARENA b:1 {b:1 s:"wukong" b:1 b:2 b:0 s:"悟空" i:3 i:30000 i:800 b:1 {h:312 s:"仙丹" b:2 i:2 w:"丹"}}
expect open huodong_dianjiangtai
wait 1
tap huodong_dianjiangtai KXWidget290
complete C_UI_STOP_MOD_HANDLE_WAIT
expect closed huodong_dianjiangtai
)"},
    {"huodong_danaotiangong and huodong_buff: Havoc in Heaven", "", R"(
push UI_TYPE_VIEW_HAVOC_HEAVEN b:2 {i:101 s:"" b:3 s:"哪吒" h:40 h:12} {i:102 s:"" b:0 s:"悟空" h:45 h:9}
call Joinactivitys 5
complete C_UI_ATTEND_ACTIVITY
expect open huodong_danaotiangong
tap huodong_danaotiangong KXWidget2358
expect closed huodong_danaotiangong
push UI_TYPE_VIEW_ATTRI_BUFF h:10 h:5 b:0 b:8 b:2 b:4 b:6 b:3 b:2 b:50
wait 1.5
tap huodong_buff #5
complete C_UI_DRAW_ATTRIBUTE
wait 0.7
tap huodong_buff KXWidget95
complete C_UI_HAVOC_CONTINUE_BREAK_BATTLE
expect closed huodong_buff
)"},
    {"mj_01, mj_05 and mj_06: the secret area, its shop and ranking", "", R"(
push UI_TYPE_VIEW_SECRET i:1 b:2 b:5 i:1 b:2 b:0 b:1 {h:310 s:"铜钱" b:1 i:2 s:"钱"} b:1 {b:2 s:"妖" s:"yao"} w:"说明" i:2 b:0 i:3 b:0
expect open mj_01
tap mj_01 KXWidget262
push UI_TYPE_VIEW_SECRET_SHOP b:0 i:60 i:500 i:900 b:1 i:31 h:310 s:"灵丹" b:2 i:1 s:"回血" b:0 b:1 {b:3 i:100}
complete C_UI_ATTEND_SECRET_SHOP
wait 2
select mj_01 ListScroll679 0
tap mj_01 ListScroll679[0]/KXWidget701
expect open mj_05
tap mj_05 KXWidget70
expect closed mj_05
tap mj_01 KXWidget260
tap mj_01 KXWidget120
push UI_TYPE_VIEW_SECRET_RANK i:1 b:1 {i:1 s:"甲" s:"" b:1 i:3}
complete C_UI_ATTEND_SECRET_RANK
expect open mj_06
tap mj_06 KXWidget277
expect closed mj_06
tap mj_01 KXWidget259
expect closed mj_01
wait 0.5
)"},
    {"juese: attributes and bag", kMembers, R"(
call Role_main 0
expect open juese
tap juese KXWidget6
expect visible juese KXBackpackNew571
tap juese Role_Close
expect closed juese
wait 0.5
)"},
    {"juese: godhood", kMembers, R"(
call Role_main 2
expect open juese
push UI_TYPE_VIEW_MERGODHOOD b:1 s:"等级达到40" b:-1 i:20 h:560 b:1
complete C_UI_VIEW_MERGODHOOD
tap juese Role_Shenge_Close
tap juese Role_Close
expect closed juese
wait 0.5
)"},
    {"zhuangbeimain: the three tabs", kMembers, R"(
call Strength_Open
push UI_TYPE_ENCHANT b:1 {b:0 b:0 i:900 i:1 h:6 i:15 i:8}
complete C_UI_VIEW_EQUIPS
expect open zhuangbeimain
tap zhuangbeimain #7
push UI_TYPE_REVIEW_STARLVLUP b:1 {b:0 h:31 h:32 b:0 b:5 b:3 b:7 b:4 h:5 h:5}
complete C_UI_VIEW_EQUIPS
tap zhuangbeimain #8
push UI_TYPE_ADD_STONES b:1 {b:7 b:0 b:41 s:"红宝石" b:2 i:3 s:"攻击加成"}
complete C_UI_VIEW_EQUIPS
tap zhuangbeimain close
expect closed zhuangbeimain
wait 0.5
)"},
    {"juesechenghao: the titles popup", kMembers, R"(
call Role_main 0
select juese ListScroll50 2
tap juese ListScroll50[2]/Role_TitleOrShenge_Open
push UI_TYPE_VIEW_MY_TITLES b:2 {h:10 b:-1 b:1 b:0 s:"齐天大圣" b:1 b:0 i:120 w:"大闹天宫"} {h:11 b:5 b:1 b:1 s:"斗战胜佛" b:2 b:0 i:50 b:1 i:30 w:"取得真经"}
complete C_VIEW_MY_TITLES
expect open juesechenghao
tap juesechenghao RoleTL_UseOrGiveUpTitle
complete C_USE_MY_TITLE
expect closed juesechenghao
tap juese Role_Close
expect closed juese
wait 0.5
)"},
    {"wupinchakan chushou shiyong: the goods tooltip and its count dialogs", kMembers, R"(
call Role_main 1
select juese KXBackpackNew571 3
tap juese KXBackpackNew571[3]/Role_ViewBackPack
expect open wupinchakan
tap wupinchakan Wpck_KXWidget99_Widget_Event_TouchUpInside
tick
expect open chushou
tap chushou Sell_Close
tick
wait 0.5
expect closed chushou
select juese KXBackpackNew571 3
tap juese KXBackpackNew571[3]/Role_ViewBackPack
tap wupinchakan Wpck_KXWidget100_Widget_Event_TouchUpInside
tick
expect open shiyong
tap shiyong Use_MakeSure
tick
expect closed shiyong
complete C_UI_USE_PROP
wait 0.5
expect closed wupinchakan
tap juese Role_Close
expect closed juese
wait 0.5
)"},
    {"xiangqian2 xiangqiantankuang: the gem popups", kMembers, R"(
call Strength_Open 2
push UI_TYPE_ADD_STONES b:1 {b:7 b:0 b:41 s:"红宝石" b:2 i:3 s:"攻击加成"}
complete C_UI_VIEW_EQUIPS
expect open zhuangbeimain
tap zhuangbeimain xiangqianmain/#12
expect showing xiangqian2
select xiangqian2 ListScroll3 0
tap xiangqian2 ListScroll3[0]/KXWidget212
complete C_UI_ADD_STONE_SUCCESS
wait 0.5
expect gone xiangqian2
tap zhuangbeimain xiangqianmain/#8
push UI_TYPE_VIEW_STONES h:40 s:"红宝石" b:2 b:2 h:1 b:0 i:5 b:0 i:8 h:3
complete C_UI_STONE_VIEW_LVLUP
expect showing xiangqiantankuang
tap xiangqiantankuang inlayed_close_Widget_Event_TouchUpInside
wait 0.5
expect gone xiangqiantankuang
tap zhuangbeimain close
expect closed zhuangbeimain
wait 0.5
)"},
    {"guangwu: the weapon-glow preview", R"(
push UI_TYPE_EQUIP_COLOR b:0 b:4 b:2 b:3 b:5 b:7 b:0
)", R"(
call guangwu_Main
expect open guangwu
tap guangwu close
wait 0.5
expect closed guangwu
)"},
    {"renwu_02: the task list", "", R"(
call Task_Open
push UI_TYPE_QUEST_GET_LIST b:2 {i:101 s:"取经" h:40 b:1 b:0} {i:102 s:"降妖" h:41 b:0 b:2}
push UI_TYPE_QUEST_VIEW i:101 s:"npc_tang" b:6 h:-1 s:"取经" w:"西行万里" w:"先到长安" b:2 {h:12 s:"金疮药" b:1 i:1 s:"回血"} {h:310 s:"铜钱" b:2 i:100000 s:"钱"}
complete C_UI_QUEST_GET_LIST
expect open renwu_02
tap renwu_02 Task_close
wait 0.5
expect closed renwu_02
)"},
    {"jiuguan_01 jiuiguan_tanchu: the tavern and a chest it opens", "", R"(
call Tavern_Open
push UI_TYPE_OPENTAVERN i:600 i:1800 i:3600 b:3 i:5 b:0 i:0 i:0 i:200 i:1800 i:5000 b:0 b:1 s:"" s:"" b:1
complete C_UI_OPEN_TAVERN
expect open jiuguan_01
wait 0.5
tap jiuguan_01 KXWidget113
push UI_TYPE_OPENTREASUREBOX b:1 b:1 b:0 {b:1 b:20 h:3 s:"碎片" b:1 i:0 h:0 i:5 w:"碎片"} s:""
complete C_UI_OPENTREASUREBOX
wait 3
tap jiuiguan_tanchu Openbox_awards_Widget_Event_TouchUpInside
select jiuguan_01 KXTablePage5 1
complete C_UI_OPEN_TAVERN
select jiuguan_01 KXTablePage5 0
tap jiuguan_01 tavernClose_Event_TouchUpInside
wait 1
expect closed jiuguan_01
)"},
    {"haoyou_main haoyou_tianjia: the friends screen", "", R"(
call GoodFriend_Open
push UI_TYPE_VIEW_FRIENDS b:1 i:1 {i:7 s:"head_1" s:"孙七" h:40 s:"花果山" b:1 b:1 b:0 b:0}
complete C_UI_VIEW_ALLFRIEND
expect open haoyou_main
tap haoyou_main ListScroll323[0]/KXWidget68
expect showing chakan_main
tap chakan_main ClickOutSide_CloseForm
wait 1
select haoyou_main KXTablepage6 1
push UI_TYPE_VIEW_FRIENDSASK i:2 {i:8 s:"head_2" s:"猪八" h:30 b:2 b:0 b:3} {i:9 s:"head_3" s:"沙九" h:31 b:1 b:1 s:"天庭" b:0}
complete C_UI_VIEW_ALLFRIEND_ASK
tap haoyou_main ListScroll352[0]/KXWidget409
complete C_UI_REFUSE_FRIEND_ASK
wait 1
tap haoyou_main KXWidget235
expect showing haoyou_tianjia
tap haoyou_tianjia KXWidget552
wait 0.5
expect gone haoyou_tianjia
tap haoyou_main GoodFrind_close
wait 0.5
expect closed haoyou_main
)"},
    {"paihang_main: the rankings", "", R"(
call Rank_Open
push UI_TYPE_VIEW_RANK b:2 {b:1 s:"等级榜"} {b:2 s:"帮派榜"}
push UI_TYPE_VIEW_RANK_TYPES b:0 h:11 h:12 h:13 h:14 b:1 {i:2002 h:60 s:"head_2" b:3 b:1 b:0 s:"李四" s:"60" s:"长安" s:"9000"} i:0
complete C_UI_VIEW_RANK_TYPES
expect open paihang_main
tap paihang_main ListScroll70[0]/KXWidget72
expect showing chakan_main
tap chakan_main ClickOutSide_CloseForm
wait 1
tap paihang_main ListScroll49[1]/KXWidget52
push UI_TYPE_VIEW_RANK_TYPES b:1 h:21 h:22 h:23 h:24 b:1 {i:301 i:2002 b:1 s:"天宫" s:"5" s:"30" s:"李四"} i:3
complete C_UI_RANK_VIEW
tap paihang_main closeRank_Widget_Event_TouchUpInside
wait 0.5
expect closed paihang_main
)"},
    {"zhouwei_main: the nearby players", "", R"(
call Around_Open
push UI_TYPE_AROUND_VIEW b:1 b:1 {i:501 s:"head_1" b:0 h:45 s:"张三" b:0 b:1} b:1 {s:"npc_tang" s:"唐僧" b:0 i:100 i:200 s:"取经人"}
complete C_UI_VIEW_AROUND
expect open zhouwei_main
pull zhouwei_main ListScroll20
push UI_TYPE_AROUND_VIEW b:0 b:1 {i:502 s:"head_2" b:2 h:47 s:"李四" b:3 b:3}
complete C_UI_VIEW_AROUND
tap zhouwei_main ListScroll20[1]/KXWidget36
expect showing chakan_main
tap chakan_main ClickOutSide_CloseForm
wait 1
tap zhouwei_main Around_Close
wait 0.5
expect closed zhouwei_main
)"},
    {"youjian shoujiantankuang xitongyoujian xiexintankuang shoujianren: the mailbox", "", R"(
call Mail_Open
push UI_TYPE_MAIL_SHOW_RECEIVEBOX_LIST b:2 {l:5001 b:2 s:"12-27" s:"奖励" b:0} {l:5002 b:1 s:"wk.png" b:3 s:"12-26" s:"问候" b:1}
complete C_UI_MAIL_SHOW_BOX_LIST
expect open youjian
tap youjian ListScroll21[0]/KXWidget23
push UI_TYPE_MAIL_VIEW l:5001 s:"系统" b:2 b:0 b:1 {h:60 s:"蟠桃" b:1 i:1 s:"仙果"} w:"请收下"
complete C_UI_MAIL_VIEW
expect open xitongyoujian
tap xitongyoujian KXWidget71
complete C_UI_MAIL_RECEIVE
wait 3
expect closed xitongyoujian
tap youjian ListScroll21[1]/KXWidget23
push UI_TYPE_MAIL_VIEW l:5002 s:"悟空" b:1 b:1 w:"你好"
complete C_UI_MAIL_VIEW
expect open shoujiantankuang
tap shoujiantankuang KXWidget46
expect open xiexintankuang
tap xiexintankuang KXWidget70
expect closed xiexintankuang
tap shoujiantankuang KXWidget35
expect closed shoujiantankuang
select youjian KXTablepage7 1
push UI_TYPE_MAIL_SHOW_SENDBOX_LIST b:0 b:1 {l:7001 s:"a.png" b:2 s:"问候" s:"12-25" w:"你好" s:"八戒"}
complete C_UI_MAIL_SHOW_BOX_LIST
tap youjian KXWidget94
push UI_TYPE_MAIL_SHOW_CREATENEWMAIL h:1 s:"八戒"
complete C_UI_MAIL_NEWCREATE
expect open xiexintankuang
tap xiexintankuang KXWidget75
expect open shoujianren
tap shoujianren ListScroll301[0]/KXWidget125
expect closed shoujianren
tap xiexintankuang KXWidget70
tap youjian KXWidget2
expect closed youjian
)"},
    {"sb_01 sb_02 sb_03: the divine weapons", "", R"(
call sb_01_Open
push UI_TYPE_VIEW_SHENBING i:900 b:2 {b:1 h:301 s:"金箍棒" b:5 b:1 {b:0 i:12}} {b:2 h:302 s:"钉耙" b:0 b:0}
complete C_UI_VIEW_SHENBING
expect open sb_01
tap sb_01 KXWidget355
push UI_TYPE_VIEW_SHENBING_DETAIL i:900 b:1 {b:1 s:"jingubang" i:560 b:5 b:1 b:0 {b:0 i:12 i:14} b:1 s:"一" s:"二" b:1 {i:5001 h:401 s:"玄铁" b:2 i:5 s:"铁"} {i:5003 h:403 s:"补天石" b:4 i:1 s:"石"}}
complete C_UI_VIEW_SHENBING_DETAIL
expect open sb_02
tap sb_02 KXWidget1714 TouchDown
tap sb_02 KXWidget1714 TouchUpInside
tap sb_02 KXWidget1197
expect closed sb_02
tap sb_01 KXWidget127
wait 0.5
expect closed sb_01
)"},
    {"renwu_01: the task dialog", "", R"(
push UI_TYPE_TOUCH_NPC s:"yx_01" b:1 b:0 i:5001 s:"土地的请托" w:"<C><P><S t='山下有妖' s='20' /></P></C>" b:3 s:"前往" i:655999 s:"ib" i:12345 b:7 s:"npc_obj_1" s:"土地公" b:2 {h:12 s:"金疮药" b:1 i:1 s:"回血"} {h:13 s:"铜钱" b:2 i:100000 s:"钱"}
expect open renwu_01
tap renwu_01 close
wait 0.5
expect closed renwu_01
)"},
    {"xiaotieshi: the server's tip popup", "", R"(
push UI_TYPE_WAKEY_SHOW i:77 b:1 b:0 s:"小贴士" w:"<C><P><S t='去看看任务' s='20' /></P></C>" s:"" s:"" i:0 i:0 b:6 b:2 {h:12 s:"金疮药" b:1 i:1 s:"回血"} {h:510 s:"仙丹" b:4 i:3 s:"长生"}
expect open xiaotieshi
tap xiaotieshi close
wait 0.5
expect closed xiaotieshi
)"},
    {"renwuzhuanyong: the story cut-in", "", R"(
host renwuzhuanyongOpen
expect open renwuzhuanyong
wait 5
tap renwuzhuanyong rewuzhuangyong_KXWidget13_Widget_Event_TouchUpInside
wait 5
expect closed renwuzhuanyong
)"},
    {"ditu_main: the world map", "", R"(
push UI_TYPE_VIEW_WORLD_MAP b:2 b:0 b:3 b:1 b:2 b:4
wait 1.5
expect open ditu_main
tap ditu_main KXWidget11
wait 3
expect closed ditu_main
)"},
    {"fabao2 fabaomain fabaomain1 fabaomain2 fabaomain3 fabaoliebiao2: the magic treasures",
     "hero 26 35", R"(
call MagicKey_Open
push UI_TYPE_VIEW_FABAOPATTERNLIST b:7 {b:2 b:11 s:"紫金铃" s:"fb_ling" b:1} {b:0 b:12 s:"幌金绳" s:"fb_sheng" b:1} {b:1 b:13 s:"芭蕉扇" s:"fb_shan" b:0} {b:0 b:14 s:"金刚琢" s:"fb_zhuo" b:0} {b:0 b:15 s:"净瓶" s:"fb_ping" b:0} {b:0 b:16 s:"葫芦" s:"fb_hulu" b:0} {b:0 b:17 s:"照妖镜" s:"fb_jing" b:0} i:3
push UI_TYPE_VIEW_FABAO b:0 b:11 s:"紫金铃" s:"摇之生火" s:"fb_ling" w:"能放烟火" b:3 b:2 i:1 i:2 i:3 i:4 i:5 i:6 i:7 i:8 b:1 i:77 i:500 b:0
complete C_UI_VIEW_FABAO
expect open fabao2
tap fabao2 addShentong_Widget_Event_TouchUpInside
hero 26 85
complete C_UI_ADD_WITHGOLD
tap fabao2 stateChange_Widget_Event_TouchUpInside
push UI_TYPE_VIEW_FABAOPATTERNLIST b:7 {b:2 b:11 s:"紫金铃" s:"fb_ling" b:1} {b:0 b:12 s:"幌金绳" s:"fb_sheng" b:1} {b:1 b:13 s:"芭蕉扇" s:"fb_shan" b:0} {b:0 b:14 s:"金刚琢" s:"fb_zhuo" b:0} {b:0 b:15 s:"净瓶" s:"fb_ping" b:0} {b:0 b:16 s:"葫芦" s:"fb_hulu" b:0} {b:0 b:17 s:"照妖镜" s:"fb_jing" b:0} i:3
push UI_TYPE_VIEW_FABAOPATTERN w:"初始" b:0 i:1 i:2 i:3 i:4 i:5 i:6 i:7 i:8
complete C_UI_VIEW_FABAOPATTERN_LIST
wait 0.4
turn fabao2 fabaomain2/KXBackpackNew506 1
turn fabao2 fabaomain2/KXBackpackNew506 0
tap fabao2 fabao_Close_Widget_Event_TouchUpInside
wait 1
hero 26 35
expect closed fabao2
)"},
    {"xitongcaidan gamesetting: the system menu and the settings", "host _initMainface 0 1", R"(
call systemMenus
expect open xitongcaidan
tap xitongcaidan KXWidget504
expect open gamesetting
tap gamesetting gameSeting_Close
wait 0.5
expect closed gamesetting
call systemMenus
tap xitongcaidan KXWidget499
wait 0.5
expect closed xitongcaidan
)"},
    {"querenjiemian: the confirm dialog", "host _initMainface 0 1", R"(
host _touchMainface 34
expect shows querenjiemian "是否确认离开当前副本？"
tap querenjiemian Make_Sure_cancel
wait 0.5
expect gone querenjiemian
)"},
    {"jiuiguan_tanchu jiuguan_07: the chest reward and the hero reveal",
     R"(call tool.openForm "ceshi_chest")", R"(
tap ceshi_chest ceshi_chest_one
expect open jiuiguan_tanchu
wait 2.5
tap jiuiguan_tanchu Openbox_awards_Widget_Event_TouchUpInside
expect closed jiuiguan_tanchu
tap ceshi_chest ceshi_chest_hero
wait 2.4
expect open jiuguan_07
wait 1.5
tap jiuguan_07 fabaoAwardsClose_Widget_Event_TouchUpInside
expect closed jiuguan_07
wait 0.5
tap jiuiguan_tanchu KXWidget95
expect closed jiuiguan_tanchu
)"},
    {"tips: a material's tips over the star-up tab", kMembers, R"(
push UI_TYPE_ALL_STAR_DATA b:2 {b:31 b:0 b:50 s:"星辰石" b:2 i:3 s:"升星所需"} {b:32 b:0 b:51 s:"陨铁" b:3 i:6 s:"升星所需"}
call Strength_Open 1
push UI_TYPE_REVIEW_STARLVLUP b:1 {b:0 h:31 h:32 b:0 b:5 b:3 b:7 b:4 h:5 h:5}
complete C_UI_VIEW_EQUIPS
expect open zhuangbeimain
tap zhuangbeimain KXWidget969 TouchDown
expect showing tips
tap zhuangbeimain KXWidget969 TouchUpOutside
expect gone tips
tap zhuangbeimain KXWidget969 TouchDown
expect showing tips
tap zhuangbeimain close
expect closed zhuangbeimain
wait 0.5
)"},
    {"fuwuqi2: the server select", R"(
host fm_MainOpen
server 101 "花果山" 2
server 102 "水帘洞" 1
serverlist
)", R"(
tap denglu2 KXWidget155
expect open fuwuqi2
wait 0.5
tap fuwuqi2 ListScroll74[0]/KXWidget365
wait 0.5
expect closed fuwuqi2
)"},
    {"guanli zhuce: account management and registration", R"(
account "wukong" "jgb2468" server=1
host fm_MainOpen
server 1 "花果山" 2
serverlist
)", R"(
tap denglu2 setAcount
expect open guanli
tap guanli registAccount
expect open zhuce
tap zhuce registBackEvent
wait 0.5
expect closed zhuce
tap guanli guanliClose
wait 0.5
expect closed guanli
expect open denglu2
)"},
    {"bianji: the account edit form", R"(
account "wukong" "jgb2468" server=1
host fm_MainOpen
server 1 "花果山" 2
serverlist
)", R"(
call editAccounts "wukong"
expect open bianji
tap bianji bianjiBackEvent
wait 0.5
expect closed bianji
tap guanli guanliClose
wait 0.5
expect open denglu2
)"},
    {"cw_01 cw_gm cw_ys: the pets with their tabs, rename and exp items", "", R"(
call pet_mainface_open
push UI_TYPE_VIEW_PET_LIST b:2 {i:11 s:"小白" s:"baihu" b:1 b:2} {i:12 s:"阿黄" s:"hhzdj" b:0 b:1} h:100
push UI_TYPE_VIEW_PET i:11 s:"baihu" i:5200 h:12 i:350 i:1000 b:2 w:"白虎" b:1 w:"温顺" w:"风" w:"土" w:"水" w:"火"
complete C_UI_VIEW_ALL_PETS
expect open cw_01
tap cw_01 KXWidget713
push UI_TYPE_PET_SKILLS b:0 b:5 i:900 s:"觉醒技" w:"说明" b:1 {i:901 s:"撕咬" w:"咬"}
complete C_UI_VIEW_PET_SKILLS
tap cw_01 cw_04/KXWidget28 TouchDown
tap cw_01 KXWidget715
push UI_TYPE_PET_ATTRIBUTES h:1 h:2 h:3 h:4 h:10 i:1 i:2 i:3 i:4 i:5 i:6 i:7 i:8
complete C_UI_VIEW_PET_ATTRIS
tap cw_01 KXWidget712
tap cw_01 petModifyName_TouchUpInside
expect open cw_gm
tap cw_gm PetModify_Close_TouchUpInside
expect closed cw_gm
tap cw_01 cw_03/petAddExperience_TouchUpInside
push UI_TYPE_PET_LEVEL_UP {i:7001 i:3 h:40 b:0 w:"小"} {i:7002 i:1 h:41 b:1 w:"中"} {i:7003 i:2 h:42 b:2 w:"大"} i:0
complete C_UI_VIEW_PET_LEVELUP
expect open cw_ys
tap cw_ys KXWidget1198 TouchLongTime
wait 0.6
tap cw_ys close_PetAddExperience
expect closed cw_ys
tap cw_01 petClose_ClickButton
expect closed cw_01
wait 0.5
)"},
    {"cw_bz cw_jinhua cw_xisui cw_py cw_jnxz: the embattle and the growth dialogs", "", R"(
call pet_mainface_open
push UI_TYPE_VIEW_PET_LIST b:1 {i:11 s:"小白" s:"baihu" b:1 b:2} h:100
push UI_TYPE_VIEW_PET i:11 s:"baihu" i:5200 h:12 i:350 i:1000 b:2 w:"白虎" b:1 w:"温顺" w:"风" w:"土" w:"水" w:"火"
complete C_UI_VIEW_ALL_PETS
tap cw_01 cw_03/KXWidget348
push UI_TYPE_PET_ZHENXING {b:1 s:"xuanzang" b:1 b:1 b:1 s:"baihu" s:"小白" b:2} {b:0 b:0} {b:0 b:0} {b:0 b:0} {b:0 b:0} {b:0 b:0} s:"阵" b:0 s:"风域" b:0 b:2 {b:0 h:60 h:70 s:"风域" s:"吹"} {b:1 h:61 h:75 s:"火域" s:"烧"}
complete C_UI_VIEW_PET_ZHENXING
expect open cw_bz
tap cw_bz ListScroll110[0]/KXWidget147 TouchDown
tap cw_bz KXWidget566 TouchDown
tap cw_bz PetFormationClose_TouchUpInside
expect closed cw_bz
tap cw_01 KXWidget715
push UI_TYPE_PET_ATTRIBUTES h:1 h:2 h:3 h:4 h:10 i:1 i:2 i:3 i:4 i:5 i:6 i:7 i:8
complete C_UI_VIEW_PET_ATTRIS
tap cw_01 cw_05/KXWidget579
push UI_TYPE_PET_EVOLUTION b:0 w:"1/5" w:"5/5"
complete C_UI_VIEW_PET_EVOLUTION
tap cw_jinhua petEvolveSure_TouchUpInside
push UI_TYPE_PET_ATTRIBUTES h:9 h:2 h:3 h:4 h:10 i:1 i:2 i:3 i:4 i:5 i:6 i:7 i:8
complete C_UI_PET_EVOLUTION
tap cw_jinhua petEvolveClose_TouchUpInside
expect closed cw_jinhua
tap cw_01 cw_05/KXWidget194
push UI_TYPE_PET_UPGODHOOD w:"1" w:"10"
complete C_UI_VIEW_PET_GODHOOD
tap cw_xisui PetWahProperty_Close
expect closed cw_xisui
tap cw_01 KXWidget713
push UI_TYPE_PET_SKILLS b:0 b:5 i:900 s:"觉醒技" w:"说明" b:1 {i:901 s:"撕咬" w:"咬"}
complete C_UI_VIEW_PET_SKILLS
tap cw_01 cw_04/KXWidget293
push UI_TYPE_PET_AWAKEN s:"baihu" i:1 i:1 i:2 i:2 i:3 i:3 i:4 i:4 i:5 i:5 i:6 i:6 i:7 i:7 i:8 i:8 w:"1" w:"1"
complete C_UI_VIEW_PET_AWEKEN
tap cw_py PetSkillAwakeClose_TouchUpInside
expect closed cw_py
tap cw_01 cw_04/KXWidget36
push UI_TYPE_PET_LEARN_SKILLS i:3 w:"残页" i:1 w:"宝典" w:"随机"
complete C_UI_VIEW_PET_LEARN_SKILL
tap cw_jnxz petSkillClose_TouchUpInside
expect closed cw_jnxz
tap cw_01 petClose_ClickButton
expect closed cw_01
wait 0.5
)"},
    {"huodong_biaoche huodong_huoqubiaoche huodong_cangbaoge: the escort and the pavilion",
     "hero 0 1001\nhero 6 40", R"(
call Joinactivitys 6 1
push UI_TYPE_RUNNING_ESCORTS_VIEW b:1 i:3600 b:0 i:500 b:1 b:0 b:5 b:3 b:2 {i:1001 s:"悟空" b:0 b:2 h:40 b:50 b:1} {i:9 s:"乙" b:1 b:0 h:40 b:20 b:0} b:1 w:"劫"
complete C_UI_VIEW_ESCORTS
push UI_TYPE_RUNNING_ESCORTS_VIEW b:0 b:1 b:0 b:5 b:3 b:1 {i:9 s:"乙" b:1 b:0 h:40 b:20 b:0} b:0
wait 0.6
tap huodong_biaoche KXWidget3034
push UI_TYPE_VIEW_WANNA_ESCORTS b:0 b:-1 i:600 i:1000 i:1200 i:3000 i:1800 i:8000 h:20
complete C_UI_WANNA_ESCORT
tap huodong_huoqubiaoche KXWidget57
push UI_TYPE_VIEW_WANNA_ESCORTS b:1 b:1
complete C_UI_WANNA_ESCORT
tap huodong_huoqubiaoche KXWidget332
expect closed huodong_huoqubiaoche
tap huodong_biaoche KXWidget2950
expect closed huodong_biaoche
push UI_TYPE_VIEW_CANGBAOGE {h:1 h:29 b:1} {h:30 h:49 b:1} {h:40 h:59 b:0} {h:60 h:79 b:0} b:3 b:7
expect open huodong_cangbaoge
tap huodong_cangbaoge KXWidget54
expect closed huodong_cangbaoge
)"},
    {"huodong_kuafumain huodong_kuafu02 huodong_kuafu03: the cross-server hub, servers and qualification", "", R"(
host _touchMainface 55
push UI_TYPE_VIEW_KUAFU_ROUNDS s:"资格赛" s:"" b:1 s:"淘汰赛" s:"" b:0 s:"决赛" s:"" b:0 s:""
complete C_UI_VIEW_KUAFU_ROUND
expect open huodong_kuafumain
tap huodong_kuafumain KXWidget41
push UI_TYPE_VIEW_KUAFU_SERVERS s:"区" b:4 s:"一" s:"二" s:"三" s:"四"
complete C_UI_VIEW_KUAFU_SERVERS
tap huodong_kuafu02 KXWidget5
expect closed huodong_kuafu02
tap huodong_kuafumain KXWidget14
push UI_TYPE_VIEW_KUAFU_PLAYERS b:0 i:60 i:1 h:12 {s:"a" s:"甲" i:9 i:1 b:0 s:"一"} {s:"a" s:"乙" i:9 i:2 b:1 s:"一"} {s:"a" s:"丙" i:9 i:3 b:0 s:"一"} {s:"a" s:"丁" i:9 i:4 b:0 s:"一"} {s:"a" s:"戊" i:9 i:5 b:0 s:"一"} {s:"a" s:"己" i:9 i:6 b:0 s:"一"} {s:"a" s:"庚" i:9 i:7 b:0 s:"一"} {s:"a" s:"辛" i:9 i:8 b:0 s:"一"} {s:"a" s:"壬" i:9 i:9 b:0 s:"一"} {s:"a" s:"癸" i:9 i:10 b:0 s:"一"} {s:"a" s:"子" i:9 i:11 b:0 s:"一"} {s:"a" s:"丑" i:9 i:12 b:0 s:"一"} h:0 i:0 h:1 w:"胜" h:2 h:5
push UI_TYPE_VIEW_KUAFU_MERICON s:"head" b:5 h:12 h:13 h:14 h:15 h:16 i:100
complete C_UI_VIEW_KUAFU_PLAYERS
expect open huodong_kuafu03
pull huodong_kuafu03 ListScroll10
wait 1
tap huodong_kuafu03 QualificationBack_Widget_Event_TouchUpInside
complete C_UI_VIEW_KUAFU_ROUND
expect closed huodong_kuafu03
tap huodong_kuafumain CrossSeverBattle_Close_Event_TouchUpInside
expect closed huodong_kuafumain
)"},
    {"huodong_kuafu04 huodong_kuafu05 huodong_kuafuliebiao4 huodong_gzxz huodong_kuafucx: the "
     "cross-server knockout, its replay picker and its champion guess", "", R"(
push UI_TYPE_VIEW_KUAFU_FINAL b:1 b:1 b:2 i:5003 {b:1 i:5001 s:"p1" s:"甲" s:"一服" b:2} {b:2 i:5002 s:"p2" s:"乙" s:"二服" b:0} b:0 b:0 b:-1 s:"淘汰赛"
push UI_TYPE_VIEW_KUAFU_STATE b:2 b:1 b:0 b:0 b:0 b:4 b:0 i:65
expect open huodong_kuafu04
tap huodong_kuafu04 KXWidget61
expect open huodong_gzxz
tap huodong_gzxz KXWidget4
complete C_UI_SERVER_BATTLE_REPLAY
expect closed huodong_gzxz
push UI_TYPE_VIEW_KUAFU_STATE b:2 b:0 b:0 b:0 b:0 b:4 b:0 i:65
tap huodong_kuafu04 KXWidget70
push UI_TYPE_VIEW_KUAFU_GUESS b:-1 b:2 i:7 i:8
complete C_UI_ATTEND_KUAFU_GUESS
expect open huodong_kuafucx
tap huodong_kuafucx CrossSever_Gjcx_Close_Event_TouchUpInside
expect closed huodong_kuafucx
tap huodong_kuafu04 Weedout_Close_Event_TouchUpInside
expect closed huodong_kuafu04
)"},
    {"sc: the first-recharge reward, its tips and the claim", "", R"(
push UI_TYPE_VIEW_FIRST_CHARGE b:1 {b:1 b:30 s:"huodewujiang" h:12 s:"孙悟空" b:4 i:1 s:"齐天大圣"} {b:0 h:40 s:"元宝" b:2 i:120000 s:"可用于充值"} {b:0 h:41 s:"铜钱" b:1 i:1 s:"通用货币"} {b:0 h:42 s:"经验丹" b:3 i:5 s:"增加经验"}
tap sc KXWidget321 TouchDown
expect showing tips
tap sc KXWidget321 TouchUpInside
tap sc KXWidget335
complete C_GAIN_ACT_CHARGE
expect closed sc
wait 6
expect closed jiuguan_07
call sc_Open
push UI_TYPE_VIEW_FIRST_CHARGE b:0 {b:0 h:40 s:"元宝" b:2 i:1 s:""} {b:0 h:40 s:"元宝" b:2 i:1 s:""} {b:0 h:40 s:"元宝" b:2 i:1 s:""} {b:0 h:40 s:"元宝" b:2 i:1 s:""}
tap sc KXWidget318
expect closed sc
)"},
    {"choujiang_01 choujiang_02: the lucky wheel, a spin and its winners ticker", "", R"(
call choujiang_01_Open
push UI_TYPE_VIEW_LUCKYDRAW b:0 w:"说明" h:3 b:0
complete C_UI_VIEW_LUCKYDRAW
push UI_TYPE_LUCKYDRAW_REPORT b:4 w:"甲" w:"乙" w:"丙" w:"丁"
tap choujiang_01 KXWidget251
push UI_TYPE_VIEW_LUCKYDRAW b:2 h:2 b:3 s:"中了"
complete C_UI_LUCKY_DRAW
wait 10
tap choujiang_01 KXWidget266
expect closed choujiang_01
)"},
    {"fs_01 fs_04: the multi-day goal event and its final reward", "", R"(
call fangsong_01_Open
push UI_TYPE_VIEW_BIGGIFT b:1 w:"七日" i:90000 b:2 s:"第一天" s:"第二天"
push UI_TYPE_VIEW_BIGGIFT_DETIAL b:1 b:1 {s:"登录" b:1 {s:"登录1次" s:"0/1" b:1 {h:60 s:"铜钱" b:1 i:5000 s:"买东西用"}}}
push UI_TYPE_VIEW_BIGGIFT_STATE b:0 b:2 b:1 b:0 b:1 b:1 b:1
complete C_UI_ATTEND_BIGGIFT
expect open fs_01
tap fs_01 ListScroll40[0]/KXWidget143 TouchDown
expect showing tips
tap fs_01 ListScroll40[0]/KXWidget143 TouchUpInside
tap fs_01 ListScroll40[0]/KXWidget146
complete C_UI_POST_BIGGIFT
tap fs_01 KXWidget8
push UI_TYPE_VIEW_BIGGIFT_TOTAL b:1 {h:61 s:"灵石" b:3 i:2 s:"炼器用"} w:"全部完成"
complete C_UI_ATTEND_BIGGIFT_TOTAL
expect open fs_04
tap fs_04 KXWidget235 TouchDown
expect showing tips
tap fs_04 KXWidget235 TouchUpInside
tap fs_04 KXWidget264
complete C_UI_POST_BIGGIFT
wait 3
expect closed fs_04
tap fs_01 KXWidget5
expect closed fs_01
wait 1
)"},
    {"fuli_01 fuli_02 fuli_03 fuli_04 fuli_05 fuli_06 fuli_07 fuli_08 fuli_09 fuli_10: the welfare "
     "window with the panels of types 1-4", "", R"(
call fuli_01_Open
push UI_TYPE_VIEW_WELFARE_ACT_LIST b:5 {b:11 b:2 h:3 s:"连续充值" s:"一"} {b:12 b:2 h:4 s:"七日" s:"二"} {b:13 b:1 h:5 s:"累计" s:"三"} {b:14 b:3 h:6 s:"成长" s:"四"} {b:15 b:4 h:7 s:"闯关" s:"五"}
push UI_TYPE_VIEW_WELFARE_ACT_CONTENT b:11 s:"" s:"时间" b:1 b:1 b:1 {h:310 s:"仙桃" b:3 i:5 s:"回血"} b:1 {b:1 i:60 i:60 b:1 {h:12 s:"铜钱" b:1 i:5000 s:"钱"}}
push UI_TYPE_WELFARE_LIST_FLAG b:1 {b:12 b:1}
complete C_UI_VIEW_WELFARE
expect open fuli_01
wait 1
tap fuli_01 fuli_03/ListScroll353[0]/KXWidget250 TouchDown
tap fuli_01 fuli_03/ListScroll353[0]/KXWidget250 TouchUpInside
select fuli_01 ListScroll71 1
tap fuli_01 ListScroll71[1]/KXWidget35
push UI_TYPE_VIEW_WELFARE_ACT_CONTENT b:12 s:"" s:"时间" b:1 b:0 b:0 {h:310 s:"仙桃" b:3 i:1 s:"回血"} b:0
complete C_UI_VIEW_WELFARE
select fuli_01 ListScroll71 2
tap fuli_01 ListScroll71[2]/KXWidget35
push UI_TYPE_VIEW_WELFARE_ACT_CONTENT b:13 s:"a.png" s:"时间" i:300 b:1 {b:1 i:100 b:1 {h:12 s:"铜钱" b:1 i:5000 s:"钱"}}
complete C_UI_VIEW_WELFARE
select fuli_01 ListScroll71 3
tap fuli_01 ListScroll71[3]/KXWidget35
push UI_TYPE_VIEW_WELFARE_ACT_CONTENT b:14 s:"" s:"时间" b:0 h:1000 b:1 {b:0 s:"等级10" s:"领元宝" h:7}
complete C_UI_VIEW_WELFARE
tap fuli_01 fuli_07/KXWidget104
push UI_TYPE_VIEW_WELFARE_ACT_CONTENT b:14 s:"" s:"时间" b:1 h:1000 b:2 {b:1 s:"等级10" s:"领元宝" h:7} {b:0 s:"等级20" s:"领元宝" h:7}
complete C_UI_BUY_GROW_PLAN
select fuli_01 ListScroll71 4
tap fuli_01 ListScroll71[4]/KXWidget35
push UI_TYPE_VIEW_WELFARE_ACT_CONTENT b:15 s:"" s:"时间" b:1 {b:1 h:5001 s:"niumowang" s:"火焰山" b:1 {h:12 s:"铜钱" b:1 i:5000 s:"钱"}}
complete C_UI_VIEW_WELFARE
tap fuli_01 fuli_09/ListScroll139[0]/KXWidget143 TouchDown
tap fuli_01 fuli_09/ListScroll139[0]/KXWidget143 TouchUpInside
tap fuli_01 fuli_01_KXWidget98_Event_TouchUpInside
wait 1
expect closed fuli_01
)"},
    {"fuli_14 fuli_13 jiuiguan_tanchu: the elite draw and the chest it shows", "", R"(
call fuli_01_Open
push UI_TYPE_VIEW_WELFARE_ACT_LIST b:1 {b:41 b:5 h:7 s:"精英抽奖" s:"一"}
push UI_TYPE_VIEW_WELFARE_ACT_CONTENT b:41 b:0 s:"时间" s:"限时抽奖" h:50 h:450 s:"jl_1001" s:"紫霞" b:3 i:120 h:5 b:2 {b:1 s:"悟空" i:900} {b:2 s:"八戒" i:800}
complete C_UI_VIEW_WELFARE
expect open fuli_01
wait 1
tap fuli_01 fuli_14/KXWidget44
push UI_TYPE_OPENTREASUREBOX b:1 b:0 b:0 {b:1 b:0 h:12 s:"铜钱" b:1 i:0 h:0 i:5000 w:"钱"} s:""
push UI_TYPE_VIEW_WELFARE_ACT_CONTENT b:41 b:1 i:300 h:2 b:1 {b:1 s:"唐僧" i:300}
complete C_UI_ELITE_DRAW
expect open jiuiguan_tanchu
wait 4
tap jiuiguan_tanchu Openbox_awards_Widget_Event_TouchUpInside
wait 1
tap fuli_01 fuli_01_KXWidget98_Event_TouchUpInside
wait 1
expect closed fuli_01
)"},
    {"fuli_11 fuli_12 fuli_13 fuli_15 fuli_16: the slot machine and the money cat, closed mid-roll", "", R"(
call fuli_01_Open
push UI_TYPE_VIEW_WELFARE_ACT_LIST b:2 {b:31 b:6 h:5 s:"老虎机" s:"一"} {b:32 b:7 h:6 s:"招财猫" s:"二"}
push UI_TYPE_VIEW_WELFARE_ACT_CONTENT b:31 b:0 s:"时间" h:20 b:2 {i:501 h:101 s:"仙桃" b:2 i:1 s:"回血"} {i:502 h:102 s:"铜钱" b:1 i:500 s:"钱"} i:10 h:2 b:1 {b:1 s:"悟空" i:90}
complete C_UI_VIEW_WELFARE
expect open fuli_01
wait 1
tap fuli_01 fuli_11/KXWidget46
push UI_TYPE_VIEW_WELFARE_ACT_CONTENT b:31 b:1 i:501 i:502 i:9 b:2 i:20 h:1 b:1 {b:1 s:"悟空" i:90}
complete C_UI_CRAZY_DRAWBAR
wait 4.5
tap fuli_01 fuli_11/KXScrollView68/fuli_12/KXWidget38 TouchDown
tap fuli_01 fuli_11/KXScrollView68/fuli_12/KXWidget38 TouchUpInside
select fuli_01 ListScroll71 1
tap fuli_01 ListScroll71[1]/KXWidget35
push UI_TYPE_VIEW_WELFARE_ACT_CONTENT b:32 b:0 b:5 h:100 s:"时间" b:10 s:"试试手气"
complete C_UI_VIEW_WELFARE
tap fuli_01 fuli_15/KXWidget16
push UI_TYPE_VIEW_WELFARE_ACT_CONTENT b:32 b:1 b:4 h:100 i:1234
complete C_UI_MONEY_CAT
wait 2
tap fuli_01 fuli_01_KXWidget98_Event_TouchUpInside
wait 8
expect closed fuli_01
)"},
    {"xssc_01 xssc_02: the limited-time shop, its countdown and a refused sold-out goods", R"(
hero 4 5000
hero 5 100
)", R"(
call xssc_01_Open
push UI_TYPE_VIEW_SHOP i:3661 s:"限时特惠" b:2 {i:7 b:0 b:1 i:200 b:1 b:0 h:12 s:"金箍棒" b:2 i:1 s:"神兵"} {i:8 b:0 b:0 i:300 b:0 h:40 s:"蟠桃" b:1 i:5 s:"仙果"}
complete C_UI_VIEW_SHOP
wait 2
tap xssc_01 ListScroll352[0]/KXWidget402
expect float "您选择的物品已售罄 "
tap xssc_01 KXWidget237
expect closed xssc_01
)"},
    {"duihuan: the gift-code dialog", "", R"(
call duihuanma_Open
input duihuan ChatInput52 "AB12"
tap duihuan KXWidget15
complete C_UI_INPUT_ACTIVATION_CODE
expect closed duihuan
call duihuanma_Open
tap duihuan KXWidget18
expect closed duihuan
)"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the same namespace as
// Case. Without it a row would be printed as the raw bytes of its three pointers, which tells a
// reader nothing about the screen.
void PrintTo(const Case& c, std::ostream* os) { *os << c.screen; }

// Carries no state of its own; it ties the test body to the row type. Since every row becomes a
// separate test, a failed ASSERT ends that row alone and the other screens are still tested.
class ScreenLifetime : public ::testing::TestWithParam<Case> {};

// Compares three runs of one row: the setup alone, with 5 rounds and with 25. Forms, stack entries
// and open screens must match the setup alone, because a closed screen should leave none of them.
// Widgets are compared between 5 and 25 rounds instead, since the first openings create some that
// stay. One widget left per round would make the last run 20 higher than the middle one, while a
// widget made once appears in both and cancels out.
TEST_P(ScreenLifetime, AClosedScreenLeavesNoFormAndRoundsHoldNoMoreWidgetsThanAFew) {
  const Case& c = GetParam();
  // Zero rounds give the baseline: what exists after the setup when the screen was not opened at
  // all. Its round text is empty and is not used, as the loop in play does not run.
  const Left none = play(c.before, "", 0);
  // Serves two comparisons: its forms against the baseline, and its widget count as the level that
  // the long run must not leave. By its end, whatever is created on first use has been created.
  const Left few = play(c.before, c.round, 5);
  // Starts from nothing again and does not continue the run of 5. The two differ by 20 rounds of
  // the same steps, so any growth with the number of rounds shows as a difference between them.
  const Left many = play(c.before, c.round, 25);
  // Must hold before any count is read. A script that stopped at a failed line may have left its
  // screen open, and the counts would then report leftovers that come from the broken script and
  // not from the close.
  ASSERT_EQ(few.outcome, scenario::Outcome::Passed) << few.transcript;
  // Checked apart from the short run because a round can pass five times and fail later, for
  // example when an earlier round used up or changed something that a later one needs.
  ASSERT_EQ(many.outcome, scenario::Outcome::Passed) << many.transcript;
  // No form of the closed screen, its pages, its rows or its popups is left: the same forms
  // exist as before it ever opened.
  EXPECT_EQ(few.forms, none.forms) << "after 5 rounds:" << listed(few.forms) << "\nbefore:"
                                   << listed(none.forms);
  // Repeats the check after the long run, which catches a form that stays behind only once in a
  // while. If 5 rounds pass and 25 do not, the close depends on something that builds up over the
  // rounds.
  EXPECT_EQ(many.forms, none.forms) << "after 25 rounds:" << listed(many.forms) << "\nbefore:"
                                    << listed(none.forms);
  // An absolute 0, unlike the two checks below. A buffered child form belongs to a screen that is
  // covered by another one, and at the end of a round the tested screens are closed, so no entry
  // has an owner left. The u suffix matches the unsigned size.
  EXPECT_EQ(many.buffered, 0u) << "child forms kept for screens that are closed";
  // Relative to the baseline because the setup may leave an entry of its own. The account rows
  // open the login first and end their round with denglu2 still open, so the stack need not be
  // empty there.
  EXPECT_EQ(many.stacked, none.stacked);
  // Equality works both ways: a higher number means that a closed screen is still registered, a
  // lower one that a close also removed a screen which the setup had opened.
  EXPECT_EQ(many.open, none.open);
  // The widgets made once stay (the layouts as first read; the host's journal keeps the values
  // of its last entries, a figure handed to the host among them); rounds add none.
  EXPECT_EQ(many.nodes, few.nodes);
}

// Makes one test per row, named after the suite and the row's label, so a single screen can be run
// with a filter such as *juese__godhood. A row added to kCases is picked up here without further
// changes.
INSTANTIATE_TEST_SUITE_P(EveryBuiltScreen, ScreenLifetime, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // Built from the label because GoogleTest accepts only letters, digits
                           // and underscores in a parameter name, while the labels contain spaces,
                           // colons and commas.
                           std::string name;
                           // Walks the label up to its closing zero. The result has as many
                           // characters as the label, since each one is either kept or replaced
                           // and none is dropped.
                           for (const char* p = info.param.screen; *p; ++p) {
                             // The cast matters because std::isalnum is undefined for negative
                             // values, which a plain char can hold. "juese: godhood" becomes
                             // "juese__godhood", with one underscore for the colon and one for the
                             // space.
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           // Must be unique within the suite, as GoogleTest rejects duplicate
                           // parameter names. Labels that differ in punctuation alone, such as
                           // "a-b" and "a b", would both turn into "a_b" and collide.
                           return name;
                         });

}  // namespace
}  // namespace pilgrim::testing

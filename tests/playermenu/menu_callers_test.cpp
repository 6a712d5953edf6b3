// Every screen that opens the player action menu offers its own actions, in its own order: one
// table of the callers, each opening the menu as the game does and reading the rows' pictures.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fixtures/screens/fixture_screens.h"
#include "kit/menu_target.h"
#include "pilgrim-sim/scenario.h"

namespace pilgrim::testing {
namespace {

// One row of the table: the scenario lines that bring the menu up and the action ids the menu must
// then list. The test turns the ids into expectations with menuShows, appends them to the opening
// lines and plays the whole as one scenario, so a new caller needs only a new row here.
struct Caller {
  const char* name;
  std::string opens;  // the lines that open the menu
  // The position in this vector is the menu row the action is expected on, so order counts as much
  // as content.
  std::vector<int> actions;
};

constexpr const char* kChat = R"(
hero 0 1001
push CHAT_MOD b:1 {b:0 b:0 i:2002 w:"李四" s:"head_7" b:3 h:45 w:"<P><S s='20' t='大家好' r='0' g='180' b='255' /></P>"}
host popChatMsg
call Chat_MainOpen
tap liaotianmain tab1/ListScroll2[0]/KXWidget2
)";

// The list is pushed before the request completes, as in the other scripts that complete a
// request; the tap then finds row 0 filled.
constexpr const char* kNearby = R"(
call Around_Open
push UI_TYPE_AROUND_VIEW b:1 b:1 {i:501 s:"head_1" b:0 h:45 s:"张三" b:0 b:1} b:0
complete C_UI_VIEW_AROUND
tap zhouwei_main ListScroll20[0]/KXWidget36
)";

constexpr const char* kFriendRow = R"(
call GoodFriend_Open
push UI_TYPE_VIEW_FRIENDS b:0 i:1 {i:7 s:"head_1" s:"孙七" h:40 s:"花果山" b:1 b:1 b:0 b:0}
complete C_UI_VIEW_ALLFRIEND
tap haoyou_main ListScroll323[0]/KXWidget68
)";

// Requests stand on the friend window's second page, so the friend list is opened and completed
// first, then page 1 is selected and its own push and completion follow.
constexpr const char* kRequestRow = R"(
call GoodFriend_Open
push UI_TYPE_VIEW_FRIENDS b:0 i:1 {i:7 s:"head_1" s:"孙七" h:40 s:"花果山" b:1 b:1 b:0 b:0}
complete C_UI_VIEW_ALLFRIEND
select haoyou_main KXTablepage6 1
push UI_TYPE_VIEW_FRIENDSASK i:1 {i:8 s:"head_2" s:"猪八" h:30 b:2 b:0 b:3}
complete C_UI_VIEW_ALLFRIEND_ASK
tap haoyou_main ListScroll352[0]/KXWidget114
)";

// Ends before any tap, so that two callers can share it and tap different rows. Row 1 carries 1 in
// the second of its three bytes where row 0 carries 0, and its caller expects the friend's
// actions: 12 is offered and 4 is not.
constexpr const char* kPlayerRanking = R"(
call Rank_Open
push UI_TYPE_VIEW_RANK b:1 {b:1 s:"等级榜"}
push UI_TYPE_VIEW_RANK_TYPES b:0 h:11 h:12 h:13 h:14 b:2 {i:2002 h:60 s:"head_2" b:3 b:0 b:0 s:"李四" s:"60" s:"长安" s:"9000"} {i:2003 h:50 s:"head_3" b:0 b:1 b:0 s:"王五" s:"50" s:"长安" s:"8000"} i:0
complete C_UI_VIEW_RANK_TYPES
)";

// Shared by two callers like the player ranking. The byte after each row's two ids is 0 for guild
// 301 and 1 for guild 302, which turns action 7 into 14 on the second row.
constexpr const char* kGuildRanking = R"(
call Rank_Open
push UI_TYPE_VIEW_RANK b:1 {b:2 s:"帮派榜"}
push UI_TYPE_VIEW_RANK_TYPES b:1 h:21 h:22 h:23 h:24 b:2 {i:301 i:2003 b:0 s:"天宫" s:"5" s:"30" s:"王五"} {i:302 i:2004 b:1 s:"地府" s:"4" s:"20" s:"赵六"} i:0
complete C_UI_VIEW_RANK_TYPES
)";

// Two members, 55 and 56, with the hero's property 0 set to 50, so neither row carries the hero's
// own number. The applicant's caller starts from this window too and goes on to the applications
// from there.
constexpr const char* kMembers = R"(
hero 0 50
hero 31 7
hero 32 0
call Faction_main_Open 3
push UI_TYPE_VIEW_MYALLY b:1 i:2 i:55 b:0 b:0 s:"唐僧" s:"" b:3 h:60 i:9 i:9 b:0 b:1 i:56 b:2 b:1 s:"悟空" s:"" b:0 h:40 i:7 i:8 b:0 b:0
complete C_UI_VIEW_MYALLY
)";

// With property 31 at -1 the guild window opens on the list of guilds; the scripts that set it to
// 7 reach the pages of a guild the hero belongs to.
constexpr const char* kGuildList = R"(
hero 31 -1
call Faction_main_Open
push UI_TYPE_VIEW_ALLY i:200000 h:1 h:1 b:2 {i:901 s:"天下" b:5 i:1001 s:"牛魔王" s:"n.png" b:3 i:18 i:30 b:0} {i:902 s:"无双" b:4 i:1002 s:"红孩儿" s:"r.png" b:0 i:9 i:20 b:1}
complete C_UI_VIEW_MYALLY_INFO
)";

// The guilds to challenge come in a second push after the window has been completed, and that push
// needs no completion of its own. Row 0 is guild 7, the hero's own by property 31, so the caller
// taps row 1.
constexpr const char* kChallengeList = R"(
hero 31 7
hero 32 0
call Faction_main_Open
push UI_TYPE_VIEW_MYALLY_INFO b:0 b:4 l:1200 l:98765 h:18 h:30 s:"公告"
complete C_UI_VIEW_MYALLY_INFO
push UI_TYPE_Ally_DEKARON b:0 b:0 b:3 h:1 h:1 b:2 i:7 s:"花果山" b:5 i:100 s:"悟空" s:"" b:2 h:18 h:30 b:0 i:8 s:"水帘洞" b:4 i:101 s:"牛魔王" s:"" b:0 h:20 h:30 b:1
)";

// The shared scripts end with a line break, so the added tap starts a line of its own.
std::string then(const char* before, const char* tap) { return std::string(before) + tap + "\n"; }

// Built once, at the first call. Order tells some callers apart: a friend's row has 5 before 10, a
// ranked friend's has 10 before 5.
const std::vector<Caller>& callers() {
  static const std::vector<Caller> all{
      {"a chat sender's head", kChat, {1, 2, 3, 4, 5, 10, 15}},
      {"a player in the world scene", "host Around_Open 9 \"孙七\" 50 300 200", {1, 2, 3, 4, 5, 10, 11}},
      {"a nearby player", kNearby, {1, 2, 3, 4, 5, 10, 11}},
      {"a friend", kFriendRow, {1, 2, 3, 5, 10, 15, 12}},
      {"a friend request", kRequestRow, {1, 2, 3, 4, 5, 10}},
      {"a ranked player", then(kPlayerRanking, "tap paihang_main ListScroll70[0]/KXWidget72"),
       {1, 2, 3, 4, 5, 10}},
      {"a ranked friend", then(kPlayerRanking, "tap paihang_main ListScroll70[1]/KXWidget72"),
       {1, 2, 3, 10, 5, 12}},
      {"a ranked guild", then(kGuildRanking, "tap paihang_main ListScroll70[0]/KXWidget72"), {6, 7}},
      {"a ranked guild applied to", then(kGuildRanking, "tap paihang_main ListScroll70[1]/KXWidget72"),
       {6, 14}},
      {"a guild member", then(kMembers, "tap bangpai_chengyuan ListScroll90[1]/KXWidget114"),
       {1, 2, 3, 4, 8, 10, 13}},
      {"a listed guild", then(kGuildList, "tap bangpai_main bangpai_chushi/ListScroll240[0]/KXWidget248"),
       {6, 7}},
      {"a listed guild applied to",
       then(kGuildList, "tap bangpai_main bangpai_chushi/ListScroll240[1]/KXWidget248"), {6, 14}},
      {"a guild to challenge",
       then(kChallengeList, "tap bangpai_main bangpai_tiaozhan/ListScroll189[1]/KXWidget248"), {6, 9}},
      {"an applicant", then(kMembers, R"(tap bangpai_chengyuan bangpai_chengyuan_KXWidget44_Event_TouchUpInside
push UI_TYPE_VIEW_ALLY_RELATION h:1 i:55 s:"白龙" s:"" b:0 h:33 b:1 i:77
complete C_UI_VIEW_ALLY_APPLY
tap bangpai_shenqing ListScroll130[0]/KXWidget167)"),
       {2, 3, 4, 10}},
  };
  return all;
}

// What the player sees of the menu those actions make: a row each, in order, with the action's
// picture.
std::string menuShows(const std::vector<int>& actions) {
  // The row count catches a surplus action that the picture lines, which look only at the expected
  // rows, would pass over.
  std::string s = "expect showing chakan_main\nexpect rows chakan_main ListScroll35 " +
                  std::to_string(actions.size()) + "\n";
  for (std::size_t k = 0; k < actions.size(); ++k) {
    const kit::MenuEntry* e = kit::menuEntry(actions[k]);
    // An id without an entry gets no picture line but still counts in the number of rows, and the
    // rows after it keep their index.
    if (!e) continue;
    s += "expect picture chakan_main ListScroll35[" + std::to_string(k) + "]/KXWidget37 " +
         e->atlas + " " + std::to_string(e->normal) + "\n";
  }
  return s;
}

TEST(MenuCallers, EachCallerOffersItsActionsInItsOrder) {
  for (const Caller& caller : callers()) {
    SCOPED_TRACE(caller.name);
    scenario::RunOptions options;
    options.quiet = true;
    options.modules = fixtures::testModules();
    std::ostringstream out;
    // The line break between the two parts is needed because the world scene's opening line has
    // none at its end.
    const auto outcome =
        scenario::play(caller.opens + "\n" + menuShows(caller.actions), "callers.scn", out, options);
    // EXPECT rather than ASSERT, so one failing caller does not hide the ones after it; the
    // scenario's output is printed only then.
    EXPECT_EQ(outcome, scenario::Outcome::Passed) << out.str();
  }
}

}  // namespace
}  // namespace pilgrim::testing

// The team lobby beyond its scenario: the search text as a team number, a page answered with a
// new list, joins answered without a room, the room over the lobby showing, reloading and closing
// it, the empty list and the last page.
#include <gtest/gtest.h>

#include "activity/hub_screen.h"
#include "activity/join.h"
#include "team_fixture.h"

namespace pilgrim::testing {
namespace {

// Drives the lobby in the headless host and checks what it sends, shows and floats. The tests open
// a Lobby on a pushed team list, act on its widgets and read the requests made since the last
// mark. A list or room is pushed before its request is completed, since the completion opens or
// redraws the screen from it. A Team is one entry of such a list, and its number is what a join
// sends back.
struct Team {
  std::int64_t number;
  const char* name;
};

// The first list and a reload carry kind 1, the answer to a further page kind 0. With more at 1
// the end of the list asks for another page, with 0 it asks for nothing. The count is written
// ahead of the entries and must match them.
sim::PushWriter teams(std::int64_t kind, std::int64_t more, const std::vector<Team>& list) {
  sim::PushWriter w;
  w.b(kind).s("全天").b(2).b(3).b(more).b(static_cast<std::int64_t>(list.size()));
  for (const auto& t : list) w.i(t.number).s(t.name).b(1).b(3).h(30).s("");
  return w;
}

struct Lobby : Room {
  void openLobby(const std::vector<Team>& list, std::int64_t more = 1) {
    // The mode is left out because mode 1 hides the Back button, which the last test taps.
    h.client.get<activity::JoinDispatch>().Joinactivitys(8, std::nullopt, {});
    h.push(modcode::UI_TYPE_TEAMING_DUNGEONS, teams(1, more, list));
    h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
    ASSERT_TRUE(h.screen("huodong_drfb"));
    h.wait(1);  // the entrance
    mark();
  }
  std::string text(const std::string& path) {
    auto n = h.widget("huodong_drfb", path);
    return n ? n->getString() : "<none>";
  }
  // Half 0 taps KXWidget29 and any other value KXWidget101. A failed ASSERT leaves only this
  // helper, not the test that called it.
  void join(int row, int half) {
    auto button = h.widget("huodong_drfb", "ListScroll22[" + std::to_string(row) + "]/" +
                                               (half == 0 ? "KXWidget29" : "KXWidget101"));
    ASSERT_TRUE(button);
    h.tap(*button, 5);
  }
  void search(const std::string& typed) {
    h.widget("huodong_drfb", "ChatInput19")->setString(typed);
    ASSERT_TRUE(h.tap("huodong_drfb", "KXWidget72"));
  }
  void pageEnd() { ASSERT_TRUE(h.tap("huodong_drfb", "ListScroll22")); }
};

TEST(TeamLobby, TheSearchTakesDigitsOnlyUpToTheLargestTeamNumber) {
  struct Case {
    const char* typed;
    std::optional<std::int64_t> sent;  // none: refused with the float
    const char* floated;
  };
  // 2147483647 is the largest signed 32-bit value and is sent, while one more is refused. Leading
  // zeros are dropped, so "007" sends 7, but a full-width zero is no digit here. A row with a null
  // float must have a number to send, since the refused branch builds a string from it.
  const Case cases[] = {
      {"1e3", std::nullopt, "请输入数字"},
      {"-5", std::nullopt, "请输入数字"},
      {"+5", std::nullopt, "请输入数字"},
      {" 5", std::nullopt, "请输入数字"},
      {"2147483648", std::nullopt, "请输入数字"},
      {"99999999999", std::nullopt, "请输入数字"},
      {"０", std::nullopt, "请输入数字"},
      {"", std::nullopt, "请输入一个队伍号"},
      {"2147483647", 2147483647, nullptr},
      {"007", 7, nullptr},
      {"0", 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Lobby l;
    l.openLobby({{88, "天宫"}});
    l.search(c.typed);
    const auto sent = l.h.sent(messagecode::C_UI_VIEW_TEAMING_DUNGEON);
    if (c.sent) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0]->values, values(1, *c.sent));
      EXPECT_TRUE(l.floats().empty());
    } else {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(l.floats(), std::vector<std::string>{c.floated});
      EXPECT_TRUE(l.h.widget("huodong_drfb", "ListScroll22")->isVisible());
    }
  }
}

TEST(TeamLobby, APageAnsweredWithANewListRedrawsTheRowsItJoins) {
  Lobby l;
  l.openLobby({{88, "天宫"}, {89, "龙宫"}, {90, "地府"}});
  l.pageEnd();
  ASSERT_EQ(l.h.sent(messagecode::C_UI_VIEW_TEAMING_DUNGEON).size(), 1u);
  // One team replaces the three shown, so the count must fall to 1 and not grow to 4. Row 0 then
  // has to join 95; a row still tied to the old list would send 88.
  l.h.push(modcode::UI_TYPE_TEAMING_DUNGEONS, teams(0, 0, {{95, "灵山"}}));
  l.h.complete(messagecode::C_UI_VIEW_TEAMING_DUNGEON);
  EXPECT_EQ(l.text("ListScroll22[0]/KXLabel274"), "95");
  EXPECT_EQ(l.h.widget("huodong_drfb", "ListScroll22")->getListNodeCount(), 1);
  EXPECT_FALSE(l.h.widget("huodong_drfb", "ListScroll22[0]/KXWidget89")->isVisible());
  l.mark();
  l.join(0, 0);
  const auto sent = l.h.sent(messagecode::C_UI_ENTER_TEAMING_DUNGEON);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, values(0, 95)) << "the team the row shows";
}

TEST(TeamLobby, AJoinAnsweredWithoutARoomOpensNothing) {
  Lobby l;
  l.openLobby({{88, "天宫"}});
  l.join(0, 0);
  // No room was pushed before this completion, so there is nothing to open and no exit to send.
  l.h.complete(messagecode::C_UI_ENTER_TEAMING_DUNGEON);
  EXPECT_FALSE(l.h.screen("huodong_drfb2"));
  EXPECT_TRUE(l.h.widget("huodong_drfb", "KXWidget4")->isVisible()) << "the lobby stays";
  EXPECT_TRUE(l.h.logged("the join came without the room"));
  EXPECT_TRUE(l.h.sent(messagecode::C_UI_EXIT_TEAMING_DUNGEON).empty());
  // The chat link's join too.
  l.mark();
  l.h.client.ops().call("PepCopy_EnterFromChat", {Value(7)});
  l.h.complete(messagecode::C_UI_ENTER_TEAMING_DUNGEON);
  EXPECT_FALSE(l.h.screen("huodong_drfb2"));
  EXPECT_TRUE(l.h.logged("the chat join came without the room"));
}

TEST(TeamLobby, TheRoomsExitShowsAndReloadsTheLobbyUnderItAndItsCloseClosesIt) {
  Lobby l;
  l.openLobby({{88, "天宫"}});
  auto confirmed = [&](const char* button) {
    ASSERT_TRUE(l.h.tap("huodong_drfb2", button));
    l.h.tick(3);
    auto confirm = l.h.host.layouts().newestForm("querenjiemian");
    ASSERT_TRUE(confirm);
    l.h.tap(*Harness::byTag(confirm, 4));  // OK
    l.h.tick(3);
  };
  auto enter = [&] {
    l.join(0, 0);
    // The seat push must come before the completion, or the join would count as answered without a
    // room.
    l.seat();
    l.h.complete(messagecode::C_UI_ENTER_TEAMING_DUNGEON);
    ASSERT_TRUE(l.h.screen("huodong_drfb2"));
    EXPECT_FALSE(l.h.screen("huodong_drfb")->isVisible()) << "the lobby stays open, hidden";
  };
  enter();
  // Forgets the requests so far, so the single view request counted below is the reload that the
  // exit causes.
  l.mark();
  confirmed("KXWidget47");  // Exit
  EXPECT_TRUE(l.h.screen("huodong_drfb")->isVisible());
  l.h.wait(1);
  EXPECT_FALSE(l.h.screen("huodong_drfb2"));
  EXPECT_EQ(l.h.sent(messagecode::C_UI_VIEW_TEAMING_DUNGEON).size(), 1u) << "the list from page 1";
  // Answers the reload so that row 0 is there for the second join.
  l.h.push(modcode::UI_TYPE_TEAMING_DUNGEONS, teams(1, 1, {{88, "天宫"}}));
  l.h.complete(messagecode::C_UI_VIEW_TEAMING_DUNGEON);
  ASSERT_EQ(l.h.widget("huodong_drfb", "ListScroll22")->getListNodeCount(), 1);
  enter();
  confirmed("KXWidget397");  // Close
  l.h.wait(1);
  EXPECT_FALSE(l.h.screen("huodong_drfb2"));
  EXPECT_FALSE(l.h.screen("huodong_drfb")) << "the lobby goes with the room";
}

TEST(TeamLobby, AnEmptyListAsksForTheSamePageAndTheLastPageForNothing) {
  Lobby empty;
  empty.openLobby({});
  EXPECT_TRUE(empty.h.widget("huodong_drfb", "KXLabel110")->isVisible());
  empty.pageEnd();
  auto sent = empty.h.sent(messagecode::C_UI_VIEW_TEAMING_DUNGEON);
  ASSERT_EQ(sent.size(), 1u);
  // The page stays at 1, with 0 in the place where a search puts its team number.
  EXPECT_EQ(sent[0]->values, values(1, 0));

  Lobby last;
  last.openLobby({{88, "天宫"}}, 0);
  EXPECT_FALSE(last.h.widget("huodong_drfb", "KXLabel110")->isVisible());
  last.pageEnd();
  EXPECT_TRUE(last.h.sent(messagecode::C_UI_VIEW_TEAMING_DUNGEON).empty());
}

TEST(TeamLobby, CloseTakesTheHubWithItAndBackReturnsToIt) {
  for (bool back : {false, true}) {
    SCOPED_TRACE(back ? "back" : "close");
    Lobby l;
    // The hub is opened first, so that Close has one to take along and Back one to return to.
    activity::HubScreen::activity_Main(l.h.client);
    l.openLobby({{88, "天宫"}});
    ASSERT_TRUE(l.h.tap("huodong_drfb", back ? "KXWidget586" : "KXWidget2"));
    l.h.wait(1);
    EXPECT_FALSE(l.h.screen("huodong_drfb"));
    EXPECT_EQ(activity::HubScreen::find(l.h.client) != nullptr, back);
  }
}

}  // namespace
}  // namespace pilgrim::testing

// The team room beyond its scenario: what a bad or early room push leaves, the cells' edges, the
// captain's drag cancelled by a room change, the partner picker in both its modes, the activity
// join of the team dungeon, and the room following its pushes only while it is open.
#include <gtest/gtest.h>

#include <sstream>

#include "activity/hub_screen.h"
#include "activity/join.h"
#include "role/role_handle.h"
#include "team_fixture.h"
#include "teamdungeon/room_screen.h"

namespace pilgrim::testing {
namespace {

using teamdungeon::RoomRecord;

std::string digest(const std::optional<RoomRecord>& r) {
  if (!r) return "none";
  std::ostringstream o;
  o << r->name << '|' << r->team << '|' << r->lv << '|' << r->my_pos << '|' << r->AMI_CAP;
  for (const auto& s : r->seats) {
    o << "|seat " << s.member << s.captain << s.ready << s.name << ' ' << s.petName.value_or("-");
  }
  for (const auto& c : r->pos) {
    o << "|cell " << (c ? std::to_string(c->id) + c->actor + std::to_string(c->marker) : "-");
  }
  return o.str();
}

sim::PushWriter op(std::int64_t n) { return sim::PushWriter().b(n); }

TEST(TeamRoom, BadOrEarlyRoomChangesAreLoggedAndLeaveTheRoomAsItWas) {
  struct Case {
    const char* what;
    bool seated;  // a snapshot came before
    sim::PushWriter push;
  };
  sim::PushWriter joinSeat7 = op(4).b(7);
  writeMember(joinSeat7, {.name = "李四", .heroCell = 4});
  sim::PushWriter joinCell9 = op(4).b(2);
  writeMember(joinCell9, {.name = "李四", .heroCell = 9});
  sim::PushWriter joinPartnerBelow0 = op(4).b(2);
  writeMember(joinPartnerBelow0, {.name = "李四", .heroCell = 4, .partnerCell = -1});
  sim::PushWriter joinEarly = op(4).b(2);
  writeMember(joinEarly, {.name = "李四", .heroCell = 4});
  const Case cases[] = {
      {"ready on seat 7", true, op(5).b(7).b(1)},
      {"a swap with cell 9", true, op(2).b(0).b(9)},
      {"a swap with cell -1", true, op(2).b(-1).b(3)},
      {"seat 7 leaves", true, op(1).b(7).b(2).b(6).b(0)},
      {"a leave naming hero cell 9", true, op(1).b(1).b(9).b(6).b(0)},
      {"a leave naming new captain 3", true, op(1).b(1).b(2).b(6).b(3)},
      {"a leave naming partner cell -1", true, op(1).b(1).b(2).b(-1).b(0)},
      {"a partner on cell 9", true, op(3).b(9).b(2).s("pet09").i(7009).s("新").b(0).i(900)},
      {"a partner for seat 7", true, op(3).b(3).b(2).s("pet09").i(7009).s("新").b(7).i(900)},
      {"a join on seat 7", true, joinSeat7},
      {"a join with its hero on cell 9", true, joinCell9},
      {"a join with its partner on cell -1", true, joinPartnerBelow0},
      {"a snapshot with own seat 7", true, snapshot(7, {{.captain = true}})},
      {"a snapshot with a hero on cell 9", true, snapshot(0, {{.captain = true, .heroCell = 9}})},
      {"a snapshot with a partner on cell -2",
       true, snapshot(0, {{.captain = true, .partnerCell = -2}})},
      {"a ready before any snapshot", false, op(5).b(0).b(1)},
      {"a swap before any snapshot", false, op(2).b(0).b(1)},
      {"a leave before any snapshot", false, op(1).b(1).b(2).b(6).b(0)},
      {"a partner before any snapshot", false,
       op(3).b(1).b(2).s("pet09").i(7009).s("新").b(0).i(900)},
      {"a join before any snapshot", false, joinEarly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Room room;
    if (c.seated) room.open();
    const std::string before = digest(room.team().PepCopy_RoomData());
    room.mark();
    room.h.push(modcode::UI_TYPE_MY_TEAMING_DUNGEON, c.push);
    EXPECT_EQ(digest(room.team().PepCopy_RoomData()), before);
    EXPECT_TRUE(room.h.logged("the room stays as it was"));
    EXPECT_TRUE(room.floats().empty());
    EXPECT_TRUE(room.h.hostCalls("Effects.changeEquip_effect").empty());
  }
}

TEST(TeamRoom, APartnerCellOfSixOrMoreMeansNoPartner) {
  for (std::int64_t cell : {6, 7, 100}) {
    SCOPED_TRACE(cell);
    Room room;
    room.h.push(modcode::UI_TYPE_MY_TEAMING_DUNGEON,
                snapshot(0, {{.captain = true, .heroCell = 3, .partnerCell = cell}}));
    const auto& r = room.team().PepCopy_RoomData();
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->seats[0].petName);
    int units = 0;
    for (const auto& u : r->pos) units += u ? 1 : 0;
    EXPECT_EQ(units, 1) << "the hero alone stands";
    EXPECT_TRUE(r->pos[3]);
    // A leave of a member without partner empties only his hero's cell.
    room.seat();
    room.h.push(modcode::UI_TYPE_MY_TEAMING_DUNGEON, op(1).b(1).b(2).b(cell).b(0));
    EXPECT_FALSE(r->pos[2]);
    EXPECT_TRUE(r->pos[1]) << "the partner on cell 2 stays";
  }
}

TEST(TeamRoom, AReleaseOnACellsEdgeLandsInNoCell) {
  Room room;
  room.open();
  auto hit = room.hitArea(4);
  const host::Point o = hit->convertToWorldSpace({0, 0});
  const host::Size s = hit->getContentSize();
  const float midX = o.x + s.width / 2, midY = o.y + s.height / 2;
  struct Case {
    const char* where;
    host::Point p;
    bool moves;
  };
  const Case cases[] = {
      {"the left edge", {o.x, midY}, false},
      {"the right edge", {o.x + s.width, midY}, false},
      {"the bottom edge", {midX, o.y}, false},
      {"the top edge", {midX, o.y + s.height}, false},
      {"a corner", {o.x, o.y}, false},
      {"just inside the left edge", {o.x + 0.5f, midY}, true},
      {"just inside the top edge", {midX, o.y + s.height - 0.5f}, true},
      {"the middle", {midX, midY}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    room.mark();
    room.touch(1, 0, room.centre(1));
    room.touch(1, 2, c.p);
    room.touch(1, 4, c.p);
    const auto sent = room.h.sent(messagecode::C_UI_MOVE_TEAMING_DUNGEON);
    ASSERT_EQ(sent.size(), c.moves ? 1u : 0u);
    if (c.moves) {
      EXPECT_EQ(sent[0]->values, values(0, 5001, 3, 0, 0));
      room.h.complete(messagecode::C_UI_MOVE_TEAMING_DUNGEON);
    }
    // Either way the hero stands drawn on his cell again.
    EXPECT_TRUE(room.h.widget("huodong_drfb2", "KXWidget175")->isVisible());
  }
}

TEST(TeamRoom, ARoomChangeMidDragCancelsItUntilTheNextTouch) {
  Room room;
  room.open();
  auto figure = room.h.widget("huodong_drfb2", "KXWidget175");
  room.touch(1, 0, room.centre(1));
  room.touch(1, 2, room.centre(4));
  EXPECT_FALSE(figure->isVisible()) << "lifted off its cell";
  const auto dragged = room.h.hostCalls("CGame.changeEquipSystem");
  ASSERT_EQ(dragged.size(), 1u);
  sim::PushWriter join = op(4).b(2);
  writeMember(join, {.name = "李四", .heroCell = 4});
  room.h.push(modcode::UI_TYPE_MY_TEAMING_DUNGEON, join);
  EXPECT_TRUE(figure->isVisible()) << "the cancel puts the hero back";
  EXPECT_TRUE(room.team().changeFlag());
  // The rest of the gesture does nothing.
  room.mark();
  room.touch(1, 1, room.centre(4));
  room.touch(1, 4, room.centre(4));
  EXPECT_TRUE(room.h.sent(messagecode::C_UI_MOVE_TEAMING_DUNGEON).empty());
  EXPECT_TRUE(room.h.sounds().empty());
  // The next touch starts afresh: a drop on 李四's cell names him.
  room.touch(1, 0, room.centre(1));
  EXPECT_FALSE(room.team().changeFlag());
  room.touch(1, 4, room.centre(5));
  const auto sent = room.h.sent(messagecode::C_UI_MOVE_TEAMING_DUNGEON);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, values(0, 5001, 4, 1, 5001));
  // Answered without the swap, the source cell is drawn from the record again.
  room.h.complete(messagecode::C_UI_MOVE_TEAMING_DUNGEON);
  EXPECT_TRUE(figure->isVisible());
}

TEST(TeamRoom, TheRoomFollowsItsPushesOnlyWhileOpen) {
  Room room;
  room.seat();
  room.mark();
  // Closed: the record changes, nothing floats or is drawn.
  sim::PushWriter join = op(4).b(2);
  writeMember(join, {.name = "李四", .heroCell = 4});
  room.h.push(modcode::UI_TYPE_MY_TEAMING_DUNGEON, join);
  EXPECT_TRUE(room.floats().empty());
  EXPECT_TRUE(room.team().PepCopy_RoomData()->seats[2].member);
  EXPECT_TRUE(room.h.hostCalls("CGame.changeEquipSystem").empty());
  // Open: a leave floats and redraws the cell it empties.
  teamdungeon::RoomScreen::PepsCopy_OpenRoom(room.h.client);
  ASSERT_TRUE(room.h.screen("huodong_drfb2"));
  EXPECT_EQ(room.h.widget("huodong_drfb2", "KXLabel285")->getString(), "李四");
  room.mark();
  room.h.push(modcode::UI_TYPE_MY_TEAMING_DUNGEON, op(1).b(2).b(4).b(6).b(0));
  ASSERT_EQ(room.floats().size(), 1u);
  EXPECT_NE(room.floats()[0].find("玩家“李四” 离开队伍"), std::string::npos);
  EXPECT_FALSE(room.h.widget("huodong_drfb2", "KXWidget179")->isVisible());
  EXPECT_FALSE(room.h.widget("huodong_drfb2", "KXLabel285")->isVisible());
  // A snapshot while open changes the record, not the screen.
  room.h.push(modcode::UI_TYPE_MY_TEAMING_DUNGEON,
              snapshot(0, {{.captain = true, .name = "换人", .heroCell = 5}}));
  EXPECT_EQ(room.h.widget("huodong_drfb2", "KXLabel246")->getString(), "张三");
}

// A chat link into another team while the room shows: the room that shows is drawn whole from
// the new snapshot (head, seats, cells and the ready-or-start button), and a drag of the room
// before it is gone with it.
TEST(TeamRoom, EnteringAnotherTeamWhileTheRoomShowsDrawsItWholeAgain) {
  struct Case {
    const char* what;
    bool captain, ready;  // the player's seat in the new team
    int button;           // the ready-or-start button's picture then
  };
  const Case cases[] = {
      {"a member not ready: the ready button", false, false, 215},
      {"a member ready: the cancel-ready button", false, true, 220},
      {"the captain again: the start button", true, false, 217},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Room room;
    room.open();  // captain on seat 1 beside 王五 on seat 2
    const auto shown = room.h.screen("huodong_drfb2");
    const std::size_t widgets = shown->getChildren().size();
    room.touch(1, 0, room.centre(1));
    room.touch(1, 2, room.centre(4));
    ASSERT_GT(shown->getChildren().size(), widgets) << "the dragged figure is on the room";
    room.h.client.ops().call("PepCopy_EnterFromChat", {Value(2002)});
    room.h.push(modcode::UI_TYPE_MY_TEAMING_DUNGEON,
                snapshot(1,
                         {{.captain = !c.captain, .name = "赵六", .heroCell = 3, .heroId = 6001},
                          {.captain = c.captain, .ready = c.ready, .heroCell = 5, .heroId = 5001},
                          {.member = false}},
                         {.team = 2002, .level = 40, .dungeon = "龙宫副本"}));
    room.mark();
    room.h.complete(messagecode::C_UI_ENTER_TEAMING_DUNGEON);
    ASSERT_EQ(room.h.screen("huodong_drfb2"), shown) << "the room that shows, not another";
    EXPECT_TRUE(room.h.sent(messagecode::C_UI_EXIT_TEAMING_DUNGEON).empty());
    auto text = [&](const char* name) { return room.h.widget("huodong_drfb2", name)->getString(); };
    auto visible = [&](const char* name) {
      return room.h.widget("huodong_drfb2", name)->isVisible();
    };
    auto picture = [&](const char* name) {
      const auto state = room.h.widget("huodong_drfb2", name)->getWidgetState(0);
      return state ? state->id : -1;
    };
    // The head.
    EXPECT_EQ(text("KXLabel46"), "龙宫副本");
    EXPECT_EQ(text("KXLabel49"), "2002");
    EXPECT_EQ(text("KXLabel82"), "40级");
    // The seats: 赵六 on seat 1, the player on seat 2, seat 3 empty with its summon button.
    EXPECT_EQ(text("KXLabel246"), "赵六");
    EXPECT_FALSE(visible("KXWidget247")) << "no change-partner on another's seat";
    EXPECT_EQ(visible("KXWidget198"), c.captain) << "a kick only for the captain";
    EXPECT_EQ(text("KXLabel264"), "张三");
    EXPECT_TRUE(visible("KXWidget266")) << "change-partner on the own seat";
    EXPECT_FALSE(visible("KXWidget270"));
    EXPECT_FALSE(visible("KXLabel285"));
    EXPECT_TRUE(visible("KXLabel291"));
    EXPECT_EQ(picture("KXWidget290"), 201);
    // The cells: the old room's hero and 王五's are gone, the new room's stand.
    EXPECT_EQ(picture("KXWidget96"), 252);
    EXPECT_EQ(picture("KXWidget90"), 252);
    EXPECT_EQ(picture("KXWidget92"), 249) << "赵六's hero, seat 1's marker";
    EXPECT_EQ(text("KXLabel809"), "10000");
    EXPECT_EQ(picture("KXWidget94"), 250) << "the player's hero, seat 2's marker";
    // The button by the player's place in the new team.
    EXPECT_EQ(picture("KXWidget42"), c.button);
    // The old room's drag went with it: its figure is off the room and its release moves nothing.
    EXPECT_EQ(shown->getChildren().size(), widgets);
    room.touch(1, 4, room.centre(5));
    EXPECT_TRUE(room.h.sent(messagecode::C_UI_MOVE_TEAMING_DUNGEON).empty());
  }
}

TEST(TeamRoom, AMembersNameFloatsAsItsOwnTextNeverAsMarkup) {
  Room room;
  room.open();
  sim::PushWriter join = op(4).b(2);
  writeMember(join, {.name = "<S t='x'/>&", .heroCell = 4});
  room.h.push(modcode::UI_TYPE_MY_TEAMING_DUNGEON, join);
  ASSERT_EQ(room.floats().size(), 1u);
  const std::string& floated = room.floats()[0];
  EXPECT_NE(floated.find("&lt;S t=&apos;x&apos;/&gt;&amp;"), std::string::npos) << floated;
  EXPECT_EQ(floated.find("<S t='x'/>"), std::string::npos) << floated;
}

TEST(TeamRoom, EveryCloseSendsTheExitOnceAndCloseAlsoClosesTheHub) {
  Room room;
  activity::HubScreen::activity_Main(room.h.client);
  ASSERT_TRUE(activity::HubScreen::find(room.h.client));
  room.open();
  ASSERT_TRUE(room.h.tap("huodong_drfb2", "KXWidget397"));
  room.h.tick(3);
  EXPECT_TRUE(room.h.sent(messagecode::C_UI_EXIT_TEAMING_DUNGEON).empty()) << "confirm first";
  auto confirm = room.h.host.layouts().newestForm("querenjiemian");
  ASSERT_TRUE(confirm);
  room.h.tap(*Harness::byTag(confirm, 4));  // OK
  room.h.tick(3);
  room.h.wait(1);
  EXPECT_EQ(room.h.sent(messagecode::C_UI_EXIT_TEAMING_DUNGEON).size(), 1u);
  EXPECT_FALSE(room.h.screen("huodong_drfb2"));
  EXPECT_FALSE(activity::HubScreen::find(room.h.client)) << "the hub goes with it";
}

// The partner picker: no partners, a row touched before the list names one, the team's change
// and the couple room's.
struct Picker : Room {
  void partners(int n) {
    auto& game = h.host.gameCore();
    for (int k = 0; k < n; ++k) {
      const std::int64_t id = 101 + k;
      game.partners[{id, role::partner_prop::InLineup}] = 1;
      game.partners[{id, role::partner_prop::Power}] = 900 - k;
      game.partnerOrder.push_back(id);
      h.push(modcode::EQUIPMOD, sim::PushWriter().b(0).i(id).b(0));
    }
  }
  // The figure of row k touched without a drag.
  void touchRow(int k) {
    auto figure = h.widget("huodong_drfb3", "ListScroll75[" + std::to_string(k) + "]/KXWidget83");
    ASSERT_TRUE(figure);
    h.tap(*figure, 5);
  }
  // The list reports row k selected, as it does before the row's own touch.
  void select(int k) {
    auto list = h.widget("huodong_drfb3", "ListScroll75");
    ASSERT_TRUE(list);
    host::WidgetEvent ev;
    ev.index = k;
    list->setSelectedIndex(k);
    list->fire(host::EventKind::ListIndex, 0, ev);
  }
};

TEST(TeamPicker, WithoutPartnersNothingOpens) {
  Picker p;
  p.open();
  ASSERT_TRUE(p.h.tap("huodong_drfb2", "KXWidget247"));
  EXPECT_EQ(p.floats(), std::vector<std::string>{"当前没有上阵副将"});
  EXPECT_FALSE(p.h.screen("huodong_drfb3"));
}

TEST(TeamPicker, TheTeamRoomsPickerSendsTheTeamsChangeAndClosesOnItsAnswer) {
  Picker p;
  p.partners(2);
  p.open();
  ASSERT_TRUE(p.h.tap("huodong_drfb2", "KXWidget247"));
  ASSERT_TRUE(p.h.screen("huodong_drfb3"));
  p.h.wait(1);  // the picker's entrance
  // A row touched before the list selected any: nobody is chosen.
  p.touchRow(1);
  EXPECT_TRUE(p.h.sent(messagecode::C_UI_CHANGE_TEAMING_DUNGEON).empty());
  EXPECT_TRUE(p.h.sent(messagecode::C_UI_CHANGE_COUPLES_DUNGEON).empty());
  p.select(1);
  p.touchRow(1);
  const auto sent = p.h.sent(messagecode::C_UI_CHANGE_TEAMING_DUNGEON);
  ASSERT_EQ(sent.size(), 1u);
  const auto& order = p.h.client.get<role::RoleHandle>().Back_Role_Data();
  EXPECT_EQ(sent[0]->values, values(order[1]->partnerId));
  EXPECT_TRUE(p.h.sent(messagecode::C_UI_CHANGE_COUPLES_DUNGEON).empty());
  EXPECT_TRUE(p.h.screen("huodong_drfb3"));
  p.h.complete(messagecode::C_UI_CHANGE_TEAMING_DUNGEON);
  p.h.wait(1);
  EXPECT_FALSE(p.h.screen("huodong_drfb3"));
}

TEST(TeamPicker, TheCoupleRoomsPickerSendsTheCouplesChangeAndClearsItsFlag) {
  Picker p;
  p.partners(1);
  int cleared = 0;
  teamdungeon::PartnerPicker::openForCouple(p.h.client, [&] { ++cleared; });
  ASSERT_TRUE(p.h.screen("huodong_drfb3"));
  p.h.wait(1);
  p.select(0);
  p.touchRow(0);
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(p.h.sent(messagecode::C_UI_CHANGE_COUPLES_DUNGEON).size(), 1u);
  EXPECT_TRUE(p.h.sent(messagecode::C_UI_CHANGE_TEAMING_DUNGEON).empty());
}

// The activity join for id 8 empties the team records before it is sent and opens the lobby
// when it completes.
TEST(TeamJoin, TheJoinEmptiesTheRecordsFirstAndOpensTheLobby) {
  Room room;
  room.seat();
  ASSERT_TRUE(room.team().PepCopy_RoomData());
  room.h.client.get<activity::JoinDispatch>().Joinactivitys(8, 1, {});
  EXPECT_FALSE(room.team().PepCopy_RoomData()) << "gone before the join goes out";
  ASSERT_EQ(room.h.sent(messagecode::C_UI_ATTEND_ACTIVITY).size(), 1u);
  room.h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
  ASSERT_TRUE(room.h.screen("huodong_drfb"));
  EXPECT_FALSE(room.h.widget("huodong_drfb", "KXWidget586")->isVisible()) << "mode 1: no Back";
}

}  // namespace
}  // namespace pilgrim::testing

// The couple room beyond its scenario: what a bad or early room push leaves, a member's ready
// button following the pushes, the figure a refused move leaves, the dungeon picker, and every
// road out of the room sending the exit once.
#include <gtest/gtest.h>

#include <sstream>

#include "activity/hub_screen.h"
#include "activity/join.h"
#include "harness.h"
#include "marriage/couple_room.h"
#include "marriage/couple_room_screen.h"
#include "network/codes.h"
#include "teamdungeon/team_fixture.h"

namespace pilgrim::testing {
namespace {

using marriage::CoupleRoom;
using marriage::CoupleRoomRecord;
using namespace messagecode;

std::string digest(const std::optional<CoupleRoomRecord>& r) {
  if (!r) return "none";
  std::ostringstream o;
  o << (r->current ? static_cast<int>(*r->current) : -1) << '|' << r->header << '|' << r->my_pos
    << '|' << r->AMI_CAP;
  for (const auto& s : r->seats) {
    o << "|seat " << s.member << s.captain << s.ready << s.name << ' ' << s.petName.value_or("-");
  }
  for (const auto& c : r->pos) {
    o << "|cell " << (c ? std::to_string(c->id) + c->actor + std::to_string(c->marker) : "-");
  }
  return o.str();
}

sim::PushWriter op(std::int64_t n) { return sim::PushWriter().b(n); }

// A snapshot of two dungeons (`shown` the one shown, the second by default), the header number,
// the player on `own`, its seats as given.
sim::PushWriter coupleSnapshot(std::int64_t own, const std::vector<SeatSpec>& seats,
                               std::int64_t shown = 1, std::int64_t header = 7) {
  sim::PushWriter w;
  w.b(0).b(2).b(1).s("比翼").h(40).b(1).b(2).s("同心一").h(50).b(3).b(shown).b(header).b(own);
  for (std::size_t k = 0; k < 2; ++k) {
    const SeatSpec s = k < seats.size() ? seats[k] : SeatSpec{.member = false};
    if (!s.member) {
      w.b(0);
      continue;
    }
    w.b(1).b(s.captain ? 1 : 0).b(s.ready ? 1 : 0);
    writeMember(w, s);
  }
  return w;
}

struct CoupleRoomFixture {
  Harness h;
  CoupleRoom& room() { return h.client.get<CoupleRoom>(); }
  // The player on seat 1 (hero on cell 1, partner on cell 2) beside the spouse on seat 2 (hero
  // on cell 3); `captain` says who leads.
  void seat(bool captain = true) {
    h.push(modcode::UI_TYPE_MY_COUPLES_DUNGEON,
           coupleSnapshot(0, {{.captain = captain, .heroCell = 0, .heroId = 1001, .partnerCell = 1},
                              {.captain = !captain, .name = "李四", .heroCell = 2, .heroId = 1002}}));
  }
  void open(bool captain = true) {
    h.client.ops().call("EnterMarryCopyForChat");
    seat(captain);
    h.complete(C_UI_ENTER_COUPLES_DUNGEON);
    h.mark();
  }
  sim::NodePtr w(const char* name) { return h.widget("jh_tongxin", name); }
  std::string text(const char* name) { return w(name)->getString(); }
  // The values of the one request of `code` sent since the mark.
  List sentValues(std::uint32_t code) {
    auto sent = h.sent(code);
    return sent.size() == 1 ? sent[0]->values : List{Value("sent " + std::to_string(sent.size()))};
  }
  sim::NodePtr pickerRow(int k) {
    return h.widget("jh_tongxin1", "ListScroll714[" + std::to_string(k) + "]/KXWidget718");
  }
  sim::NodePtr marker(int cell) {
    static const char* names[] = {"KXWidget399", "KXWidget387", "KXWidget384",
                                  "KXWidget390", "KXWidget393", "KXWidget396"};
    return w(names[cell - 1]);
  }
  host::Point centre(int cell) {
    static const char* names[] = {"KXWidget407", "KXWidget406", "KXWidget405",
                                  "KXWidget409", "KXWidget411", "KXWidget413"};
    auto n = w(names[cell - 1]);
    const host::Point o = n->convertToWorldSpace({0, 0});
    const host::Size s = n->getContentSize();
    return {o.x + s.width / 2, o.y + s.height / 2};
  }
  void touch(int cell, int event, host::Point p) {
    host::WidgetEvent ev;
    ev.x = p.x;
    ev.y = p.y;
    marker(cell)->fire(host::EventKind::Touch, event, ev);
  }
  // Down on `from`, up outside over `to`.
  void drag(int from, int to) {
    touch(from, static_cast<int>(TouchEvent::Down), centre(from));
    touch(from, static_cast<int>(TouchEvent::DragOutside), centre(to));
    touch(from, static_cast<int>(TouchEvent::UpOutside), centre(to));
  }
};

TEST(CoupleRoom, BadOrEarlyRoomPushesAreLoggedAndChangeNothing) {
  struct Case {
    const char* what;
    bool seated;
    sim::PushWriter push;
  };
  sim::PushWriter joinSeat2 = op(4).b(2);
  writeMember(joinSeat2, {.name = "王五", .heroCell = 4});
  sim::PushWriter joinEarly = op(4).b(1);
  writeMember(joinEarly, {.name = "王五", .heroCell = 4});
  const Case cases[] = {
      {"ready on seat 2", true, op(5).b(2).b(1)},
      {"a leave of seat 2", true, op(1).b(2).b(2).b(6).b(0)},
      {"a leave naming captain seat 2", true, op(1).b(1).b(2).b(6).b(2)},
      {"a partner for seat 2", true, op(3).b(3).b(2).s("pet09").i(7009).s("新").b(2).i(900)},
      {"a join on seat 2", true, joinSeat2},
      {"a swap with cell 6", true, op(2).b(0).b(6)},
      {"a swap from the empty cell 4", true, op(2).b(3).b(0)},
      {"a snapshot with own seat 2", true, coupleSnapshot(2, {{.captain = true}})},
      {"a snapshot cut short", true, op(0).b(2).b(1).s("比翼")},
      {"a ready before the snapshot", false, op(5).b(0).b(1)},
      {"a swap before the snapshot", false, op(2).b(0).b(1)},
      {"a join before the snapshot", false, joinEarly},
      {"a dungeon change before the snapshot", false, op(7).b(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CoupleRoomFixture f;
    if (c.seated) f.open();
    const std::string before = digest(f.room().MarryCopy_Data());
    f.h.mark();
    f.h.push(modcode::UI_TYPE_MY_COUPLES_DUNGEON, c.push);
    EXPECT_EQ(digest(f.room().MarryCopy_Data()), before);
    EXPECT_TRUE(f.h.logged("couple room")) << "a log line says why";
  }
}

TEST(CoupleRoom, AnUnknownDungeonChangesNothingAndAKnownOneRenamesTheRoom) {
  CoupleRoomFixture f;
  f.open();
  f.h.push(modcode::UI_TYPE_MY_COUPLES_DUNGEON, op(7).b(9));
  EXPECT_EQ(f.text("KXLabel638"), "同心一");
  f.h.push(modcode::UI_TYPE_MY_COUPLES_DUNGEON, op(7).b(1));
  EXPECT_EQ(f.text("KXLabel638"), "比翼");
}

TEST(CoupleRoom, ACompletionWithoutASnapshotOpensNothing) {
  CoupleRoomFixture f;
  f.h.client.ops().call("EnterMarryCopy");
  f.h.complete(C_UI_CREATE_COUPLES_DUNGEON);
  EXPECT_FALSE(f.h.screen("jh_tongxin"));
  EXPECT_TRUE(f.h.logged("without its snapshot"));
}

TEST(CoupleRoom, AMembersReadyFollowsTheServersPushes) {
  CoupleRoomFixture f;
  f.open(/*captain=*/false);
  auto button = f.w("KXWidget415");
  EXPECT_EQ(button->getWidgetState(0)->id, 215) << "the layout's own picture until a push";
  struct Step {
    std::int64_t sent;     // what the tap sends
    std::int64_t pushed;   // what the server answers for the own seat
    int picture;           // the button's picture after it
  };
  for (const Step& s : {Step{1, 1, 220}, Step{0, 0, 215}}) {
    f.h.mark();
    f.h.tap(*button);
    EXPECT_EQ(f.sentValues(C_UI_READY_COUPLES_DUNGEON), (List{Value(s.sent)}));
    f.h.push(modcode::UI_TYPE_MY_COUPLES_DUNGEON, op(5).b(0).b(s.pushed));
    EXPECT_EQ(button->getWidgetState(0)->id, s.picture);
  }
  // A member's drag does nothing.
  f.h.mark();
  f.drag(1, 3);
  EXPECT_TRUE(f.h.sent(C_UI_MOVE_COUPLES_DUNGEON).empty());
}

TEST(CoupleRoom, AFigureLeftByARefusedMoveGoesAtTheNextTouchDown) {
  CoupleRoomFixture f;
  f.open();
  f.drag(1, 3);
  ASSERT_EQ(f.h.sent(C_UI_MOVE_COUPLES_DUNGEON).size(), 1u);
  f.h.complete(C_UI_MOVE_COUPLES_DUNGEON, 1);  // the server refuses: no completion step runs
  EXPECT_FALSE(f.w("KXWidget402")->isVisible()) << "the dragged cell's figure is still out";
  // The next touch down, on another cell, puts the figure back on cell 1 first.
  f.touch(2, static_cast<int>(TouchEvent::Down), f.centre(2));
  EXPECT_TRUE(f.w("KXWidget402")->isVisible());
  f.touch(2, static_cast<int>(TouchEvent::UpInside), f.centre(2));
  EXPECT_TRUE(f.w("KXWidget403")->isVisible());
}

TEST(CoupleRoom, TheDungeonPickerSendsOnlyAnotherDungeon) {
  CoupleRoomFixture f;
  f.open();
  f.h.tap(*f.w("KXWidget654"));
  ASSERT_TRUE(f.h.screen("jh_tongxin1"));
  EXPECT_EQ(f.w("KXWidget654")->getWidgetState(0)->id, 192);
  ASSERT_TRUE(f.pickerRow(0) && f.pickerRow(1));
  EXPECT_FALSE(f.pickerRow(2));
  // The current dungeon: the picker only closes.
  f.h.mark();
  f.h.tap(*f.pickerRow(1), static_cast<int>(TouchEvent::DownUpNoDrag));
  EXPECT_TRUE(f.h.sent(C_UI_CHANGE_COUPLES_DUNG_ID).empty());
  EXPECT_FALSE(f.h.screen("jh_tongxin1"));
  EXPECT_EQ(f.w("KXWidget654")->getWidgetState(0)->id, 191);
  // Another: its id goes out, the picker closes at the completion, the name waits for the push.
  f.h.tap(*f.w("KXWidget654"));
  auto list = f.h.widget("jh_tongxin1", "ListScroll714");
  host::WidgetEvent ev;
  ev.index = 0;
  list->fire(host::EventKind::ListIndex, 0, ev);
  f.h.mark();
  f.h.tap(*f.pickerRow(0), static_cast<int>(TouchEvent::DownUpNoDrag));
  EXPECT_EQ(f.sentValues(C_UI_CHANGE_COUPLES_DUNG_ID), (List{Value(1)}));
  EXPECT_TRUE(f.h.screen("jh_tongxin1"));
  f.h.complete(C_UI_CHANGE_COUPLES_DUNG_ID);
  EXPECT_FALSE(f.h.screen("jh_tongxin1"));
  EXPECT_EQ(f.text("KXLabel638"), "同心一");
}

TEST(CoupleRoom, AMemberChangeMidDragCancelsItUntilTheNextTouchDown) {
  CoupleRoomFixture f;
  f.open();
  f.touch(1, static_cast<int>(TouchEvent::Down), f.centre(1));
  f.touch(1, static_cast<int>(TouchEvent::DragOutside), f.centre(3));
  EXPECT_FALSE(f.w("KXWidget402")->isVisible()) << "the figure is on the finger";
  // The spouse's partner changes: the drag ends, the hero shows on his cell again.
  f.h.push(modcode::UI_TYPE_MY_COUPLES_DUNGEON,
           op(3).b(4).b(2).s("pet09").i(7009).s("新").b(1).i(900));
  EXPECT_TRUE(f.w("KXWidget402")->isVisible());
  // The release that follows sends nothing: the drag stays cancelled.
  f.h.mark();
  f.touch(1, static_cast<int>(TouchEvent::UpOutside), f.centre(3));
  EXPECT_TRUE(f.h.sent(C_UI_MOVE_COUPLES_DUNGEON).empty());
  // A new touch down starts afresh.
  f.drag(1, 3);
  EXPECT_EQ(f.h.sent(C_UI_MOVE_COUPLES_DUNGEON).size(), 1u);
}

// Entering a room again while the room shows (the spouse's, by an accepted invitation): the room
// that shows is drawn whole from the new snapshot, and a drag of the room before it is gone.
TEST(CoupleRoom, EnteringAgainWhileTheRoomShowsDrawsItWholeAgain) {
  struct Case {
    const char* what;
    bool captain, ready;  // the player's seat in the room entered
    int button;           // the ready-or-start button's picture then
  };
  const Case cases[] = {
      {"a member not ready: the ready button", false, false, 215},
      {"a member ready: the cancel-ready button", false, true, 220},
      {"the captain again: the start button", true, false, 217},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CoupleRoomFixture f;
    f.open();  // captain on seat 1 beside 李四 on seat 2
    const auto shown = f.h.screen("jh_tongxin");
    const std::size_t widgets = shown->getChildren().size();
    f.touch(1, static_cast<int>(TouchEvent::Down), f.centre(1));
    f.touch(1, static_cast<int>(TouchEvent::DragOutside), f.centre(4));
    ASSERT_GT(shown->getChildren().size(), widgets) << "the dragged figure is on the room";
    f.h.client.ops().call("EnterMarryCopyForChat");
    f.h.push(modcode::UI_TYPE_MY_COUPLES_DUNGEON,
             coupleSnapshot(1,
                            {{.captain = !c.captain, .name = "李四", .heroCell = 3, .heroId = 1002},
                             {.captain = c.captain, .ready = c.ready, .heroCell = 5}},
                            /*shown=*/0, /*header=*/9));
    f.h.mark();
    f.h.complete(C_UI_ENTER_COUPLES_DUNGEON);
    ASSERT_EQ(f.h.screen("jh_tongxin"), shown) << "the room that shows, not another";
    EXPECT_TRUE(f.h.sent(C_UI_EXIT_COUPLES_DUNGEON).empty());
    auto picture = [&](const char* name) {
      const auto state = f.w(name)->getWidgetState(0);
      return state ? state->id : -1;
    };
    EXPECT_EQ(f.text("KXLabel638"), "比翼");
    EXPECT_EQ(f.text("KXLabel616"), "9");
    EXPECT_EQ(f.text("KXLabel426"), "李四");
    EXPECT_FALSE(f.w("KXWidget429")->isVisible()) << "no change-partner on the spouse's seat";
    EXPECT_EQ(f.text("KXLabel439"), "张三");
    EXPECT_TRUE(f.w("KXWidget443")->isVisible()) << "change-partner on the own seat";
    // The cells: the room before's units are gone, the new room's stand with their seats' markers.
    for (const char* gone : {"KXWidget399", "KXWidget387", "KXWidget384"}) {
      EXPECT_EQ(picture(gone), 252) << gone;
    }
    EXPECT_EQ(picture("KXWidget390"), 249);
    EXPECT_EQ(picture("KXWidget396"), 250);
    EXPECT_EQ(picture("KXWidget415"), c.button);
    // The drag of the room before went with it: its figure is off the room, its release moves
    // nothing.
    EXPECT_EQ(shown->getChildren().size(), widgets);
    f.touch(1, static_cast<int>(TouchEvent::UpOutside), f.centre(5));
    EXPECT_TRUE(f.h.sent(C_UI_MOVE_COUPLES_DUNGEON).empty());
  }
}

TEST(CoupleRoom, EveryRoadOutSendsTheExitOnce) {
  struct Road {
    const char* what;
    bool viaExitButton;  // else the Close button
    bool hallStays;      // Exit shows the hall again; Close closes it and the hub
  };
  for (const Road& r : {Road{"exit", true, true}, Road{"close", false, false}}) {
    SCOPED_TRACE(r.what);
    CoupleRoomFixture f;
    f.h.client.get<activity::JoinDispatch>().Joinactivitys(9, std::nullopt, {});
    f.h.push(modcode::UI_TYPE_MARRYS_VIEW, sim::PushWriter().b(0).b(0));
    f.h.complete(C_UI_ATTEND_ACTIVITY);
    ASSERT_TRUE(f.h.screen("jh_01"));
    f.h.client.ops().call("EnterMarryCopy");
    f.seat();
    f.h.complete(C_UI_CREATE_COUPLES_DUNGEON);
    ASSERT_TRUE(f.h.screen("jh_tongxin"));
    f.h.mark();
    f.h.tap(*f.w(r.viaExitButton ? "KXWidget618" : "KXWidget464"));
    EXPECT_TRUE(f.h.sent(C_UI_EXIT_COUPLES_DUNGEON).empty()) << "confirm first";
    auto confirm = f.h.host.layouts().newestForm("querenjiemian");
    ASSERT_TRUE(confirm);
    f.h.tap(*Harness::byTag(confirm, 4));  // OK
    f.h.tick(2);
    EXPECT_FALSE(f.h.screen("jh_tongxin"));
    EXPECT_EQ(f.h.sent(C_UI_EXIT_COUPLES_DUNGEON).size(), 1u);
    EXPECT_EQ(static_cast<bool>(f.h.screen("jh_01")), r.hallStays);
    EXPECT_EQ(f.h.sent(C_UI_ATTEND_ACTIVITY).size(), r.hallStays ? 1u : 0u)
        << "the exit joins activity 9 anew";
  }
}

}  // namespace
}  // namespace pilgrim::testing

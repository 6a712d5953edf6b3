// A team room in the headless host: the pushes that seat the player and the moves on the room.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "harness.h"
#include "network/codes.h"
#include "teamdungeon/team_handle.h"

namespace pilgrim::testing {

// A member's seat record, its hero on `heroCell` and, below 6, a partner on `partnerCell`.
struct SeatSpec {
  bool member = true;
  bool captain = false;
  bool ready = false;
  std::string name = "张三";
  std::int64_t heroCell = 0;
  std::int64_t heroId = 5001;
  std::int64_t partnerCell = 6;
  std::int64_t partnerId = 7001;
};

// Fields 4 to 19 of a seat record.
inline void writeMember(sim::PushWriter& w, const SeatSpec& s) {
  w.s("tx").s(s.name).b(1).b(s.heroCell).s("hero01").i(s.heroId).b(2).b(1).b(1).i(10000);
  w.b(s.partnerCell);
  if (s.partnerCell < 6) w.s("哪吒").b(2).s("pet01").i(s.partnerId).i(8000);
}

// The room's head as a snapshot gives it.
struct HeadSpec {
  std::int64_t team = 1001;
  std::int64_t level = 30;
  std::string dungeon = "天宫副本";
};

inline sim::PushWriter snapshot(std::int64_t ownSeat, const std::vector<SeatSpec>& seats,
                                const HeadSpec& head = {}) {
  sim::PushWriter w;
  w.b(0).i(head.team).h(head.level).s(head.dungeon).b(ownSeat);
  for (std::size_t k = 0; k < 3; ++k) {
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

struct Room {
  Harness h;
  teamdungeon::TeamDungeonHandle& team() { return h.client.get<teamdungeon::TeamDungeonHandle>(); }

  // The player on seat 1, captain or not, with his hero on cell 1 and partner on cell 2; a
  // second member on seat 2 with his hero on cell 3.
  void seat(bool captain = true) {
    h.push(modcode::UI_TYPE_MY_TEAMING_DUNGEON,
           snapshot(0, {{.captain = captain, .heroCell = 0, .heroId = 5001, .partnerCell = 1},
                        {.captain = !captain, .name = "王五", .heroCell = 2, .heroId = 5002}}));
  }
  // The room opened as a chat link opens it.
  void open(bool captain = true) {
    h.client.ops().call("PepCopy_EnterFromChat", {Value(1001)});
    seat(captain);
    h.complete(messagecode::C_UI_ENTER_TEAMING_DUNGEON);
    mark();
  }
  sim::NodePtr marker(int cell) {
    static const char* names[] = {"KXWidget96", "KXWidget91", "KXWidget90",
                                  "KXWidget92", "KXWidget93", "KXWidget94"};
    return h.widget("huodong_drfb2", names[cell - 1]);
  }
  sim::NodePtr hitArea(int cell) {
    static const char* names[] = {"KXWidget176", "KXWidget174", "KXWidget136",
                                  "KXWidget178", "KXWidget180", "KXWidget182"};
    return h.widget("huodong_drfb2", names[cell - 1]);
  }
  void touch(int cell, int event, host::Point p) {
    host::WidgetEvent ev;
    ev.x = p.x;
    ev.y = p.y;
    marker(cell)->fire(host::EventKind::Touch, event, ev);
  }
  host::Point centre(int cell) {
    auto n = hitArea(cell);
    const host::Point o = n->convertToWorldSpace({0, 0});
    const host::Size s = n->getContentSize();
    return {o.x + s.width / 2, o.y + s.height / 2};
  }
  // The floating messages raised since the last `mark`, as the layer tells its observer.
  std::vector<std::string> raised;
  Room() {
    h.client.setObserver([this](std::string_view what, const List& v) {
      if (what == "float" && !v.empty()) raised.push_back(v[0].to_display());
    });
  }
  void mark() {
    h.mark();
    raised.clear();
  }
  const std::vector<std::string>& floats() const { return raised; }
};

}  // namespace pilgrim::testing

// Pushes of the role, bag and forge records written as the server writes them, over the shared
// harness.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"
#include "network/codes.h"
#include "role/role_handle.h"
#include "role/role_pack_handle.h"
#include "strengthen/strengthen_handle.h"

namespace pilgrim::testing {

// One equipment piece after its slot flag (worn) or its kind (bag): the item head and the body.
struct Piece {
  std::int64_t iconid = 12;
  std::string name = "金箍棒";
  std::int64_t grade = 3;  // wire grade, stored plus 1
  std::int64_t price = 500;
  std::int64_t level = 20;
  std::int64_t star = 2;
  std::int64_t enchant = 5;
  std::int64_t fighting = 300;
  std::int64_t subtype = 1;
  std::string desc = "如意金箍棒，重一万三千五百斤";
  std::int64_t flags = 110;
  struct Line {
    std::int64_t type, value, bonus;
  };
  std::vector<Line> lines{{0, 120, 10}};
  // gem states; an inlaid gem (-1) carries icon 40, level 2, stat type 0 (attack), 5 %
  std::vector<std::int64_t> gems{-1, -2, -3};

  void head(sim::PushWriter& w) const {
    w.h(iconid).s(name).b(grade).i(price).h(level);
  }
  void body(sim::PushWriter& w) const {
    w.b(star).h(enchant).i(fighting).b(subtype).w(desc).b(flags);
    w.b(static_cast<std::int64_t>(lines.size()));
    for (const auto& l : lines) w.b(l.type).i(l.value).b(l.bonus);
    for (std::int64_t g : gems) {
      w.b(g);
      if (g == -1) w.h(40).b(2).b(0).i(5);
    }
  }
  void write(sim::PushWriter& w) const {
    head(w);
    body(w);
  }
};

class RoleTest : public ::testing::Test {
 protected:
  Harness h;
  role::RoleHandle& role() { return h.client.get<role::RoleHandle>(); }
  role::RolePackHandle& pack() { return h.client.get<role::RolePackHandle>(); }
  strengthen::StrengthenHandle& forge() { return h.client.get<strengthen::StrengthenHandle>(); }

  // A worn-equipment push for the hero (no partner id) or a partner: (slot, piece) entries, a
  // null piece for an empty slot (flag -1).
  struct Slot {
    std::int64_t uid;
    const Piece* piece;
  };
  static sim::PushWriter worn(std::optional<std::int64_t> partnerId, std::vector<Slot> slots) {
    sim::PushWriter w;
    if (partnerId) {
      w.b(0).i(*partnerId);
    } else {
      w.b(1);
    }
    w.b(static_cast<std::int64_t>(slots.size()));
    for (const auto& s : slots) {
      w.b(s.uid);
      if (s.piece) {
        w.b(0);
        s.piece->write(w);
      } else {
        w.b(-1);
      }
    }
    return w;
  }
  void pushWorn(std::optional<std::int64_t> partnerId, std::vector<Slot> slots) {
    h.push(modcode::EQUIPMOD, worn(partnerId, std::move(slots)));
  }

  // Bag entries.
  static void goods(sim::PushWriter& w, std::int64_t pos, std::int64_t kind, std::int64_t num = 3,
                    std::int64_t goodId = 7001) {
    w.b(pos).b(kind);
    if (kind == 1) w.i(goodId);
    w.h(60).s("蟠桃").b(1).i(20).h(1).h(num).b(1).b(1).w("吃了长生不老");
  }
  static void equipment(sim::PushWriter& w, std::int64_t pos, const Piece& p = {}) {
    w.b(pos).b(0);
    p.write(w);
  }
  static void emptyCell(sim::PushWriter& w, std::int64_t pos) { w.b(pos).b(-1); }

  // A partner the host lists: in the lineup or not, with its combat power.
  void partner(std::int64_t id, bool inLineup, std::int64_t power) {
    auto& game = h.host.gameCore();
    game.partners[{id, role::partner_prop::InLineup}] = inLineup ? 1 : 0;
    game.partners[{id, role::partner_prop::Power}] = power;
    game.partnerOrder.push_back(id);
  }
  void heroProp(int id, std::int64_t v) { h.host.gameCore().hero.props[id] = v; }
};

}  // namespace pilgrim::testing

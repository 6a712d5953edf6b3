// A game with partners in the headless host, the lineup's pushes and its model, for the lineup's
// tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "lineup/formation_handle.h"
#include "network/codes.h"

namespace pilgrim::testing {

struct Lineup {
  Harness h;

  lineup::FormationHandle& handle() { return h.client.get<lineup::FormationHandle>(); }
  const lineup::LineupModel& model() {
    const auto* m = handle().formation_data();
    if (!m) throw std::runtime_error("no lineup model");
    return *m;
  }
  // Partners 101.. with falling combat power, so `petsOrdered` keeps their ids' order among
  // those standing and those not.
  void partners(int n, int standing) {
    auto& game = h.host.gameCore();
    for (int k = 0; k < n; ++k) {
      const std::int64_t id = 101 + k;
      game.partners[{id, 11}] = 1000 - 10 * k;
      game.partners[{id, 1}] = k % 3;
      game.partners[{id, 22}] = k < standing ? 1 : 0;
      game.partnerOrder.push_back(id);
    }
  }
  // The lineup push: how many may stand, the hero's wire cell, the partners and their cells.
  void lineupPush(std::int64_t sum, std::int64_t heroCell,
                  const std::vector<std::pair<std::int64_t, std::int64_t>>& standing,
                  const std::string& next = "提升境界") {
    sim::PushWriter w;
    w.b(sum).b(heroCell).b(static_cast<std::int64_t>(standing.size()));
    for (const auto& [id, cell] : standing) w.i(id).b(cell);
    w.s(next);
    h.push(modcode::UI_TYPE_VIEW_ZHENXING, w);
  }
  // A formation of the list push: id, name, eye cells, state, then one team and one eye bonus.
  static void formation(sim::PushWriter& w, std::int64_t id, const std::string& name,
                        std::vector<std::int64_t> eyes, std::int64_t state,
                        std::int64_t cost = 0) {
    w.b(id).s(name).h(300 + id).b(static_cast<std::int64_t>(eyes.size()));
    for (auto e : eyes) w.b(e);
    w.b(state);
    if (state == 0) w.i(cost);
    w.b(1).b(0).b(5);  // team: attribute 0, 5%
    w.b(1).b(1).b(3);  // eye: attribute 1, 3%
  }
  // Three formations: 锋矢阵 locked (cost 50), 鱼鳞阵 in use, 鹤翼阵 locked (cost 80).
  void formationPush() {
    sim::PushWriter w;
    w.b(3);
    formation(w, 1, "锋矢阵", {0, 2}, 0, 50);
    formation(w, 2, "鱼鳞阵", {1, 4}, 2);
    formation(w, 3, "鹤翼阵", {3}, 0, 80);
    h.push(modcode::UI_TYPE_VIEW_ALL_ZHENXING, w);
  }
};

}  // namespace pilgrim::testing

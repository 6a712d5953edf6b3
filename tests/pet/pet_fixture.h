// A game in the headless host with the pets' pushes, for the pets' tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "network/codes.h"
#include "pet/pet_handle.h"

namespace pilgrim::testing {

// Push helpers and body builders for the handle's records. The builders are static and return the
// body unsent, so a test can shorten it before it goes out.
struct Pets {
  Harness h;

  pet::PetHandle& handle() { return h.client.get<pet::PetHandle>(); }
  const pet::PetEntry& entry(std::int64_t id) {
    const auto* e = handle().entry(id);
    // A missing pet raises an exception naming its id, so callers can use the reference without a
    // null check.
    if (!e) throw std::runtime_error("no pet " + std::to_string(id));
    return *e;
  }

  struct Listed {
    std::int64_t id;
    std::string name;
    // In a push the fight mark comes before the quality, the reverse of the order here.
    std::int64_t quality = 1;
    std::int64_t fightmark = 0;
  };
  void listPush(const std::vector<Listed>& pets, std::int64_t consume = 50) {
    sim::PushWriter w;
    w.b(static_cast<std::int64_t>(pets.size()));
    for (const auto& p : pets) {
      w.i(p.id).s(p.name).s("look_" + std::to_string(p.id)).b(p.fightmark).b(p.quality);
    }
    w.h(consume);
    h.push(modcode::UI_TYPE_VIEW_PET_LIST, w);
  }
  static sim::PushWriter infoBody(std::int64_t id, std::int64_t level, std::int64_t quality) {
    sim::PushWriter w;
    // Tests read these fixed values back: fight 5000, experience 350 of 1000, area 2. Only id,
    // level and quality vary, and the look is built from the id.
    w.i(id).s("look_" + std::to_string(id)).i(5000).h(level).i(350).i(1000).b(quality)
        .w("简介").b(2).w("描述").w("风之域").w("土之域").w("水之域").w("火之域");
    return w;
  }
  void infoPush(std::int64_t id, std::int64_t level = 12, std::int64_t quality = 1) {
    h.push(modcode::UI_TYPE_VIEW_PET, infoBody(id, level, quality));
  }
  static sim::PushWriter skillBody(std::int64_t unlock) {
    sim::PushWriter w;
    // No pet id is in this body. Skill 900 stands apart, before the count of 2 and the listed
    // skills 901 and 902.
    w.b(0).b(unlock).i(900).s("觉醒技").w("说明").b(2).i(901).s("撕咬").w("咬").i(902).s("冲撞")
        .w("撞");
    return w;
  }
  void skillPush(std::int64_t unlock) { h.push(modcode::UI_TYPE_PET_SKILLS, skillBody(unlock)); }
  static sim::PushWriter trainBody(std::int64_t wild) {
    sim::PushWriter w;
    w.h(wild).h(20).h(30).h(40).h(100);
    for (int k = 0; k < 8; ++k) w.i(k * 10);
    return w;
  }
  static sim::PushWriter expBody(std::int64_t count, std::int64_t firstNums = 5) {
    sim::PushWriter w;
    // Item k has id 7001 + k, firstNums + k pieces and icon 40 + k. The trailing count tells the
    // item list (0) from an answer to be queued.
    for (int k = 0; k < 3; ++k) w.i(7001 + k).i(firstNums + k).h(40 + k).b(k).w("经验丹");
    w.i(count);
    return w;
  }
  // The embattle push: pet "A" on seat 1 (quality 0), the hero on seat 2; then the field flag.
  static sim::PushWriter formationBody(std::int64_t flag,
                                       const std::vector<std::string>& fields = {}) {
    sim::PushWriter w;
    for (int seat = 1; seat <= 6; ++seat) {
      if (seat == 2) {
        w.b(1).s("xuanzang").b(1).b(1);
      } else {
        w.b(0);
      }
      if (seat == 1) {
        w.b(1).s("look_11").s("A").b(0);
      } else {
        w.b(0);
      }
    }
    w.s("第一阵").b(3).s("火域").b(flag);
    // The field list is written only with flag 0; an empty list still writes its count of 0.
    if (flag == 0) {
      w.b(static_cast<std::int64_t>(fields.size()));
      for (std::size_t k = 0; k < fields.size(); ++k) {
        w.b(static_cast<std::int64_t>(k)).h(60 + static_cast<std::int64_t>(k)).h(70).s(fields[k])
            .s("说明");
      }
    }
    return w;
  }
};

}  // namespace pilgrim::testing

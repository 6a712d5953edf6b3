// The lineup model: the members who may stand in the hero's six battle cells, the counters of the
// lineup push and the formations. The server owns every rule; the model holds what it said and
// what the lineup screen's own completed requests changed since.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pilgrim::lineup {

inline constexpr int kCells = 6;
// The wire's cell of a member taken off the lineup.
inline constexpr int kOffCell = 6;
// From this many standing members on, the last one is the support member.
inline constexpr int kMainSeats = 5;

// One member: entry 0 of the model is the hero (member 0 on the wire), the others partners.
struct LineupMember {
  std::optional<std::int64_t> id;  // none for the hero
  std::string name;                // partners only
  std::int64_t fight = 0;          // combat power (partner property 11)
  std::int64_t quality = 0;        // from 0 (partner property 1)
  std::string actorname;           // the battle look
  std::int64_t school = 0;         // the hero's
  std::int64_t weapen = 0;         // the hero's weapon-glow level
  int position = 0;                // cell 1-6, 0 off the lineup
  bool flag = false;               // standing
  bool supportFlag = false;        // the support member

  bool isHero() const { return !id.has_value(); }
  // The number the move request carries: 0 for the hero.
  std::int64_t wireMember() const { return id.value_or(0); }
};

// A team or eye bonus: an attribute number and a percent.
struct FormationBonus {
  std::int64_t attribute = 0;
  std::int64_t percent = 0;
};

enum FormationState : int { kLocked = 0, kUnlocked = 1, kInUse = 2 };

struct FormationRecord {
  std::int64_t id = 0;
  std::string name;
  std::int64_t icon = 0;           // picture of "buttontpz"
  std::vector<std::int64_t> f_eye;  // eye cells 0-5
  std::int64_t flag = kLocked;
  std::optional<std::int64_t> cost;  // formation scrolls, only while locked
  std::vector<FormationBonus> team;
  std::vector<FormationBonus> eye;
};

struct LineupModel {
  std::vector<LineupMember> list_data;  // the hero, then the partners in `petsOrdered` order
  std::int64_t sum_num = 0;             // how many may stand, the hero included
  std::int64_t on_num = 0;              // how many stand, the hero included
  std::string next_need;                // what the next widening needs
  std::int64_t canjuan = 0;             // formation scrolls (hero property 30)
  std::vector<FormationRecord> f_list;

  // The entry standing in cell 1-6, or none.
  std::optional<std::size_t> inCell(int cell) const {
    for (std::size_t k = 0; k < list_data.size(); ++k) {
      if (list_data[k].flag && list_data[k].position == cell) return k;
    }
    return std::nullopt;
  }
  // The support member's entry (partners only), or none.
  std::optional<std::size_t> support() const {
    for (std::size_t k = 1; k < list_data.size(); ++k) {
      if (list_data[k].supportFlag) return k;
    }
    return std::nullopt;
  }
  // The partner entry of an id, or none.
  std::optional<std::size_t> partner(std::int64_t id) const {
    for (std::size_t k = 1; k < list_data.size(); ++k) {
      if (list_data[k].id == id) return k;
    }
    return std::nullopt;
  }
  // The formation in use (the first with state 2), or none.
  std::optional<std::size_t> inUse() const {
    for (std::size_t k = 0; k < f_list.size(); ++k) {
      if (f_list[k].flag == kInUse) return k;
    }
    return std::nullopt;
  }
  bool supportOpen() const { return sum_num > kMainSeats; }
};

// "攻击:  +5%": the attribute's name, a colon, two blanks, a plus, the percent.
std::string bonusText(const FormationBonus& bonus);

}  // namespace pilgrim::lineup

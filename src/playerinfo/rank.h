// The rankings (`RankHandle`): the ranking classes the server offers (`rank_data`), each with its
// ranking once fetched, and the ranking read last (`detail_data`).
//
// A class-list push keeps exactly the classes it names, so no class outlives its list. One
// ranking is asked for at a time: a class chosen while another's ranking is on its way is asked
// for once that one has come, so every class caches its own ranking and the class chosen last is
// the one that arrives last.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"

namespace pilgrim {

class Client;

namespace playerinfo {

// One row of a ranking, players' or guilds'.
struct RankRowRecord {
  std::int64_t id = 0;  // the player, or the guild
  // A player's row.
  std::int64_t level = 0;
  std::optional<std::string> head;  // players only
  std::int64_t vip = 0;
  std::int64_t friendFlag = 0;  // `friend`: 1 already a friend
  std::int64_t unionFlag = 0;   // `union`: read, not shown
  // A guild's row.
  std::int64_t bzid = 0;   // the leader
  std::int64_t apply = 0;  // 1 the player applied to it
  std::string guildLevel;  // column [3] of a guild row
  // The four columns [2] to [5]; [2] is the name.
  std::array<std::string, 4> columns;
  bool own = false;  // the player's own row, or the player's guild
};

// `detail_data`: one ranking.
struct RankDetail {
  std::int64_t rankType = 0;  // 0 players, other guilds
  std::array<std::int64_t, 4> headers{};  // pictures of "paihangbang"
  std::vector<RankRowRecord> rows;
  std::int64_t myId = 0;
  std::int64_t mine_rank = 0;  // 0 or less: not ranked

  bool players() const { return rankType == 0; }
};
using RankDetailPtr = std::shared_ptr<const RankDetail>;

// An entry of `rank_data`.
struct RankClassRecord {
  std::int64_t uid = 0;
  std::string name;
  RankDetailPtr detail;  // the class's ranking once fetched
};

struct RankChange {
  enum class Kind {
    ClassArrived,  // the ranking of class `index` came and is cached
    Applied,       // the applied mark of guild row `row` of class `index` changed
  };
  Kind kind = Kind::ClassArrived;
  int index = -1;
  int row = -1;
};

class RankHandle {
 public:
  explicit RankHandle(Client& client) : client_(client) {}

  // ----- pushes
  void getRankClasses();  // UI_TYPE_VIEW_RANK
  void getRankDetail();   // UI_TYPE_VIEW_RANK_TYPES

  // ----- requests
  // `Rank_Open`: the class list and the first class's ranking asked anew; the screen opens when
  // they have come.
  void Rank_Open();
  // The ranking of class `index` (from 0): asked for now, or once the ranking on its way has
  // come; cached for the class on completion, then told to the screens.
  void getRankDetailByindex(int index);

  // An application to (or its withdrawal from) the guild of row `row` of class `index` was
  // taken: the cached ranking's `apply` follows it and the screens are told.
  void markApplied(int index, int row, bool applied);

  // ----- state
  const std::vector<RankClassRecord>& rank_data() const { return classes_; }
  const RankDetail& detail_data() const { return detail_; }
  RankDetailPtr detailOf(int index) const;
  bool asking() const;

  // The account changes: nothing of one account's rankings shows to the next.
  void resetAccount();

  Changes<RankChange> changes;

 private:
  void arrived(int index);

  Client& client_;
  std::vector<RankClassRecord> classes_;
  RankDetail detail_;
  std::optional<int> waiting_;  // the class asked for while a ranking was on its way
  int asked_ = -1;               // the class whose ranking is on its way
};

}  // namespace playerinfo
}  // namespace pilgrim

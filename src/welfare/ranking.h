// The score ranking that the elite draw and the slot machine show: the player's own score and
// rank and the ranking rows, all replaced by each content push of those offers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "network/push_reader.h"

namespace pilgrim {

class Client;
namespace host {
class Widget;
}

namespace welfare {

// `WelfareRankingRow`.
struct RankingRow {
  std::int64_t paiming = 0;  // rank (a signed byte)
  std::string name;          // a player's name: outside input, shown as plain text
  std::int64_t jifen = 0;    // score
};

struct Ranking {
  std::int64_t jifen = 0;    // the player's score
  std::int64_t paiming = 0;  // the player's rank
  std::vector<RankingRow> rows;
};

// Reads score (i), rank (h), a row count (b) and the rows (b, s, i each). A negative count reads
// no row; the rows stop where the push ends, and the caller asks the reader whether it did.
Ranking readRanking(PushReader& in);

// Fills `list` with one ranking row ("fuli_13") per row of `ranking`, from its first row: the
// name and the score; places 1, 2 and 3 show their badge (pictures 79, 80, 81 of "ui" at half
// size) and no number, any other place its number and no badge.
void drawRanking(Client& client, host::Widget& list, const Ranking& ranking);

}  // namespace welfare
}  // namespace pilgrim

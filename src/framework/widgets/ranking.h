// What the activity rankings share: rows shown ten at a time and ten more on each pull past
// the list's end, the medals of places 1-3 and the own row's colour.
#pragma once

#include <algorithm>

#include "framework/widgets/lists.h"
#include "host/widget.h"

namespace pilgrim::lists {

inline constexpr int kOwnRankColour = 0xFFFF55;  // (255, 255, 85)

// How many rows of a ranking a list shows.
class RankingPages {
 public:
  static constexpr int kRowsAPull = 10;
  // The first page (`more` false) or one page more, never past `total`.
  int show(int total, bool more) {
    shown_ = std::min(total, more ? shown_ + kRowsAPull : kRowsAPull);
    return shown_;
  }
  int shown() const { return shown_; }

 private:
  int shown_ = 0;
};

// The medal of row `row` (from 0): pictures 79, 80 and 81 of "ui" for the first three places,
// none below.
inline void showMedal(host::Widget& medal, int row) {
  medal.setVisible(row < 3);
  if (row < 3) setPicture(&medal, "ui", 79 + row);
}

}  // namespace pilgrim::lists

// The demon-king overlay "huodong_mowangsl" (`MoWangSL_F`): a panel on the main face, made by the
// first demon-king push and drawn again by each later one, that shows the boss, its hit points,
// the time left and the damage ranking. It is no screen: it takes no touches, screen closing and
// jumps leave it, and it goes when the main face is set up again after the demon king's scene or
// when the host ends every countdown (`MowangSL_close`).
#pragma once

#include <cstdint>
#include <memory>

#include "core/proxy.h"

namespace pilgrim {
class Client;
}

namespace pilgrim::activity {

// The hit-point bar's fill in percent: 0 for a maximum of 0, never past 0-100.
float hitPointPercent(std::int64_t current, std::int64_t maximum);

class DemonOverlay {
 public:
  static constexpr int kZOrder = -211;
  static constexpr int kRankingRows = 10;

  explicit DemonOverlay(Client& client) : client_(client) {}

  // Makes the overlay or draws the one there is from `devils_Data`.
  void show();
  // `devilsKingMain`: makes the overlay on the main face, then draws it. Without a main face
  // nothing is made (a form on no parent would never be seen nor released).
  void devilsKingMain();
  // `devilsKing_init`: draws the overlay and restarts its countdown.
  void devilsKing_init();
  // `MowangSL_close`: `devils_Data` goes; the overlay, when there is one, ends its countdowns
  // and leaves the main face.
  void MowangSL_close();
  // The overlay exists (`MoWangSL_F` holds a form).
  bool exists() const { return state_ && state_->form; }

 private:
  void tick(std::int64_t elapsed);
  Client& client_;
  ProxyPtr state_;  // `MoWangSL_F`: the form and its countdowns
};

}  // namespace pilgrim::activity

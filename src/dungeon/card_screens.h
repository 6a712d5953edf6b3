// The first-clear result "fuben_05": the stars won, shaken in one by one, and four rows of the
// clear's values; it hands over to the card flip after 5 s or at its continue button.
//
// The card flip "fuben_04": five face-down cards over the stage's five rewards; each turn is a
// request the server answers with the card under it (`CopyChange::Card`). When no turn is left
// the leftover cards show what they held and the card phase ends after 5 s or at the return
// button.
#pragma once

#include <array>
#include <optional>

#include "dungeon/copy_handle.h"
#include "framework/screen_base.h"
#include "kit/timer.h"
#include "layouts/fuben_04.h"
#include "layouts/fuben_05.h"

namespace pilgrim::dungeon {

class FirstClearScreen : public ScreenOf<FirstClearScreen, layouts::fuben_05> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr int kRows = 4;
  static constexpr int kStarSound = 9;
  static constexpr std::int64_t kDealAfter = 5;

  static void bind(Binder<FirstClearScreen, Layout>& b);

  // `fuben_05_Open`: the first clear the dungeon holds now.
  static void fuben_05_Open(Client& client);
  void onOpen();

  void onContinue(host::WidgetEvent ev);

 private:
  void header();
  void showStars();
  void shake();
  void slideRows();
  void rowsIn();
  void tick(std::int64_t elapsed);
  void deal();

  std::array<host::Point, kRows> rowPlace_{};
  bool counting_ = false;  // the countdown runs: the continue button deals
  kit::Timer countdown_{*this};  // to the deal
};

class CardScreen : public ScreenOf<CardScreen, layouts::fuben_04> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr int kSlots = 5;
  static constexpr double kFaceUpWait = 2.0;
  static constexpr double kHalfTurn = 0.25;
  static constexpr std::int64_t kExitAfter = 5;

  static void bind(Binder<CardScreen, Layout>& b);

  // `fuben_04_Open`: without a mode it deals the cards, with mode 1 it lays out `copy_clear`;
  // an open card screen stays as it is.
  static void fuben_04_Open(Client& client, std::optional<std::int64_t> mode);
  void onOpen(std::optional<std::int64_t> mode);
  void redraw(CopyChange what);

  const CardTurns& turns() const { return turns_; }
  bool turned(int slot) const { return slot >= 1 && slot <= kSlots && turned_[slot - 1]; }

  // `MovepaiTurnover`: turns the card of `slot` (1-5) over reward `card` (1-5).
  void MovepaiTurnover(int slot, std::size_t card, bool last);

  void onScreen(host::WidgetEvent ev);
  // A tap on the back of card `card` (from 0) turns it.
  void onBack(int card, host::WidgetEvent ev);
  void onReturn(host::WidgetEvent ev);

 private:
  void deal();
  void layOut();
  void hint();
  void hintText(const std::string& markup);
  void fill(int slot, std::size_t card);
  void turnDown(int slot);
  void markWaiting(int slot);
  void startTurn(int slot);
  void reveal(bool animated);
  void startExitCountdown();
  void halfTurned(int slot);
  void faceUp(int slot);
  void revealNow();

  CardTurns turns_;
  std::array<bool, kSlots> turned_{};
  std::array<bool, kSlots> waiting_{};  // `canstopdelay`: face up in the deal, the wait cuttable
  std::array<float, kSlots> faceX_{};
  bool revealed_ = false;  // `hasrunend`
  bool exitSent_ = false;
  host::WidgetPtr hint_;
  kit::Timer exitCountdown_{*this};  // to the dungeon's exit
};

}  // namespace pilgrim::dungeon

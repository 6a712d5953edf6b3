// The decisive battle's bracket "huodong_juezhan2" and its champion guess "huodong_gjcx".
//
// The bracket draws fifteen cells (seeds 1-8, the quarter-final winners 9-12, the semi-final
// winners 13-14 and the champion 15) from the tournament's bracket record, the lines of decided
// matches, the phase, countdown, own standing and value; it takes bets on undecided matches (a
// button starts bet mode and frames the match's two cells, a cell is chosen, the same button
// again bets), asks the server to show decided ones, opens the champion guess, a player's view,
// the rules, Back and Close. The guess popup shows the eight finalists with their popularity and
// takes one champion bet.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "framework/screen_base.h"
#include "kit/timer.h"
#include "layouts/huodong_gjcx.h"
#include "layouts/huodong_juezhan2.h"
#include "layouts/huodong_juezhan3.h"

namespace pilgrim::activity {
struct BracketEntry;
struct TournamentChange;
}

namespace pilgrim::arena {

class BracketScreen : public ScreenOf<BracketScreen, layouts::huodong_juezhan2> {
 public:
  using ScreenOf::ScreenOf;
  using Cell = layouts::huodong_juezhan3;
  static constexpr bool kFillOpenInstance = true;
  static constexpr int kCells = 15;
  static constexpr int kButtons = 7;

  static void bind(Binder<BracketScreen, Layout>& b);
  // `decisBattle2Main(activity)`: opens the bracket (or takes the open one) and draws it.
  static void decisBattle2Main(Client& client);

  void onOpen();
  // The whole screen from the bracket record.
  void draw();
  // The own value alone.
  void refreshMyPrices(std::int64_t value);
  // A new bracket record draws the whole screen, a new own value its label.
  void redraw(const activity::TournamentChange& what);

  void onCell(int cell, host::WidgetEvent ev);  // cell from 0
  void onButton(int button, host::WidgetEvent ev);  // button from 0
  void onGuess(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);
  void onBack(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

  // Inspection for tests: bet mode and the choice.
  bool betting() const { return buyPlay_; }
  std::optional<std::int64_t> choice() const { return uid_; }

 private:
  // The cell's entry in the bracket record (1-15), or null.
  const activity::BracketEntry* entryOf(int cell) const;
  // The cell's form, made and placed in its slot the first time.
  FormOf<Cell> cellForm(int cell);
  void fillCell(int cell, const activity::BracketEntry& e);
  void frame(int cell, bool on);
  void highlight(int cell, bool on);
  void clearMatchCells();
  void buttons();
  void lines();
  void tick(std::int64_t elapsed);
  void betDone(int button, int cell);
  void guessReady();
  void backDone();
  void closeDone();

  std::array<FormOf<Cell>, kCells + 1> cells_{};  // `linkform1` .. `linkform15`
  bool buyPlay_ = false;                          // bet mode
  int buyId_ = 0;                                 // the button in use, 1-7
  int lastform1_ = 0, lastform2_ = 0;             // the framed cells of that match
  int lastform_ = 0;                              // the last chosen cell
  std::optional<std::int64_t> uid_;               // the chosen seed id
  bool tis_ = false;                              // the chosen cell is highlighted
  std::int64_t countFrom_ = 0;
  kit::Timer countdown_{*this};
};

class ChampionGuessPopup : public ScreenOf<ChampionGuessPopup, layouts::huodong_gjcx> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr int kColumns = 8;

  static void bind(Binder<ChampionGuessPopup, Layout>& b);
  // `chaimpionGuessMain`.
  static void chaimpionGuessMain(Client& client);

  void onOpen();
  // `chaimpionGuess_init`.
  void draw();
  // The popularity labels of the drawn columns.
  void refreshCxRenqi();
  // New popularity redraws its labels.
  void redraw(const activity::TournamentChange& what);

  void onColumn(int column, host::WidgetEvent ev);  // column from 0
  void onBet(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

  int drawnColumns() const { return drawn_; }

 private:
  void betDone(int column, std::int64_t seedId);
  void highlight(int column, bool on);

  struct Column {
    std::int64_t id = -1;  // the seed id, -1 for none
    bool named = false;
  };
  std::array<Column, kColumns + 1> columns_{};
  int drawn_ = 0;          // columns 1..drawn_ are drawn (`col`)
  int lastCol_ = 0;        // `last_colid`
  bool lit_ = false;       // the chosen column shows its highlight
  bool yixiazhu_ = false;  // a bet is placed
  bool closed_ = false;    // betting is closed (`canBuy` 0)
};

}  // namespace pilgrim::arena

// The cross-server knockout "huodong_kuafu04": one bracket of eight at a time (a group's or the
// final's) in fifteen cells "huodong_kuafu05", made once and kept while the screen lives, with
// the two lines of each match, the game dots, the group arrows, the state text, the progress list
// of the stage's nine games ("huodong_kuafuliebiao4") with the current game's countdown, a view
// button per match and the champion guess. Beside it the replay picker "huodong_gzxz" and the
// champion-guess popup "huodong_kuafucx". All three draw the tournament's knockout and guess
// records; every action is one of its requests.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "framework/screen_base.h"
#include "kit/timer.h"
#include "layouts/huodong_gzxz.h"
#include "layouts/huodong_kuafu04.h"
#include "layouts/huodong_kuafu05.h"
#include "layouts/huodong_kuafucx.h"
#include "layouts/huodong_kuafuliebiao4.h"

namespace pilgrim::activity {
struct KnockoutGroup;
struct TournamentChange;
}

namespace pilgrim::arena {

class KnockoutScreen : public ScreenOf<KnockoutScreen, layouts::huodong_kuafu04> {
 public:
  using ScreenOf::ScreenOf;
  using Cell = layouts::huodong_kuafu05;
  using Row = layouts::huodong_kuafuliebiao4;
  static constexpr bool kFillOpenInstance = true;
  static constexpr int kCells = 15;
  static constexpr int kMatches = 7;
  static constexpr std::int64_t kFinal = 9;  // the group entry of the final

  static void bind(Binder<KnockoutScreen, Layout>& b);
  static void bindCell(Binder<KnockoutScreen, Cell>& b, int cell);  // cell from 0
  // `WeedoutMain(parentForm)`: opens the knockout, or takes the open one, and draws it. A given
  // parent (the cross-server hub that hid itself or was open) is what Back shows again.
  static void WeedoutMain(Client& client, const ProxyPtr& parent);

  void onOpen(const ProxyPtr& parent);
  // The whole screen from the knockout record.
  void draw();
  // The view buttons and the champion-guess button.
  void viewButtons();
  // The progress list and its countdown.
  void progress();
  // New results draw the whole screen; new progress the view buttons and the progress list.
  void redraw(const activity::TournamentChange& what);
  // The group entry shown (1-8 the groups A to H, 9 the final; 0 none).
  std::int64_t shownEntry() const { return current_; }

  void onCell(int cell, host::WidgetEvent ev);
  void onView(int match, host::WidgetEvent ev);
  void onLeft(host::WidgetEvent ev);
  void onRight(host::WidgetEvent ev);
  void onGuess(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);
  void onBack(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void onBackground(host::WidgetEvent ev);

 private:
  const activity::KnockoutGroup* group() const;
  void header();
  void emptyCells();
  void fillCells();
  void lines();
  void switchTo(std::int64_t entry);
  void switched() { draw(); }
  void tick(std::int64_t elapsed);
  void endCountdown();
  void guessed(std::int64_t entry);
  void backDone();

  std::array<FormOf<Cell>, kCells> cells_;
  std::weak_ptr<Proxy> parent_;  // `parentForm`
  std::int64_t current_ = 0;     // the current group entry
  std::int64_t countFrom_ = 0;   // `battleTime`
  int currentRow_ = -1;          // the progress row of the game being played, from 0
  kit::Timer countdown_{*this};
};

// The replay picker: which game of a match to replay, placed at the touch that asked for it.
class ReplayPicker : public ScreenOf<ReplayPicker, layouts::huodong_gzxz> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;

  static void bind(Binder<ReplayPicker, Layout>& b);
  // `CrossSever_ViewSelectedMain(x, y, groupByte, matchIndex)`, the touch in screen pixels.
  static void CrossSever_ViewSelectedMain(Client& client, float x, float y, std::int64_t group,
                                          std::int64_t match);

  void onOpen(float x, float y, std::int64_t group, std::int64_t match);
  void onGame(int game, host::WidgetEvent ev);  // game from 0
  void onOutside(host::WidgetEvent ev);

 private:
  void replayed() { close(); }
  std::int64_t group_ = 0;  // `arraynum`
  std::int64_t match_ = 0;  // `_viewNum`
};

// The cross-server champion guess: a bracket's players in eight columns with their popularity;
// the player picks one.
class CrossGuessPopup : public ScreenOf<CrossGuessPopup, layouts::huodong_kuafucx> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;
  static constexpr int kColumns = 8;

  static void bind(Binder<CrossGuessPopup, Layout>& b);
  // `Kuafu_ChampionMain(groupEntry)`.
  static void Kuafu_ChampionMain(Client& client, std::int64_t entry);

  void onOpen(std::int64_t entry);
  // The popularity labels from the guess record.
  void popularity();
  // New popularity redraws its labels.
  void redraw(const activity::TournamentChange& what);

  void onColumn(int column, host::WidgetEvent ev);  // column from 0
  void onBuy(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  struct Candidate {
    std::string name;
    std::optional<std::int64_t> id;
    std::string actor;
  };
  void picked(int column);

  std::int64_t entry_ = 0;               // `arrayNum`
  std::array<Candidate, kColumns> candidates_{};
  int filled_ = 0;                       // columns 0 .. filled_-1 show a candidate
  std::int64_t buyId_ = -1;              // the own pick shown, -1 none
  std::optional<int> selected_;          // `last_colid`, from 0
};

}  // namespace pilgrim::arena

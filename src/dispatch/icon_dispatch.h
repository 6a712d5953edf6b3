// What a touch on a main-face icon opens, the phone's back key and the way back to the login
// road. The host reports a touch with the icon's id ("_touchMainface"); a fixed table turns the
// id into the feature's opener, under a condition on the icon bar, and says whether the hero's
// automatic walk stops once the opener has run.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pilgrim {

class Client;

namespace dispatch {

class IconDispatch;

// When a row's opener runs.
enum class When {
  Always,
  BarOpen,    // the bar stands open
  BarStill,   // the bar stands open or folded (not while it folds or opens)
  TraceKept,  // the main face holds a task trace
};

// Whether the hero's automatic walk stops after the opener.
enum class Walk {
  Stops,
  Goes,
  ByTraceEntry,  // it stops when the trace's quick entry is 0 or more
};

// One row of the dispatch: a typed opener, or the name of the opener of a feature not built yet
// (called with `arg` when it has one).
struct DispatchRow {
  int id;
  When when;
  Walk walk;
  void (IconDispatch::*open)();
  std::string_view opener;
  std::optional<int> arg;
};

std::span<const DispatchRow> dispatchRows();
// The row of an icon id, or null: such an id opens nothing.
const DispatchRow* dispatchRow(std::int64_t iconId);

// The screen of the login gifts, which the back key offers while gifts are left to claim.
inline constexpr std::string_view kLoginGiftScreen = "libao_05";
// The icon of the gift centre: while it is off, the back key goes straight to the exit dialog.
inline constexpr int kGiftCentreIcon = 44;
// The text of the leave-dungeon confirm, drawn at this size.
inline constexpr std::string_view kLeaveDungeonText = "是否确认离开当前副本？";
inline constexpr int kLeaveDungeonTextSize = 25;

class IconDispatch {
 public:
  explicit IconDispatch(Client& client) : client_(client) {}

  // "_touchMainface": logs the touch, then dispatches it.
  void mainface_touch_enter(std::int64_t iconId);
  // The dispatch: the row's opener when its condition holds, then the walk stops where the row
  // says; an icon the server turned off opens nothing. Ids 23-33 first tell the main face that
  // a feature opens from the open bar.
  void mf_touch_icon_switch(std::int64_t iconId);

  // "_ExitGame_PopGift", the back key: the host's exit dialog, or first the login gifts while
  // the player has some to claim (a second press closes the offer).
  void _ExitGame_PopGift();

  // Leaves the game for the login road: the bag, role and feature states are dropped, the server
  // is told with the hero's position, and the host is told to go back to the login road.
  void exitGameLand();
  // The game exit's own steps: the server is told, with the hero's position (no answer is
  // awaited); the host goes back to the login road.
  void tellServerOfExit();
  void backToLogin();

  // ----- the typed openers of the rows
  void buyEnergy();         // 4
  void toggleBar();         // 11
  void followTrace();       // 15
  void openRole();          // 32, through the role records
  void askLeaveDungeon();   // 34
  void switchAutoMove();    // 35
  void openBag();           // 42

 private:
  bool holds(When when) const;
  bool stopsWalk(Walk walk) const;

  Client& client_;
};

}  // namespace dispatch
}  // namespace pilgrim

// The team lobby "huodong_drfb" (rows "huodong_liebiao10", two teams a row) and the create
// screen "huodong_chuangjianfuben" (rows "huodong_liebiao14", one dungeon a row).
//
// The lobby draws on the completions of its requests, which come after the pushes they cause:
// a page answer appends rows (a new list replaces them), a search answer shows in place of the
// full list, a join answer opens the room or draws page 1 again. It stays open, hidden, while the
// room shows. One page request is out at a time, with a pause of 4 s after each answer; quick
// join cools down for 10 s from the press.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "kit/timer.h"
#include "host/widget.h"
#include "teamdungeon/team_handle.h"
#include "layouts/huodong_chuangjianfuben.h"
#include "layouts/huodong_drfb.h"
#include "layouts/huodong_liebiao10.h"
#include "layouts/huodong_liebiao14.h"
#include "teamdungeon/records.h"

namespace pilgrim::teamdungeon {

// A search text as a team number: digits only, at most 2147483647; anything else is none.
std::optional<std::int64_t> teamNumberOf(std::string_view text);

class LobbyScreen : public ScreenOf<LobbyScreen, layouts::huodong_drfb> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::huodong_liebiao10;
  static constexpr int kSound = 3;
  static constexpr int kRulesTopic = 5;
  static constexpr int kPlaceholderSize = 20;
  static constexpr int kPagePauseTicks = 4;
  static constexpr std::int64_t kJoinCooldown = 10;

  static void bind(Binder<LobbyScreen, Layout>& b);
  static void bindRow(Binder<LobbyScreen, Row>& b);
  // `PepsCopy_Main(id, mode)`: opens the lobby on the list pushed before; mode 1 hides Back.
  static void PepsCopy_Main(Client& client, std::int64_t id, std::optional<std::int64_t> mode);
  // `PepCopy_EnterFromChat(team)`: joins that team; its completion opens the room alone.
  static void PepCopy_EnterFromChat(Client& client, std::int64_t team);
  void onOpen(std::optional<std::int64_t> mode);
  // The room over it: hides, shows, reloads or closes the lobby.
  void redraw(LobbyChange what);

  // The room was left: the lobby shows the full list again from page 1.
  void reloadAfterRoom();
  // The room opens over the lobby, which stays open behind it, hidden.
  void hideForRoom();

  void onListTouched(host::WidgetEvent ev);
  void onListSelected(host::WidgetEvent ev);
  void onSearchSelected(host::WidgetEvent ev);
  void onSearch(host::WidgetEvent ev);
  void onSearchReturn(host::WidgetEvent ev);
  void onJoin(int half, host::WidgetEvent ev);  // the row's first team 0, second 1
  void onQuickJoin(host::WidgetEvent ev);
  void onCreate(host::WidgetEvent ev);
  void onBack(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);

 private:
  // `Init_PepsCopy_List`: rows for the teams of the full list not drawn yet.
  void drawNewTeams();
  void drawRowHalf(const FormOf<Row>& row, int half, const TeamEntry* entry);
  void showFullList();
  void redrawFromPageOne();
  void askPage(std::int64_t page);
  void pageCame(std::int64_t page);
  void pageFailed();
  void pageTick(std::int64_t elapsed);
  void searchCame();
  void joinDone();
  void cooldownTick(std::int64_t elapsed);
  void choicesCame();

  std::int64_t pages_ = 1;
  int drawn_ = 0;  // teams of the full list that have rows
  std::optional<int> listIndex_, searchIndex_;
  bool searchShown_ = false;  // `SEvisi`
  bool onSend_ = false;       // `is_onSend`: a page is asked for or the pause runs
  int pauseTicks_ = 0;
  bool entering_ = false;  // `isEntrying`: quick join cools down
  std::string desc_;
  kit::Timer pagePause_{*this};     // the pause after a page came
  kit::Timer joinCooldown_{*this};  // the quick join's cool-down
};

class CreateScreen : public ScreenOf<CreateScreen, layouts::huodong_chuangjianfuben> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::huodong_liebiao14;
  static constexpr int kSound = 3;
  static constexpr int kMark = 278;
  static constexpr const char* kLockSkeleton = "suolian";

  static void bind(Binder<CreateScreen, Layout>& b);
  static void bindRow(Binder<CreateScreen, Row>& b);
  static void PepsCopy_CreateTeam(Client& client);
  void onOpen();

  void onRowSelected(host::WidgetEvent ev);
  void onMark(host::WidgetEvent ev);
  // What cell `index` (from 0) shows when pressed.
  std::optional<kit::Tip> tipOf(int index, host::WidgetEvent ev);
  void onConfirm(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

  void wipe() override;

 private:
  void fill();
  std::optional<int> rowOf(const host::WidgetEvent& ev) const;
  void shakeTick(int row, std::int64_t elapsed);
  void created();

  std::optional<int> index_;      // the row last touched
  std::optional<int> lastIndex_;  // the row chosen
  std::vector<host::WidgetPtr> locks_;  // `lock` followed by the row, null on open rows
  std::map<int, kit::Timer> shakes_;    // each shaken lock watched to its end, by row
};

}  // namespace pilgrim::teamdungeon

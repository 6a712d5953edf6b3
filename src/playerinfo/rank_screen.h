// The rankings "paihang_main": the class list (rows "paihangbang_liebiao1") beside the chosen
// class's ranking (rows "paihangbang_liebiao2"), 10 rows and 10 more each pull past its end.
// A class shows its cached ranking at once, or asks for it and shows it when it has come; a row
// opens the player action menu on its player or guild, never on the player's own.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/screen_base.h"
#include "layouts/paihang_main.h"
#include "layouts/paihangbang_liebiao1.h"
#include "layouts/paihangbang_liebiao2.h"
#include "playerinfo/rank.h"

namespace pilgrim::playerinfo {

// The actions the menu offers on a ranking row.
std::vector<int> rankRowActions(const RankDetail& ranking, const RankRowRecord& row);

class RankScreen : public ScreenOf<RankScreen, layouts::paihang_main> {
 public:
  using ScreenOf::ScreenOf;
  using ClassRow = layouts::paihangbang_liebiao1;
  using Row = layouts::paihangbang_liebiao2;
  static constexpr int kPageRows = 10;
  static constexpr int kSound = 3;
  // Opened again by a new `Rank_Open`, it starts over from the classes read anew.
  static constexpr bool kFillOpenInstance = true;

  static void bind(Binder<RankScreen, Layout>& b);
  static void bindClassRow(Binder<RankScreen, ClassRow>& b);
  static void bindRow(Binder<RankScreen, Row>& b);

  // `rankMain`: opens the screen on the first class.
  static void rankMain(Client& client);
  void onOpen();
  void redraw(const RankChange& what);

  void onClassesTouched(host::WidgetEvent ev);
  void onClassSelected(host::WidgetEvent ev);
  void onRowSelected(host::WidgetEvent ev);
  void onClass(host::WidgetEvent ev);
  void onRow(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void show(int index);
  void highlight(int index);
  void fill(bool fromStart);
  void moreRows(const ProxyPtr&, int);
  void drawRow(const FormOf<Row>& row, int index);

  int selected_ = 0;          // the class row last selected
  int current_selected_ = 0;  // the class chosen
  int last_selected_ = -1;    // the class highlighted and shown
  int player_selected_ = 0;   // the ranking row last selected
  int shown_ = 0;             // ranking rows made
  bool dragBound_ = false;
};

}  // namespace pilgrim::playerinfo

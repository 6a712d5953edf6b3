// The team room "huodong_drfb2" and the partner picker "huodong_drfb3" (rows
// "huodong_liebiao12"), which the couple room opens too.
//
// The room follows the team records (`RoomChange`) and redraws one seat or cell at a time. Every
// close of it sends the exit request once. The captain drags figures between the six cells on
// the kit's drag grid with strict edges (`roomCells`): a release on another cell asks the server to move,
// anywhere else the figure goes back. A member's touches on the cells do nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/screen_base.h"
#include "host/widget.h"
#include "layouts/huodong_drfb2.h"
#include "layouts/huodong_drfb3.h"
#include "layouts/huodong_liebiao12.h"
#include "kit/room_seats.h"
#include "teamdungeon/team_handle.h"

namespace pilgrim::teamdungeon {

class RoomScreen : public ScreenOf<RoomScreen, layouts::huodong_drfb2>, kit::SwapGrid::Owner {
 public:
  using ScreenOf::ScreenOf;
  static constexpr int kSound = 3;
  static constexpr int kConfirmSize = 24;
  static constexpr int kFloatSize = 24;  // the floating messages' own size for plain text

  static void bind(Binder<RoomScreen, Layout>& b);
  // `PepsCopy_OpenRoom`: opens and draws the room from the team records; a room that shows
  // already is drawn whole again from them.
  static void PepsCopy_OpenRoom(Client& client);
  void onOpen();
  void redraw(const RoomChange& what);

  // `PepCopy_ExitRoomAll`: the room closes and the lobby, when it is open, shows and reloads.
  void exitRoomAll();

  // The cells' long press (their drag is the grid's).
  void onCellLongPress(host::WidgetEvent ev);
  // The buttons.
  void onReadyOrStart(host::WidgetEvent ev);
  void onSeatButton(int seat, host::WidgetEvent ev);  // seat from 0
  void onChangePartner(host::WidgetEvent ev);
  void onExit(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

  void wipe() override;

 private:
  const RoomRecord* room() const;
  bool captain() const;
  // The whole room from the record: the drag started afresh, the button, the head, every seat
  // and cell. `again`: over a room drawn before, whose button may show another player's place.
  void drawRoom(bool again);
  void drawSeat(int seat);
  void drawCell(int cell);
  void drawOwnReady();
  void floatMember(const std::string& name, const char* what);
  // `ClaerPepCopyAni`: the drag in progress ends and the source figure shows again.
  void cancelDrag();
  // The captain's drag; the member's touches go unanswered.
  bool answers(kit::SwapGrid::Touch t) override;
  bool lightsOutside() override;
  std::optional<kit::SwapGrid::Figure> lift(int cell, bool press) override;
  void lifted(int cell) override { showSource(cell, false); }
  void putBack(int cell, bool held) override;
  void dropping(int cell) override;
  void missed(int from, bool held) override { showSource(from, true); }
  void moved(int from, int to) override;
  void movedDone(int from);
  void showSource(int cell, bool shown);
  std::vector<host::WidgetPtr> markers() const;
  void closeAll();

  std::unique_ptr<kit::SwapGrid> grid_;
};

// The partner picker. For the team room a row sends the team's change request; opened for the
// couple room (`openForCouple`) it sends the couple's and runs the couple room's own clear of
// its cancelled drag instead.
class PartnerPicker : public ScreenOf<PartnerPicker, layouts::huodong_drfb3> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::huodong_liebiao12;
  static constexpr int kSound = 3;

  static void bind(Binder<PartnerPicker, Layout>& b);
  static void bindRow(Binder<PartnerPicker, Row>& b);
  // `PepsCopy_ChangePet` for the team room.
  static void PepsCopy_ChangePet(Client& client);
  // The couple room's picker: `clearChangeFlag` clears the couple room's `ChangeFlag`.
  static void openForCouple(Client& client, std::function<void()> clearChangeFlag);
  void onOpen(std::function<void()> coupleClear);

  void onSelected(host::WidgetEvent ev);
  void onPartner(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  static bool fitPartners(Client& client);
  void chosen();

  std::optional<int> index_;  // the row the list last selected
  bool couple_ = false;       // `flag`
  std::function<void()> coupleClear_;
};

}  // namespace pilgrim::teamdungeon

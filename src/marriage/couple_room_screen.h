// The couple dungeon room "jh_tongxin" and its dungeon picker "jh_tongxin1" (rows "jh_tongxin2").
//
// The room follows the couple room's records (`RoomChange`) and redraws one seat or cell at a
// time; every close of it sends the exit request once. The captain drags figures between the six
// cells as in the team room; a push that changes a member or a partner while the captain drags
// cancels the drag and keeps it cancelled (`ChangeFlag`) until the next touch down on a cell or a
// partner choice. Leaving shows the marriage hall again, when it is open behind the room, and
// joins activity 9 anew.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/screen_base.h"
#include "host/widget.h"
#include "layouts/jh_tongxin.h"
#include "layouts/jh_tongxin1.h"
#include "layouts/jh_tongxin2.h"
#include "marriage/couple_room.h"
#include "kit/room_seats.h"

namespace pilgrim::marriage {

class CoupleRoomScreen : public ScreenOf<CoupleRoomScreen, layouts::jh_tongxin>,
                         kit::SwapGrid::Owner {
 public:
  using ScreenOf::ScreenOf;
  static constexpr int kSound = 3;
  static constexpr int kConfirmSize = 24;
  static constexpr int kFloatSize = 24;

  static void bind(Binder<CoupleRoomScreen, Layout>& b);
  // `EnterMarryCopy` (create) and `EnterMarryCopyForChat` (enter): the request, and at its
  // completion the hall hidden and the room opened from the snapshot.
  static void EnterMarryCopy(Client& client);
  static void EnterMarryCopyForChat(Client& client);
  // `MarryCopy_Main`: opens and draws the room from the records; a room that shows already is
  // drawn whole again from them.
  static void MarryCopy_Main(Client& client);
  void onOpen();
  void redraw(const teamdungeon::RoomChange& what);

  // `ExitMarryCopyRoom`: the room closes; an open hall shows again and activity 9 is joined anew.
  void exitRoom();
  // `ClaerMarryCopyAni`: the drag in progress ends and the dragged cell shows again.
  void cancelDrag();
  bool changeFlag() const { return changeFlag_; }
  void clearChangeFlag() { changeFlag_ = false; }

  // The buttons.
  void onReadyOrStart(host::WidgetEvent ev);
  void onChangePartner(host::WidgetEvent ev);
  void onSummon(host::WidgetEvent ev);
  void onDungeon(host::WidgetEvent ev);
  void onExit(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  // The picker's end: the dungeon button's look goes back.
  void pickerClosed();

  void wipe() override;

 private:
  static void entered(Client& client);
  const CoupleRoomRecord* room() const;
  bool captain() const;
  // The whole room from the record: the drag and `ChangeFlag` started afresh, the button, the
  // dungeon's name, every cell and seat, the header. `again`: over a room drawn before, whose
  // button may show another player's place.
  void drawRoom(bool again);
  // `SetMarryCopyRoomBtnByFlag`, `SetMarryHeroAndPetPosition`, `SetMarryCopyName`.
  void drawSeat(int seat);
  void drawCell(int cell);
  void drawName();
  void drawOwnReady();
  void drawStart();
  void floatMember(const std::string& name, const char* what);
  // The captain's drag on the cells; the member's touches go unanswered.
  bool answers(kit::SwapGrid::Touch t) override;
  bool lightsOutside() override { return !changeFlag_; }
  std::optional<kit::SwapGrid::Figure> lift(int cell, bool press) override;
  void lifted(int cell) override { showSource(cell, false); }
  void putBack(int cell, bool held) override;
  void dropping(int) override;
  void missed(int from, bool) override { showSource(from, true); }
  void moved(int from, int to) override;
  void movedDone();
  std::vector<host::WidgetPtr> markers() const;
  void showSource(int cell, bool shown);
  void closeAll();

  std::unique_ptr<kit::SwapGrid> grid_;
  bool changeFlag_ = false;  // `ChangeFlag`
};

// The captain's dungeon picker.
class CoupleDungeonPicker : public ScreenOf<CoupleDungeonPicker, layouts::jh_tongxin1> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::jh_tongxin2;

  static void bind(Binder<CoupleDungeonPicker, Layout>& b);
  static void bindRow(Binder<CoupleDungeonPicker, Row>& b);
  void onOpen();

  void onSelected(host::WidgetEvent ev);
  void onRow(host::WidgetEvent ev);

 private:
  void chosen();
  std::size_t index_ = 0;  // `index`: the row the list last selected, first the current one
};

}  // namespace pilgrim::marriage

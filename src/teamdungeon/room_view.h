// What the dungeon rooms draw alike: a cell of the six (empty marker, or the unit's figure, power
// plate and seat marker) and a seat (avatar, name, partner, marks, the empty seat's texts and
// button), and the captain's drag of a figure between the cells (`CellDrag`, on the lineup's drag
// grid with strict edges, its highlight at (78, 46)). The team room and the couple room hand in
// their own widgets; where the rooms differ, the seat's rules say how.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/layout.h"
#include "host/widget.h"
#include "lineup/slot_grid.h"
#include "teamdungeon/records.h"

namespace pilgrim {

class Client;

namespace teamdungeon {

// The widgets of one cell: the marker holder takes the touches.
struct CellView {
  WidgetRef marker, figure, power, plate;
};

// The widgets of one seat, in the rooms' order.
struct SeatView {
  WidgetRef avatar, name, petName, fourth, ready, captain, change, empty1, empty2, button, caption;
};

// Where the rooms' seats differ.
struct SeatRules {
  // A captain sees a remove button on the other members' seats (the team room); otherwise the
  // seat button only summons and shows on an empty seat alone.
  bool captainRemoves = true;
  // A member's seat shows its fourth label again (the team room); otherwise it keeps its state.
  bool fourthShownWithMember = true;
};

// Draws cell `unit` (none: empty) on `view`; `what` names the room in a refused figure's log.
void drawRoomCell(Client& client, const CellView& view, const std::optional<CellUnit>& unit,
                  std::string_view what);
// Draws seat `s` on `view`. `own` is the player's own seat, `captain` whether the player leads;
// `owner` is the layout the avatar's download belongs to.
void drawRoomSeat(Client& client, const SeatView& view, const Seat& s, bool own, bool captain,
                  const SeatRules& rules, std::string_view owner);

// The captain's drag. The room keeps the cell rules (who may drag, the change flag); this keeps
// the figure, the highlight and the dragged cell.
class CellDrag {
 public:
  explicit CellDrag(Client& client);
  // The cells' hit widgets, in cell order, measured once at the screen's scale.
  void measure(const std::vector<host::WidgetPtr>& hits);
  // A touch down on `cell` (from 0) holding `unit`: the figure is made on `form` (unless one is
  // left), centred on the finger, and the highlight placed. False when the cell holds no unit
  // that can be drawn: nothing is dragged.
  bool begin(host::Widget& form, int cell, const std::optional<CellUnit>& unit, host::Point p,
             bool highlight, const std::vector<host::WidgetPtr>& markers);
  // The finger moves: the figure follows, and the cell under it (or the dragged one) is lit.
  void follow(host::Point p, bool highlight, const std::vector<host::WidgetPtr>& markers);
  // The cell (from 0) whose rectangle strictly holds a release point.
  std::optional<int> cellAt(host::Point p) const;
  int source() const { return source_; }
  bool holding() const { return holding_; }
  bool hasFigure() const { return grid_.hasPicture(); }
  // Figure and highlight go.
  void reset() { grid_.reset(); }
  // A cancel: the highlight goes; true when a figure went too (its cell is to be drawn again).
  bool cancel();

 private:
  Client& client_;
  lineup::FormationSlotGrid grid_;
  int source_ = 0;  // `count`, from 0
  bool holding_ = false;  // `Ifhave`
};

}  // namespace teamdungeon
}  // namespace pilgrim

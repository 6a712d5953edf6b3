// The room seats: what the dungeon rooms draw alike, a cell of the six (empty marker, or the unit's
// figure, power plate and seat marker) and a seat (avatar, name, partner, marks, the empty seat's
// texts and button), and the settings of the captain's drag of a figure between the cells
// (`roomCells`, a `kit::SwapGrid` with strict edges, its highlight at (78, 46)). The team room and
// the couple room hand in their own widgets; where the rooms differ, the seat's rules say how.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/layout.h"
#include "host/widget.h"
#include "kit/swap_grid.h"

namespace pilgrim {

class Client;

namespace kit {

// The hero's look on a cell: only a hero has one.
struct HeroLook {
  std::int64_t weapon = 0, wing = 0, school = 0;
};

// One unit standing on a cell (`pos`).
struct CellUnit {
  std::int64_t id = 0;
  std::string actor;  // as the server gave it: a name that is not plain draws no figure
  std::int64_t fight = 0;
  int marker = 0;  // picture 249-251 of "huodong": the seat the unit belongs to
  std::optional<HeroLook> hero;
};

// One seat of the room ([3]).
struct Seat {
  bool member = false;  // HAS_MEM
  bool captain = false;
  bool ready = false;
  std::string pic, name;
  int nameColor = 0xFFFFFF;
  std::optional<std::string> petName;
  int petNameColor = 0xFFFFFF;
};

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

// The captain's drag between the six cells: the hit widgets' own rectangles with strict edges,
// nothing to drop on beside the cells, and no lift but at a touch down. Over no cell the mark
// stays on the source; a drop on another cell keeps the figure until the server answers the move.
SwapGridSettings roomCells();

}  // namespace kit
}  // namespace pilgrim

// The pet embattle "cw_bz": the six seats of the hero's lineup, each with the fighter who stands
// there and the pet placed beside him, and the fields of the embattle (rows "cw_bzliebiao"), the
// active one in colour, each telling its description while it is pressed.
//
// Pets move between seats by drag and drop on the kit's drag grid (`kit::SwapGrid`), reduced to
// moves between seats: each seat has a touch area of its own, its hit rectangle is its
// pet figure's without a margin below, there is no list to drop on and the highlight is drawn at
// half size. A drop on another seat moves (or swaps) the pets at once, on the screen and in the
// record, and sends the move; its completion draws every seat again from the record the server
// pushed meanwhile. A release anywhere else puts the pet back and sends nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "framework/screen_base.h"
#include "layouts/cw_bz.h"
#include "layouts/cw_bzliebiao.h"
#include "kit/swap_grid.h"
#include "pet/records.h"

namespace pilgrim::pet {

class PetHandle;

class EmbattleScreen : public ScreenOf<EmbattleScreen, layouts::cw_bz>, kit::SwapGrid::Owner {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::cw_bzliebiao;

  static void bind(Binder<EmbattleScreen, Layout>& b);
  static void bindRow(Binder<EmbattleScreen, Row>& b);

  // `petFormationOpen()`: opens the screen on the embattle record the server pushed; an open
  // screen is left as it is.
  static void petFormationOpen(Client& client);
  void onOpen();

  // Every seat drawn again from the record: fighters, attack marks, pets and their names, and
  // the two labels.
  void drawSeats();

  // handlers
  void onFieldIndex(host::WidgetEvent ev) { fieldIndex_ = ev.index; }
  void onFieldDown(host::WidgetEvent ev);
  void onFieldUp(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  PetHandle& handle() const;
  const PetFormationRecord* record() const;
  // The pet standing on seat 1-6 by the seat it holds, or null.
  const SeatPet* petOn(int seat) const;
  void fillFields();
  void measureSeats();
  std::vector<host::WidgetPtr> holders() const;
  void showPet(int seat, const std::string& actor);
  // The seats' drag (grid cells from 0 are seats 1-6).
  std::optional<kit::SwapGrid::Figure> lift(int cell, bool press) override;
  void lifted(int cell) override;
  void putBack(int cell, bool held) override;
  void dropping(int cell) override;
  void missed(int from, bool held) override;
  void moved(int from, int to) override;
  // The pet goes back on its seat with its name.
  void showAgain(int seat);
  void movedDone();

  std::unique_ptr<kit::SwapGrid> grid_;
  int fieldIndex_ = 0;              // the field row the list reported last, from 0
};

}  // namespace pilgrim::pet

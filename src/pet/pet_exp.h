// The exp-item dialog "cw_ys": one pet's portrait, quality frame, level and exp, and three item
// slots. A tap on a slot uses one item; a long press uses one at once and one more every 0.5 s
// until the finger lifts or the server refuses a use. Each use is one request, and the dialog
// draws nothing when it sends: the answers come as pushes that the pet records queue, and the
// dialog applies one every 0.03 s (the pet records notify it and the pet screen).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "framework/screen_base.h"
#include "kit/timer.h"
#include "layouts/cw_ys.h"
#include "pet/pet_handle.h"

namespace pilgrim::pet {

class PetExpScreen : public ScreenOf<PetExpScreen, layouts::cw_ys> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr double kApplyInterval = 0.03;
  static constexpr double kRepeatInterval = 0.5;

  static void bind(Binder<PetExpScreen, Layout>& b);

  // `PetAddExperienceOpen`: the queue of answers is emptied, then the dialog opens for the pet.
  static void PetAddExperienceOpen(Client& client, std::int64_t pet);
  void onOpen(std::int64_t fed);
  void redraw(PetChange what);

  std::int64_t petAddExpCount() const { return petAddExpCount_; }
  bool repeating() const { return repeating_; }

  // A tap and a long press of item slot `slot` (from 0).
  void onTap(int slot, host::WidgetEvent ev);
  void onLongPress(int slot, host::WidgetEvent ev);
  void onUpOutside(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  PetHandle& handle() const;
  // The pet's entry when it and its information and the item list are there.
  const PetEntry* pet() const;
  void drawPet();
  void setPetExperienceItems();
  void drawCounts();
  void use(std::int64_t item);
  void applyOne(std::int64_t elapsed);
  void repeat(std::int64_t item, std::int64_t elapsed);
  void endRepeat();
  void endConti();

  std::int64_t petId_ = -1;
  std::int64_t petAddExpCount_ = 0;  // the use requests sent since the dialog opened
  // From a long press until the finger lifts (it stays set after a refusal ended the repetition).
  bool repeating_ = false;
  kit::Timer apply_{*this};   // applies the answers that came, one at a time
  kit::Timer repeat_{*this};  // the long press's repeat
};

}  // namespace pilgrim::pet

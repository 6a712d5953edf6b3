// The divine weapon overview "sb_01": eight weapon slots with their icons, names, stats, stars,
// hint marks and the forge button of an unforged weapon; the hero's figure, dressed in the
// school's divine-weapon look while the check box is ticked; the total combat power, the hero's
// name, school and level.
//
// It draws the weapon records (`SbHandle`) and follows them: a hint push redraws the marks it
// changed, a completed forge or refine the whole screen. A slot (also one without a weapon) opens
// the forge screen on its position; the first such entry of an opening asks for the weapons'
// details, later ones use what is held.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/screen_base.h"
#include "layouts/sb_01.h"
#include "treasure/weapon_handle.h"

namespace pilgrim::treasure {

namespace weapon_look {
inline constexpr const char* kStarAtlas = "shenbing";
inline constexpr int kMark = 403;  // "ui"
inline constexpr std::int64_t kRulesTopic = 13;
inline constexpr int kFigureAction = 1;
}  // namespace weapon_look

class WeaponOverview : public ScreenOf<WeaponOverview, layouts::sb_01> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;

  static void bind(Binder<WeaponOverview, Layout>& b);

  // `sb_01_Open`: a new visit; the overview opens when the list request completes.
  static void sb_01_Open(Client& client);

  void onOpen();
  void redraw(const WeaponChange& what);

  // ----- handlers
  void onSlot(int slot, host::WidgetEvent ev);  // slot from 0
  void onFigureChoice(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);

  // `sb_02_Open`: the forge screen on weapon position `position` (1-8); the details are asked
  // for once an opening, later entries use what is held.
  void openForge(int position);

 private:
  // `sb_01_Maininit`: every slot, the figure and the hero's lines.
  void redrawWhole();
  void slot(int position);      // `refresh_sb_01_every`
  void slotMark(int position);  // `setSb_01Mark`
  void figure();
  void fetched(int position);
  void detailsCame(int position);

  std::optional<std::int64_t> school_;  // the hero's school, from 0
  std::string heroName_;
  std::int64_t level_ = 0;
  bool detailsFetched_ = false;  // `initedSb02`
};

}  // namespace pilgrim::treasure

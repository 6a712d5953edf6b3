// The divine weapon forge and refine screen "sb_02" over the overview: the weapon list (rows
// "sb_03": icon, name, stage, stars, hint mark) and the chosen weapon's detail: its large figure
// with two particles, name, combat power, stats with their next values, up to three materials
// with owned and needed counts, and one action button, which forges an unforged weapon and
// refines a forged one (with the extra material while the check box is ticked).
//
// It draws the weapon records (`SbHandle`) and follows them: the material counts redraw the
// detail (a weapon just forged then takes its forged look), the hints the marks they changed,
// and a completed forge or refine the weapon's row. A position without a weapon (an empty slot
// of the overview) draws an empty detail whose action button is off.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "layouts/sb_02.h"
#include "layouts/sb_03.h"
#include "treasure/weapon_handle.h"

namespace pilgrim::treasure {

namespace forge_look {
inline constexpr const char* kAtlas = "shenbing";
inline constexpr int kChosenRow = 25, kOtherRow = 24;
inline constexpr int kRefineTitle = 16, kForgeTitle = 38;
inline constexpr int kFirstParticle = 730, kSecondParticle = 732;
inline constexpr int kFirstParticleTag = -123, kSecondParticleTag = -124;
inline constexpr int kNameSize = 30;
inline constexpr int kMark = 403;  // "ui"
inline constexpr float kRowScale = 0.6f;
inline constexpr int kRed = 0xFF0101, kWhite = 0xFFFFFF;
// The large figure's animations in the weapon's skeleton.
inline constexpr const char* kForgedLook = "yiduanzao";
inline constexpr const char* kUnforgedLook = "weiduanzao";
inline constexpr std::int64_t kMaterialRow = 11;  // the resource-hint row
inline constexpr std::int64_t kMaterialResource = 16;
}  // namespace forge_look

class WeaponForge : public ScreenOf<WeaponForge, layouts::sb_02> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::sb_03;
  static constexpr bool kFillOpenInstance = true;
  static constexpr int kMaterialSlots = 3;

  static void bind(Binder<WeaponForge, Layout>& b);
  static void bindRow(Binder<WeaponForge, Row>& b);

  // `sb_02_Main`: the screen with the weapon at list position `position` (1-based) chosen.
  void onOpen(int position);
  void redraw(const WeaponChange& what);

  // ----- handlers
  void onListIndex(host::WidgetEvent ev);
  void onRow(host::WidgetEvent ev);
  void onExtra(host::WidgetEvent ev);
  // What material cell `cell` (from 0) of the chosen weapon shows when pressed.
  std::optional<kit::Tip> tipOf(int cell);
  void onAction(host::WidgetEvent ev);
  void onResource(host::WidgetEvent ev);
  void onBack(host::WidgetEvent ev);

  // The chosen row, from 0.
  int chosen() const { return chosen_; }

 private:
  const WeaponRecord* chosenWeapon() const;
  void drawRow(int row);  // from 0
  void rowMark(int position);  // `setSb_02Mark`, 1-based
  void highlight();
  // `refresh_sb_02_every`: mode 1 keeps the figure unless the weapon is at stage 1.
  void detail(int mode);
  void figure(const WeaponRecord& w, bool forgedLook);
  void materialSlot(int slot, const WeaponMaterial* m);
  const WeaponMaterial* materialIn(const WeaponRecord& w, int slot) const;
  void description();
  void raised(std::int64_t id);

  int chosen_ = 0;        // `sb2_selected`
  int lastReported_ = 0;  // `ls_sb2_selected`
};

}  // namespace pilgrim::treasure

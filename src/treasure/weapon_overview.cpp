/*
 * Draws the eight weapon slots, the hero's figure and the hero's lines from the records `SbHandle`
 * holds, and passes a tapped slot on to the forge screen. A visit starts in `sb_01_Open`, which
 * asks for the list and opens the screen on completion; `onOpen` then caches the hero's data,
 * draws everything and follows the holder's changes. Positions run from 1 to 8 in the records and
 * in the drawing methods, while `kSlots` and the touch cells count from 0.
 */
#include "treasure/weapon_overview.h"

#include <array>
#include <utility>

#include "core/client.h"
#include "framework/constants.h"
#include "framework/effects/effects.h"
#include "framework/effects/rules.h"
#include "framework/widgets/lists.h"
#include "role/role_handle.h"
#include "treasure/weapon_forge.h"

namespace pilgrim::treasure {

namespace {

using L = layouts::sb_01;
namespace look = weapon_look;

constexpr int kWhite = 0xFFFFFF;

// The thirteen widgets of a slot and its forge button.
struct Slot {
  // The initialisers of `kSlots` are positional, so the order of these fields must match the order
  // of the widgets in each row there.
  WidgetName<L> icon, frame, mark, name;
  std::array<WidgetName<L>, 3> statNames, statValues, stars;
  WidgetName<L> forge;
};
// Row i belongs to weapon position i + 1. The widget numbers follow no formula across icons and
// forge buttons, hence the written-out table.
constexpr std::array<Slot, kWeaponSlots> kSlots{{
    {L::KXWidget355, L::KXWidget600, L::KXWidget601, L::KXLabel602,
     {L::KXLabel603, L::KXLabel604, L::KXLabel605}, {L::KXLabel606, L::KXLabel607, L::KXLabel608},
     {L::KXWidget609, L::KXWidget610, L::KXWidget611}, L::KXWidget417},
    {L::KXWidget357, L::KXWidget620, L::KXWidget621, L::KXLabel622,
     {L::KXLabel623, L::KXLabel624, L::KXLabel625}, {L::KXLabel626, L::KXLabel627, L::KXLabel628},
     {L::KXWidget629, L::KXWidget630, L::KXWidget631}, L::KXWidget506},
    {L::KXWidget358, L::KXWidget640, L::KXWidget641, L::KXLabel642,
     {L::KXLabel643, L::KXLabel644, L::KXLabel645}, {L::KXLabel646, L::KXLabel647, L::KXLabel648},
     {L::KXWidget649, L::KXWidget650, L::KXWidget651}, L::KXWidget516},
    {L::KXWidget359, L::KXWidget660, L::KXWidget661, L::KXLabel662,
     {L::KXLabel663, L::KXLabel664, L::KXLabel665}, {L::KXLabel666, L::KXLabel667, L::KXLabel668},
     {L::KXWidget669, L::KXWidget670, L::KXWidget671}, L::KXWidget526},
    {L::KXWidget363, L::KXWidget680, L::KXWidget681, L::KXLabel682,
     {L::KXLabel683, L::KXLabel684, L::KXLabel685}, {L::KXLabel686, L::KXLabel687, L::KXLabel688},
     {L::KXWidget689, L::KXWidget690, L::KXWidget691}, L::KXWidget536},
    {L::KXWidget367, L::KXWidget700, L::KXWidget701, L::KXLabel702,
     {L::KXLabel703, L::KXLabel704, L::KXLabel705}, {L::KXLabel706, L::KXLabel707, L::KXLabel708},
     {L::KXWidget709, L::KXWidget710, L::KXWidget711}, L::KXWidget556},
    {L::KXWidget369, L::KXWidget720, L::KXWidget721, L::KXLabel722,
     {L::KXLabel723, L::KXLabel724, L::KXLabel725}, {L::KXLabel726, L::KXLabel727, L::KXLabel728},
     {L::KXWidget729, L::KXWidget730, L::KXWidget731}, L::KXWidget566},
    {L::KXWidget371, L::KXWidget740, L::KXWidget741, L::KXLabel742,
     {L::KXLabel743, L::KXLabel744, L::KXLabel745}, {L::KXLabel746, L::KXLabel747, L::KXLabel748},
     {L::KXWidget749, L::KXWidget750, L::KXWidget751}, L::KXWidget576},
}};

}  // namespace

void WeaponOverview::bind(Binder<WeaponOverview, Layout>& b) {
  // A slot's icon and its forge button both open the forge on the slot.
  int slot = 0;
  // The cell number passed here is what `onSlot` receives, so it has to advance in step with the
  // rows of `kSlots`.
  for (const auto& s : kSlots) {
    b.touchCell(s.icon, slot, TouchEvent::UpInside, "sb_01_KXWidget355_Event_TouchUpInside",
                &WeaponOverview::onSlot);
    b.touchCell(s.forge, slot, TouchEvent::UpInside, "sb_01_KXWidget417_Event_TouchUpInside",
                &WeaponOverview::onSlot);
    ++slot;
  }
  b.checkState(L::KXCheckBox300.name, "sb_01_KXCheckBox300_CheckStateChangedScript",
               &WeaponOverview::onFigureChoice);
  b.touch(L::KXWidget108, TouchEvent::UpInside, "sb_01_KXWidget108_Event_TouchUpInside",
          &WeaponOverview::onRules);
  b.touchOp(L::KXWidget127.name, TouchEvent::UpInside, "close");
}

void WeaponOverview::sb_01_Open(Client& client) {
  Client* c = &client;
  // The screen opens only in the completion, so its first drawing finds the list this visit asked
  // for and not the emptied one.
  client.get<SbHandle>().viewWeapons([c] { open(*c); });
}

void WeaponOverview::onOpen() {
  auto& hero = client().host().game().getGameHero();
  // These copies are taken before `redrawWhole`, which draws from them. They are not read again
  // until the next opening, so a level gained meanwhile does not show here.
  school_ = hero.getPropValue(role::hero_prop::School);
  heroName_ = hero.chName();
  level_ = hero.getPropValue(role::hero_prop::Level).value_or(0);
  // Each opening comes with a fresh list: its details are asked for again.
  detailsFetched_ = false;
  // Puts the anchor at the left edge, halfway up, so the figure is placed by that point.
  w(L::KXWidget305)->setAnchorPoint({0, 0.5f});
  redrawWhole();
  follow(client().get<SbHandle>().changes);
}

void WeaponOverview::redraw(const WeaponChange& what) {
  switch (what.kind) {
    case WeaponChange::Kind::Marks:
      for (int p : what.positions) slotMark(p);
      break;
    case WeaponChange::Kind::Raised: redrawWhole(); break;
    // The overview shows no material counts, so there is nothing to redraw.
    case WeaponChange::Kind::Materials: break;
  }
}

void WeaponOverview::redrawWhole() {
  for (int i = 1; i <= kWeaponSlots; ++i) {
    slot(i);
    slotMark(i);
  }
  figure();
  const auto& list = client().get<SbHandle>().sbMagical();
  w(L::KXLabel301)->setString(std::to_string(list.zongzhanli));
  w(L::KXLabel302)->setString(heroName_);
  // The school counts from 0 and the table's rows from 1: school 0 reads row 1, and an unknown
  // school gives -1 + 1 = 0, which fails the check below and clears the picture.
  const std::int64_t row = school_.value_or(-1) + 1;
  if (row >= 1 && row < static_cast<std::int64_t>(ROLE_SCHOOL_T.size())) {
    lists::showPicture(*w(L::KXWidget303), "buttontpz",
                       ROLE_SCHOOL_T[static_cast<std::size_t>(row)].icon);
  } else {
    lists::showPicture(*w(L::KXWidget303), std::nullopt);
  }
  w(L::KXLabel304)->setString(std::to_string(level_) + "级");
}

void WeaponOverview::slot(int position) {
  const Slot& s = kSlots[static_cast<std::size_t>(position - 1)];
  static const WeaponRecord kNone{};
  const WeaponRecord* found = client().get<SbHandle>().weaponAt(position);
  const WeaponRecord& r = found ? *found : kNone;
  auto icon = w(s.icon), frame = w(s.frame);
  if (found) {
    lists::showPicture(*icon, r.icon);
    lists::showPicture(*frame, "ui", r.look.frame);
    lists::showText(*w(s.name), r.name, r.look.namecolor);
  } else {
    // Widgets keep what was drawn last, so an empty slot has to clear its picture, frame and name
    // explicitly.
    lists::showPicture(*icon, std::nullopt);
    lists::showPicture(*frame, std::nullopt);
    lists::showText(*w(s.name), "", kWhite);
  }
  // A negative particle number means the grade has none; it is passed as no value, as is an empty
  // slot.
  client().get<Effects>().Particle_effect(
      found && r.look.particle >= 0 ? std::optional<int>(r.look.particle) : std::nullopt,
      icon.ptr());
  // True only for a weapon that is held at stage 0. An empty slot is not unforged, so it is
  // neither greyed nor given a forge button.
  const bool unforged = found && !r.forged();
  lists::setBtnGray(icon.get(), unforged);
  lists::setBtnGray(frame.get(), unforged);
  w(s.forge)->setVisible(unforged);
  for (std::size_t k = 0; k < 3; ++k) {
    // At most three stat lines are shown, and none for an unforged weapon. A value of 5 reads
    // "+5%"; unused lines are set to empty text so nothing older remains.
    const WeaponStat* line = !unforged && k < r.shuxing.size() ? &r.shuxing[k] : nullptr;
    w(s.statNames[k])->setString(line ? line->statsname.value_or("") : "");
    w(s.statValues[k])->setString(line ? "+" + std::to_string(line->statsvalue) + "%" : "");
  }
  // An unforged weapon and an empty slot count as grade 2 with no star.
  const std::int64_t grade = found && r.forged() ? r.equipgrade : 2;
  const std::int64_t star = found && r.forged() ? r.star : 0;
  // With grade 3 and two stars, places 1 and 2 get the picture of grade 3 and place 3 the unlit
  // star. A place without a picture is cleared.
  for (int k = 1; k <= 3; ++k) {
    auto place = w(s.stars[static_cast<std::size_t>(k - 1)]);
    if (auto pic = starPicture(grade, star, k)) {
      lists::showPicture(*place, look::kStarAtlas, *pic);
    } else {
      lists::showPicture(*place, std::nullopt);
    }
  }
}

void WeaponOverview::slotMark(int position) {
  // Positions also come from a change notice, so they are checked before they index `kSlots`.
  if (position < 1 || position > kWeaponSlots) return;
  auto mark = w(kSlots[static_cast<std::size_t>(position - 1)].mark);
  if (client().get<SbHandle>().marked(position)) {
    lists::showPicture(*mark, "ui", look::kMark);
  } else {
    lists::showPicture(*mark, std::nullopt);
  }
}

void WeaponOverview::figure() {
  auto& effects = client().get<Effects>();
  auto figure = w(L::KXWidget305);
  const std::int64_t row = school_.value_or(-1) + 1;
  // The figure wears the look only if the box is ticked and the school has a row in FACTION_ACTOR;
  // row 0 is never used. Otherwise the same call is made with no look.
  if (w(L::KXCheckBox300)->isChecked() && school_ && row >= 1 &&
      row < static_cast<std::int64_t>(FACTION_ACTOR.size())) {
    effects.changeEquip_effect(figure.ptr(),
                               std::string(FACTION_ACTOR[static_cast<std::size_t>(row)].equipLook),
                               look::kFigureAction, std::nullopt, std::nullopt, std::nullopt);
  } else {
    effects.changeEquip_effect(figure.ptr(), std::nullopt, look::kFigureAction, std::nullopt,
                               std::nullopt, std::nullopt);
  }
}

// ---------------------------------------------------------------- handlers

void WeaponOverview::onSlot(int slot, host::WidgetEvent) { openForge(slot + 1); }

// The box's state is read afresh in `figure`, so the handler needs nothing from the event.
void WeaponOverview::onFigureChoice(host::WidgetEvent) { figure(); }

void WeaponOverview::onRules(host::WidgetEvent) {
  client().get<Rules>().getEventRule(look::kRulesTopic);
}

void WeaponOverview::openForge(int position) {
  // The flag is set only when the details have come, so a request that never completes leaves the
  // next tap free to ask again. The tapped position travels with the callback, so the forge opens
  // on that slot.
  if (detailsFetched_) {
    detailsCame(position);
    return;
  }
  client().get<SbHandle>().viewDetails(whileOpen(&WeaponOverview::fetched, position));
}

void WeaponOverview::fetched(int position) {
  // Set before the forge opens, so later taps of this opening go straight to `detailsCame`.
  detailsFetched_ = true;
  detailsCame(position);
}

void WeaponOverview::detailsCame(int position) {
  WeaponForge::open(client(), position);
}

}  // namespace pilgrim::treasure

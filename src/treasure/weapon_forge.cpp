/*
 * Draws the forge screen from the records `SbHandle` holds; its own state is two row numbers, the
 * chosen row and the one the list last reported. `onOpen` fills the rows, draws the detail and
 * only then follows the handle's changes. After that a tap moves the choice and redraws the
 * detail, while `redraw` repaints just the part a change names. The action button changes nothing
 * here: it sends a request, and its result comes back as pushes and changes. Records are looked up
 * again by position for each drawing, because a push can replace the whole list.
 */
#include "treasure/weapon_forge.h"

#include <array>
#include <string>
#include <utility>

#include "core/client.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/picture_service.h"
#include "framework/effects/zyhq_manager.h"
#include "framework/formats.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "treasure/weapon_requests.h"

namespace pilgrim::treasure {

namespace {

using L = layouts::sb_02;
using R = layouts::sb_03;
namespace look = forge_look;

constexpr int kEmptyFrame = 447;  // "ui"

// The three labels of one stat line: its name, its present value and the value after the next
// step.
struct StatRow {
  WidgetName<L> name, value, next;
};
constexpr std::array<StatRow, 3> kStats{{
    {L::KXLabel701, L::KXLabel63, L::KXLabel70},
    {L::KXLabel703, L::KXLabel66, L::KXLabel72},
    {L::KXLabel704, L::KXLabel65, L::KXLabel71},
}};

// The widgets of one material cell. The order in `kMaterials` is the slot order, so slot 1 is
// entry 0.
struct MaterialSlot {
  WidgetName<L> icon, frame, count;
};
constexpr std::array<MaterialSlot, WeaponForge::kMaterialSlots> kMaterials{{
    {L::KXWidget1705, L::KXWidget1704, L::KXLabel45},
    {L::KXWidget1711, L::KXWidget1710, L::KXLabel47},
    {L::KXWidget1714, L::KXWidget1713, L::KXLabel48},
}};

// Entry k - 1 is star k. The widget numbers are not in order: the second star is 254 and the third
// 253.
constexpr std::array<WidgetName<R>, 3> kRowStars{R::KXWidget252, R::KXWidget254, R::KXWidget253};

// Where the large figure's particles play, by list position 1-8.
constexpr std::array<host::Point, kWeaponSlots> kParticleAt{{
    {140, 30}, {220, 90}, {190, 75}, {200, 85}, {230, 100}, {215, 100}, {145, 30}, {210, 88},
}};

SbHandle& weapons(Client& c) { return c.get<SbHandle>(); }

// A negative particle number means no particle, which the effects take as an empty optional.
std::optional<int> particleOf(int particle) {
  return particle >= 0 ? std::optional<int>(particle) : std::nullopt;
}

}  // namespace

// The material cells are bound from the icons of `kMaterials`, so the cell number given to `tipOf`
// counts from 0 in that table's order.
void WeaponForge::bind(Binder<WeaponForge, Layout>& b) {
  b.listIndex(L::ListScroll1198.name, "sb_02_ListScroll1198_Event_IndexSelected",
              &WeaponForge::onListIndex);
  b.checkState(L::KXCheckBox1365.name, "sb_02_KXCheckBox1365_CheckStateChangedScript",
               &WeaponForge::onExtra);
  kit::TipCells<Layout>::bind(b, "sb_02_KXWidget1705_Event_TouchUpInside", kMaterials,
                              &MaterialSlot::icon);
  b.touch(L::KXWidget1202, TouchEvent::UpInside, "sb_02_KXWidget1202_Event_TouchUpInside",
          &WeaponForge::onAction);
  b.touch(L::KXWidget414, TouchEvent::UpInside, "sb_02_KXWidget414_Event_TouchUpInside",
          &WeaponForge::onResource);
  b.touch(L::KXWidget1197, TouchEvent::UpInside, "sb_02_KXWidget1197_Event_TouchUpInside",
          &WeaponForge::onBack);
}

void WeaponForge::bindRow(Binder<WeaponForge, Row>& b) {
  b.touch(R::KXWidget1200, TouchEvent::DownUpNoDrag, "sb_03_KXWidget1200_Event_TouchDownUp_NoDrag",
          &WeaponForge::onRow);
}

// `position` counts from 1 and the rows from 0. Both row numbers start equal, so a tap on the row
// already chosen does nothing until the list reports another one.
void WeaponForge::onOpen(int position) {
  auto& c = client();
  chosen_ = position - 1;
  lastReported_ = chosen_;
  c.get<ZyhqManager>().attach(*this, w(L::KXWidget414));
  c.get<ZyhqManager>().zyhq_qiehuan(look::kMaterialRow);
  const auto& list = weapons(c).sbMagical().weapons;
  const int n = static_cast<int>(list.size());
  auto rows = w(L::ListScroll1198);
  auto me = self();
  lists::fillRows<Row>(c, *rows, n, [&](const FormOf<Row>& row, int) {
    bindForm(c, row, me, &WeaponForge::bindRow);
  });
  for (int i = 0; i < n; ++i) drawRow(i);
  // Marks are held for each of the fixed positions, even when the list is shorter; `rowMark` skips
  // a position that has no row.
  for (int p = 1; p <= kWeaponSlots; ++p) rowMark(p);
  if (n > 0) {
    highlight();
    // The chosen position may lie beyond the list, as for an empty slot of the overview; the list
    // then stays unscrolled and the detail is drawn empty.
    if (chosen_ >= 0 && chosen_ < n) c.get<Effects>().getMoveAction(0, *rows, chosen_, 0.0);
  }
  detail(0);
  // Following starts after the first full drawing, so a change finds the rows already filled.
  follow(weapons(c).changes);
}

void WeaponForge::redraw(const WeaponChange& what) {
  switch (what.kind) {
    // Mode 1 redraws the numbers and texts without restarting the figure's animation on every
    // count push.
    case WeaponChange::Kind::Materials: detail(1); break;
    case WeaponChange::Kind::Marks:
      for (int p : what.positions) rowMark(p);
      break;
    case WeaponChange::Kind::Raised: raised(what.id); break;
  }
}

const WeaponRecord* WeaponForge::chosenWeapon() const {
  return weapons(client()).weaponAt(chosen_ + 1);
}

// ---------------------------------------------------------------- the list

void WeaponForge::drawRow(int row) {
  const WeaponRecord* wp = weapons(client()).weaponAt(row + 1);
  auto node = w(L::ListScroll1198)->getNodeByIndex(row);
  if (!wp || !node) return;
  FormOf<Row> r(node);
  auto icon = r.w(R::KXWidget87), frame = r.w(R::KXWidget86);
  lists::showPicture(*icon, wp->icon, look::kRowScale);
  lists::showPicture(*frame, "ui", wp->look.frame_small);
  lists::showText(*r.w(R::KXLabel89), wp->name, wp->look.namecolor);
  Effects::ParticleOptions particle;
  particle.scaleX = look::kRowScale;
  particle.scaleY = look::kRowScale;
  client().get<Effects>().Particle_effect(particleOf(wp->look.particle), icon.ptr(), particle);
  const bool forged = wp->forged();
  r.w(R::KXLabel91)->setVisible(!forged);
  lists::setBtnGray(icon.get(), !forged);
  lists::setBtnGray(frame.get(), !forged);
  // The stage text is emptied for an unforged weapon, because the same row may be drawn again
  // after its weapon changes.
  r.w(R::KXLabel225)->setString(forged ? std::to_string(wp->jie) + "阶" : "");
  for (int k = 1; k <= 3; ++k) {
    auto star = r.w(kRowStars[static_cast<std::size_t>(k - 1)]);
    star->setVisible(forged);
    // At stage 6 the grade is 3 with one star: star 1 shows picture 12, stars 2 and 3 the unlit
    // picture 10. A grade without a picture clears the star.
    if (auto pic = starPicture(wp->equipgrade, wp->star, k); forged && pic) {
      lists::showPicture(*star, look::kAtlas, *pic);
    } else {
      lists::showPicture(*star, std::nullopt);
    }
  }
}

void WeaponForge::rowMark(int position) {
  auto node = w(L::ListScroll1198)->getNodeByIndex(position - 1);
  if (!node) return;
  auto mark = FormOf<Row>(node).w(R::KXWidget88);
  if (weapons(client()).marked(position)) {
    lists::showPicture(*mark, "ui", look::kMark, look::kRowScale);
  } else {
    lists::showPicture(*mark, std::nullopt);
  }
}

// Repaints each row rather than two, so the row chosen before loses its highlight without being
// remembered.
void WeaponForge::highlight() {
  auto rows = w(L::ListScroll1198);
  for (int i = 0; i < rows->getListNodeCount(); ++i) {
    lists::showPicture(*FormOf<Row>(rows->getNodeByIndex(i)).w(R::KXWidget1200), look::kAtlas,
                       i == chosen_ ? look::kChosenRow : look::kOtherRow);
  }
}

// ---------------------------------------------------------------- the detail

void WeaponForge::figure(const WeaponRecord& wp, bool forgedLook) {
  auto& c = client();
  auto fig = w(L::KXWidget1384);
  // The old particles go before any return below; otherwise a weapon that is unforged or has no
  // figure would keep those of the weapon drawn before it.
  lists::removeChildrenByTag(*fig, look::kFirstParticleTag);
  lists::removeChildrenByTag(*fig, look::kSecondParticleTag);
  // The skeleton is named by the server: only a plain name is drawn.
  if (!wp.bigskeleton || wp.bigskeleton->empty() ||
      !acceptPlainName(c, "divine weapon figure", *wp.bigskeleton)) {
    lists::showPicture(*fig, std::nullopt);
    return;
  }
  actions::setBtnSkeletonAniState(c, *fig, 0, *wp.bigskeleton,
                                  forgedLook ? look::kForgedLook : look::kUnforgedLook, 0, 0, true);
  // Particles belong to the forged look only. The range check also guards `kParticleAt`, which is
  // indexed by the chosen row.
  if (!forgedLook || chosen_ < 0 || chosen_ >= kWeaponSlots) return;
  const host::Point at = kParticleAt[static_cast<std::size_t>(chosen_)];
  auto& particles = c.host().particleUtils();
  for (auto [id, tag] : {std::pair{look::kFirstParticle, look::kFirstParticleTag},
                         std::pair{look::kSecondParticle, look::kSecondParticleTag}}) {
    if (auto p = particles.playParticleWithId(id, fig.get(), at.x, at.y)) {
      // The tag is what lets the next call find and remove this particle.
      p->setTag(tag);
      p->setScaleX(1);
      p->setScaleY(1);
    }
  }
}

// Slots count from 1, and null means the slot is drawn empty. An unforged weapon takes its slots
// straight from the forging list. For a forged one with `refinesize` 1, slot 1 is `refine[0]`,
// slot 2 is empty and slot 3 is the extra material.
const WeaponMaterial* WeaponForge::materialIn(const WeaponRecord& wp, int slot) const {
  const auto k = static_cast<std::size_t>(slot - 1);
  if (!wp.forged()) return k < wp.forge.size() ? &wp.forge[k] : nullptr;
  // The first two slots hold the ordinary materials the record counts, the third its extra one.
  if (slot == kMaterialSlots) return wp.extraMaterial();
  if (static_cast<std::int64_t>(slot) > wp.refinesize || k >= wp.refine.size()) return nullptr;
  return &wp.refine[k];
}

// A null material clears the icon, particle and count and puts the empty frame back, so nothing of
// the previous weapon stays in the cell.
void WeaponForge::materialSlot(int slot, const WeaponMaterial* m) {
  const MaterialSlot& s = kMaterials[static_cast<std::size_t>(slot - 1)];
  auto icon = w(s.icon), frame = w(s.frame);
  auto& effects = client().get<Effects>();
  if (!m) {
    lists::showPicture(*icon, std::nullopt);
    lists::showPicture(*frame, "ui", kEmptyFrame);
    effects.Particle_effect(std::nullopt, icon.ptr());
    w(s.count)->setString("");
    return;
  }
  lists::showPicture(*icon, m->icon);
  lists::showPicture(*frame, "ui", m->frame);
  effects.Particle_effect(particleOf(m->particle), icon.ptr());
  // An unknown count is not zero: with 5 needed it reads "/5" in white, whereas 3 owned reads
  // "3/5" in red and 5 owned "5/5" in white.
  const auto owned = weapons(client()).owned(m->id);
  const std::string text =
      (owned ? std::to_string(*owned) : std::string()) + "/" + std::to_string(m->num);
  lists::showText(*w(s.count), text, owned && *owned < m->num ? look::kRed : look::kWhite);
}

// The check box picks between the two refine texts, so this runs both with the whole detail and
// alone when the box is toggled.
void WeaponForge::description() {
  const WeaponRecord* wp = chosenWeapon();
  if (!wp || !wp->forged()) {
    w(L::KXLabel1370)->setString("");
    return;
  }
  w(L::KXLabel1370)->setString(w(L::KXCheckBox1365)->isChecked() ? wp->refinedesc2
                                                                 : wp->refinedesc);
}

void WeaponForge::detail(int mode) {
  auto& c = client();
  // Stands in when the chosen position has no weapon, so `wp` can be read below without null
  // checks. It is static because `wp` refers to it.
  static const WeaponRecord kNone{};
  const WeaponRecord* found = chosenWeapon();
  const WeaponRecord& wp = found ? *found : kNone;
  if (!found) {
    figure(wp, false);
  } else if (mode == 1) {
    // Stage 1 is the stage a weapon has just after forging, so its figure must change to the
    // forged look. At other stages the figure already shown is kept.
    if (wp.jie == 1) figure(wp, true);
  } else {
    figure(wp, wp.forged());
  }
  // The name as one span of rich text, its markup escaped.
  auto holder = w(L::KXWidget778);
  // Emptied even when no weapon is found, so the name of the previous choice does not stay.
  holder->removeAllChildren();
  if (found) {
    const int colour = wp.look.namecolor;
    richtext::creatTextPicInNode(
        c, *holder,
        richtext::paragraph({{wp.name, look::kNameSize, formats::ConvertRGB(colour)}}));
  }
  // A weapon at its top stage, and a position without a weapon, take no action.
  auto action = w(L::KXWidget1202);
  const bool active = found && !wp.atTop();
  lists::setBtnGray(action.get(), !active);
  action->setTouchEnabled(active);
  // A forged weapon is refined and an unforged one forged; this one flag picks the title, the
  // button's text, the widgets shown and how the stats read.
  const bool refining = found && wp.forged();
  lists::showPicture(*w(L::KXWidget1379), look::kAtlas,
                     refining ? look::kRefineTitle : look::kForgeTitle);
  // The combat power comes with the detail push, so a weapon known only from the list shows 0.
  w(L::KXLabel1383)->setString(refining ? std::to_string(wp.zhandouli.value_or(0)) : "--");
  w(L::KXLabel1204)->setString(refining ? "精炼" : "锻造");
  for (auto widget : {w(L::KXWidget1716), w(L::KXWidget1201), w(L::KXCheckBox1365)}) {
    widget->setVisible(refining);
  }
  description();
  for (int k = 1; k <= kMaterialSlots; ++k) materialSlot(k, found ? materialIn(wp, k) : nullptr);
  // The lines are fixed and the stats are not: a line without a stat is cleared, and stats past
  // the last line are not drawn.
  for (std::size_t k = 0; k < kStats.size(); ++k) {
    const WeaponStat* line = k < wp.shuxing.size() ? &wp.shuxing[k] : nullptr;
    const StatRow& s = kStats[k];
    if (!line) {
      for (auto name : {s.name, s.value, s.next}) w(name)->setString("");
      continue;
    }
    w(s.name)->setString(line->statsname.value_or(""));
    if (refining) {
      w(s.value)->setString(std::to_string(line->statsvalue) + "%");
      // A present value of 5 and a next one of 7 read "5%" and "-->7%". At the top level the next
      // value is replaced by a fixed text, and no next value is pushed with it.
      w(s.next)->setString(wp.isMAX.value_or(0) == 0
                               ? "-->" + std::to_string(line->nextvalue.value_or(0)) + "%"
                               : " 已满级");
    } else {
      // Before forging, the stat's value is what forging will give, so it stands in the next
      // column: a value of 5 reads "--" and "-->5%".
      w(s.value)->setString("--");
      w(s.next)->setString("-->" + std::to_string(line->statsvalue) + "%");
    }
  }
}

// Redraws the row alone, since forging or refining can change its stage, stars, frame and grey
// state. The detail is redrawn by the change that the material push notifies.
void WeaponForge::raised(std::int64_t id) {
  const auto& list = weapons(client()).sbMagical().weapons;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].id == id) drawRow(static_cast<int>(i));
  }
}

// ---------------------------------------------------------------- handlers

void WeaponForge::onListIndex(host::WidgetEvent ev) { lastReported_ = ev.index; }

// The row is taken from the list's own report, not from this event, so `onListIndex` must have run
// first for the tapped row. Tapping the chosen row again changes nothing and leaves the figure's
// animation alone.
void WeaponForge::onRow(host::WidgetEvent) {
  if (lastReported_ == chosen_) return;
  chosen_ = lastReported_;
  highlight();
  detail(0);
}

void WeaponForge::onExtra(host::WidgetEvent) { description(); }

std::optional<kit::Tip> WeaponForge::tipOf(int cell) {
  const WeaponRecord* wp = chosenWeapon();
  if (!wp || cell >= kMaterialSlots) return std::nullopt;
  const WeaponMaterial* m = materialIn(*wp, cell + 1);
  // An entry made from a counts-only push has no name or description to show.
  if (!m || m->countOnly) return std::nullopt;
  return kit::Tip{m->name, formats::ConvertRGB(m->namecolor), m->desc};
}

// The callback is empty because the screen hears the result through `changes`. The weapon's state
// picks the request, and the check box counts only for refining, as it is hidden while the weapon
// is unforged.
void WeaponForge::onAction(host::WidgetEvent) {
  const WeaponRecord* wp = chosenWeapon();
  if (!wp) return;
  if (wp->forged()) {
    weapons(client()).forgeOrRefine({}, wp->id, weapon_requests::kRefine,
                                    w(L::KXCheckBox1365)->isChecked() ? 1 : 0);
  } else {
    weapons(client()).forgeOrRefine({}, wp->id, weapon_requests::kForge, 0);
  }
}

void WeaponForge::onResource(host::WidgetEvent) {
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseOthers,
                                           QuickEntryId::ResourceSources,
                                           {Value(look::kMaterialResource)});
}

void WeaponForge::onBack(host::WidgetEvent) { close(); }

}  // namespace pilgrim::treasure

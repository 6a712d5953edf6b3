/*
 * Draws six seats and a list of fields from the pet formation record held by PetHandle, and turns
 * drags between seats into moves. onOpen fills the fields, draws the seats and then builds the
 * drag grid, which calls back through lift, lifted, putBack, dropping, missed and moved. moved
 * changes the widgets and the record first and sends afterwards; movedDone then redraws from the
 * record. Grid cells count from 0 and seats from 1, so each of these callbacks adds 1. Without a
 * record, no seat is drawn and no pet can be lifted.
 */
#include "pet/embattle.h"

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "pet/pet_handle.h"

namespace pilgrim::pet {

namespace {

using L = layouts::cw_bz;
using R = layouts::cw_bzliebiao;

constexpr int kFigurePicture = 2;
constexpr int kDropSound = 3;
constexpr int kPressedOffset = 5;  // the active field's pressed icon follows its normal one
constexpr int kTipsTextSize = 20;
constexpr const char* kAtlas = "chongwu";
constexpr float kFighterAnchorY = 0.4f;

// Each seat's widgets, in seat order; the touch area takes the drag.
struct SeatWidgets {
  WidgetName<L> touch;
  WidgetName<L> figure, holder, name, fighter, attack;
};
// Entry 0 is seat 1, and the values follow the member order of SeatWidgets. Two swapped names of
// the same type would still compile and drive the wrong widget.
constexpr std::array<SeatWidgets, kSeats> kSeatW{{
    {L::KXWidget566, L::KXWidget567, L::KXWidget549, L::KXLabel47, L::KXWidget471,
     L::KXWidget125},
    {L::KXWidget560, L::KXWidget561, L::KXWidget548, L::KXLabel46, L::KXWidget473,
     L::KXWidget123},
    {L::KXWidget555, L::KXWidget557, L::KXWidget539, L::KXLabel44, L::KXWidget475,
     L::KXWidget121},
    {L::KXWidget568, L::KXWidget569, L::KXWidget550, L::KXLabel48, L::KXWidget467,
     L::KXWidget127},
    {L::KXWidget570, L::KXWidget571, L::KXWidget551, L::KXLabel49, L::KXWidget469,
     L::KXWidget129},
    {L::KXWidget572, L::KXWidget573, L::KXWidget552, L::KXLabel50, L::KXWidget477,
     L::KXWidget131},
}};

// seat must be 1 to kSeats: 1 reads entry 0, 6 reads entry 5, and 0 would turn into a huge index.
const SeatWidgets& seatW(int seat) { return kSeatW[static_cast<std::size_t>(seat - 1)]; }

// The drop grid of the seats: the pet figures' own rectangles, nothing to take a pet off onto,
// the highlight at half size.
kit::SwapGridSettings seatGrid() {
  kit::SwapGridSettings s;
  s.margin = 0;
  s.listArea = false;
  s.highlightScale = 0.5f;
  s.dressedHero = false;
  return s;
}

}  // namespace

void EmbattleScreen::bind(Binder<EmbattleScreen, Layout>& b) {
  // The touches are bound to the member grid_ and not to a grid object, as the grid itself is made
  // in measureSeats when the screen opens.
  kit::SwapGrid::bind(b, kSeatW, &SeatWidgets::touch,
                      {"PetFormation_TouchDown", "PetFormation_TouchDragInside",
                       "PetFormation_TouchDragOutside", "PetFormation_TouchUpInside",
                       "PetFormation_TouchUpOutside"},
                      &EmbattleScreen::grid_);
  b.listIndex(L::ListScroll110, "petFormationField_IndexSelected", &EmbattleScreen::onFieldIndex);
  b.touch(L::KXWidget346, TouchEvent::UpInside, "PetFormationClose_TouchUpInside",
          &EmbattleScreen::onClose);
}

void EmbattleScreen::bindRow(Binder<EmbattleScreen, Row>& b) {
  b.touch(R::KXWidget147, TouchEvent::Down, "petFormationField_TouchDown",
          &EmbattleScreen::onFieldDown);
  b.touch(R::KXWidget147, TouchEvent::UpInside, "petFormationField_TouchUpInside",
          &EmbattleScreen::onFieldUp);
  b.touch(R::KXWidget147, TouchEvent::UpOutside, "petFormationField_TouchUpOutside",
          &EmbattleScreen::onFieldUp);
}

void EmbattleScreen::petFormationOpen(Client& client) { open(client); }

PetHandle& EmbattleScreen::handle() const { return client().get<PetHandle>(); }

const PetFormationRecord* EmbattleScreen::record() const {
  const auto& r = handle().petFormationData();
  return r ? &*r : nullptr;
}

const SeatPet* EmbattleScreen::petOn(int seat) const {
  const PetFormationRecord* r = record();
  return r ? r->petOn(seat) : nullptr;
}

void EmbattleScreen::onOpen() {
  fillFields();
  drawSeats();
  measureSeats();
}

void EmbattleScreen::fillFields() {
  const PetFormationRecord* r = record();
  if (!r) return;
  auto list = w(L::ListScroll110);
  // Emptied first, so filling again does not add the rows twice.
  list->removeListNodeAll();
  int index = 0;
  for (const PetField& field : r->fields) {
    auto row = makeForm<Row>(client());
    if (!row) break;
    bindForm(client(), row, self(), &EmbattleScreen::bindRow);
    list->insertNodeByIndex(row.form(), index++);
    lists::showPicture(*row.w(R::KXWidget257), kAtlas, static_cast<int>(field.nameIconId));
    auto icon = row.w(R::KXWidget147);
    const int id = static_cast<int>(field.iconId);
    if (field.id == r->activeFieldId) {
      // With iconId 12 the active field shows 12 and, while pressed, 17; the other fields get a
      // single greyed picture.
      lists::setBtnBackground(icon.get(), id, id + kPressedOffset, kAtlas);
    } else {
      lists::showPicture(*icon, kAtlas, id);
      lists::setBtnGray(icon.get(), true);
    }
  }
  if (index > 1) list->RefreshLayout();
}

void EmbattleScreen::measureSeats() {
  // SwapGrid::Owner is a private base, so the cast has to be made inside a member function;
  // std::make_unique could not convert *this itself.
  grid_ = std::make_unique<kit::SwapGrid>(client(), static_cast<kit::SwapGrid::Owner&>(*this),
                                         seatGrid());
  std::vector<host::WidgetPtr> figures;
  // The order of this list fixes the cell numbers: cell 0 is the figure of seat 1, which the
  // callbacks rely on.
  for (const auto& seat : kSeatW) figures.push_back(w(seat.figure));
  grid_->measure(figures, nullptr, client().scriptScaleX, client().scriptScaleY);
  grid_->setHolders(holders());
  grid_->setPictureParent(form.get());
}

std::vector<host::WidgetPtr> EmbattleScreen::holders() const {
  std::vector<host::WidgetPtr> out;
  for (const auto& seat : kSeatW) out.push_back(w(seat.holder));
  return out;
}

void EmbattleScreen::showPet(int seat, const std::string& actor) {
  auto figure = w(seatW(seat).figure);
  client().get<Effects>().SetAnimationPicture(figure, actor, kFigurePicture);
  figure->setVisible(true);
}

void EmbattleScreen::drawSeats() {
  const PetFormationRecord* r = record();
  if (!r) return;
  auto& effects = client().get<Effects>();
  for (int seat = 1; seat <= kSeats; ++seat) {
    const SeatWidgets& sw = seatW(seat);
    // Fighters are stored by position, seat 1 at index 0, while a pet is looked up by the seat it
    // holds.
    const SeatFighter& f = r->objs[static_cast<std::size_t>(seat - 1)];
    auto fighter = w(sw.fighter);
    if (f.isHave) {
      fighter->setAnchorPoint({0, kFighterAnchorY});
      if (f.isHero == 1) {
        // The hero wears his own school, weapon glow and wing.
        if (acceptPlainName(client(), "embattle hero actor name", f.actorname)) {
          effects.changeEquip_effect(fighter, f.actorname, kFigurePicture, std::nullopt,
                                     std::nullopt, std::nullopt);
        }
      } else {
        effects.SetAnimationPicture(fighter, f.actorname, kFigurePicture);
      }
      fighter->setVisible(true);
      w(sw.attack)->setVisible(f.isAttack == 1);
    } else {
      fighter->setVisible(false);
      w(sw.attack)->setVisible(false);
    }
    auto name = w(sw.name);
    // Cleared first, so a seat that has lost its pet keeps no old name.
    name->setString("");
    if (const SeatPet* p = r->petOn(seat)) {
      showPet(seat, p->actorname);
      lists::showText(*name, p->name, p->equipColor);
      name->setVisible(true);
    }
  }
  lists::showText(*w(L::KXLabel449), r->curEmbattle);
  lists::showText(*w(L::KXLabel450), r->activeFieldName);
}

// ----------------------------------------------------------------- the gesture on a seat

std::optional<kit::SwapGrid::Figure> EmbattleScreen::lift(int cell, bool) {
  const SeatPet* pet = petOn(cell + 1);
  if (!pet) return std::nullopt;
  return kit::SwapGrid::Figure{pet->actorname, std::nullopt};
}

void EmbattleScreen::lifted(int cell) {
  // The pet is lifted off its seat with its name until the release.
  w(seatW(cell + 1).figure)->setVisible(false);
  w(seatW(cell + 1).name)->setVisible(false);
}

void EmbattleScreen::showAgain(int seat) {
  w(seatW(seat).figure)->setVisible(true);
  w(seatW(seat).name)->setVisible(true);
}

void EmbattleScreen::putBack(int cell, bool) {
  if (!petOn(cell + 1)) return;
  client().get<AudioPlayer>().playId(kDropSound);
  showAgain(cell + 1);
}

void EmbattleScreen::dropping(int cell) {
  if (petOn(cell + 1)) client().get<AudioPlayer>().playId(kDropSound);
}

void EmbattleScreen::missed(int from, bool held) {
  // Unlike putBack this plays no sound, and it restores the seat only when the pet was held.
  if (held && petOn(from + 1)) showAgain(from + 1);
}

void EmbattleScreen::moved(int fromCell, int toCell) {
  const int from = fromCell + 1, to = toCell + 1;
  const SeatPet* mover = petOn(from);
  if (!mover) return;
  // Null for an empty target seat, which makes this a plain move instead of a swap.
  const SeatPet* other = petOn(to);
  // mover and other point into the record, so all reading from them is finished before movePetSeat
  // changes it.
  const std::string moverActor = mover->actorname, moverName = mover->name;
  showPet(to, moverActor);
  // The name keeps the colour its label had until the seats are drawn again; it shows even on
  // a seat whose label an earlier move left hidden.
  auto toName = w(seatW(to).name);
  toName->setString(moverName);
  toName->setVisible(true);
  if (other) {
    const std::string otherActor = other->actorname, otherName = other->name;
    showPet(from, otherActor);
    auto fromName = w(seatW(from).name);
    fromName->setString(otherName);
    fromName->setVisible(true);
  } else {
    // With nobody to swap in, only the figure is hidden here; lifted hid the name when the drag
    // began.
    w(seatW(from).figure)->setVisible(false);
  }
  handle().movePetSeat(from, to);
  // The record counts seats from 1 and the request from 0: a move from seat 2 to seat 5 calls
  // movePetSeat(2, 5) and sends 1 and 4.
  handle().sendChangePetPosition(from - 1, to - 1, whileOpen(&EmbattleScreen::movedDone));
}

// Redrawing also gives each name the equipColor of its new pet, as moved changes only the text.
void EmbattleScreen::movedDone() { drawSeats(); }

// ----------------------------------------------------------------- the fields

void EmbattleScreen::onFieldDown(host::WidgetEvent ev) {
  const PetFormationRecord* r = record();
  // fieldIndex_ comes from the list's last index event, so it is checked against the current
  // record: with 3 fields, 0 to 2 pass. The sign is tested before the cast, which would turn -1
  // into a huge number.
  if (!r || fieldIndex_ < 0 || static_cast<std::size_t>(fieldIndex_) >= r->fields.size()) return;
  const PetField& f = r->fields[static_cast<std::size_t>(fieldIndex_)];
  client().get<Dialogs>().popTipsForm(self(), f.name, host::Color3{255, 255, 255},
                                      richtext::plainSpan(f.desc, kTipsTextSize), ev.x, ev.y);
}

void EmbattleScreen::onFieldUp(host::WidgetEvent) { client().get<Dialogs>().tips_close(*this); }

void EmbattleScreen::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::pet

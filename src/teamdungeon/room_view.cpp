/*
 * Draws single cells and seats of a dungeon room into widgets the caller hands over, and carries
 * the figure a captain drags between cells. Drawing keeps no state: each call sets the widgets
 * from the record it is given. A drag is measured first, then begun on a cell, followed as the
 * finger moves and finally cancelled. Its callers count cells from 0 while the grid beneath counts
 * from 1, and `CellDrag` converts between the two.
 */
#include "teamdungeon/room_view.h"

#include <string>

#include "core/client.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/widgets/lists.h"

namespace pilgrim::teamdungeon {

namespace {

constexpr const char* kAtlas = "huodong";
constexpr int kEmptyCellPicture = 252;
constexpr int kRemove = 199, kRemovePressed = 200;
constexpr int kSummon = 201, kSummonPressed = 202;
constexpr int kFigureAction = 2;

lineup::SlotGridSettings cellGrid() {
  lineup::SlotGridSettings s;
  s.margin = 0;
  s.listArea = false;
  s.highlightAt = {78, 46};
  s.strictEdges = true;
  return s;
}

}  // namespace

// An empty cell hides its figure and plate and shows marker 252, the picture after the seat
// markers 249 to 251. An occupied cell with a refused actor name loses only the figure; plate,
// power and marker are still drawn.
void drawRoomCell(Client& client, const CellView& view, const std::optional<CellUnit>& unit,
                  std::string_view what) {
  if (!unit) {
    view.figure->setVisible(false);
    view.plate->setVisible(false);
    lists::setPicture(view.marker.get(), kAtlas, kEmptyCellPicture);
    return;
  }
  auto& figure = *view.figure;
  figure.setAnchorPoint({0, 0.5f});
  auto& effects = client.get<Effects>();
  if (!acceptPlainName(client, std::string(what) + " figure", unit->actor)) {
    figure.setVisible(false);
  } else {
    if (unit->hero) {
      effects.changeEquip_effect(view.figure.ptr(), unit->actor, kFigureAction, unit->hero->school,
                                 unit->hero->weapon, unit->hero->wing);
    } else {
      effects.SetAnimationPicture(view.figure.ptr(), unit->actor, kFigureAction);
    }
    figure.setVisible(true);
  }
  view.plate->setVisible(true);
  lists::showText(*view.power, std::to_string(unit->fight));
  lists::setPicture(view.marker.get(), kAtlas, unit->marker);
}

// Seats are redrawn in place, so both branches undo what the other may have shown.
void drawRoomSeat(Client& client, const SeatView& v, const Seat& s, bool own, bool captain,
                  const SeatRules& rules, std::string_view owner) {
  if (!s.member) {
    for (const WidgetRef* name : {&v.name, &v.petName, &v.fourth, &v.ready, &v.captain, &v.change,
                                  &v.avatar, &v.caption}) {
      (*name)->setVisible(false);
    }
    v.empty1->setVisible(true);
    v.empty2->setVisible(true);
    v.button->setVisible(true);
    // One button serves both purposes, so its pictures are set again whenever the seat changes
    // between empty and taken.
    if (rules.captainRemoves) lists::setBtnBackground(v.button.get(), kSummon, kSummonPressed, kAtlas);
    return;
  }
  v.empty1->setVisible(false);
  v.empty2->setVisible(false);
  v.change->setVisible(own);
  // Only a captain looking at another member's seat gets the remove button, and only where the
  // rules allow it.
  const bool remove = rules.captainRemoves && !own && captain;
  v.button->setVisible(remove);
  if (remove) lists::setBtnBackground(v.button.get(), kRemove, kRemovePressed, kAtlas);
  v.captain->setVisible(s.captain);
  // The captain's own ready state is never marked.
  v.ready->setVisible(!s.captain && s.ready);
  client.get<UpLoadManager>().addNodePic(s.pic, v.avatar.ptr(), std::string(owner));
  v.avatar->setVisible(true);
  lists::showText(*v.name, s.name, s.nameColor);
  v.name->setVisible(true);
  if (rules.fourthShownWithMember) v.fourth->setVisible(true);
  // A partner counts as present when the name is set at all, even if it is an empty text.
  const bool partner = s.petName.has_value();
  if (partner) lists::showText(*v.petName, *s.petName, s.petNameColor);
  v.petName->setVisible(partner);
  v.caption->setVisible(partner);
}

// ----------------------------------------------------------------- the captain's drag

CellDrag::CellDrag(Client& client) : client_(client), grid_(client, cellGrid()) {}

void CellDrag::measure(const std::vector<host::WidgetPtr>& hits) {
  auto& game = client_.host().game();
  grid_.measure(hits, nullptr, game.getGameScreenScaleX(), game.getGameScreenScaleY());
}

bool CellDrag::begin(host::Widget& form, int cell, const std::optional<CellUnit>& unit,
                     host::Point p, bool highlight, const std::vector<host::WidgetPtr>& markers) {
  // Stored before the check, so the source is known even when nothing can be lifted.
  source_ = cell;
  holding_ = unit && isPlainPictureName(unit->actor);
  if (!holding_) return false;
  // The picture is made once per drag; `cancel` removes it, and the next `begin` makes a new one.
  if (!grid_.hasPicture()) {
    std::optional<lineup::FormationSlotGrid::HeroLook> look;
    if (unit->hero) look = {unit->hero->school, unit->hero->weapon, unit->hero->wing};
    grid_.createPicture(form, unit->actor, look);
  }
  follow(p, highlight, markers);
  return true;
}

void CellDrag::follow(host::Point p, bool highlight, const std::vector<host::WidgetPtr>& markers) {
  auto& game = client_.host().game();
  grid_.placePicture(p, game.getGameScreenScaleX(), game.getGameScreenScaleY());
  // The mark stays on the source while the finger is over no cell.
  if (!highlight) return;
  // The grid counts from 1: with source 2 and the finger over no cell, cell 3 is lit, which is the
  // source itself.
  grid_.highlightCell(grid_.cellAt(p).value_or(source_ + 1), markers);
}

std::optional<int> CellDrag::cellAt(host::Point p) const {
  const auto cell = grid_.cellAt(p);
  if (!cell) return std::nullopt;
  return *cell - 1;
}

// The highlight goes in either case; the result says whether a figure was being carried.
bool CellDrag::cancel() {
  grid_.removeHighlight();
  if (!grid_.hasPicture()) return false;
  grid_.removePicture();
  return true;
}

}  // namespace pilgrim::teamdungeon

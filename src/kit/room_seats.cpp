/*
 * Draws a room's cells and seats from the values passed in and supplies the grid settings for the
 * cells. Both draw functions keep no state and have one path for an empty place and one for a
 * taken place. Each path sets again the widgets the other has shown or hidden, so the same widgets
 * can be redrawn as people come and go.
 */
#include "kit/room_seats.h"

#include <string>

#include "core/client.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/widgets/lists.h"

namespace pilgrim::kit {

namespace {

constexpr const char* kAtlas = "huodong";
constexpr int kEmptyCellPicture = 252;
constexpr int kRemove = 199, kRemovePressed = 200;
constexpr int kSummon = 201, kSummonPressed = 202;
constexpr int kFigureAction = 2;

}  // namespace

SwapGridSettings roomCells() {
  SwapGridSettings s;
  s.margin = 0;
  s.listArea = false;
  s.highlightAt = {78, 46};
  s.strictEdges = true;
  s.liftOnMove = false;
  s.markStaysOnSource = true;
  s.holdsWhileMoving = true;
  return s;
}

void drawRoomCell(Client& client, const CellView& view, const std::optional<CellUnit>& unit,
                  std::string_view what) {
  // The marker is drawn on both paths, because an empty cell replaces the unit's picture with its
  // own.
  if (!unit) {
    view.figure->setVisible(false);
    view.plate->setVisible(false);
    lists::setPicture(view.marker.get(), kAtlas, kEmptyCellPicture);
    return;
  }
  auto& figure = *view.figure;
  figure.setAnchorPoint({0, 0.5f});
  auto& effects = client.get<Effects>();
  // A refused actor name hides the figure alone; the plate, the power and the marker are still
  // drawn.
  if (!acceptPlainName(client, std::string(what) + " figure", unit->actor)) {
    figure.setVisible(false);
  } else {
    // A hero's figure is also built from school, weapon and wing, any other unit's from the actor
    // name alone. Both use the same action.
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
    // One button serves both kinds of seat, to summon on an empty one and to remove on a taken
    // one, so its picture is set anew on each path. Without captainRemoves the picture is left
    // alone.
    if (rules.captainRemoves) lists::setBtnBackground(v.button.get(), kSummon, kSummonPressed, kAtlas);
    return;
  }
  v.empty1->setVisible(false);
  v.empty2->setVisible(false);
  v.change->setVisible(own);
  // The captain argument is separate from s.captain: the first lets the remove button show, the
  // second shows the captain mark on this seat. With captainRemoves set and captain true, the
  // button shows on the others' seats and stays hidden on the own one.
  const bool remove = rules.captainRemoves && !own && captain;
  v.button->setVisible(remove);
  if (remove) lists::setBtnBackground(v.button.get(), kRemove, kRemovePressed, kAtlas);
  v.captain->setVisible(s.captain);
  // A captain's seat doesn't show the ready mark, even when s.ready is set.
  v.ready->setVisible(!s.captain && s.ready);
  client.get<UpLoadManager>().addNodePic(s.pic, v.avatar.ptr(), std::string(owner));
  v.avatar->setVisible(true);
  lists::showText(*v.name, s.name, s.nameColor);
  v.name->setVisible(true);
  // Without this rule the widget is left as it was, which after an empty seat means hidden.
  if (rules.fourthShownWithMember) v.fourth->setVisible(true);
  const bool partner = s.petName.has_value();
  // The text is written only when there is a partner; otherwise the old text stays in the widget,
  // which is hidden with its caption.
  if (partner) lists::showText(*v.petName, *s.petName, s.petNameColor);
  v.petName->setVisible(partner);
  v.caption->setVisible(partner);
}

}  // namespace pilgrim::kit

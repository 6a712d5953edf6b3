/*
 * Shows the team room and the partner picker, drawing both from records held elsewhere and turning
 * touches into requests. The room subscribes to the team record's changes when it opens, and each
 * change then redraws one seat, one cell, the ready button or the whole room. The drag grid calls
 * back into the room to ask whether a touch counts, which figure to lift and what to do on
 * release; a move is only requested, and the record stays as it is until the server's change
 * arrives. The picker lists the partners, remembers the selected row and sends that partner's id
 * for either the team or the couple room.
 */
#include "teamdungeon/room_screen.h"

#include <array>
#include <string>
#include <utility>

#include "activity/hub.h"
#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/screens.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "messages/roll_messages.h"
#include "role/role_handle.h"
#include "teamdungeon/partner_picker.h"

namespace pilgrim::teamdungeon {

namespace {

using L = layouts::huodong_drfb2;
using P = layouts::huodong_drfb3;
using PR = layouts::huodong_liebiao12;

constexpr const char* kAtlas = "huodong";
// Each pair holds the normal picture first and the pressed one second, both taken from the atlas
// above.
constexpr int kReady = 215, kReadyPressed = 216;
constexpr int kStart = 217, kStartPressed = 218;
constexpr int kCancelReady = 220, kCancelReadyPressed = 221;
constexpr const char* kExitText = "是否确认退出该队伍？";

// The widgets of one cell. The grid's touches are bound to `marker`, while `hit` gives the area
// that is measured for finding the cell under the finger.
struct CellWidgets {
  WidgetName<L> marker, figure, power, plate, hit;
};
// The position in this table is the cell number: entry k shows `pos[k]` of the record, and the
// grid gets its markers and hit areas in the same order. Reordering the rows would draw units in
// one place and move them from another.
constexpr std::array<CellWidgets, kCells> kCellW{{
    {L::KXWidget96, L::KXWidget175, L::KXLabel805, L::KXWidget804, L::KXWidget176},
    {L::KXWidget91, L::KXWidget173, L::KXLabel795, L::KXWidget792, L::KXWidget174},
    {L::KXWidget90, L::KXWidget135, L::KXLabel801, L::KXWidget800, L::KXWidget136},
    {L::KXWidget92, L::KXWidget177, L::KXLabel809, L::KXWidget808, L::KXWidget178},
    {L::KXWidget93, L::KXWidget179, L::KXLabel807, L::KXWidget806, L::KXWidget180},
    {L::KXWidget94, L::KXWidget181, L::KXLabel803, L::KXWidget802, L::KXWidget182},
}};

struct SeatWidgets {
  WidgetName<L> avatar, name, petName, fourth, ready, captain, change, empty1, empty2, button,
      caption;
};
// Entry k belongs to `seats[k]` of the record, and `bind` gives the same k to the seat's button,
// so the order must match the server's seats.
constexpr std::array<SeatWidgets, kSeats> kSeatW{{
    {L::KXWidget244, L::KXLabel246, L::KXLabel248, L::KXLabel249, L::KXWidget191, L::KXWidget245,
     L::KXWidget247, L::KXLabel199, L::KXLabel189, L::KXWidget198, L::KXLabel442},
    {L::KXWidget263, L::KXLabel264, L::KXLabel267, L::KXLabel268, L::KXWidget185, L::KXWidget193,
     L::KXWidget266, L::KXLabel271, L::KXLabel265, L::KXWidget270, L::KXLabel443},
    {L::KXWidget284, L::KXLabel285, L::KXLabel288, L::KXLabel389, L::KXWidget187, L::KXWidget195,
     L::KXWidget287, L::KXLabel291, L::KXLabel286, L::KXWidget290, L::KXLabel407},
}};

TeamDungeonHandle& team(Client& c) { return c.get<TeamDungeonHandle>(); }
void sound(Client& c) { c.get<AudioPlayer>().playId(RoomScreen::kSound); }

}  // namespace

// ============================================================================ the room

void RoomScreen::bind(Binder<RoomScreen, Layout>& b) {
  kit::SwapGrid::bind(b, kCellW, &CellWidgets::marker,
                      {"PepsCopy_touch", "PepsCopy_draginside", "PepsCopy_dragoutside",
                       "PepsCopy_touchuupinside", "PepsCopy_touchupoutside"},
                      &RoomScreen::grid_);
  for (const auto& cell : kCellW) {
    b.touch(cell.marker, TouchEvent::LongTime, "PepsCopy_longtouch", &RoomScreen::onCellLongPress);
  }
  // Counts along with the table, so the three buttons report seats 0, 1 and 2 to `onSeatButton`.
  int seat = 0;
  for (const auto& w : kSeatW) {
    b.touch(w.change, TouchEvent::UpInside, "PepsCopy_ChangePet", &RoomScreen::onChangePartner);
    b.touchCell(w.button, seat++, TouchEvent::UpInside, "PepsCopy_AskOrKick",
                &RoomScreen::onSeatButton);
  }
  b.touch(L::KXWidget42, TouchEvent::UpInside, "PepsCopy_ReadyAndStart",
          &RoomScreen::onReadyOrStart);
  b.touch(L::KXWidget47, TouchEvent::UpInside, "PepsCopy_ExitRoom", &RoomScreen::onExit);
  b.touch(L::KXWidget397, TouchEvent::UpInside, "PepsCopy_CloseRoom", &RoomScreen::onClose);
}

// Only one room is ever shown through here: if one is found, `roomEntered` is called instead, and
// the resulting `Entered` change redraws it whole. Opening a second one would also add a second
// exit request on close.
void RoomScreen::PepsCopy_OpenRoom(Client& client) {
  if (find(client)) {
    team(client).roomEntered();
    return;
  }
  Screens::OpenOptions options;
  // Whatever closes the room, the server hears it once.
  Client* c = &client;
  // Captures the client and not the screen, so the callback does not depend on the screen that is
  // closing.
  options.onClose = [c] { team(*c).exitRoom(); };
  openWith(client, std::move(options));
}

void RoomScreen::onOpen() {
  follow(team(client()).changes);
  drawRoom(false);
}

void RoomScreen::drawRoom(bool again) {
  // A drag of the room drawn before ends with it: its figure and mark go, and its release finds
  // no cell held.
  if (grid_) grid_->reset();
  // A fresh grid is built on every full draw, with this screen as its owner. It is set up before
  // the record is looked at, so `grid_` exists after opening even when there is no room to draw.
  grid_ = std::make_unique<kit::SwapGrid>(client(), static_cast<kit::SwapGrid::Owner&>(*this),
                                          kit::roomCells());
  std::vector<host::WidgetPtr> hits;
  for (const auto& cell : kCellW) hits.push_back(w(cell.hit));
  auto& game = client().host().game();
  // The hit areas are measured with the game's current screen scales, in cell order, so the grid's
  // cell numbers agree with `kCellW`.
  grid_->measure(hits, nullptr, game.getGameScreenScaleX(), game.getGameScreenScaleY());
  grid_->setHolders(markers());
  grid_->setPictureParent(form.get());
  const RoomRecord* r = room();
  if (!r) return;
  if (r->AMI_CAP) {
    lists::setBtnBackground(w(L::KXWidget42).get(), kStart, kStartPressed, kAtlas);
  } else if (again) {
    // A member's button keeps the layout's look when the room first opens; drawn again, it may
    // still show the start of a room he led, so it shows his own ready state.
    drawOwnReady();
  }
  lists::showText(*w(L::KXLabel46), r->name);
  lists::showText(*w(L::KXLabel49), r->team);
  lists::showText(*w(L::KXLabel82), std::to_string(r->lv) + "级");
  for (int k = 0; k < kSeats; ++k) drawSeat(k);
  for (int k = 0; k < kCells; ++k) drawCell(k);
}

// The arrow call ends the drag in progress and the dot call destroys the grid. Both come before
// the base class wipes the screen, because the grid works with this screen's widgets and calls
// back into it.
void RoomScreen::wipe() {
  if (grid_) grid_->reset();
  grid_.reset();
  ScreenOf::wipe();
}

// Null while there is no room record. Callers ask again each time and don't keep the pointer,
// since a change from the server may replace or drop the record.
const RoomRecord* RoomScreen::room() const {
  const auto& r = team(client()).PepCopy_RoomData();
  return r ? &*r : nullptr;
}

bool RoomScreen::captain() const {
  const RoomRecord* r = room();
  return r && r->AMI_CAP;
}

// One server message can arrive here as several changes. A member joining seat 1 with his hero in
// cell 4 gives `Joined`, then `Cell` 4, then `Seat` 1, so the joined and left cases need only
// float the message and leave the drawing to the others.
void RoomScreen::redraw(const RoomChange& what) {
  switch (what.kind) {
    case RoomChange::Kind::Cancel: cancelDrag(); return;
    case RoomChange::Kind::Left: floatMember(what.name, "离开队伍"); return;
    case RoomChange::Kind::Joined: floatMember(what.name, "加入队伍"); return;
    case RoomChange::Kind::Seat: drawSeat(what.index); return;
    case RoomChange::Kind::Cell: drawCell(what.index); return;
    case RoomChange::Kind::OwnReady: drawOwnReady(); return;
    case RoomChange::Kind::Dissolved: exitRoomAll(); return;
    case RoomChange::Kind::Dungeon: return;  // a team room's dungeon is fixed
    case RoomChange::Kind::Entered: drawRoom(true); return;
  }
}

// A player's name is the player's own text: it floats escaped, never read as markup.
void RoomScreen::floatMember(const std::string& name, const char* what) {
  client().get<RollMessages>().msgBoxRoll_main(
      richtext::plainSpan("玩家“" + name + "” " + what, kFloatSize));
}

void RoomScreen::drawSeat(int k) {
  const RoomRecord* r = room();
  if (!r || k < 0 || k >= kSeats) return;
  const SeatWidgets& s = kSeatW[static_cast<std::size_t>(k)];
  const kit::SeatView view{w(s.avatar), w(s.name),    w(s.petName), w(s.fourth),
                      w(s.ready),  w(s.captain), w(s.change),  w(s.empty1),
                      w(s.empty2), w(s.button),  w(s.caption)};
  const Seat& seat = r->seats[static_cast<std::size_t>(k)];
  kit::drawRoomSeat(client(), view, seat, k == r->my_pos, r->AMI_CAP, kit::SeatRules{}, L::name);
  // When the captain leaves, the player may become captain, and that message sends seat redraws
  // but no `OwnReady`. Switching the main button here is what turns it into the start button in
  // that case.
  if (seat.member && r->AMI_CAP) {
    lists::setBtnBackground(w(L::KXWidget42).get(), kStart, kStartPressed, kAtlas);
  }
}

void RoomScreen::drawCell(int k) {
  const RoomRecord* r = room();
  if (!r || k < 0 || k >= kCells) return;
  const CellWidgets& c = kCellW[static_cast<std::size_t>(k)];
  kit::drawRoomCell(client(), {w(c.marker), w(c.figure), w(c.power), w(c.plate)},
               r->pos[static_cast<std::size_t>(k)], "team room");
}

// The button shows what a touch will do, not the present state: a ready player sees the cancel
// pictures 220 and 221, one who is not ready sees 215 and 216.
void RoomScreen::drawOwnReady() {
  const RoomRecord* r = room();
  if (!r) return;
  auto button = w(L::KXWidget42).get();
  if (r->own().ready) {
    lists::setBtnBackground(button, kCancelReady, kCancelReadyPressed, kAtlas);
  } else {
    lists::setBtnBackground(button, kReady, kReadyPressed, kAtlas);
  }
}

// ----------------------------------------------------------------- the captain's drag

std::vector<host::WidgetPtr> RoomScreen::markers() const {
  std::vector<host::WidgetPtr> out;
  for (const auto& cell : kCellW) out.push_back(w(cell.marker).ptr());
  return out;
}

// Showing goes through `drawCell`, so the cell gets whatever the record holds now, which may be
// nothing. Hiding touches only the figure and the plate; the marker stays, as it is still the
// cell's touch target.
void RoomScreen::showSource(int source, bool shown) {
  if (shown) {
    drawCell(source);
    return;
  }
  const CellWidgets& cw = kCellW[static_cast<std::size_t>(source)];
  w(cw.figure)->setVisible(false);
  w(cw.plate)->setVisible(false);
}

// The change flag is set when the room changes under a captain's drag. From then on inside drags
// and releases are ignored, so a stale figure can't cause a move. A new press is still answered,
// because `lift` is where the flag is cleared and dragging becomes possible again.
bool RoomScreen::answers(kit::SwapGrid::Touch t) {
  using Touch = kit::SwapGrid::Touch;
  if (!captain()) return false;
  const bool changed = team(client()).changeFlag();
  switch (t) {
    case Touch::Down: return true;
    case Touch::DragInside: return !changed;
    case Touch::DragOutside: return true;
    case Touch::UpInside: return !changed;
    // A release outside also needs a held figure, otherwise there is nothing to drop or put back.
    case Touch::UpOutside: return !changed && grid_->holding();
  }
  return false;
}

bool RoomScreen::lightsOutside() { return !team(client()).changeFlag(); }

std::optional<kit::SwapGrid::Figure> RoomScreen::lift(int cell, bool) {
  sound(client());
  // Forgets a change that interrupted an earlier drag; left set, it would block this one as well.
  team(client()).clearChangeFlag();
  const auto& unit = room()->pos[static_cast<std::size_t>(cell)];
  // An empty cell, or a unit whose actor is not a plain picture name, lifts nothing.
  if (!unit || !isPlainPictureName(unit->actor)) return std::nullopt;
  kit::SwapGrid::Figure figure{unit->actor, std::nullopt};
  // Only a hero carries school, weapon and wing; a partner is drawn from the actor name alone.
  if (unit->hero) figure.heroLook = {unit->hero->school, unit->hero->weapon, unit->hero->wing};
  return figure;
}

void RoomScreen::putBack(int cell, bool held) {
  sound(client());
  if (held) showSource(cell, true);
}

void RoomScreen::dropping(int) { sound(client()); }

// Only sends the request. The units change places when the server's exchange arrives: op 2 with
// cells 0 and 3 swaps them in the record and redraws both.
void RoomScreen::moved(int from, int to) {
  team(client()).moveUnit(whileOpen(&RoomScreen::movedDone, from), from, to);
}

void RoomScreen::onCellLongPress(host::WidgetEvent) {}

void RoomScreen::movedDone(int from) {
  grid_->reset();
  // Without the server's swap the source cell would stay empty-looking: it is drawn from the
  // record again.
  drawCell(from);
}

// The source is redrawn only if `cancel` reports true and the grid knows a source cell; otherwise
// no figure was hidden.
void RoomScreen::cancelDrag() {
  if (grid_ && grid_->cancel() && grid_->source()) showSource(*grid_->source(), true);
}

// ----------------------------------------------------------------- the buttons

void RoomScreen::onReadyOrStart(host::WidgetEvent) {
  sound(client());
  const RoomRecord* r = room();
  if (!r) return;
  if (r->AMI_CAP) {
    team(client()).startDungeon();
  } else {
    // Asks for the opposite of the recorded state. The button changes later, when the server's
    // ready change comes back as `OwnReady`.
    team(client()).setReady(!r->own().ready);
  }
}

void RoomScreen::onSeatButton(int seat, host::WidgetEvent) {
  sound(client());
  const RoomRecord* r = room();
  if (!r) return;
  // The record at the time of the touch decides, not the picture on the button: an occupied seat
  // means removing its member, an empty one calls for players.
  if (r->seats[static_cast<std::size_t>(seat)].member) {
    team(client()).kick(seat);
  } else {
    team(client()).summon();
  }
}

void RoomScreen::onChangePartner(host::WidgetEvent) { PartnerPicker::PepsCopy_ChangePet(client()); }

void RoomScreen::onExit(host::WidgetEvent) {
  client().get<Dialogs>().popMakeSureForm(richtext::paragraph({{kExitText, kConfirmSize}}),
                                          whileOpen(&RoomScreen::exitRoomAll));
}

void RoomScreen::onClose(host::WidgetEvent) {
  client().get<Dialogs>().popMakeSureForm(richtext::paragraph({{kExitText, kConfirmSize}}),
                                          whileOpen(&RoomScreen::closeAll));
}

// Leaves the room and the activity hub behind it, unlike `exitRoomAll`, which returns to the
// lobby. The client is taken first because it is still needed after `close`.
void RoomScreen::closeAll() {
  Client& c = client();
  team(c).lobbyChanges.notify(LobbyChange::RoomClosed);
  c.get<RollMessages>().Close_RollMsg();
  close();
  activity::hub::close(c);
}

void RoomScreen::exitRoomAll() {
  Client& c = client();
  team(c).lobbyChanges.notify(LobbyChange::RoomLeaving);
  Client* cp = &c;
  // The lobby is told twice: `RoomLeaving` before the close starts, and `RoomLeft` from the
  // close's own callback. The callback holds only the client, as the screen may be gone by then.
  close([cp] { team(*cp).lobbyChanges.notify(LobbyChange::RoomLeft); });
  c.get<RollMessages>().Close_RollMsg();
}

// ============================================================================ the partner picker

void PartnerPicker::bind(Binder<PartnerPicker, Layout>& b) {
  b.listIndex(P::ListScroll75, "PepChangePetSelected", &PartnerPicker::onSelected);
  b.touch(P::KXWidget32, TouchEvent::UpInside, "PepCloseChangePet", &PartnerPicker::onClose);
}

void PartnerPicker::bindRow(Binder<PartnerPicker, Row>& b) {
  b.touch(PR::KXWidget83, TouchEvent::DownUpNoDrag, "PepsCopy_MakeSureChnagePet",
          &PartnerPicker::onPartner);
}

// Calls `fitRoleEquip` before reading the partner list. With no partner it plays the sound, floats
// a message and returns false, and neither way of opening the picker goes on.
bool PartnerPicker::fitPartners(Client& client) {
  auto& role = client.get<role::RoleHandle>();
  role.fitRoleEquip();
  if (!role.Back_Role_Data().empty()) return true;
  sound(client);
  client.get<RollMessages>().msgBoxRoll_main(std::string("当前没有上阵副将"));
  return false;
}

void PartnerPicker::PepsCopy_ChangePet(Client& client) {
  // The empty function is the sign for the team room; `onOpen` tests it.
  if (fitPartners(client)) open(client, std::function<void()>{});
}

void PartnerPicker::openForCouple(Client& client, std::function<void()> clearChangeFlag) {
  if (!fitPartners(client)) return;
  // An empty function would make `onOpen` take this for the team room, so a missing callback is
  // replaced by one that does nothing.
  if (!clearChangeFlag) clearChangeFlag = [] {};
  open(client, std::move(clearChangeFlag));
}

void PartnerPicker::onOpen(std::function<void()> coupleClear) {
  // Must be read before the move below, which leaves the argument in an unspecified state.
  couple_ = static_cast<bool>(coupleClear);
  coupleClear_ = std::move(coupleClear);
  index_.reset();
  const auto& partners = client().get<role::RoleHandle>().Back_Role_Data();
  auto& effects = client().get<Effects>();
  auto list = w(P::ListScroll75);
  // Rows follow the order of the partner list, so a row's index finds its partner again in
  // `onPartner`. A row with a refused actor name has no figure but still shows its power and can
  // be picked.
  lists::fillRows<Row>(client(), *list, static_cast<int>(partners.size()),
                       [&](const FormOf<Row>& row, int i) {
                         bindForm(client(), row, self(), &PartnerPicker::bindRow);
                         const auto& p = partners[static_cast<std::size_t>(i)];
                         if (acceptPlainName(client(), "team picker figure", p->actorname)) {
                           effects.SetRoleSkeletonPicture(row.w(PR::KXWidget83).ptr(),
                                                          p->actorname, 1, 0.73f, 0, -3);
                         }
                         lists::showText(*row.w(PR::KXLabel86), std::to_string(p->zhanli));
                         if (p->isfight == 1) {
                           lists::showPicture(*row.w(PR::KXWidget82), "ui", 57);
                         }
                       });
  lists::ListSlideControl(*list);
}

void PartnerPicker::onSelected(host::WidgetEvent ev) { index_ = ev.index; }

void PartnerPicker::onPartner(host::WidgetEvent) {
  // A touch before the list named a row picks nobody.
  if (!index_) return;
  // The list is read again and may have changed since the rows were filled, so the index is
  // checked: with four partners left, 3 is accepted and 4 is ignored.
  const auto& partners = client().get<role::RoleHandle>().Back_Role_Data();
  if (*index_ < 0 || static_cast<std::size_t>(*index_) >= partners.size()) return;
  const std::int64_t id = partners[static_cast<std::size_t>(*index_)]->partnerId;
  auto& t = team(client());
  if (couple_) {
    // The couple room's flag is cleared before the request goes out, so a change that the request
    // brings about can set it afresh.
    coupleClear_();
    t.changeCouplePartner(whileOpen(&PartnerPicker::chosen), id);
  } else {
    t.changePartner(whileOpen(&PartnerPicker::chosen), id);
  }
}

// Runs when the change request calls back, so the picker stays open until then.
void PartnerPicker::chosen() { close(); }

void PartnerPicker::onClose(host::WidgetEvent) { close(); }

void openPartnerPickerForCouple(Client& client, std::function<void()> cleared) {
  PartnerPicker::openForCouple(client, std::move(cleared));
}

}  // namespace pilgrim::teamdungeon

/*
 * Draws the couple room from its record and turns touches into requests, with a small second
 * screen for picking the dungeon. The completion of a create or enter opens the room, or redraws
 * one already open; after that, change notices redraw single parts. The drag grid asks the room
 * whether a touch counts, which figure to lift and what to do at the drop. `changeFlag_` joins the
 * two sides: a cancel notice sets it and most drag touches go unanswered until it is cleared. The
 * record is read afresh at each draw and is not edited here.
 */
#include "marriage/couple_room_screen.h"

#include <array>
#include <string>
#include <utility>

#include "activity/hub.h"
#include "activity/join.h"
#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/constants.h"
#include "framework/effects/picture_service.h"
#include "framework/screens.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "marriage/marry_handle.h"
#include "messages/roll_messages.h"
#include "kit/room_seats.h"
#include "teamdungeon/partner_picker.h"
#include "teamdungeon/team_handle.h"

namespace pilgrim::marriage {

namespace {

using L = layouts::jh_tongxin;
using P = layouts::jh_tongxin1;
using PR = layouts::jh_tongxin2;
using teamdungeon::RoomChange;

constexpr const char* kAtlas = "huodong";
constexpr int kReady = 215, kReadyPressed = 216;
constexpr int kStart = 217, kStartPressed = 218;
constexpr int kCancelReady = 220, kCancelReadyPressed = 221;
constexpr const char* kButtons = "buttontpz";
constexpr int kDungeonButton = 191, kDungeonButtonOpen = 192;
constexpr std::int64_t kMarriageActivity = 9;
constexpr const char* kExitText = "是否确认退出？";

// The widgets of one cell. The marker takes the touches and `hit` gives the area the grid
// measures; figure and plate are what disappears while the cell's unit is being dragged.
struct CellWidgets {
  WidgetName<L> marker, figure, power, plate, hit;
};
// The row order is the cell number, 0 to 5, the same index as in the record's `pos`. The widget
// numbers follow no order, so moving a row would tie a cell to the wrong unit.
constexpr std::array<CellWidgets, teamdungeon::kCells> kCellW{{
    {L::KXWidget399, L::KXWidget402, L::KXLabel401, L::KXWidget400, L::KXWidget407},
    {L::KXWidget387, L::KXWidget403, L::KXLabel389, L::KXWidget388, L::KXWidget406},
    {L::KXWidget384, L::KXWidget404, L::KXLabel386, L::KXWidget385, L::KXWidget405},
    {L::KXWidget390, L::KXWidget408, L::KXLabel392, L::KXWidget391, L::KXWidget409},
    {L::KXWidget393, L::KXWidget410, L::KXLabel395, L::KXWidget394, L::KXWidget411},
    {L::KXWidget396, L::KXWidget412, L::KXLabel398, L::KXWidget397, L::KXWidget413},
}};

struct SeatWidgets {
  WidgetName<L> avatar, name, petName, fourth, ready, captain, change, empty1, empty2, button,
      caption;
};
// Row 0 is seat 0 of the record and row 1 is seat 1. The entries are positional, so their order
// must match the fields of SeatWidgets.
constexpr std::array<SeatWidgets, kCoupleSeats> kSeatW{{
    {L::KXWidget424, L::KXLabel426, L::KXLabel430, L::KXLabel431, L::KXWidget428, L::KXWidget425,
     L::KXWidget429, L::KXLabel434, L::KXLabel427, L::KXWidget433, L::KXLabel435},
    {L::KXWidget438, L::KXLabel439, L::KXLabel444, L::KXLabel445, L::KXWidget441, L::KXWidget442,
     L::KXWidget443, L::KXLabel448, L::KXLabel440, L::KXWidget447, L::KXLabel449},
}};

// The couple room's seats: the button only summons, and the fourth label keeps its state.
constexpr kit::SeatRules kSeatRules{.captainRemoves = false,
                                            .fourthShownWithMember = false};

CoupleRoom& records(Client& c) { return c.get<CoupleRoom>(); }
void sound(Client& c) { c.get<AudioPlayer>().playId(CoupleRoomScreen::kSound); }

// The colour row is the grade plus one: grade 2 reads row 3. A row below 1 or past the table falls
// back to row 1, so grade -1, which would give row 0, gets the colour of row 1.
int gradeColour(std::int64_t grade) {
  const std::int64_t row = grade + 1;
  const bool has = row >= 1 && row < static_cast<std::int64_t>(EQUIP_QUALITY.size());
  return EQUIP_QUALITY[static_cast<std::size_t>(has ? row : 1)].nameColor;
}

}  // namespace

// ============================================================================ the room

void CoupleRoomScreen::bind(Binder<CoupleRoomScreen, Layout>& b) {
  // The grid is handed over as a pointer to the member, not as an object: none exists at binding
  // time, and drawRoom() replaces it with each full draw.
  kit::SwapGrid::bind(b, kCellW, &CellWidgets::marker,
                      {"MarryCopy_touch", "MarryCopy_draginside", "MarryCopy_dragoutside",
                       "MarryCopy_touchuupinside", "MarryCopy_touchupoutside"},
                      &CoupleRoomScreen::grid_);
  // Both seats share the same two handlers, which do not ask which seat was touched.
  for (const auto& seat : kSeatW) {
    b.touch(seat.change, TouchEvent::UpInside, "MarryCopy_ChangePet",
            &CoupleRoomScreen::onChangePartner);
    b.touch(seat.button, TouchEvent::UpInside, "MarryCopy_Summon", &CoupleRoomScreen::onSummon);
  }
  b.touch(L::KXWidget415, TouchEvent::UpInside, "MarryCopy_ReadyAndStart",
          &CoupleRoomScreen::onReadyOrStart);
  b.touch(L::KXWidget654, TouchEvent::UpInside, "MarryCopy_ChangeCopy",
          &CoupleRoomScreen::onDungeon);
  b.touch(L::KXWidget618, TouchEvent::UpInside, "MarryCopy_ExitRoom", &CoupleRoomScreen::onExit);
  b.touch(L::KXWidget464, TouchEvent::UpInside, "MarryCopy_CloseRoom", &CoupleRoomScreen::onClose);
}

// The completion holds the client and not a screen, since the room need not exist yet when the
// request goes out.
void CoupleRoomScreen::EnterMarryCopy(Client& client) {
  Client* c = &client;
  records(client).create([c] { entered(*c); });
}

void CoupleRoomScreen::EnterMarryCopyForChat(Client& client) {
  Client* c = &client;
  records(client).enter([c] { entered(*c); });
}

void CoupleRoomScreen::entered(Client& client) {
  // The snapshot comes before the completion; without one there is no room to show.
  if (!records(client).MarryCopy_Data()) {
    client.log().line("couple room: the room was entered without its snapshot; nothing opens");
    return;
  }
  // This notice hides the hall, so it comes after the snapshot check; otherwise the hall would
  // vanish with no room to take its place.
  client.get<MarryHandle>().changes.notify({MarryChange::RoomEntered});
  MarryCopy_Main(client);
}

// A room already open is reached through the Entered notice, which leads to drawRoom(true). The
// early return also means the close hook is attached once for each opened room.
void CoupleRoomScreen::MarryCopy_Main(Client& client) {
  if (find(client)) {
    records(client).roomEntered();
    return;
  }
  Screens::OpenOptions options;
  // Whatever closes the room, the server hears it once.
  Client* c = &client;
  // The hook sits on the screen's close and not on the buttons, so leaving, closing all and a
  // dissolved room all pass through it. It captures the client because the screen is on its way
  // out by then.
  options.onClose = [c] { records(*c).exit(); };
  openWith(client, std::move(options));
}

void CoupleRoomScreen::onOpen() {
  follow(records(client()).changes);
  // False, because the layout's button has not been touched yet; the notices followed from here on
  // only redraw parts.
  drawRoom(false);
}

void CoupleRoomScreen::drawRoom(bool again) {
  // A drag of the room drawn before ends with it: its figure and mark go, and its release finds
  // no cell held.
  if (grid_) grid_->reset();
  // A cancel raised in the room drawn before must not block the first drag in this one.
  changeFlag_ = false;
  grid_ = std::make_unique<kit::SwapGrid>(client(), static_cast<kit::SwapGrid::Owner&>(*this),
                                          kit::roomCells());
  std::vector<host::WidgetPtr> hits;
  // Collected in cell order, as markers() does, so the grid's cell numbers are also the record's.
  for (const auto& cell : kCellW) hits.push_back(w(cell.hit));
  auto& game = client().host().game();
  grid_->measure(hits, nullptr, game.getGameScreenScaleX(), game.getGameScreenScaleY());
  grid_->setHolders(markers());
  grid_->setPictureParent(form.get());
  const CoupleRoomRecord* r = room();
  // The grid is ready even without a record, but captain() is false then, so no drag is answered.
  if (!r) return;
  if (r->AMI_CAP) {
    drawStart();
  } else if (again) {
    // A member's button keeps the layout's look when the room first opens; drawn again, it may
    // still show the start of a room he led, so it shows his own ready state.
    drawOwnReady();
  }
  drawName();
  for (int k = 0; k < teamdungeon::kCells; ++k) drawCell(k);
  for (int k = 0; k < kCoupleSeats; ++k) drawSeat(k);
  lists::showText(*w(L::KXLabel616), std::to_string(r->header));
}

// The grid was given this form's markers and the form itself, so its drag is ended and the grid
// dropped before the base class clears up. It is still null if the room was never drawn.
void CoupleRoomScreen::wipe() {
  if (grid_) grid_->reset();
  grid_.reset();
  ScreenOf::wipe();
}

// Null before a snapshot. The pointer goes into the stored record, so each handler asks again
// instead of keeping it across pushes.
const CoupleRoomRecord* CoupleRoomScreen::room() const {
  const auto& r = records(client()).MarryCopy_Data();
  return r ? &*r : nullptr;
}

bool CoupleRoomScreen::captain() const {
  const CoupleRoomRecord* r = room();
  return r && r->AMI_CAP;
}

void CoupleRoomScreen::redraw(const RoomChange& what) {
  switch (what.kind) {
    // The finger may still be down when this comes. Ending the drag puts the figure back, and the
    // flag then makes answers() ignore the rest of that touch.
    case RoomChange::Kind::Cancel:
      cancelDrag();
      changeFlag_ = true;
      return;
    case RoomChange::Kind::Left: floatMember(what.name, "离开队伍"); return;
    case RoomChange::Kind::Joined: floatMember(what.name, "加入队伍"); return;
    case RoomChange::Kind::Seat: drawSeat(what.index); return;
    case RoomChange::Kind::Cell: drawCell(what.index); return;
    case RoomChange::Kind::OwnReady: drawOwnReady(); return;
    // Takes the same way out as the exit button, without the question, so an open hall comes back
    // here too.
    case RoomChange::Kind::Dissolved: exitRoom(); return;
    case RoomChange::Kind::Dungeon: drawName(); return;
    case RoomChange::Kind::Entered: drawRoom(true); return;
  }
}

// A player's name is the player's own text: it floats escaped, never read as markup.
void CoupleRoomScreen::floatMember(const std::string& name, const char* what) {
  client().get<RollMessages>().msgBoxRoll_main(
      richtext::plainSpan("玩家“" + name + "” " + what, kFloatSize));
}

// Does nothing for a member, which lets drawSeat() call it after drawing an occupied seat without
// asking who leads.
void CoupleRoomScreen::drawStart() {
  if (captain()) lists::setBtnBackground(w(L::KXWidget415).get(), kStart, kStartPressed, kAtlas);
}

void CoupleRoomScreen::drawName() {
  const CoupleDungeon* d = records(client()).currentDungeon();
  // The label is emptied, or the name of the dungeon shown before would stay.
  if (!d) {
    lists::showText(*w(L::KXLabel638), "");
    return;
  }
  lists::showText(*w(L::KXLabel638), d->name, gradeColour(d->grade));
}

void CoupleRoomScreen::drawSeat(int k) {
  const CoupleRoomRecord* r = room();
  // The seat number can come from a notice, so it is checked before it indexes the widgets and the
  // record.
  if (!r || k < 0 || k >= kCoupleSeats) return;
  const SeatWidgets& s = kSeatW[static_cast<std::size_t>(k)];
  // Positional again: the order has to stay that of the SeatView fields, since a swapped pair of
  // widgets would still compile.
  const kit::SeatView view{w(s.avatar), w(s.name),    w(s.petName), w(s.fourth),
                                   w(s.ready),  w(s.captain), w(s.change),  w(s.empty1),
                                   w(s.empty2), w(s.button),  w(s.caption)};
  kit::drawRoomSeat(client(), view, r->seats[static_cast<std::size_t>(k)],
                            k == r->my_pos, r->AMI_CAP, kSeatRules, L::name);
  if (r->seats[static_cast<std::size_t>(k)].member) drawStart();
}

void CoupleRoomScreen::drawCell(int k) {
  const CoupleRoomRecord* r = room();
  if (!r || k < 0 || k >= teamdungeon::kCells) return;
  const CellWidgets& c = kCellW[static_cast<std::size_t>(k)];
  // An empty cell goes through the same call, with no unit in it, so this serves to clear a cell
  // as well as to fill it.
  kit::drawRoomCell(client(), {w(c.marker), w(c.figure), w(c.power), w(c.plate)},
                            r->pos[static_cast<std::size_t>(k)], "couple room");
}

// The button shows what a press will do, not the state itself: a ready player sees the cancel pair
// 220/221, one who is not ready sees 215/216. onReadyOrStart() sends the matching opposite.
void CoupleRoomScreen::drawOwnReady() {
  const CoupleRoomRecord* r = room();
  if (!r) return;
  auto button = w(L::KXWidget415).get();
  if (r->own().ready) {
    lists::setBtnBackground(button, kCancelReady, kCancelReadyPressed, kAtlas);
  } else {
    lists::setBtnBackground(button, kReady, kReadyPressed, kAtlas);
  }
}

// ----------------------------------------------------------------- the captain's drag

std::vector<host::WidgetPtr> CoupleRoomScreen::markers() const {
  std::vector<host::WidgetPtr> out;
  for (const auto& cell : kCellW) out.push_back(w(cell.marker).ptr());
  return out;
}

// Showing redraws the cell from the record instead of only making it visible, so a unit that
// changed during the drag appears as it is now. Hiding leaves the marker and the power label
// alone.
void CoupleRoomScreen::showSource(int source, bool shown) {
  if (shown) {
    drawCell(source);
    return;
  }
  const CellWidgets& c = kCellW[static_cast<std::size_t>(source)];
  w(c.figure)->setVisible(false);
  w(c.plate)->setVisible(false);
}

// Touch down is answered even after a cancel, because lift() is where the flag gets cleared.
// Dragging outside is answered too, while lightsOutside() reports the flag. Dragging inside and
// both releases are ignored until the next touch down, and a release outside also needs a held
// figure.
bool CoupleRoomScreen::answers(kit::SwapGrid::Touch t) {
  using Touch = kit::SwapGrid::Touch;
  if (!captain()) return false;
  switch (t) {
    case Touch::Down: return true;
    case Touch::DragInside: return !changeFlag_;
    case Touch::DragOutside: return true;
    case Touch::UpInside: return !changeFlag_;
    case Touch::UpOutside: return !changeFlag_ && grid_->holding();
  }
  return false;
}

std::optional<kit::SwapGrid::Figure> CoupleRoomScreen::lift(int cell, bool) {
  sound(client());
  changeFlag_ = false;
  // A figure left by a move the server refused goes first, and its cell shows again.
  if (grid_->cancel() && grid_->source()) showSource(*grid_->source(), true);
  // The room is used without a null test here: answers() lets touches through only when captain()
  // has found a record.
  const auto& unit = room()->pos[static_cast<std::size_t>(cell)];
  // An empty cell, or a unit whose picture name is not a plain one, gives nothing to lift, so no
  // drag starts from it.
  if (!unit || !isPlainPictureName(unit->actor)) return std::nullopt;
  kit::SwapGrid::Figure figure{unit->actor, std::nullopt};
  // Only a hero has the school, weapon and wing that make up his look; other units are drawn from
  // the actor name alone.
  if (unit->hero) figure.heroLook = {unit->hero->school, unit->hero->weapon, unit->hero->wing};
  return figure;
}

// The cell is redrawn only if a figure was held; without one it was never hidden.
void CoupleRoomScreen::putBack(int cell, bool held) {
  sound(client());
  if (held) showSource(cell, true);
}

void CoupleRoomScreen::dropping(int) { sound(client()); }

// Only the request goes out. The units change places in the record when a push says so, and the
// cells are redrawn by its notices.
void CoupleRoomScreen::moved(int from, int to) {
  records(client()).move(whileOpen(&CoupleRoomScreen::movedDone), from, to);
}

// Clears the drag once the move is completed. If no completion comes, the next lift() removes the
// figure that was left.
void CoupleRoomScreen::movedDone() { grid_->reset(); }

void CoupleRoomScreen::cancelDrag() {
  // The source is asked for after the cancel, to find the cell that lifted() had hidden. With no
  // grid or no drag nothing is redrawn.
  if (grid_ && grid_->cancel() && grid_->source()) showSource(*grid_->source(), true);
}

// ----------------------------------------------------------------- the buttons

void CoupleRoomScreen::onReadyOrStart(host::WidgetEvent) {
  sound(client());
  const CoupleRoomRecord* r = room();
  if (!r) return;
  if (r->AMI_CAP) {
    records(client()).start();
  } else {
    // Asks for the opposite of the recorded state. The button keeps its look until the OwnReady
    // notice, so it follows the server and not the press.
    records(client()).setReady(!r->own().ready);
  }
}

void CoupleRoomScreen::onChangePartner(host::WidgetEvent) {
  Client* c = &client();
  // The callback finds the room anew, as it may have been closed while the picker was open.
  // Clearing the flag lets the drag answer again after a partner choice.
  teamdungeon::openPartnerPickerForCouple(client(), [c] {
    if (auto room = CoupleRoomScreen::find(*c)) room->clearChangeFlag();
  });
}

void CoupleRoomScreen::onSummon(host::WidgetEvent) {
  sound(client());
  records(client()).summon();
}

void CoupleRoomScreen::onDungeon(host::WidgetEvent) {
  if (!captain()) return;
  // An empty list only floats a message, so the picker does not open without rows.
  if (records(client()).MarryCopy_List().empty()) {
    client().get<RollMessages>().msgBoxRoll_main(std::string("副本列表为空"));
    return;
  }
  Screens::OpenOptions options;
  Client* c = &client();
  options.onClose = [c] {
    if (auto room = CoupleRoomScreen::find(*c)) room->pickerClosed();
  };
  // The open look is set only once the picker is there, because it is the picker's close hook that
  // sets the normal look again.
  if (!CoupleDungeonPicker::openWith(client(), std::move(options))) return;
  lists::setBtnBackground(w(L::KXWidget654).get(), kDungeonButtonOpen, kDungeonButtonOpen, kButtons);
}

void CoupleRoomScreen::pickerClosed() {
  lists::setBtnBackground(w(L::KXWidget654).get(), kDungeonButton, kDungeonButton, kButtons);
}

// Asks the same question as onClose(), but a yes here leads back to the hall, while there it also
// closes the hall and the activity hub.
void CoupleRoomScreen::onExit(host::WidgetEvent) {
  client().get<Dialogs>().popMakeSureForm(richtext::paragraph({{kExitText, kConfirmSize}}),
                                          whileOpen(&CoupleRoomScreen::exitRoom));
}

void CoupleRoomScreen::onClose(host::WidgetEvent) {
  client().get<Dialogs>().popMakeSureForm(richtext::paragraph({{kExitText, kConfirmSize}}),
                                          whileOpen(&CoupleRoomScreen::closeAll));
}

void CoupleRoomScreen::closeAll() {
  // The client is taken before close(), as the screen should not be used afterwards; exitRoom()
  // does the same. The room goes first, then the notice closes the hall, then the hub closes.
  Client& c = client();
  close();
  c.get<MarryHandle>().changes.notify({MarryChange::RoomClosed});
  activity::hub::close(c);
}

void CoupleRoomScreen::exitRoom() {
  Client& c = client();
  close();
  auto& marry = c.get<MarryHandle>();
  // Without a hall behind the room there is nothing to show again, and the activity is not joined
  // anew either.
  if (!marry.hallOpen()) return;
  marry.changes.notify({MarryChange::RoomLeft});
  c.get<activity::JoinDispatch>().Joinactivitys(kMarriageActivity, std::nullopt, {});
}

// ============================================================================ the dungeon picker

void CoupleDungeonPicker::bind(Binder<CoupleDungeonPicker, Layout>& b) {
  // The list reports the row number and the row's own touch does the choosing. onRow() gets no
  // number of its own and relies on the one onSelected() stored.
  b.listIndex(P::ListScroll714, "MarryCopy_CopySelected", &CoupleDungeonPicker::onSelected);
  b.touchOp(P::form, TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
}

void CoupleDungeonPicker::bindRow(Binder<CoupleDungeonPicker, Row>& b) {
  b.touch(PR::KXWidget718, TouchEvent::DownUpNoDrag, "MarryCopy_ChooseCopy",
          &CoupleDungeonPicker::onRow);
}

void CoupleDungeonPicker::onOpen() {
  widget = w(P::KXWidget713);
  auto& room = records(client());
  const auto& data = room.MarryCopy_Data();
  // Starts on the room's present dungeon, so a row touch with no selection reported closes the
  // picker without a request. With no known dungeon it starts at 0.
  index_ = data && data->current ? *data->current : 0;
  const auto& list = room.MarryCopy_List();
  auto view = w(P::ListScroll714);
  lists::fillRows<Row>(client(), *view, static_cast<int>(list.size()),
                       [&](const FormOf<Row>& row, int i) {
                         bindForm(client(), row, self(), &CoupleDungeonPicker::bindRow);
                         const CoupleDungeon& d = list[static_cast<std::size_t>(i)];
                         const int colour = gradeColour(d.grade);
                         lists::showText(*row.w(PR::KXLabel719), d.name, colour);
                         lists::showText(*row.w(PR::KXLabel720), std::to_string(d.lv) + "级",
                                         colour);
                       });
  lists::ListSlideControl(*view);
}

void CoupleDungeonPicker::onSelected(host::WidgetEvent ev) {
  // A negative index means no row, and the earlier choice is kept.
  if (ev.index >= 0) index_ = static_cast<std::size_t>(ev.index);
}

void CoupleDungeonPicker::onRow(host::WidgetEvent) {
  auto& room = records(client());
  const auto& data = room.MarryCopy_Data();
  const auto& list = room.MarryCopy_List();
  // A missing record, a row past the end of the list or the dungeon already shown closes the
  // picker without a request. With `current` at 2, row 2 just closes; with `current` empty no row
  // equals it, so even row 0 is sent.
  if (!data || index_ >= list.size() || data->current == index_) {
    close();
    return;
  }
  // The room's dungeon changes with the server's push; the picker closes at the completion.
  room.changeDungeon(whileOpen(&CoupleDungeonPicker::chosen), list[index_].id);
}

void CoupleDungeonPicker::chosen() { close(); }

}  // namespace pilgrim::marriage

/*
 * Draws a knockout bracket of fifteen cells for eight seeds, takes bets on its matches, and runs
 * the popup for guessing the champion. Both screens read the one record held by TournamentHandle
 * and follow its changes, which reach them through their redraw methods. A bet takes three
 * touches: the match's button frames its two contenders, a touch on a framed cell chooses one, and
 * a second touch on the button sends the bet, whose answer arrives in betDone. Matches count from
 * 0 while cells, buttons and guess columns count from 1, so most table lookups subtract one. A
 * decided match turns its button into a request to view it.
 */
#include "arena/bracket_screen.h"

#include <span>
#include <string>
#include <utility>
#include <variant>

#include "activity/hub.h"
#include "activity/tournament.h"
#include "core/client.h"
#include "framework/countdown.h"
#include "framework/effects/picture_service.h"
#include "framework/effects/rules.h"
#include "framework/formats.h"
#include "framework/openers.h"
#include "framework/widgets/lists.h"
#include "kit/openers.h"

namespace pilgrim::arena {

namespace {

using J = layouts::huodong_juezhan2;
using JC = layouts::huodong_juezhan3;
using G = layouts::huodong_gjcx;
using activity::BracketEntry;
using activity::TournamentHandle;

constexpr std::int64_t kRulesTopic = 4;
constexpr std::int64_t kViewMatch = 100;   // asks the server to show a decided match
constexpr std::int64_t kNobody = 101;      // a bet without a choice
constexpr std::int64_t kNoSeed = -1;       // a champion bet on a column without a seed
constexpr std::int64_t kBetsClosed = -2;   // a bet position or champion guess the server closed
// Matches 0-3 are the quarter-finals, 4-5 the semi-finals and 6 the final; the button of match m
// is number m + 1.
constexpr int kFinalMatch = 6;
constexpr int kChoicePicture = 170;
constexpr int kMatchFramePicture = 145;
constexpr int kBetMarkPicture = 133;
constexpr int kViewLook = 280, kViewLookPressed = 281;
// Applied only to uploaded portraits; a portrait taken from a picture slot keeps the scale the
// widget already has.
constexpr float kCellPortraitScale = 0.9f;
constexpr const char* kSheet = "huodong";
constexpr const char* kPopularity = "人气 : ";

// The slots of cells 1-15.
constexpr WidgetName<J> kCellSlots[] = {
    J::KXWidget722, J::KXWidget794, J::KXWidget740, J::KXWidget800, J::KXWidget734,
    J::KXWidget797, J::KXWidget746, J::KXWidget803, J::KXWidget752, J::KXWidget770,
    J::KXWidget755, J::KXWidget776, J::KXWidget758, J::KXWidget764, J::KXWidget372};
// The bet/view buttons of matches 0-6.
constexpr WidgetName<J> kButtonWidgets[] = {J::KXWidget142, J::KXWidget152, J::KXWidget144,
                                      J::KXWidget150, J::KXWidget146, J::KXWidget148,
                                      J::KXWidget55};

// The two branches of a match and the pictures that light them.
struct Branches {
  // `top` is lit when the match's `Line` is 1, `bottom` when it is 2.
  WidgetName<J> top;
  int topLit;
  WidgetName<J> bottom;
  int bottomLit;
};
// Indexed by match 0-6, in the same order as kButtonWidgets. The final uses picture 165 for both
// of its branches.
constexpr Branches kLines[] = {
    {J::KXWidget37, 149, J::KXWidget44, 151},   {J::KXWidget100, 153, J::KXWidget101, 155},
    {J::KXWidget50, 149, J::KXWidget54, 151},   {J::KXWidget102, 153, J::KXWidget103, 155},
    {J::KXWidget123, 157, J::KXWidget125, 159}, {J::KXWidget138, 161, J::KXWidget139, 163},
    {J::KXWidget61, 165, J::KXWidget87, 165}};

// A guess column's widgets: column c's are column 1's plus 9 x (c - 1).
struct GuessColumn {
  WidgetName<G> touch, name, popularity, badge, level, portrait, highlight, mark;
};
// The step of 9 holds for every field but `touch`, whose numbers run unevenly, so the table spells
// each one out. For example, column 3's name label is 453 + 18 = 471, while its touch widget is
// 468.
constexpr GuessColumn kColumnWidgets[] = {
    {G::KXWidget170, G::KXLabel453, G::KXLabel455, G::KXWidget394, G::KXBMPLabel395, G::KXWidget172, G::KXWidget648, G::KXWidget753},
    {G::KXWidget462, G::KXLabel462, G::KXLabel464, G::KXWidget403, G::KXBMPLabel404, G::KXWidget181, G::KXWidget657, G::KXWidget762},
    {G::KXWidget468, G::KXLabel471, G::KXLabel473, G::KXWidget412, G::KXBMPLabel413, G::KXWidget190, G::KXWidget666, G::KXWidget771},
    {G::KXWidget474, G::KXLabel480, G::KXLabel482, G::KXWidget421, G::KXBMPLabel422, G::KXWidget199, G::KXWidget675, G::KXWidget780},
    {G::KXWidget480, G::KXLabel489, G::KXLabel491, G::KXWidget430, G::KXBMPLabel431, G::KXWidget208, G::KXWidget684, G::KXWidget789},
    {G::KXWidget492, G::KXLabel498, G::KXLabel500, G::KXWidget439, G::KXBMPLabel440, G::KXWidget217, G::KXWidget693, G::KXWidget798},
    {G::KXWidget504, G::KXLabel507, G::KXLabel509, G::KXWidget448, G::KXBMPLabel449, G::KXWidget226, G::KXWidget702, G::KXWidget807},
    {G::KXWidget516, G::KXLabel516, G::KXLabel518, G::KXWidget457, G::KXBMPLabel458, G::KXWidget235, G::KXWidget711, G::KXWidget816}};

TournamentHandle& tournament(Client& c) { return c.get<TournamentHandle>(); }

// Packs the channels as 0xRRGGBB: red 255, green 128, blue 0 gives 0xFF8000.
int colourOf(const host::Color3& c) { return (c.r << 16) | (c.g << 8) | c.b; }

// A picture slot on a widget: its picture, or none.
void showSlotPicture(host::Widget& widget, const activity::Slot& slot) {
  // A slot that holds anything but a picture clears the widget, so an earlier picture does not
  // linger after a redraw.
  if (const auto* p = std::get_if<activity::SlotPicture>(&slot)) {
    lists::showPicture(widget, p->atlas, p->id);
  } else {
    lists::showPicture(widget, std::nullopt);
  }
}

// Whether match `m` (0-6) is decided.
bool decided(const activity::Bracket& b, int m) {
  // A list too short to hold the match counts as undecided, so a record with no semi-finals yet is
  // fine. Match 5 reads semis[1].
  if (m < 4) return m < static_cast<int>(b.quarters.size()) && b.quarters[static_cast<std::size_t>(m)].Line != 0;
  if (m < 6) return m - 4 < static_cast<int>(b.semis.size()) && b.semis[static_cast<std::size_t>(m - 4)].Line != 0;
  return b.champion.Line != 0;
}

// Null when the quarter or semi list does not reach the match. The final gives the champion entry
// whether or not there is a champion, so callers must still look at its `Line`.
const BracketEntry* entryOfMatch(const activity::Bracket& b, int m) {
  if (m < 4) return m < static_cast<int>(b.quarters.size()) ? &b.quarters[static_cast<std::size_t>(m)] : nullptr;
  if (m < 6) return m - 4 < static_cast<int>(b.semis.size()) ? &b.semis[static_cast<std::size_t>(m - 4)] : nullptr;
  return &b.champion;
}

// The two cells of the match that button `b` (1-6) bets on.
std::pair<int, int> cellsOfButton(int b) {
  // Seed k meets seed k + 4, so button 2 bets on cells 2 and 6. Cells 9-12 hold the quarter-final
  // entries, and the semi-finals pair them two apart: button 6 bets on cells 10 and 12. The side
  // checks in buttons() follow the same pairing and must change with it.
  if (b <= 4) return {b, b + 4};
  return b == 5 ? std::pair{9, 11} : std::pair{10, 12};
}

}  // namespace

// ---------------------------------------------------------------- the bracket

void BracketScreen::bind(Binder<BracketScreen, Layout>& b) {
  // The champion's slot takes no touches.
  b.touchEach(std::span(kCellSlots).first(kCells - 1), TouchEvent::UpInside,
              "playerBeselected_Widget_Event_TouchUpInside", &BracketScreen::onCell);
  // onButton gets the position within the span, counted from 0. The final is bound apart from the
  // others, so its lambda passes kButtons - 1 itself instead of the position in its own
  // one-element span.
  b.touchEach(std::span(kButtonWidgets).first(kButtons - 1), TouchEvent::UpInside,
              "juezhan2_buyplayer_Widget_Event_TouchUpInside", &BracketScreen::onButton);
  // The final's view button reacts to a tap without drag.
  b.touchEach(std::span(kButtonWidgets).last(1), TouchEvent::DownUpNoDrag,
              "juezhan2_buyplayer_Widget_Event_TouchUpInside",
              [](BracketScreen& s, int, host::WidgetEvent ev) { s.onButton(kButtons - 1, ev); });
  b.touch(J::KXWidget397, TouchEvent::UpInside, "guessChampion_Widget_Event_TouchUpInside",
          &BracketScreen::onGuess);
  b.touch(J::KXWidget394, TouchEvent::UpInside, "juezhan2_Rules_Widget_Event_TouchUpInside",
          &BracketScreen::onRules);
  b.touch(J::KXWidget411, TouchEvent::UpInside, "juezhan2Back_Widget_Event_TouchUpInside",
          &BracketScreen::onBack);
  b.touch(J::KXWidget185, TouchEvent::UpInside, "juezhan2_close_Widget_Event_TouchUpInside",
          &BracketScreen::onClose);
}

void BracketScreen::decisBattle2Main(Client& client) { open(client); }

// Maps a cell to its entry: 1-8 seeds, 9-12 quarters, 13-14 semis, 15 the champion. Null means no
// record, a cell out of range, or a place not filled yet. The pointer leads into the handle's
// record, so do not keep it past a change of that record.
const BracketEntry* BracketScreen::entryOf(int cell) const {
  const auto& rec = tournament(client()).battle_Data2();
  if (!rec || cell < 1 || cell > kCells) return nullptr;
  const auto& b = rec->bracket;
  if (cell <= 8) return &b.seeds[static_cast<std::size_t>(cell - 1)];
  if (cell <= 12) {
    const auto k = static_cast<std::size_t>(cell - 9);
    return k < b.quarters.size() ? &b.quarters[k] : nullptr;
  }
  if (cell <= 14) {
    const auto k = static_cast<std::size_t>(cell - 13);
    return k < b.semis.size() ? &b.semis[k] : nullptr;
  }
  // A `champ` of -1 means there is no champion yet, so cell 15 stays unfilled.
  return b.champ != -1 ? &b.champion : nullptr;
}

// Makes the cell's form on first use and keeps it in cells_, indexed by the cell number itself, so
// index 0 goes unused. If the form cannot be made the entry stays empty, and the next fill tries
// again.
FormOf<BracketScreen::Cell> BracketScreen::cellForm(int cell) {
  auto& made = cells_[static_cast<std::size_t>(cell)];
  if (made) return made;
  made = makeForm<Cell>(client());
  if (!made) return made;
  auto slot = w(kCellSlots[cell - 1]);
  slot->addChild(made.form(), 0);
  // Nothing of the cell shows until a record fills it.
  made.w(JC::KXWidget459)->setVisible(false);
  made.w(JC::KXWidget452)->setVisible(false);
  return made;
}

// An entry with an `actor` shows its uploaded portrait and a coloured name; one without takes the
// portrait from slot 1 and passes no colour for the name.
void BracketScreen::fillCell(int cell, const BracketEntry& e) {
  auto form = cellForm(cell);
  if (!form) return;
  Client& c = client();
  auto portrait = form.w(JC::KXWidget454);
  if (!e.actor.empty()) {
    c.get<UpLoadManager>().addNodePic(e.actor, portrait.ptr(), std::string(Cell::name));
    portrait->setScale(kCellPortraitScale);
  } else {
    showSlotPicture(*portrait, e.slots[1]);
  }
  lists::showText(*form.w(JC::KXLabel456), e.slots.text(2),
                  e.actor.empty() ? std::nullopt : std::optional<int>(colourOf(e.color)));
  showSlotPicture(*form.w(JC::KXWidget457), e.slots[3]);
  // betDone puts the bet mark on this same widget, so the next fill replaces the mark with
  // whatever slot 4 of the record holds.
  showSlotPicture(*form.w(JC::KXWidget458), e.slots[4]);
  form.w(JC::KXLabel209)->setString(e.slots.text(5));
  showSlotPicture(*form.w(JC::KXWidget196), e.slots[6]);
  form.w(JC::KXBMPLabel213)->setString(e.slots.text(7));
  // Only cells 9-14 have this widget switched, and it shows once the place has an id. Seeds and
  // the champion leave it as the layout has it.
  if (cell >= 9 && cell <= 14) form.w(JC::KXWidget244)->setVisible(e.id.has_value());
}

// Cell 0, which stands for "no cell", and cells whose form was never made are ignored, so callers
// may pass lastform_ or the pair without checking. highlight() follows the same rule.
void BracketScreen::frame(int cell, bool on) {
  if (cell < 1 || cell > kCells) return;
  auto form = cells_[static_cast<std::size_t>(cell)];
  if (!form) return;
  auto f = form.w(JC::KXWidget452);
  f->setVisible(on);
  if (on) lists::showPicture(*f, kSheet, kMatchFramePicture);
}

void BracketScreen::highlight(int cell, bool on) {
  if (cell < 1 || cell > kCells) return;
  auto form = cells_[static_cast<std::size_t>(cell)];
  if (!form) return;
  auto h = form.w(JC::KXWidget459);
  h->setVisible(on);
  if (on) lists::showPicture(*h, kSheet, kChoicePicture);
}

// Works on the pair of the match last opened for betting. It leaves buyPlay_, uid_ and lastform_
// alone; callers that end bet mode reset those themselves.
void BracketScreen::clearMatchCells() {
  for (int cell : {lastform1_, lastform2_}) {
    frame(cell, false);
    highlight(cell, false);
  }
  tis_ = false;
}

// Rebuilds the screen from the record and restarts the countdown. buttons() and lines()
// dereference the record unchecked, so they must stay behind the early return.
void BracketScreen::draw() {
  const auto& rec = tournament(client()).battle_Data2();
  // Bet mode outlives a redraw, but its two cells lose their frames and highlights.
  if (buyPlay_) clearMatchCells();
  if (!rec) return;
  const auto& b = rec->bracket;
  for (int cell = 1; cell <= kCells; ++cell) {
    // A cell without an entry is skipped, not cleared: with only two quarters in the record, cells
    // 9 and 10 are filled while 11 and 12 keep what they showed.
    if (const BracketEntry* e = entryOf(cell)) fillCell(cell, *e);
  }
  // The champion guess is offered only until `fight` is set.
  w(J::KXWidget397)->setVisible(!b.fight);
  showSlotPicture(*w(J::KXWidget286), rec->header[1]);
  w(J::KXLabel14)->setString(rec->header.text(3));
  w(J::KXLabel19)->setString(rec->header.text(4));
  buttons();
  lines();
  // tick() subtracts the elapsed time from this base, so it must be set first. The direct tick(0)
  // shows the time at once instead of waiting a second for the first count.
  countFrom_ = rec->lefttime;
  tick(0);
  countdown_.startCounting(1.0, whileOpen(&BracketScreen::tick));
}

// Only hides bet buttons or gives them the view look; a button hidden here comes back only when
// its match is decided.
void BracketScreen::buttons() {
  const auto& rec = *tournament(client()).battle_Data2();
  const auto& b = rec.bracket;
  // Positions count from 1, so position 5 reads buyid[4]. A position beyond the list is not
  // closed.
  auto betClosed = [&](int position) {
    return position <= static_cast<int>(rec.buyid.size()) &&
           rec.buyid[static_cast<std::size_t>(position - 1)] == kBetsClosed;
  };
  auto hasPosition = [&](int position) { return position <= static_cast<int>(rec.buyid.size()); };
  auto viewLook = [&](int button) {
    auto btn = w(kButtonWidgets[button - 1]);
    btn->setVisible(true);
    lists::setBtnBackground(btn.ptr().get(), kViewLook, kViewLookPressed, kSheet);
  };
  // Applied in this order: a decided match shows the view look even where a bet hid its button.
  for (int k = 1; k <= 4; ++k) {
    // Indices k - 1 and k + 3 are the two seeds of match k: for k = 2 they are 1 and 5, the seeds
    // in cells 2 and 6. A bet on either side hides the button.
    const bool bet = b.seeds[static_cast<std::size_t>(k - 1)].buy || b.seeds[static_cast<std::size_t>(k + 3)].buy;
    if (hasPosition(k) && (bet || betClosed(k))) w(kButtonWidgets[k - 1])->setVisible(false);
    if (decided(b, k - 1)) viewLook(k);
  }
  // The semi-finals are buttons 5 and 6. For k = 1 this checks quarters 1 and 3, bet position 5
  // and match 4.
  for (int k = 1; k <= 2; ++k) {
    auto side = [&](int q) {
      return q - 1 < static_cast<int>(b.quarters.size()) && b.quarters[static_cast<std::size_t>(q - 1)].buy;
    };
    if (hasPosition(4 + k) && (side(k) || side(k + 2) || betClosed(4 + k))) {
      w(kButtonWidgets[3 + k])->setVisible(false);
    }
    if (decided(b, 3 + k)) viewLook(4 + k);
  }
  // The final's button exists only for viewing, so its visibility is set outright both ways.
  w(J::KXWidget55)->setVisible(decided(b, kFinalMatch));
}

void BracketScreen::lines() {
  const auto& b = tournament(client()).battle_Data2()->bracket;
  for (int m = 0; m < kButtons; ++m) {
    const Branches& br = kLines[m];
    const BracketEntry* e = entryOfMatch(b, m);
    // A match with no entry counts as 0, undecided, and lights nothing.
    const int side = e ? e->Line : 0;
    // A decided match lights the branch of its winner; nothing turns a branch off again, so a
    // record that has the match undecided or won by the other side leaves a lit branch lit.
    if (side == 1) lists::showPicture(*w(br.top), kSheet, br.topLit);
    if (side == 2) lists::showPicture(*w(br.bottom), kSheet, br.bottomLit);
  }
}

void BracketScreen::tick(std::int64_t elapsed) {
  // With 90 left at the start, tick(30) shows 60, and tick(90) shows zero and stops the countdown.
  // The clamp keeps a late tick from showing a negative time.
  const std::int64_t left = countFrom_ - elapsed;
  w(J::KXLabel287)->setString(formats::formatDateStr(std::max<std::int64_t>(left, 0)));
  if (left > 0) return;
  countdown_.stop();
}

void BracketScreen::onOpen() {
  follow(tournament(client()).changes);
  draw();
}

// A new bracket redraws everything; a changed value only rewrites its label, which leaves a bet in
// progress untouched.
void BracketScreen::redraw(const activity::TournamentChange& what) {
  if (what.kind == activity::TournamentChange::Bracket) draw();
  if (what.kind == activity::TournamentChange::BracketValue) refreshMyPrices(what.value);
}

void BracketScreen::refreshMyPrices(std::int64_t value) {
  // draw() fills this same label from header slot 4.
  w(J::KXLabel19)->setString(std::to_string(value));
}

// Outside bet mode a touch opens the player's profile. In bet mode it chooses a contender, and
// touching the chosen cell again takes the choice back.
void BracketScreen::onCell(int k, host::WidgetEvent) {
  const int cell = k + 1;
  const BracketEntry* e = entryOf(cell);
  if (!buyPlay_) {
    const auto& rec = tournament(client()).battle_Data2();
    // No profile opens for an empty place, an entry whose `uid` is 0, or the player's own entry.
    if (!e || e->uid == 0 || (rec && e->uid == rec->myId)) return;
    client().get<Openers>().open(openers::ziliao_Open, e->uid, std::optional<ProxyPtr>(),
                                 std::optional<std::int64_t>());
    return;
  }
  // Only the two framed cells can be chosen, so a bet cannot name someone from another match.
  if (cell != lastform1_ && cell != lastform2_) return;
  if (!e || !e->id) return;
  if (cell == lastform_ && tis_) {
    highlight(cell, false);
    tis_ = false;
    uid_.reset();
    return;
  }
  // The previous choice goes dark before lastform_ moves on. On the first choice lastform_ may be
  // 0, which highlight() ignores.
  highlight(lastform_, false);
  // uid_ holds the entry's `id`, which the bet is sent with, and not the `uid` used to open a
  // profile.
  uid_ = *e->id;
  lastform_ = cell;
  highlight(cell, true);
  tis_ = true;
}

// The first touch on an undecided match enters bet mode, the second sends the bet. A decided match
// is only asked to be shown, with kViewMatch in the place of a contender's id.
void BracketScreen::onButton(int k, host::WidgetEvent) {
  const int button = k + 1;
  const auto& rec = tournament(client()).battle_Data2();
  if (!rec) return;
  auto& t = tournament(client());
  if (decided(rec->bracket, button - 1)) {
    buyId_ = button;
    t.xiazhuBattle2({}, button - 1, kViewMatch);
    return;
  }
  // The final has no bet of its own here: its button shows only to view it.
  if (button == kButtons) return;
  // Moving to another match drops the old frames and choice first; otherwise uid_ could carry a
  // contender of the old match into the new one. The code below then enters bet mode afresh.
  if (buyPlay_ && buyId_ != button) {
    clearMatchCells();
    uid_.reset();
    lastform_ = 0;
    buyPlay_ = false;
  }
  if (!buyPlay_) {
    buyPlay_ = true;
    buyId_ = button;
    std::tie(lastform1_, lastform2_) = cellsOfButton(button);
    frame(lastform1_, true);
    frame(lastform2_, true);
    return;
  }
  // Without a choice the request still goes out, with kNobody and no callback, so the screen stays
  // in bet mode.
  if (!uid_) {
    t.xiazhuBattle2({}, button - 1, kNobody);
    return;
  }
  // The button and chosen cell travel with the callback, because lastform_ may change before the
  // answer comes.
  t.xiazhuBattle2(whileOpen(&BracketScreen::betDone, button, lastform_), button - 1, *uid_);
}

// Runs when the bet is answered: leaves bet mode, hides the match's button and marks the cell, all
// without a full redraw.
void BracketScreen::betDone(int button, int cell) {
  buyPlay_ = false;
  uid_.reset();
  w(kButtonWidgets[button - 1])->setVisible(false);
  // The mark goes on the cell the bet named, whatever was touched while it was out.
  if (cell >= 1 && cell <= kCells) {
    if (auto form = cells_[static_cast<std::size_t>(cell)]) {
      lists::showPicture(*form.w(JC::KXWidget458), kSheet, kBetMarkPicture);
    }
  }
  // lastform_ is reset only after its highlight is off, since highlight() needs the cell number.
  highlight(lastform_, false);
  clearMatchCells();
  lastform_ = 0;
}

// The popup opens from the callback, once the request has been answered, and not on the touch
// itself.
void BracketScreen::onGuess(host::WidgetEvent) {
  tournament(client()).sendGuessChampDeal(whileOpen(&BracketScreen::guessReady));
}

void BracketScreen::guessReady() { ChampionGuessPopup::chaimpionGuessMain(client()); }

void BracketScreen::onRules(host::WidgetEvent) { client().get<Rules>().getEventRule(kRulesTopic); }

void BracketScreen::onBack(host::WidgetEvent) {
  Client& c = client();
  const auto& rec = tournament(c).battle_Data2();
  // `openType` is optional, and any value but 1 takes the ordinary route through closeBattle.
  // `rec` must not be read after emptyBracket().
  if (rec && rec->openType && *rec->openType == 1) {
    // The server opened it: nothing to tell it, and no hub led here, so the hub is asked for
    // anew, whether one is open or not.
    tournament(c).emptyBracket();
    close();
    activity::hub::ask(c);
    return;
  }
  tournament(c).closeBattle(whileOpen(&BracketScreen::backDone));
}

void BracketScreen::backDone() {
  // The client is fetched before close(), so nothing after it goes through the closed screen.
  Client& c = client();
  close();
  tournament(c).emptyBracket();
  activity::hub::backOrAsk(c);
}

void BracketScreen::onClose(host::WidgetEvent) {
  tournament(client()).closeBattle(whileOpen(&BracketScreen::closeDone));
}

// Unlike backDone(), this closes the hub as well instead of returning to it.
void BracketScreen::closeDone() {
  Client& c = client();
  tournament(c).emptyBracket();
  close();
  activity::hub::close(c);
}

// ---------------------------------------------------------------- the champion guess

void ChampionGuessPopup::bind(Binder<ChampionGuessPopup, Layout>& b) {
  b.touchEach(kColumnWidgets, &GuessColumn::touch, TouchEvent::UpInside,
              "gjcx_guessSelected_Widget_Event_TouchUpInside", &ChampionGuessPopup::onColumn);
  b.touch(G::KXWidget452, TouchEvent::UpInside, "gjcx_guessPlayer_Widget_Event_TouchUpInside",
          &ChampionGuessPopup::onBet);
  b.touch(G::KXWidget522, TouchEvent::UpInside, "gjcx_Close_Widget_Event_TouchUpInside",
          &ChampionGuessPopup::onClose);
}

void ChampionGuessPopup::chaimpionGuessMain(Client& client) { open(client); }

// Blanks all eight columns first, because the fill below may stop early and would leave old text
// behind.
void ChampionGuessPopup::draw() {
  Client& c = client();
  for (const GuessColumn& col : kColumnWidgets) {
    w(col.name)->setString("");
    w(col.popularity)->setString("");
    w(col.level)->setString("");
    lists::showPicture(*w(col.badge), std::nullopt);
    w(col.highlight)->setVisible(false);
    w(col.mark)->setVisible(false);
  }
  drawn_ = 0;
  const auto& rec = tournament(c).battle_Data2();
  if (!rec) return;
  const auto& seeds = rec->bracket.seeds;
  const std::int64_t champid = rec->champid.value_or(kNoSeed);
  // A closed guess hides the bet button and, through onColumn, blocks choosing as well.
  closed_ = champid == kBetsClosed;
  for (int k = 1; k <= kColumns; ++k) {
    const BracketEntry& s = seeds[static_cast<std::size_t>(k - 1)];
    Column& col = columns_[static_cast<std::size_t>(k)];
    col.id = s.id.value_or(kNoSeed);
    col.named = !s.name.empty();
    // The test for a present id matters: a seed without an id and a record without a guess both
    // fall back to -1, and comparing those would look like a bet already placed.
    if (s.id && *s.id == champid) yixiazhu_ = true;
  }
  // Decided only after the whole loop above, as the seed already bet on can be in any column.
  w(G::KXWidget452)->setVisible(!closed_ && !yixiazhu_);
  for (int k = 1; k <= kColumns; ++k) {
    const BracketEntry& s = seeds[static_cast<std::size_t>(k - 1)];
    // Column 1 always; the others up to the first seed without a name.
    if (k > 1 && s.name.empty()) break;
    const GuessColumn& col = kColumnWidgets[k - 1];
    w(col.name)->setString(s.slots.text(2));
    w(col.popularity)->setString(s.name.empty() ? "" : kPopularity + s.price);
    showSlotPicture(*w(col.badge), s.slots[6]);
    w(col.level)->setString(s.slots.text(7));
    if (!s.actor.empty()) c.get<UpLoadManager>().addNodePic(s.actor, w(col.portrait).ptr(), std::string(G::name));
    const bool betOn = s.id && *s.id == champid;
    auto mark = w(col.mark);
    mark->setVisible(betOn);
    if (betOn) lists::showPicture(*mark, kSheet, kBetMarkPicture);
    // Remembers how far the fill got. If seed 4 is the first without a name, drawn_ ends at 3;
    // columns 4-8 then ignore touches and get no popularity updates, even if a later seed has a
    // name.
    drawn_ = k;
  }
}

void ChampionGuessPopup::onOpen() {
  follow(tournament(client()).changes);
  draw();
}

void ChampionGuessPopup::redraw(const activity::TournamentChange& what) {
  if (what.kind == activity::TournamentChange::Guess) refreshCxRenqi();
}

void ChampionGuessPopup::refreshCxRenqi() {
  const auto& price = tournament(client()).gjcxPriceData().price;
  // Stops at the shorter of the drawn columns and the price list: with five columns drawn and
  // three prices, only columns 1-3 change.
  for (int k = 1; k <= drawn_ && k <= static_cast<int>(price.size()); ++k) {
    w(kColumnWidgets[k - 1].popularity)->setString(kPopularity + std::to_string(price[static_cast<std::size_t>(k - 1)]));
  }
}

void ChampionGuessPopup::highlight(int column, bool on) {
  if (column < 1 || column > kColumns) return;
  auto h = w(kColumnWidgets[column - 1].highlight);
  h->setVisible(on);
  if (on) lists::showPicture(*h, kSheet, kChoicePicture);
}

void ChampionGuessPopup::onColumn(int k, host::WidgetEvent) {
  const int column = k + 1;
  if (column > drawn_ || yixiazhu_ || closed_) return;
  // A second touch on the lit column takes the choice back. lastCol_ keeps its number, so lit_
  // alone tells whether a choice stands.
  if (column == lastCol_ && lit_) {
    highlight(column, false);
    lit_ = false;
    return;
  }
  if (lit_) highlight(lastCol_, false);
  lastCol_ = column;
  highlight(column, true);
  lit_ = true;
}

// Sends the champion guess as a bet on the final. With no column lit it sends kNobody and expects
// no answer.
void ChampionGuessPopup::onBet(host::WidgetEvent) {
  auto& t = tournament(client());
  if (!lit_ || lastCol_ == 0) {
    t.xiazhuBattle2({}, kFinalMatch, kNobody);
    return;
  }
  // A drawn column whose seed has no id carries kNoSeed, so -1 is what gets sent for it.
  const std::int64_t id = columns_[static_cast<std::size_t>(lastCol_)].id;
  t.xiazhuBattle2(whileOpen(&ChampionGuessPopup::betDone, lastCol_, id), kFinalMatch, id);
}

// `column` is the one the bet was sent for, so it can index the table unchecked: onBet never sends
// this callback with column 0.
void ChampionGuessPopup::betDone(int column, std::int64_t seedId) {
  auto mark = w(kColumnWidgets[column - 1].mark);
  mark->setVisible(true);
  lists::showPicture(*mark, kSheet, kBetMarkPicture);
  highlight(column, false);
  lit_ = false;
  yixiazhu_ = true;
  // Hands the accepted guess to the handle, since the popup closes right after and its own
  // yixiazhu_ belongs to this screen only.
  tournament(client()).setChampionGuess(seedId);
  w(G::KXWidget452)->setVisible(false);
  close();
}

void ChampionGuessPopup::onClose(host::WidgetEvent) {
  tournament(client()).emptyGuess();
  close();
}

}  // namespace pilgrim::arena

/*
 * Shows one knockout bracket, a group's or the final's, and opens two popups from it: one chooses
 * a game to replay, the other a champion to back. draw() takes current_ from the tournament
 * record, and the header, cells, lines, buttons and progress list are then filled from it, mostly
 * through group(). Touch handlers send requests through TournamentHandle and go on in callbacks
 * wrapped in whileOpen, while changes of the record come back through redraw(). Group entries
 * count from 1 in this code but the requests and the replay picker take them from 0, hence the
 * repeated entry - 1.
 */
#include "arena/kuafu_knockout_screen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "activity/tournament.h"
#include "core/client.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/effects/rules.h"
#include "framework/formats.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "framework/widgets/lists.h"
#include "kit/openers.h"

namespace pilgrim::arena {

namespace {

using K = layouts::huodong_kuafu04;
using KC = layouts::huodong_kuafu05;
using KR = layouts::huodong_kuafuliebiao4;
using G = layouts::huodong_gzxz;
using X = layouts::huodong_kuafucx;
using activity::BracketEntry;
using activity::TournamentHandle;

constexpr std::int64_t kRulesTopic = 20;
constexpr std::int64_t kKnockoutStage = 1;
// Goes out in place of a seed id when Buy is pressed with no column selected.
constexpr std::int64_t kNobody = 101;
constexpr const char* kAtlas = "huodong";
constexpr int kGroupTitle = 313, kFinalTitle = 315;
constexpr int kDotWon = 324, kDotLost = 325;
constexpr float kPortraitScale = 0.9f;
constexpr int kSelectMark = 170;
constexpr int kWhite = 0xFFFFFF;
// Compared with the touch before the screen scale is divided out, so it is in screen pixels and
// not in layout units.
constexpr float kPickerFloor = 5;

TournamentHandle& tournament(Client& c) { return c.get<TournamentHandle>(); }

// Packs the channels as 0xRRGGBB: r 255, g 128, b 0 gives 0xFF8000. Each channel must stay within
// 0-255, or it spills into its neighbour.
int rgb(const host::Color3& c) { return (c.r << 16) | (c.g << 8) | c.b; }

// The places of the fifteen cells: 1-8 the seeds, 9-12 the quarter-final winners, 13 and 14
// the semi-final winners, 15 the champion.
constexpr std::array<WidgetName<K>, KnockoutScreen::kCells> kPlaces = {
    K::KXWidget21, K::KXWidget22, K::KXWidget23, K::KXWidget24, K::KXWidget25,
    K::KXWidget26, K::KXWidget27, K::KXWidget28, K::KXWidget29, K::KXWidget30,
    K::KXWidget31, K::KXWidget32, K::KXWidget33, K::KXWidget34, K::KXWidget35};

// Each match's two lines with their lit and unlit pictures: the upper line from its first
// entry, the lower from its second. Matches 0-3 the quarter-finals, 4 and 5 the semi-finals,
// 6 the final.
struct MatchLines {
  WidgetName<K> upper, lower;
  // Picture ids within kAtlas.
  int upperLit, upperUnlit, lowerLit, lowerUnlit;
};
// The index is the match number that viewButtons() and onView() use too, so the order here and in
// kViewButtons must stay the same. Both lines of the final share the pair 165 and 164.
constexpr std::array<MatchLines, KnockoutScreen::kMatches> kLines = {{
    {K::KXWidget41, K::KXWidget42, 149, 148, 151, 150},
    {K::KXWidget43, K::KXWidget44, 153, 152, 155, 154},
    {K::KXWidget45, K::KXWidget46, 149, 148, 151, 150},
    {K::KXWidget47, K::KXWidget48, 153, 152, 155, 154},
    {K::KXWidget49, K::KXWidget50, 157, 156, 159, 158},
    {K::KXWidget51, K::KXWidget52, 161, 160, 163, 162},
    {K::KXWidget53, K::KXWidget54, 165, 164, 165, 164},
}};

// The position here is the match number: viewButtons() shows or hides the button by it, and
// onView() passes it on to the replay picker.
constexpr std::array<WidgetName<K>, KnockoutScreen::kMatches> kViewButtons = {
    K::KXWidget61, K::KXWidget62, K::KXWidget63, K::KXWidget64,
    K::KXWidget65, K::KXWidget66, K::KXWidget67};

// The games a result index says the player won, one bit a game (bit 0 the first game).
int gamesWon(std::optional<int> index) {
  // The masks are not in counting order: index 4 gives 4, the third game alone, and index 5 gives
  // 3, the first two games. A missing index or one outside 1-8 gives 0, which also keeps the
  // lookup inside the table.
  static constexpr int kWon[] = {0, 1, 2, 4, 3, 5, 6, 7};
  return index && *index >= 1 && *index <= 8 ? kWon[*index - 1] : 0;
}

// An entry without a result index counts as no game won.
int winOf(const BracketEntry* e) { return e && e->win ? *e->win : 1; }

// Gives null for a place the round has not filled yet, so callers can ask for any match. The
// pointer leads into the record itself and must not be kept past a change of it.
template <class V>
const BracketEntry* at(const V& entries, std::size_t k) {
  return k < entries.size() ? &entries[k] : nullptr;
}

// A text slot fills its label; an absent one empties it.
void putText(host::Widget& label, const activity::Slots& s, int k) { label.setString(s.text(k)); }
// A picture slot shows its picture; an absent one hides the picture.
void putPicture(host::Widget& picture, const activity::Slots& s, int k) {
  // A slot that holds text counts as absent too, since get_if answers null for every other
  // alternative.
  const auto* p = std::get_if<activity::SlotPicture>(&s[k]);
  if (!p) {
    lists::showPicture(picture, std::nullopt);
    picture.setVisible(false);
    return;
  }
  lists::showPicture(picture, p->atlas, p->id);
  picture.setVisible(true);
}

// Puts a cell back to its blank state. fillCells() skips places without a player, so whatever it
// can set on a cell has to be reset here, or the player of the group shown before would stay
// visible.
void emptyLook(const FormOf<KC>& cell) {
  for (auto label : {KC::KXLabel5, KC::KXBMPLabel7, KC::KXLabel11}) cell.w(label)->setString("");
  // KXWidget3, the portrait, loses its picture but is not hidden like the other two, because
  // fillCells() has no setVisible call that would bring it back.
  for (auto picture : {KC::KXWidget6, KC::KXWidget8, KC::KXWidget3}) {
    lists::showPicture(*cell.w(picture), std::nullopt);
  }
  cell.w(KC::KXWidget6)->setVisible(false);
  cell.w(KC::KXWidget8)->setVisible(false);
  cell.w(KC::KXWidget4)->setVisible(false);
  cell.w(KC::KXWidget10)->setVisible(false);
  cell.w(KC::KXLabel9)->setString("?");
  // The dots get the lost picture and are hidden; fillCells() shows them again for any player but
  // the champion.
  for (auto dot : {KC::KXWidget12, KC::KXWidget13, KC::KXWidget14}) {
    lists::showPicture(*cell.w(dot), kAtlas, kDotLost);
    cell.w(dot)->setVisible(false);
  }
}

}  // namespace

// ============================================================================ huodong_kuafu04

void KnockoutScreen::bind(Binder<KnockoutScreen, Layout>& b) {
  b.touchEach(kViewButtons, TouchEvent::UpInside, "WeedoutView_Event_TouchUpInside",
              &KnockoutScreen::onView);
  b.touch(K::KXWidget13, TouchEvent::UpInside, "Weedout_ViewLastArray_Event_TouchUpInside",
          &KnockoutScreen::onLeft);
  b.touch(K::KXWidget14, TouchEvent::UpInside, "Weedout_ViewNextArray_Event_TouchUpInside",
          &KnockoutScreen::onRight);
  b.touch(K::KXWidget70, TouchEvent::UpInside, "Weedout_ChampionGuess_Event_TouchUpInside",
          &KnockoutScreen::onGuess);
  b.touch(K::KXWidget71, TouchEvent::UpInside, "Weedout_Getrules_Event_TouchUpInside",
          &KnockoutScreen::onRules);
  b.touch(K::KXWidget72, TouchEvent::UpInside, "Weedout_Back_Event_TouchUpInside",
          &KnockoutScreen::onBack);
  b.touch(K::KXWidget73, TouchEvent::UpInside, "Weedout_Close_Event_TouchUpInside",
          &KnockoutScreen::onClose);
  b.touch(K::KXWidget2, TouchEvent::UpInside, "kuafu04_close_Widget_Event_TouchUpInside",
          &KnockoutScreen::onBackground);
}

// The cell number is fixed when the cell is bound, so one handler can serve all the cells and
// still know which was touched.
void KnockoutScreen::bindCell(Binder<KnockoutScreen, Cell>& b, int cell) {
  b.touchCell(KC::KXWidget2, cell, TouchEvent::UpInside,
              "Weedout_PlayerSelected_Event_TouchUpInside", &KnockoutScreen::onCell);
}

void KnockoutScreen::WeedoutMain(Client& client, const ProxyPtr& parent) { open(client, parent); }

void KnockoutScreen::onOpen(const ProxyPtr& parent) {
  // A null parent leaves the stored one in place, so opening the screen again without a parent
  // does not change where Back leads. The pointer is weak and does not keep the hub alive.
  if (parent) parent_ = parent;
  follow(tournament(client()).changes);
  draw();
}

// A Knockout change needs no second call for the progress, as draw() ends with viewButtons() and
// progress() itself. Other kinds of change are ignored.
void KnockoutScreen::redraw(const activity::TournamentChange& what) {
  if (what.kind == activity::TournamentChange::Knockout) draw();
  if (what.kind == activity::TournamentChange::KnockoutProgress) {
    viewButtons();
    progress();
  }
}

// Looks the group up afresh at each call instead of storing it, as the record can be replaced
// between calls. Entry 9, the final, is groups[8]. The answer is null without a record, with
// current_ outside 1-9 or with an empty place, and callers must allow for that.
const activity::KnockoutGroup* KnockoutScreen::group() const {
  const auto& rec = tournament(client()).taotai();
  if (!rec || current_ < 1 || current_ > kFinal) return nullptr;
  const auto& g = rec->groups[static_cast<std::size_t>(current_ - 1)];
  return g ? &*g : nullptr;
}

// The cells are emptied first so that the early return leaves a blank bracket. current_ is
// overwritten from the record, so after an arrow touch the answer decides which group shows, not
// the entry that was asked for.
void KnockoutScreen::draw() {
  emptyCells();
  const auto& rec = tournament(client()).taotai();
  // Without a stage record the number counts as 0, and 0 hides the progress list.
  const std::int64_t num = rec && rec->jieduan ? rec->jieduan->num : 0;
  w(K::ListScroll80)->setVisible(num != 0);
  current_ = rec ? rec->arrayNum : 0;
  // A record naming no group of the nine leaves the cells empty.
  if (current_ < 1 || current_ > kFinal) return;
  // Must stay behind the range check above, because header() uses current_ - 1 as an array index.
  header();
  fillCells();
  lines();
  viewButtons();
  progress();
}

void KnockoutScreen::header() {
  const bool final = current_ == kFinal;
  w(K::KXWidget11)->setVisible(!final);
  lists::showPicture(*w(K::KXWidget10), kAtlas, final ? kFinalTitle : kGroupTitle);
  // Group 1 gets only the right arrow, group 8 only the left, and the final neither: it fails the
  // first test here and is not below 8 in the next.
  w(K::KXWidget13)->setVisible(!final && current_ > 1);
  w(K::KXWidget14)->setVisible(current_ < 8);
  const auto& rec = tournament(client()).taotai();
  w(K::KXLabel15)->setString(rec ? rec->state : "");
  static const char* const kGroups[] = {"A组", "B组", "C组", "D组", "E组", "F组", "G组", "H组"};
  // There are eight names, so the final has to be sorted out before the lookup: its index would be
  // 8, one past the end.
  w(K::KXLabel12)->setString(final ? "" : kGroups[current_ - 1]);
}

void KnockoutScreen::emptyCells() {
  for (const auto& cell : cells_) {
    // On the first draw no cell has been made yet; fillCells() blanks each one as it makes it.
    if (cell) emptyLook(cell);
  }
}

// Makes the cells that are missing and then writes the players over the blank look. It relies on
// emptyCells() having run just before, because a place without a player is left as it is.
void KnockoutScreen::fillCells() {
  Client& c = client();
  const activity::KnockoutGroup* g = group();
  for (int k = 0; k < kCells; ++k) {
    auto& cell = cells_[static_cast<std::size_t>(k)];
    if (!cell) {
      cell = makeForm<Cell>(c);
      // A form that could not be made ends the filling here. Its place stays empty in cells_, so
      // the next draw tries again from this cell.
      if (!cell) return;
      // Done only when the cell is made, since the cells are reused by later draws and need their
      // handler just once.
      bindForm(c, cell, self(), [k](Binder<KnockoutScreen, Cell>& b) { bindCell(b, k); });
      w(kPlaces[static_cast<std::size_t>(k)])->addChild(cell.form());
      // emptyCells() ran before this cell existed, so it gets its blank look here.
      emptyLook(cell);
    }
    const BracketEntry* e = nullptr;
    if (g) {
      const auto& b = g->bracket;
      // Turns the cell number into a place in its round: cell 9 is quarters[1], cell 13 is
      // semis[1] and cell 14 the champion. Seeds and champion are held directly, while the other
      // rounds may still be short and go through at().
      if (k < 8) e = &b.seeds[static_cast<std::size_t>(k)];
      else if (k < 12) e = at(b.quarters, static_cast<std::size_t>(k - 8));
      else if (k < 14) e = at(b.semis, static_cast<std::size_t>(k - 12));
      else e = &b.champion;
    }
    if (!e || e->actor.empty()) continue;
    const auto& s = e->slots;
    lists::showText(*cell.w(KC::KXLabel5), s.text(1), rgb(e->color));
    putPicture(*cell.w(KC::KXWidget6), s, 2);
    putText(*cell.w(KC::KXBMPLabel7), s, 3);
    putPicture(*cell.w(KC::KXWidget8), s, 4);
    putText(*cell.w(KC::KXLabel9), s, 5);
    putText(*cell.w(KC::KXLabel11), s, 6);
    auto portrait = cell.w(KC::KXWidget3);
    c.get<UpLoadManager>().addNodePic(e->actor, portrait.ptr(), std::string(K::name));
    portrait->setScaleX(kPortraitScale);
    portrait->setScaleY(kPortraitScale);
    cell.w(KC::KXWidget4)->setVisible(true);
    // Shown for the seeds only, the same cells for which onCell() opens a player.
    if (k < 8) cell.w(KC::KXWidget10)->setVisible(true);
    // The champion plays no more games: its cell shows no dots.
    if (k == kCells - 1) continue;
    // A result index of 5 gives the mask 3, so the first two dots show a win and the third a loss.
    const int won = gamesWon(e->win);
    int bit = 0;
    for (auto dot : {KC::KXWidget12, KC::KXWidget13, KC::KXWidget14}) {
      // The bit moves on with each dot, so the widgets in the loop must be listed in the order of
      // the games.
      lists::showPicture(*cell.w(dot), kAtlas, (won >> bit++) & 1 ? kDotWon : kDotLost);
      cell.w(dot)->setVisible(true);
    }
  }
}

// The outcome of a match is read from the entry it fills in the next round: match 1 from
// quarters[1], match 5 from semis[1], match 6 from the champion. Its Line is 1 when the upper line
// is lit and 2 for the lower; a missing entry counts as 0 and lights neither.
void KnockoutScreen::lines() {
  const activity::KnockoutGroup* g = group();
  for (int m = 0; m < kMatches; ++m) {
    const BracketEntry* e = nullptr;
    if (g) {
      if (m < 4) e = at(g->bracket.quarters, static_cast<std::size_t>(m));
      else if (m < 6) e = at(g->bracket.semis, static_cast<std::size_t>(m - 4));
      else e = &g->bracket.champion;
    }
    // Every line is drawn each time, so a line a corrected result no longer lights goes out.
    const int line = e ? e->Line : 0;
    const MatchLines& l = kLines[static_cast<std::size_t>(m)];
    lists::showPicture(*w(l.upper), kAtlas, line == 1 ? l.upperLit : l.upperUnlit);
    lists::showPicture(*w(l.lower), kAtlas, line == 2 ? l.lowerLit : l.lowerUnlit);
  }
}

// Unlike lines(), this looks at the two entries that play the match, since a replay can be there
// before the next round has a winner.
void KnockoutScreen::viewButtons() {
  const activity::KnockoutGroup* g = group();
  for (int m = 0; m < kMatches; ++m) {
    bool played = false;
    if (g) {
      const auto& b = g->bracket;
      const BracketEntry *a = nullptr, *z = nullptr;
      if (m < 4) {
        // Quarter-final m pairs seeds m and m + 4, so match 2 is between seeds[2] and seeds[6].
        a = &b.seeds[static_cast<std::size_t>(m)];
        z = &b.seeds[static_cast<std::size_t>(m + 4)];
      } else if (m < 6) {
        // Semi-final 4 pairs quarters[0] and quarters[2], semi-final 5 pairs quarters[1] and
        // quarters[3].
        a = at(b.quarters, static_cast<std::size_t>(m - 4));
        z = at(b.quarters, static_cast<std::size_t>(m - 2));
      } else {
        a = at(b.semis, 0);
        z = at(b.semis, 1);
      }
      // A game decided in the match: one side has won one.
      played = winOf(a) > 1 || winOf(z) > 1;
    }
    w(kViewButtons[static_cast<std::size_t>(m)])->setVisible(played);
  }
  // The guess button goes away only when the group says so; with no group or no value it stays
  // visible.
  w(K::KXWidget70)->setVisible(!(g && g->ChampionGuess && *g->ChampionGuess));
}

// Refills the list, picks the current row and then starts or stops the countdown. The row has to
// be chosen before the timer starts, because tick() writes into currentRow_.
void KnockoutScreen::progress() {
  Client& c = client();
  const auto& rec = tournament(c).taotai();
  const activity::Progress* p = rec && rec->jieduan ? &*rec->jieduan : nullptr;
  if (!p || p->num < 1) return;
  auto list = w(K::ListScroll80);
  const int n = static_cast<int>(p->rows.size());
  lists::refillRows<Row>(
      c, *list, n, [](const FormOf<Row>&) {},
      [&](const FormOf<Row>& row, int i) {
        const activity::ProgressRow& r = p->rows[static_cast<std::size_t>(i)];
        const int colour = r.color ? rgb(*r.color) : kWhite;
        lists::showText(*row.w(KR::KXLabel3), r.slots.text(1), colour);
        lists::showText(*row.w(KR::KXLabel4), r.slots.text(2), colour);
        lists::showText(*row.w(KR::KXLabel5), r.slots.text(3), colour);
        // The time label is blanked in every row here; only the current row gets a time further
        // down.
        lists::showText(*row.w(KR::KXLabel6), "", colour);
        row.w(KR::KXWidget7)->setVisible(!r.hide);
      });
  // Past the ninth game there is no current row.
  currentRow_ = p->num <= n ? static_cast<int>(p->num) - 1 : -1;
  // Holds the starting value and is not counted down itself: tick() subtracts the elapsed time
  // from it on each call.
  countFrom_ = p->_time;
  if (currentRow_ >= 0 && p->_time > 0) {
    FormOf<Row> row(list->getNodeByIndex(currentRow_));
    row.w(KR::KXLabel6)->setString(formats::formatDateStr(p->_time));
  }
  // A countdown may still be running from the progress shown before, so a time below 1 has to stop
  // it.
  if (countFrom_ < 1) {
    endCountdown();
  } else {
    countdown_.startCounting(1.0, whileOpen(&KnockoutScreen::tick));
  }
  if (currentRow_ >= 0) c.get<Effects>().getMoveAction(0, *list, currentRow_, 0.0);
}

// With countFrom_ at 90, an elapsed 30 shows 60 and an elapsed 90 still shows 0; only 91 falls
// below zero and ends the countdown.
void KnockoutScreen::tick(std::int64_t elapsed) {
  const std::int64_t left = countFrom_ - elapsed;
  auto list = w(K::ListScroll80);
  // The row number was taken from an earlier fill, so it is checked against the list at each tick
  // before a node is asked for.
  const bool hasRow = currentRow_ >= 0 && currentRow_ < list->getListNodeCount();
  if (left < 0) {
    endCountdown();
    if (!hasRow) return;
    // The game's time is up: its row turns white and its time goes blank.
    FormOf<Row> row(list->getNodeByIndex(currentRow_));
    for (auto label : {KR::KXLabel3, KR::KXLabel4, KR::KXLabel5}) {
      // showText sets text and colour together, so the label is handed its own text back to change
      // the colour alone.
      lists::showText(*row.w(label), row.w(label)->getString(), kWhite);
    }
    lists::showText(*row.w(KR::KXLabel6), " ", kWhite);
    return;
  }
  if (hasRow) {
    FormOf<Row>(list->getNodeByIndex(currentRow_)).w(KR::KXLabel6)->setString(formats::formatDateStr(left));
  }
}

void KnockoutScreen::endCountdown() {
  countdown_.stop();
}

void KnockoutScreen::onCell(int k, host::WidgetEvent) {
  // Only the seeds open a player: a later round's cell carries no player id.
  const activity::KnockoutGroup* g = group();
  if (!g || k >= 8) return;
  const BracketEntry& seed = g->bracket.seeds[static_cast<std::size_t>(k)];
  // An unfilled seed place passes the test above but has no id or no actor, and opens nothing.
  if (!seed.id || seed.actor.empty()) return;
  client().get<Openers>().open(openers::ziliao_Open, seed.uid, std::optional<ProxyPtr>(),
                               std::optional<std::int64_t>(1));
}

// The touch position goes along because the picker places itself by it.
void KnockoutScreen::onView(int m, host::WidgetEvent ev) {
  ReplayPicker::CrossSever_ViewSelectedMain(client(), ev.x, ev.y, current_ - 1, m);
}

void KnockoutScreen::onLeft(host::WidgetEvent) {
  // The same limits as the arrows' visibility, tested again on the touch. Neither handler moves to
  // or from the final.
  if (current_ >= 2 && current_ <= 8) switchTo(current_ - 1);
}

void KnockoutScreen::onRight(host::WidgetEvent) {
  if (current_ >= 1 && current_ <= 7) switchTo(current_ + 1);
}

// current_ moves at once and not with the answer, so a second arrow touch made while waiting
// counts on from the new group.
void KnockoutScreen::switchTo(std::int64_t entry) {
  current_ = entry;
  // The cells go blank at once; the new group's records draw them before the request completes,
  // and the completion draws once more.
  emptyCells();
  tournament(client()).AgreementQualification(whileOpen(&KnockoutScreen::switched), kKnockoutStage,
                                              entry - 1);
}

// The entry is copied when the button is touched and travels with the callback, so the popup opens
// for the group that was asked about even if current_ has moved by then.
void KnockoutScreen::onGuess(host::WidgetEvent) {
  const std::int64_t entry = current_;
  tournament(client()).AgreementCrossSeverGuessChampion(whileOpen(&KnockoutScreen::guessed, entry),
                                                        entry - 1);
}

void KnockoutScreen::guessed(std::int64_t entry) { CrossGuessPopup::Kuafu_ChampionMain(client(), entry); }

void KnockoutScreen::onRules(host::WidgetEvent) { client().get<Rules>().getEventRule(kRulesTopic); }

void KnockoutScreen::onBack(host::WidgetEvent) {
  tournament(client()).AgreementCrossSeverBattle(whileOpen(&KnockoutScreen::backDone));
}

// Leads back to the hub that opened this screen if it still exists; otherwise
// CrossSeverBattleOpen() is called instead. The parent is locked before close() so that it can
// still be used afterwards.
void KnockoutScreen::backDone() {
  Client& c = client();
  auto parent = parent_.lock();
  close();
  current_ = 0;
  tournament(c).emptyKnockout();
  // A locked pointer proves only that the proxy exists, so the proxy is also asked about its form
  // before that is shown.
  if (parent && !parent->wiped() && parent->alive()) {
    parent->form->setVisible(true);
    return;
  }
  tournament(c).CrossSeverBattleOpen();
}

// Leaves the cross-server screens altogether: unlike Back it shows no parent, and closes the hub
// as well if one is open.
void KnockoutScreen::onClose(host::WidgetEvent) {
  Client& c = client();
  current_ = 0;
  tournament(c).emptyKnockout();
  close();
  if (auto hub = c.get<Screens>().getselfByxml(TournamentHandle::kCrossHub)) {
    c.get<Screens>().APPCloseForm(hub, true);
  }
  tournament(c).CrossSeverCloseOrBack(nullptr);
}

// The background takes the touches that miss every control; nothing answers them.
void KnockoutScreen::onBackground(host::WidgetEvent) {}

// ============================================================================ huodong_gzxz

void ReplayPicker::bind(Binder<ReplayPicker, Layout>& b) {
  // The position in this array is the game number, 0 to 2, that onGame() receives.
  b.touchEach(std::array{G::KXWidget4, G::KXWidget5, G::KXWidget6}, TouchEvent::UpInside,
              "CrossSever_ViewSelected_Event_TouchUpInside", &ReplayPicker::onGame);
  b.touch(G::KXWidget2, TouchEvent::UpInside, "huodong_gzxz_Widget_Event_TouchUpInside",
          &ReplayPicker::onOutside);
}

void ReplayPicker::CrossSever_ViewSelectedMain(Client& client, float x, float y, std::int64_t group,
                                               std::int64_t match) {
  open(client, x, y, group, match);
}

// Remembers the match for the later request and places the panel. A touch at y 100 with a panel
// 240 high gives -20, which is raised to 5; with a vertical scale of 0.5 the panel then stands at
// 10.
void ReplayPicker::onOpen(float x, float y, std::int64_t group, std::int64_t match) {
  group_ = group;
  match_ = match;
  auto panel = w(G::KXWidget3);
  widget = panel.ptr();
  const auto& game = client().host().game();
  // A scale of 0 is taken as 1, as the position below is divided by it.
  const float sx = game.getGameScreenScaleX() != 0 ? game.getGameScreenScaleX() : 1;
  const float sy = game.getGameScreenScaleY() != 0 ? game.getGameScreenScaleY() : 1;
  // At the touch, its middle level with it, but never closer than 5 pixels to the bottom edge.
  const float low = std::max(y - panel->getContentSize().height / 2, kPickerFloor);
  panel->setPosition({x / sx, low / sy});
}

// The picker stays open until the request completes; replayed() then closes it.
void ReplayPicker::onGame(int n, host::WidgetEvent) {
  tournament(client()).AgreementViewCompleteMatch(whileOpen(&ReplayPicker::replayed), group_,
                                                  match_, n);
}

void ReplayPicker::onOutside(host::WidgetEvent ev) {
  client().get<Screens>().ClickOutSide_CloseForm(self(), ev.x, ev.y);
}

// ============================================================================ huodong_kuafucx

namespace {

// The widgets of one column. select marks a choice not yet sent, bet the pick that has been made.
struct Column {
  WidgetName<X> panel, name, popularity, badge, level, portrait, select, bet;
};
// Each row is filled in the order of the struct's members, so the two must change together. The
// row number is both the column and the number of the seed it shows.
constexpr std::array<Column, CrossGuessPopup::kColumns> kColumnWidgets = {{
    {X::KXWidget10, X::KXLabel11, X::KXLabel12, X::KXWidget13, X::KXBMPLabel14, X::KXWidget15,
     X::KXWidget16, X::KXWidget17},
    {X::KXWidget20, X::KXLabel21, X::KXLabel22, X::KXWidget23, X::KXBMPLabel24, X::KXWidget25,
     X::KXWidget26, X::KXWidget27},
    {X::KXWidget30, X::KXLabel31, X::KXLabel32, X::KXWidget33, X::KXBMPLabel34, X::KXWidget35,
     X::KXWidget36, X::KXWidget37},
    {X::KXWidget40, X::KXLabel41, X::KXLabel42, X::KXWidget43, X::KXBMPLabel44, X::KXWidget45,
     X::KXWidget46, X::KXWidget47},
    {X::KXWidget50, X::KXLabel51, X::KXLabel52, X::KXWidget53, X::KXBMPLabel54, X::KXWidget55,
     X::KXWidget56, X::KXWidget57},
    {X::KXWidget60, X::KXLabel61, X::KXLabel62, X::KXWidget63, X::KXBMPLabel64, X::KXWidget65,
     X::KXWidget66, X::KXWidget67},
    {X::KXWidget70, X::KXLabel71, X::KXLabel72, X::KXWidget73, X::KXBMPLabel74, X::KXWidget75,
     X::KXWidget76, X::KXWidget77},
    {X::KXWidget80, X::KXLabel81, X::KXLabel82, X::KXWidget83, X::KXBMPLabel84, X::KXWidget85,
     X::KXWidget86, X::KXWidget87},
}};

}  // namespace

void CrossGuessPopup::bind(Binder<CrossGuessPopup, Layout>& b) {
  // The member pointer names the widget in each row that takes the touch; the handler gets the row
  // number.
  b.touchEach(kColumnWidgets, &Column::panel, TouchEvent::UpInside,
              "CrossSever_Gjcx_GuessSelected_Event_TouchUpInside", &CrossGuessPopup::onColumn);
  b.touch(X::KXWidget3, TouchEvent::UpInside, "CrossSever_Gjcx_Buy_Event_TouchUpInside",
          &CrossGuessPopup::onBuy);
  b.touch(X::KXWidget4, TouchEvent::UpInside, "CrossSever_Gjcx_Close_Event_TouchUpInside",
          &CrossGuessPopup::onClose);
}

void CrossGuessPopup::Kuafu_ChampionMain(Client& client, std::int64_t entry) { open(client, entry); }

// The popup may be opened again while it is still up, so the old selection, candidates and marks
// are cleared before the columns are filled. entry may be a group or the final; any other value
// leaves no columns shown.
void CrossGuessPopup::onOpen(std::int64_t entry) {
  Client& c = client();
  follow(tournament(c).changes);
  entry_ = entry;
  selected_.reset();
  candidates_ = {};
  filled_ = 0;
  for (const auto& col : kColumnWidgets) {
    w(col.panel)->setVisible(false);
    w(col.select)->setVisible(false);
    w(col.bet)->setVisible(false);
  }
  const auto& rec = tournament(c).taotai();
  const activity::KnockoutGroup* g = nullptr;
  if (rec && entry >= 1 && entry <= KnockoutScreen::kFinal) {
    const auto& slot = rec->groups[static_cast<std::size_t>(entry - 1)];
    if (slot) g = &*slot;
  }
  if (g) {
    for (int k = 0; k < kColumns; ++k) {
      const BracketEntry& seed = g->bracket.seeds[static_cast<std::size_t>(k)];
      // The first column always; then columns while their player has a name.
      if (k > 0 && seed.slots.text(1).empty()) break;
      // Kept as copies, so a later touch or answer does not depend on the record still holding the
      // same group.
      candidates_[static_cast<std::size_t>(k)] = {seed.slots.text(1), seed.id, seed.actor};
      const Column& col = kColumnWidgets[static_cast<std::size_t>(k)];
      w(col.panel)->setVisible(true);
      w(col.name)->setString(seed.slots.text(1));
      // popularity() writes only as many labels as there are prices, so a column without one stays
      // blank.
      w(col.popularity)->setString("");
      putPicture(*w(col.badge), seed.slots, 2);
      putText(*w(col.level), seed.slots, 3);
      c.get<UpLoadManager>().addNodePic(seed.actor, w(col.portrait).ptr(), std::string(X::name));
      filled_ = k + 1;
    }
  }
  buyId_ = tournament(c).kuafu_gjcx().champid;
  // Buy can be pressed only while no pick has been made, which is what -1 stands for.
  w(X::KXWidget3)->setVisible(buyId_ == -1);
  if (buyId_ != -1) {
    // The pick is marked on the column of the player picked, by seed id.
    for (int k = 0; k < filled_; ++k) {
      const auto& id = candidates_[static_cast<std::size_t>(k)].id;
      if (id && *id == buyId_) {
        w(kColumnWidgets[static_cast<std::size_t>(k)].bet)->setVisible(true);
        break;
      }
    }
  }
  popularity();
}

void CrossGuessPopup::redraw(const activity::TournamentChange& what) {
  if (what.kind == activity::TournamentChange::CrossGuess) popularity();
}

// Prices belong to columns by position, and the shorter of the two ends the loop.
void CrossGuessPopup::popularity() {
  const auto& prices = tournament(client()).kuafu_gjcx().price;
  for (int k = 0; k < filled_ && k < static_cast<int>(prices.size()); ++k) {
    w(kColumnWidgets[static_cast<std::size_t>(k)].popularity)
        ->setString("人气 : " + std::to_string(prices[static_cast<std::size_t>(k)]));
  }
}

// Touching a column selects it, and touching it again takes that back. Nothing happens on an
// unfilled column, on a player without an id or once a pick has been made.
void CrossGuessPopup::onColumn(int k, host::WidgetEvent) {
  if (k >= filled_ || !candidates_[static_cast<std::size_t>(k)].id || buyId_ != -1) return;
  // The old mark goes in both cases, whether the touch clears the selection or moves it from
  // column 2 to column 5, so at most one column is marked here.
  if (selected_) w(kColumnWidgets[static_cast<std::size_t>(*selected_)].select)->setVisible(false);
  if (selected_ == k) {
    selected_.reset();
    return;
  }
  auto mark = w(kColumnWidgets[static_cast<std::size_t>(k)].select);
  lists::showPicture(*mark, kAtlas, kSelectMark);
  mark->setVisible(true);
  selected_ = k;
}

void CrossGuessPopup::onBuy(host::WidgetEvent) {
  auto& t = tournament(client());
  if (!selected_) {
    // This request is sent without a callback, so nothing in the popup changes on its completion.
    t.KuafuGuanjunCX(nullptr, entry_ - 1, kNobody);
    return;
  }
  const int k = *selected_;
  // The column travels with the callback, because the selection may change before the answer
  // comes. Its id can be read directly, since onColumn() selects only columns that have one.
  t.KuafuGuanjunCX(whileOpen(&CrossGuessPopup::picked, k), entry_ - 1,
                   *candidates_[static_cast<std::size_t>(k)].id);
}

// Turns the sent choice into the pick. Setting buyId_ makes onColumn() ignore further touches, and
// the Buy button is hidden to match.
void CrossGuessPopup::picked(int k) {
  const Column& col = kColumnWidgets[static_cast<std::size_t>(k)];
  w(col.bet)->setVisible(true);
  w(col.select)->setVisible(false);
  if (selected_ == k) selected_.reset();
  buyId_ = *candidates_[static_cast<std::size_t>(k)].id;
  w(X::KXWidget3)->setVisible(false);
}

void CrossGuessPopup::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::arena

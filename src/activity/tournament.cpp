/*
 * Keeps the client's records of two tournaments, the decisive battle and the cross-server one,
 * from server pushes, and sends their requests. A push is read into locals, rejected if it ended
 * early, shaped into display slots by buildBracket or rankEntry, and stored in a member record;
 * screens then learn of it through changes or are opened by the handler. Both kinds share the same
 * bracket and ranking code and differ in slot layout and in which id marks the own entry. The
 * knockout needs an order: weedOutMatch stores the group and its kind, and whichMatch then puts
 * results on that group and uses the kind up.
 */
#include "activity/tournament.h"

#include <algorithm>
#include <string>
#include <utility>

#include "activity/huodong_handle.h"
#include "activity/hub_screen.h"
#include "activity/tournament_requests.h"
#include "core/client.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/quick_entry.h"
#include "framework/formats.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/push_reader.h"
#include "network/response_service.h"

namespace pilgrim::activity {

namespace req = tournament::requests;

namespace {

constexpr int kSeeds = 8;
// This and kSemis serve twice: as the most winner bytes readResults accepts for a round, and as
// the distance between the two sides of a match. Quarter-final k sets seed k against seed k + 4,
// and semi-final k sets quarter-final winner k against winner k + 2.
constexpr int kQuarters = 4;
constexpr int kSemis = 2;
constexpr int kGroups = 9;  // A to H and the final
constexpr int kRows = 9;    // progress rows: three rounds of three games
// The hero property compared with the ids in the decisive rows to find the player's own row.
constexpr std::int64_t kOwnIdProp = 0;
// In seconds. Qualification shows a longer or negative time as outside match time; exactly 1800 is
// still formatted as a time.
constexpr std::int64_t kNoMatchTime = 1800;
constexpr host::Color3 kGreen{1, 255, 1};
constexpr host::Color3 kWhite{255, 255, 255};
constexpr const char* kNone = "无";

// Decisive and cross-server bracket slots.
struct BracketSlots {
  int loser;
  const char* emptySeat;        // slot 5 of a seat no seed filled
  std::vector<int> copied;      // slots a winner carries into the next round
};
// The two layouts are built once and handed out by reference, so callers may keep the reference.
// The loser slot, 3 or 4, is in neither copied list, so a mark stays in the round where it was
// set.
const BracketSlots& slotsOf(BracketKind kind) {
  static const BracketSlots decisive{3, "?", {1, 2, 6, 7}};
  static const BracketSlots cross{4, "", {1, 2, 3}};
  return kind == BracketKind::Decisive ? decisive : cross;
}

// The winner of a round takes the winning entry's look; its id is the winner byte.
BracketEntry winnerOf(BracketKind kind, const BracketEntry& from, std::int64_t byte, int line) {
  BracketEntry e;
  e.id = byte;
  // Only decisive entries keep the uid past the first round; a cross-server winner is known by its
  // id alone.
  if (kind == BracketKind::Decisive) e.uid = from.uid;
  e.actor = from.actor;
  e.name = from.name;
  e.vip = from.vip;
  e.color = from.color;
  for (int k : slotsOf(kind).copied) e.slots.set(k, from.slots[k]);
  // Line records the side the winner came from: 1 for the top, 2 for the bottom.
  e.Line = line;
  return e;
}

// Stands in for a match without a result so that later matches keep their index. It has no id, so
// as the top side of the next round it can't match a winner byte.
BracketEntry undecided() {
  BracketEntry e;
  e.slots.set(5, std::string("?"));
  return e;
}

// One round: match k sets top[k] against bottom[k]; the loser wears the mark.
std::vector<BracketEntry> playRound(BracketKind kind, const std::vector<std::int64_t>& bytes,
                                    const std::function<BracketEntry&(int)>& top,
                                    const std::function<BracketEntry&(int)>& bottom,
                                    bool* anyDecided) {
  std::vector<BracketEntry> out;
  const int loser = slotsOf(kind).loser;
  for (int k = 0; k < static_cast<int>(bytes.size()); ++k) {
    const std::int64_t w = bytes[static_cast<std::size_t>(k)];
    // A negative byte means not decided yet. The sides aren't fetched or marked, and anyDecided is
    // left as it was.
    if (w < 0) {
      out.push_back(undecided());
      continue;
    }
    if (anyDecided) *anyDecided = true;
    BracketEntry& a = top(k);
    BracketEntry& b = bottom(k);
    // Only the top side's id decides: a byte naming neither side is the bottom side's win.
    const bool topWon = a.id && *a.id == w;
    BracketEntry& lost = topWon ? b : a;
    // Written through the reference into the caller's entry, so playing a round changes the
    // previous round as well as producing the next one.
    lost.slots.set(loser, kLoserMark);
    out.push_back(winnerOf(kind, topWon ? a : b, w, topWon ? 1 : 2));
  }
  return out;
}

// The smallest score worth showing differs: the decisive qualifier passes 0, so a score of 0 reads
// "0", while the cross-server one passes 1, so 0 reads as none.
std::string ownScoreText(std::int64_t score, std::int64_t below) {
  return score < below ? kNone : std::to_string(score);
}

}  // namespace

// ---------------------------------------------------------------- slots

const Slot& Slots::operator[](int k) const {
  // Slots count from 1. An index outside the stored range yields one shared empty slot, so readers
  // need no bounds check; a reference to a stored slot doesn't outlive a set that grows the
  // vector.
  static const Slot kEmpty;
  return k >= 1 && k <= static_cast<int>(v_.size()) ? v_[static_cast<std::size_t>(k - 1)] : kEmpty;
}

void Slots::set(int k, Slot value) {
  if (k < 1) return;
  // Slots may be filled in any order: setting slot 5 first creates 1 to 4 as default values. An
  // index below 1 has been dropped already.
  if (static_cast<int>(v_.size()) < k) v_.resize(static_cast<std::size_t>(k));
  v_[static_cast<std::size_t>(k - 1)] = std::move(value);
}

// Gives an empty string both for a slot never set and for one that holds something other than
// text, such as a picture.
std::string Slots::text(int k) const {
  const auto* t = std::get_if<std::string>(&(*this)[k]);
  return t ? *t : std::string();
}

// Zero and negative levels share the second picture, here and in the cell badge.
SlotPicture rowVipBadge(std::int64_t vip) { return {"ui", vip > 0 ? 433 : 434}; }
SlotPicture cellVipBadge(std::int64_t vip) { return {"ui", vip > 0 ? 125 : 126}; }
std::string vipText(std::int64_t vip) { return vip == 0 ? "" : std::to_string(vip); }

// A negative value shows nothing. From 100000 on the number is cut, not rounded, to units of ten
// thousand: 99999 stays "99999", 100000 becomes "10万" and 129999 becomes "12万".
std::string popularityText(std::int64_t price) {
  if (price < 0) return "";
  if (price >= 100000) return std::to_string(price / 10000) + "万";
  return std::to_string(price);
}

// The index is the standing as pushed, so the order of the texts is part of the protocol: 4 is the
// champion and 5 the runner-up. Other values give an empty text.
std::string standingText(std::int64_t standing) {
  static const char* const kTexts[] = {"未进8强", "八强", "四强", "晋级决赛", "冠军", "亚军"};
  return standing >= 0 && standing < 6 ? kTexts[standing] : "";
}

// Maps a match code to an index from 1 to 8. The codes are compared as plain decimal numbers, and
// an unknown one falls back to 1, the same as code 0.
int resultIndex(std::int64_t code) {
  switch (code) {
    case 0: return 1;
    case 1: return 2;
    case 10: return 3;
    case 100: return 4;
    case 11: return 5;
    case 101: return 6;
    case 110: return 7;
    case 111: return 8;
    default: return 1;
  }
}

// stage is the index from 0 of the current game, and status picks how that game's row looks. Stage
// 4 with status 0 writes rows 1 to 5 as ended in white, then turns row 5 (second round, second
// game) into running in green.
Progress GetProgressData(std::int64_t stage, std::int64_t status) {
  static const char* const kRounds[] = {"第一轮", "第二轮", "第三轮"};
  static const char* const kGames[] = {"第1局", "第2局", "第3局"};
  Progress p;
  for (int r = 1; r <= kRows; ++r) {
    ProgressRow& row = p.rows[static_cast<std::size_t>(r - 1)];
    row.slots.set(1, std::string());
    row.slots.set(2, std::string(kRounds[(r - 1) / 3]));
    row.slots.set(3, std::string(kGames[(r - 1) % 3]));
  }
  // The ninth row is flagged hidden whatever the stage, including before the first game.
  p.rows[kRows - 1].hide = true;
  // Before the first game the rows keep their round and game names with an empty state text.
  if (stage < 0) return p;
  // Rows past the ninth carry nothing: the games done and the current one stop at the ninth.
  const std::int64_t done = std::min<std::int64_t>(stage + 1, kRows);
  for (int r = 1; r <= done; ++r) {
    ProgressRow& row = p.rows[static_cast<std::size_t>(r - 1)];
    row.slots.set(1, std::string("已结束"));
    row.color = kWhite;
  }
  // This has to follow the loop above, which has already written the current row as ended. Status
  // 0 replaces both text and colour, status 1 keeps the ended text but in green, and any other
  // status leaves the row like the earlier ones.
  if (stage <= 8) {
    ProgressRow& current = p.rows[static_cast<std::size_t>(stage)];
    if (status == 0) {
      current.slots.set(1, std::string("进行中"));
      current.color = kGreen;
    } else if (status == 1) {
      current.color = kGreen;
    }
  }
  return p;
}

Bracket buildBracket(BracketKind kind, const std::vector<SeedIn>& seeds, std::int64_t own,
                     const std::vector<std::int64_t>& quarters,
                     const std::vector<std::int64_t>& semis, std::int64_t champion) {
  // Builds the rounds in order, since each one reads the winners of the round before and marks the
  // losers there. Callers must have limited quarters to four and semis to two, because the bytes'
  // positions are used directly as seat indexes.
  Bracket b;
  const bool decisive = kind == BracketKind::Decisive;
  for (auto& seat : b.seeds) seat.slots.set(5, std::string(slotsOf(kind).emptySeat));
  b.eight = static_cast<std::int64_t>(seeds.size());
  for (std::size_t k = 0; k < seeds.size() && k < b.seeds.size(); ++k) {
    const SeedIn& in = seeds[k];
    BracketEntry& e = b.seeds[k];
    e.id = in.id;
    e.uid = in.uid;
    e.actor = in.actor;
    e.name = in.name;
    e.vip = in.vip;
    e.price = popularityText(in.price);
    // own means different things: for the decisive bracket it is the id of a seed in this bracket,
    // for the cross-server one it is the player's uid.
    const bool mine = decisive ? in.id == own : in.uid == own;
    e.color = mine ? kOwnEntryColour : kOtherEntryColour;
    // Starts from empty slots so that nothing of the empty-seat text set above remains. The two
    // layouts then put the name, badge and level in different slots, which must agree with the
    // copied lists in slotsOf.
    e.slots = Slots();
    if (decisive) {
      e.slots.set(1, kEmptyPicture);
      e.slots.set(2, in.name);
      e.slots.set(5, std::string());
      e.slots.set(6, cellVipBadge(in.vip));
      e.slots.set(7, vipText(in.vip));
    } else {
      e.slots.set(1, in.name);
      e.slots.set(2, cellVipBadge(in.vip));
      e.slots.set(3, vipText(in.vip));
      e.slots.set(5, std::string());
      e.slots.set(6, in.server);
    }
  }
  // Plays on the seeds themselves, so the loser marks land in b.seeds. Only this round reports to
  // b.fight, which thus tells whether any quarter-final has been decided.
  b.quarters = playRound(
      kind, quarters, [&](int k) -> BracketEntry& { return b.seeds[static_cast<std::size_t>(k)]; },
      [&](int k) -> BracketEntry& { return b.seeds[static_cast<std::size_t>(k + kQuarters)]; },
      &b.fight);
  // Relies on the marks the quarter-finals have just set; run earlier, it would find no loser.
  for (auto& seed : b.seeds) {
    if (seed.slots.has(slotsOf(kind).loser)) seed.dead = true;
  }
  // A semi-final whose quarter-finals were not sent sets an empty side against the other.
  std::vector<BracketEntry> quarterSides = b.quarters;
  // Semi-final k reads sides k and k + 2, so four entries must exist even when fewer were sent.
  // Padding a copy keeps b.quarters at the number of results the push really held.
  quarterSides.resize(kQuarters);
  b.semis = playRound(
      kind, semis, [&](int k) -> BracketEntry& { return quarterSides[static_cast<std::size_t>(k)]; },
      [&](int k) -> BracketEntry& { return quarterSides[static_cast<std::size_t>(k + kSemis)]; },
      nullptr);
  // The semi-finals marked their losers on the padded copy; this brings the marks back to the
  // entries that are kept, leaving the padding behind.
  for (std::size_t k = 0; k < b.quarters.size(); ++k) b.quarters[k].slots = quarterSides[k].slots;
  std::vector<BracketEntry> semiSides = b.semis;
  semiSides.resize(kSemis);
  b.champ = champion;
  // The final is a round with a single byte. It therefore yields exactly one entry, undecided when
  // champion is negative, and front() below always has something to return.
  auto finals = playRound(
      kind, {champion}, [&](int) -> BracketEntry& { return semiSides[0]; },
      [&](int) -> BracketEntry& { return semiSides[1]; }, nullptr);
  for (std::size_t k = 0; k < b.semis.size(); ++k) b.semis[k].slots = semiSides[k].slots;
  b.champion = finals.front();
  return b;
}

// ---------------------------------------------------------------- the handler

TournamentHandle::TournamentHandle(Client& client) : client_(client) {}

bool TournamentHandle::isOpen(const char* screen) const {
  return client_.get<Screens>().getselfByxml(screen) != nullptr;
}

// Only logs; the promise in its text holds because callers return straight after it, before they
// have stored anything. The result is always false.
bool TournamentHandle::bad(const char* what, const char* why) {
  client_.log().line(std::string(what) + ": " + why + "; the records stay as they were");
  return false;
}

// Drops the pushed records but keeps the gold inspire values and both champion guesses, which only
// forget clears as well.
void TournamentHandle::forgetWithActivityData() {
  battle_.reset();
  bracket_.reset();
  overview_.reset();
  zige_.reset();
  taotai_.reset();
}

void TournamentHandle::forget() {
  forgetWithActivityData();
  insprie_.reset();
  gjcx_ = {};
  kuafuGjcx_ = {};
}

namespace {

// A score ranking's rows as both qualifiers send them; the own row wears the own colour.
struct RankIn {
  std::string actor, name, server;
  std::int64_t score = 0, id = 0, vip = 0;
};

// The position comes from the order of the rows in the push, counted from 1; nothing is sorted
// here. The server name goes into slot 6 for the cross-server ranking only.
RankEntry rankEntry(const RankIn& in, int position, std::int64_t own, bool withServer) {
  RankEntry e;
  e.actor = in.actor;
  e.name = in.name;
  e.id = in.id;
  e.vip = in.vip;
  e.color = in.id == own ? kOwnEntryColour : kOtherEntryColour;
  e.slots.set(1, std::to_string(position));
  e.slots.set(2, in.name);
  e.slots.set(3, std::to_string(in.score));
  e.slots.set(4, rowVipBadge(in.vip));
  e.slots.set(5, vipText(in.vip));
  if (withServer) e.slots.set(6, in.server);
  return e;
}

std::vector<std::string> readMessages(PushReader& in) {
  std::vector<std::string> list;
  // The count comes from the push, so the loop also stops once the reader is exhausted; a large
  // count in a short push can't keep it appending. The callers' exhausted test then rejects the
  // whole push.
  const std::int64_t n = PushReader::count(in.h());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) list.push_back(in.w());
  return list;
}

}  // namespace

void TournamentHandle::getBattleList() {
  PushReader in(client_.host().network());
  const std::int64_t kind = in.b();
  std::vector<RankIn> rows;
  const std::int64_t n = PushReader::count(in.h());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    RankIn r;
    r.actor = in.s();
    r.name = in.s();
    r.score = in.i();
    r.id = in.i();
    r.vip = in.b();
    rows.push_back(std::move(r));
  }
  QualifierRecord rec;
  rec.myMegs._time = in.i();
  const std::int64_t rank = in.h();
  const std::int64_t score = in.i();
  rec.myMegs.list = readMessages(in);
  in.i();  // a value the qualifier does not show
  // Tested once after the last read instead of after each one. Up to here everything is in locals,
  // so a short push changes no record and notifies nobody.
  if (in.exhausted()) {
    bad("decisive qualifier", "the push ended early");
    return;
  }
  if (kind == 3) {
    // The qualifier is over for the player: back to where it was entered from.
    const bool qualifierOpen = isOpen(kQualifierScreen);
    const bool hubOpen = isOpen(kHub);
    // With the hub closed, the screens are told first and the quick entry then leads to the hub;
    // with the hub open, the way back comes first. If the qualifier isn't shown at all, the hub is
    // opened through the activity handler. Kind 3 goes on to store the record below, without a
    // redraw or an opening.
    if (qualifierOpen && !hubOpen) {
      changes.notify({TournamentChange::QualifierOver});
      client_.get<GlobleManager>().quickentry(nullptr, GlobleManager::JumpMode::CloseCaller,
                                              QuickEntryId::ActivityHub);
    } else if (qualifierOpen) {
      HubScreen::Activitys_Back1(client_, std::nullopt);
      changes.notify({TournamentChange::QualifierOver});
    } else {
      client_.get<HuodongHandle>().huodong_Open();
    }
  }
  const std::int64_t own = client_.host().game().getGameHero().getPropValue(kOwnIdProp).value_or(0);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    rec.entries.push_back(rankEntry(rows[k], static_cast<int>(k) + 1, own, false));
  }
  rec.myMegs.slots.set(1, formats::formatDateStr(rec.myMegs._time));
  rec.myMegs.slots.set(2, ownScoreText(score, 0));
  rec.myMegs.slots.set(3, rank <= 0 ? std::string(kNone) : std::to_string(rank));
  // Carries over the last gold inspire values, which arrive in a push of their own and would
  // otherwise be lost with the replaced record.
  rec.insprie = insprie_;
  // Kind 0 redraws an open qualifier and kind 1 opens it. A kind 0 push with the screen closed
  // only stores the record.
  const bool redraw = kind == 0 && isOpen(kQualifierScreen);
  if (redraw) rec.Opentype = 0;
  if (kind == 1) rec.Opentype = 1;
  // Stored before the notification and the opening, so that whoever reacts to them reads the new
  // record.
  battle_ = std::move(rec);
  client_.get<HuodongHandle>().setBateselected(0);
  if (redraw) changes.notify({TournamentChange::Qualifier});
  if (kind == 1) client_.get<Openers>().open(openers::decisBattleMain, kDecisiveId, 0);
}

void TournamentHandle::getInsprieData() {
  PushReader in(client_.host().network());
  const std::int64_t first = in.h();
  const std::int64_t second = in.h();
  const std::int64_t cost = in.i();
  if (in.exhausted()) {
    bad("gold inspire", "the push ended early");
    return;
  }
  InspireRecord r;
  r.slots.set(3, std::to_string(cost));
  r.slots.set(4, std::to_string(first) + "%");
  r.slots.set(5, std::to_string(second) + "%");
  insprie_ = r;
  // Refreshes the copy inside the qualifier record only if it already has one; insprie_ itself is
  // what the next getBattleList picks up.
  if (battle_ && battle_->insprie) battle_->insprie = r;
  changes.notify({TournamentChange::Inspire});
}

namespace {

struct BracketIn {
  std::vector<SeedIn> seeds;
  std::vector<std::int64_t> quarters, semis;
  std::int64_t champion = -1;
};

// The seeds and the three rounds' winner bytes; false (and a log line) when the push names more
// of them than a bracket holds.
bool readResults(PushReader& in, BracketIn& b, Client& client, const char* what) {
  // The limits are checked before the bytes are read because buildBracket turns their positions
  // into seat indexes: a fifth quarter-final would ask for seed 8 of seats 0 to 7. On false the
  // log line is already written, so callers simply return.
  const std::int64_t q = in.b();
  if (q > kQuarters) {
    client.log().line(std::string(what) + ": " + std::to_string(q) +
                      " quarter-finals; the records stay as they were");
    return false;
  }
  for (std::int64_t k = 0; k < q; ++k) b.quarters.push_back(in.b());
  const std::int64_t s = in.b();
  if (s > kSemis) {
    client.log().line(std::string(what) + ": " + std::to_string(s) +
                      " semi-finals; the records stay as they were");
    return false;
  }
  for (std::int64_t k = 0; k < s; ++k) b.semis.push_back(in.b());
  b.champion = in.b();
  return true;
}

}  // namespace

void TournamentHandle::deciseBattle2() {
  PushReader in(client_.host().network());
  const std::int64_t kind = in.b();
  if (kind == 2) {
    // The own value alone, for an open bracket only.
    const std::int64_t value = in.i();
    // With the bracket closed the value is dropped without a log line, even when the push was
    // short.
    if (!isOpen(kBracketScreen)) return;
    if (in.exhausted()) {
      bad("decisive bracket", "the value push ended early");
      return;
    }
    if (bracket_) {
      bracket_->myprice = value;
      bracket_->header.set(4, std::to_string(value));
    }
    changes.notify({TournamentChange::BracketValue, value});
    return;
  }
  const std::int64_t count = in.b();
  if (count > kSeeds) {
    bad("decisive bracket", "more than eight seeds");
    return;
  }
  // The own seat's id within this bracket, used to colour the own entry. It is not the hero's id,
  // which goes into myId further down.
  const std::int64_t ownSeed = in.b();
  BracketIn b;
  for (std::int64_t k = 0; k < count && !in.exhausted(); ++k) {
    SeedIn s;
    s.id = in.b();
    s.uid = in.i();
    s.actor = in.s();
    s.name = in.s();
    s.vip = in.b();
    s.price = in.i();
    b.seeds.push_back(std::move(s));
  }
  if (!readResults(in, b, client_, "decisive bracket")) return;
  DecisiveBracket rec;
  rec.phase = in.h();
  rec.lefttime = in.i();
  const std::int64_t standing = in.b();
  rec.myprice = in.i();
  std::vector<std::int64_t> bets;
  const std::int64_t betCount = PushReader::count(in.b());
  for (std::int64_t k = 0; k < betCount && !in.exhausted(); ++k) bets.push_back(in.b());
  if (in.exhausted()) {
    bad("decisive bracket", "the push ended early");
    return;
  }
  rec.myId = client_.host().game().getGameHero().getPropValue(kOwnIdProp).value_or(0);
  rec.bracket = buildBracket(BracketKind::Decisive, b.seeds, ownSeed, b.quarters, b.semis,
                             b.champion);
  rec.state = standingText(standing);
  rec.header.set(1, SlotPicture{"huodong", static_cast<int>(rec.phase)});
  rec.header.set(2, formats::formatDateStr(rec.lefttime));
  rec.header.set(3, rec.state);
  rec.header.set(4, std::to_string(rec.myprice));
  // The own bets: positions 1-4 the quarter-finals, 5-6 the semi-finals, 7 the champion.
  for (std::size_t p = 1; p <= bets.size(); ++p) {
    const std::int64_t v = bets[p - 1];
    rec.buyid.push_back(v);
    // A bet names a seed by id, not by seat: value 3 in positions 1 to 4 marks the seed whose id
    // is 3, wherever it sits. The mark goes into slot 4, which the decisive layout leaves free,
    // and only after buildBracket, which refills the slots. A value matching no id marks nothing
    // but still stands in buyid.
    if (p <= 4) {
      for (auto& seed : rec.bracket.seeds) {
        if (seed.id && *seed.id == v) {
          seed.slots.set(4, kBetMark);
          seed.buy = true;
          break;
        }
      }
    } else if (p <= 6) {
      // The entries searched here are quarter-final winners, whose ids are the winner bytes. An
      // undecided match has no id, so a semi-final bet can't mark it.
      for (auto& q : rec.bracket.quarters) {
        if (q.id && *q.id == v) {
          q.slots.set(4, kBetMark);
          q.buy = true;
          break;
        }
      }
    } else if (p == 7) {
      rec.champid = v;
    }
  }
  if (kind == 1) rec.openType = 1;
  bracket_ = std::move(rec);
  client_.get<HuodongHandle>().setBateselected(1);
  // Kind 0 updates what is shown: an open bracket redraws, and an open qualifier gives way to the
  // bracket. With neither open the record is only kept. Kind 1 opens the bracket in any case.
  if (kind == 0) {
    if (isOpen(kBracketScreen)) {
      changes.notify({TournamentChange::Bracket});
    } else if (isOpen(kQualifierScreen)) {
      changes.notify({TournamentChange::QualifierOver});
      client_.get<Openers>().open(openers::decisBattle2Main, 1);
    }
  } else if (kind == 1) {
    client_.get<Openers>().open(openers::decisBattle2Main, 1);
  }
}

namespace {
// A champion guess's popularity, as both tournaments push it: the own pick, then a value a seed.
std::optional<GuessRecord> readGuess(PushReader& in) {
  GuessRecord g;
  g.champid = in.b();
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) g.price.push_back(in.i());
  // An empty result tells the caller that the push was short; nothing partly read gets out.
  if (in.exhausted()) return std::nullopt;
  return g;
}
}  // namespace

void TournamentHandle::guessChampionData() {
  PushReader in(client_.host().network());
  auto read = readGuess(in);
  if (!read) {
    bad("champion guess", "the push ended early");
    return;
  }
  GuessRecord& g = *read;
  if (bracket_) {
    // Values past the eighth seed have no seat.
    for (std::size_t k = 0; k < g.price.size() && k < bracket_->bracket.seeds.size(); ++k) {
      // The values follow the seed order and are written in full, without the shortening
      // popularityText applies when the bracket is built.
      bracket_->bracket.seeds[k].price = std::to_string(g.price[k]);
    }
  }
  const bool open = isOpen(kGuessScreen);
  if (open) {
    // The own pick and the guess record are taken over only while the guess screen is open; the
    // seeds' values above are updated either way.
    if (bracket_) bracket_->champid = g.champid;
    gjcx_ = g;
  }
  if (open) changes.notify({TournamentChange::Guess});
}

void TournamentHandle::CrossSeverBattle() {
  PushReader in(client_.host().network());
  static const char* const kStates[] = {"未开启", "进行中", "已结束"};
  CrossOverview o;
  for (auto& stage : o.main) {
    stage.slots.set(1, in.s());
    stage.slots.set(2, in.s());
    stage._type = in.b();
    // The state is also kept as a number in _type; a value outside 0 to 2 gives an empty text
    // instead of reading past the table.
    stage.slots.set(3, std::string(stage._type >= 0 && stage._type < 3 ? kStates[stage._type] : ""));
  }
  o.myState = in.s();
  if (in.exhausted()) {
    bad("cross-server stages", "the push ended early");
    return;
  }
  // Replaces the overview whole, including a server area that SelectArea had put there.
  overview_ = std::move(o);
  changes.notify({TournamentChange::Overview});
}

void TournamentHandle::SelectArea() {
  PushReader in(client_.host().network());
  ServerArea area;
  area.name = in.s();
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    // Names are laid out three to a row. Name 0 starts the first row, so back() always has one to
    // refer to; name 7 lands in the third row, slot 2.
    if (k % 3 == 0) area.rows.emplace_back();
    area.rows.back().set(static_cast<int>(k % 3) + 1, in.s());
  }
  if (in.exhausted()) {
    bad("cross-server servers", "the push ended early");
    return;
  }
  if (!overview_) overview_.emplace();
  overview_->saiqu = std::move(area);
  changes.notify({TournamentChange::Servers});
}

void TournamentHandle::Qualification() {
  PushReader in(client_.host().network());
  const std::int64_t kind = in.b();
  auto timeText = [](std::int64_t s) {
    return s > kNoMatchTime || s < 0 ? std::string("非比赛时间") : formats::formatDateStr(s);
  };
  // Kind 2 carries just the time and leaves ranking and lineup alone, creating an empty record if
  // none is held yet.
  if (kind == 2) {
    const std::int64_t seconds = in.i();
    if (in.exhausted()) {
      bad("cross-server qualification", "the time push ended early");
      return;
    }
    if (!zige_) zige_.emplace();
    zige_->_time = seconds;
    zige_->myMegs._time = seconds;
    zige_->myMegs.slots.set(1, timeText(seconds));
    changes.notify({TournamentChange::QualificationTime});
    return;
  }
  CrossQualification q;
  q._time = in.i();
  // Here the push itself names the own id, whereas the decisive ranking takes it from the hero.
  const std::int64_t own = in.i();
  std::vector<RankIn> rows;
  const std::int64_t n = PushReader::count(in.h());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    RankIn r;
    r.actor = in.s();
    r.name = in.s();
    r.score = in.i();
    r.id = in.i();
    r.vip = in.b();
    r.server = in.s();
    rows.push_back(std::move(r));
  }
  // A pushed 0 is first place and shows as 1; a pushed -1 becomes 0 and is shown as unranked.
  const std::int64_t rank = in.h() + 1;  // sent from 0
  const std::int64_t score = in.i();
  q.myMegs.list = readMessages(in);
  q.myMegs.leftOppr = in.h();
  q.myMegs.allOppr = in.h();
  if (in.exhausted()) {
    bad("cross-server qualification", "the push ended early");
    return;
  }
  for (std::size_t k = 0; k < rows.size(); ++k) {
    q.entries.push_back(rankEntry(rows[k], static_cast<int>(k) + 1, own, true));
  }
  q._type = kind;
  q.myMegs._time = q._time;
  q.myMegs.slots.set(1, timeText(q._time));
  q.myMegs.slots.set(2, ownScoreText(score, 1));
  q.myMegs.slots.set(3, rank < 1 ? std::string(kNone) : std::to_string(rank));
  zige_ = std::move(q);
  if (kind == 0) changes.notify({TournamentChange::Qualification});
  if (kind == 1) client_.get<Openers>().open(openers::QualificationMain);
}

void TournamentHandle::BattleZhenrong() {
  PushReader in(client_.host().network());
  SubmittedLineup l;
  l.Headactor = in.s();
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    SubmittedLineup::Unit u;
    u.iconId = in.h();
    // A unit whose icon id has no known picture stays in the lineup with icon unset, so the units
    // keep their order.
    if (auto pic = formats::retuniconactor(u.iconId)) {
      u.icon = SlotPicture{std::string(pic->actorname), pic->actionId};
    }
    l.units.push_back(std::move(u));
  }
  l.zhanli = in.i();
  if (in.exhausted()) {
    bad("cross-server lineup", "the push ended early");
    return;
  }
  if (!zige_) zige_.emplace();
  zige_->zhenrong = std::move(l);
  const bool open = isOpen(kQualificationScreen);
  // With the screen closed nobody is notified; the flag is left in the record instead.
  if (!open) zige_->refresh = true;
  if (open) changes.notify({TournamentChange::Lineup});
}

void TournamentHandle::weedOutMatch() {
  PushReader in(client_.host().network());
  const std::int64_t kind = in.b();
  const std::int64_t group = in.b();
  if (group < 0 || group >= kGroups) {
    // The temporary string lives until the end of the full expression, so the pointer from c_str()
    // is valid throughout the call.
    bad("cross-server knockout", ("group " + std::to_string(group)).c_str());
    return;
  }
  const std::int64_t count = in.b();
  if (count > kSeeds) {
    bad("cross-server knockout", "more than eight seeds");
    return;
  }
  const std::int64_t own = in.i();
  BracketIn b;
  for (std::int64_t k = 0; k < count && !in.exhausted(); ++k) {
    SeedIn s;
    s.id = in.b();
    s.uid = in.i();
    s.actor = in.s();
    s.name = in.s();
    s.server = in.s();
    s.vip = in.b();
    b.seeds.push_back(std::move(s));
  }
  if (!readResults(in, b, client_, "cross-server knockout")) return;
  std::string state = in.s();
  if (in.exhausted()) {
    bad("cross-server knockout", "the push ended early");
    return;
  }
  KnockoutGroup g;
  g.myId = own;
  g.bracket = buildBracket(BracketKind::CrossServer, b.seeds, own, b.quarters, b.semis, b.champion);
  // A bracket while the knockout is closed starts afresh; while it is open the groups gather.
  if (!isOpen(kKnockoutScreen) || !taotai_) taotai_.emplace();
  // Counted from 1, while the groups array counts from 0: group 8, the final, is stored as 9.
  // whichMatch uses this number to find the group its results belong to.
  taotai_->arrayNum = group + 1;
  taotai_->state = std::move(state);
  taotai_->groups[static_cast<std::size_t>(group)] = std::move(g);
  // Remembers the kind for the whichMatch push that follows, which decides from it whether to
  // redraw or open the knockout.
  taotai_->_type = kind;
  changes.notify({TournamentChange::KnockoutGroup});
}

void TournamentHandle::whichMatch() {
  PushReader in(client_.host().network());
  auto codes = [&in] {
    std::vector<std::int64_t> out;
    const std::int64_t n = PushReader::count(in.b());
    for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) out.push_back(in.b());
    return out;
  };
  // Three separate statements keep the reads in push order; as arguments of one call their order
  // of evaluation would not be fixed.
  const auto seedCodes = codes();
  const auto quarterCodes = codes();
  const auto semiCodes = codes();
  const std::int64_t stage = in.b();
  const std::int64_t status = in.b();
  const std::int64_t seconds = in.i();
  if (in.exhausted()) {
    bad("cross-server results", "the push ended early");
    return;
  }
  // The push names no group, so the results go to the one weedOutMatch stored last. Without such a
  // group there is nothing to write them on.
  if (!taotai_ || taotai_->arrayNum < 1 || taotai_->arrayNum > kGroups ||
      !taotai_->groups[static_cast<std::size_t>(taotai_->arrayNum - 1)]) {
    client_.log().line("cross-server results: no bracket to put them on; ignored");
    return;
  }
  KnockoutGroup& g = *taotai_->groups[static_cast<std::size_t>(taotai_->arrayNum - 1)];
  auto apply = [](const std::vector<std::int64_t>& list, auto& entries) {
    // Surplus codes are ignored, and entries without a code keep the win they had.
    for (std::size_t k = 0; k < list.size() && k < entries.size(); ++k) {
      entries[k].win = resultIndex(list[k]);
    }
  };
  apply(seedCodes, g.bracket.seeds);
  apply(quarterCodes, g.bracket.quarters);
  apply(semiCodes, g.bracket.semis);
  g.ChampionGuess = std::any_of(seedCodes.begin(), seedCodes.end(), [](std::int64_t c) { return c > 0; });
  Progress p = GetProgressData(stage, status);
  p._time = seconds;
  p.num = stage + 1;
  taotai_->jieduan = std::move(p);
  // Copied before the notifications, so the decisions below don't depend on what listeners do to
  // the record.
  const std::optional<std::int64_t> type = taotai_->_type;
  if (type && (*type == 0 || *type == 1)) {
    changes.notify({TournamentChange::QualificationOver});
    // An open knockout is redrawn for kinds 0 and 1; a closed one is opened for kind 1 only.
    if (isOpen(kKnockoutScreen)) {
      changes.notify({TournamentChange::Knockout});
    } else if (*type == 1) {
      client_.get<Openers>().open(openers::WeedoutMain, isOpen(kCrossHub));
    }
    // Uses the kind up, so a further results push without a new bracket counts as plain progress.
    // The record is tested again because listeners and the opener have run since it was last used.
    if (taotai_) taotai_->_type.reset();
  } else if (!type) {
    changes.notify({TournamentChange::KnockoutProgress});
  }
}

void TournamentHandle::CrossSeverGuessChampion() {
  PushReader in(client_.host().network());
  auto read = readGuess(in);
  if (!read) {
    bad("cross-server champion guess", "the push ended early");
    return;
  }
  kuafuGjcx_ = std::move(*read);
  changes.notify({TournamentChange::CrossGuess});
}

// ---------------------------------------------------------------- requests

namespace {
// Narrows a request value to the signed byte it is sent as. Values outside -128 to 127 wrap
// around: 200 goes out as -56.
std::int8_t byte(std::int64_t v) { return static_cast<std::int8_t>(v); }
}  // namespace

// Like the requests below, this changes no record here: done is handed on to the response service,
// and new data arrives through the push handlers above.
void TournamentHandle::JoinTheBattle(std::int64_t value, std::function<void()> done) {
  client_.get<ResponseService>().send(req::JoinDecisive{.value = byte(value)}, std::move(done));
}
void TournamentHandle::goldInspire(std::function<void()> done) {
  client_.get<ResponseService>().send(req::GoldInspire{}, std::move(done));
}
void TournamentHandle::closeBattle(std::function<void()> done) {
  client_.get<ResponseService>().send(req::CloseDecisive{}, std::move(done));
}
void TournamentHandle::xiazhuBattle2(std::function<void()> done, std::int64_t match,
                                     std::int64_t value) {
  client_.log().line("xuhao = " + std::to_string(match) + "........id = " + std::to_string(value));
  client_.get<ResponseService>().send(req::ConfirmBet{.match = byte(match), .value = byte(value)},
                                      std::move(done));
}
void TournamentHandle::sendGuessChampDeal(std::function<void()> done) {
  client_.get<ResponseService>().send(req::ViewGuessChampion{}, std::move(done));
}
void TournamentHandle::AgreementCrossSeverBattle(std::function<void()> done) {
  client_.get<ResponseService>().send(req::ViewCrossRounds{}, std::move(done));
}
void TournamentHandle::CrossSeverBattleOpen() {
  Client* c = &client_;
  // The screen is opened from the request's completion, not right away. The callback captures the
  // client and not this handler, so it relies only on the client still being there.
  AgreementCrossSeverBattle([c] { c->get<Openers>().open(openers::BatteleCrossSeversMain); });
}
void TournamentHandle::AgreementSelectArea(std::function<void()> done) {
  client_.get<ResponseService>().send(req::ViewCrossServers{}, std::move(done));
}
void TournamentHandle::CrossSeverJoinBattle(std::function<void()> done, std::int64_t value) {
  client_.get<ResponseService>().send(req::JoinCrossBattle{.value = byte(value)}, std::move(done));
}
void TournamentHandle::AgreementQualification(std::function<void()> done, std::int64_t stage,
                                              std::int64_t group) {
  client_.get<ResponseService>().send(
      req::ViewCrossPlayers{.stage = byte(stage), .group = byte(group)}, std::move(done));
}
void TournamentHandle::AgreementViewCompleteMatch(std::function<void()> done, std::int64_t group,
                                                  std::int64_t match, std::int64_t game) {
  client_.get<ResponseService>().send(
      req::ReplayCrossMatch{.group = byte(group), .match = byte(match), .game = byte(game)},
      std::move(done));
}
void TournamentHandle::CrossSeverCloseOrBack(std::function<void()> done) {
  client_.get<ResponseService>().send(req::CloseCrossBattle{}, std::move(done));
}
void TournamentHandle::AgreementCrossSeverGuessChampion(std::function<void()> done,
                                                        std::int64_t group) {
  client_.get<ResponseService>().send(req::AttendCrossGuess{.group = byte(group)}, std::move(done));
}
void TournamentHandle::KuafuGuanjunCX(std::function<void()> done, std::int64_t group,
                                      std::int64_t value) {
  client_.get<ResponseService>().send(
      req::CrossGuessChampion{.group = byte(group), .value = byte(value)}, std::move(done));
}

}  // namespace pilgrim::activity

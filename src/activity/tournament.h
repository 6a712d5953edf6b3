// The two tournaments' records and their part of the activity handler: the decisive battle
// (activity 1: a qualifier by score, then a bracket of eight with bets and a champion guess) and
// the cross-server tournament (a qualification by score, knockout brackets of eight in groups A
// to H and a final, each match best of three).
//
// The readers are bound under "huodongHandle.NAME"; each reads its whole push first, so a push
// that ends early, or that names more seeds, results or a group than a bracket holds, is logged
// and changes nothing. The records live beside `activity_Data` and go with each of its emptyings,
// all but the gold-inspire record, which only the change of account empties.
//
// The tournament screens follow `changes`: each push names what it changed and an open screen
// that shows it redraws. A push that opens a screen reaches it through the opener registry by the
// names below, which the arena's tournament screens register; without them (a build that leaves
// the arena out) each is called as a named operation.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "framework/changes.h"
#include "framework/openers.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

// The tournament screens a push opens, registered by the arena.
namespace openers {
// The qualifier of the activity (or the open one), drawn for the mode.
inline constexpr OpenerName<std::int64_t, std::optional<std::int64_t>> decisBattleMain{
    "decisBattleMain"};
// The bracket of the activity (or the open one).
inline constexpr OpenerName<std::int64_t> decisBattle2Main{"decisBattle2Main"};
// The cross-server hub (or the open one), filled.
inline constexpr OpenerName<> BatteleCrossSeversMain{"BatteleCrossSeversMain"};
// The cross-server qualification (or the open one).
inline constexpr OpenerName<> QualificationMain{"QualificationMain"};
// The cross-server knockout; entered from the hub, the hub is what its Back shows again.
inline constexpr OpenerName<bool> WeedoutMain{"WeedoutMain"};
}  // namespace openers

namespace activity {

// ---------------------------------------------------------------- display slots

// A numbered display slot of a record: a text, a picture (atlas, id), or nothing (the screen
// clears the label or hides the picture).
struct SlotPicture {
  std::string atlas;
  int id = 0;
  friend bool operator==(const SlotPicture&, const SlotPicture&) = default;
};
using Slot = std::variant<std::monostate, std::string, SlotPicture>;

// Slots 1, 2, 3 ... in the order the screens fill their widgets.
class Slots {
 public:
  const Slot& operator[](int k) const;
  void set(int k, Slot value);
  void clear(int k) { set(k, std::monostate{}); }
  // The slot's text, "" when it holds none.
  std::string text(int k) const;
  bool has(int k) const { return !std::holds_alternative<std::monostate>((*this)[k]); }
  // How many slots there are up to the last one set.
  int size() const { return static_cast<int>(v_.size()); }

 private:
  std::vector<Slot> v_;
};

inline constexpr host::Color3 kOwnEntryColour{255, 255, 85};
inline constexpr host::Color3 kOtherEntryColour{255, 255, 255};
inline const SlotPicture kLoserMark{"huodong", 167};
inline const SlotPicture kBetMark{"huodong", 133};
// The empty picture: the bracket loads the portrait by the entry's actor instead.
inline const SlotPicture kEmptyPicture{"empty", 0};

// The VIP badge of a ranking row (433 with a VIP level, else 434) and of a bracket cell (125,
// else 126), and the level beside it ("" for none).
SlotPicture rowVipBadge(std::int64_t vip);
SlotPicture cellVipBadge(std::int64_t vip);
std::string vipText(std::int64_t vip);

// ---------------------------------------------------------------- the qualifiers

// A row of a score ranking. Slots: 1 rank, 2 name, 3 score, 4 VIP badge, 5 VIP level text, and in
// the cross-server qualification 6 the server's name.
struct RankEntry {
  std::string actor;
  std::string name;
  std::int64_t id = 0;
  std::int64_t vip = 0;
  host::Color3 color = kOtherEntryColour;
  Slots slots;
};

// The gold inspire: slot 3 its cost, 4 and 5 the two bonuses ("n%"). The qualifier screen
// writes slots 1 and 2 (copper and gold) when it shows it.
struct InspireRecord {
  Slots slots;
};

// The player's own lines: slot 1 the time text, 2 the score, 3 the rank; the message log.
struct OwnLines {
  std::int64_t _time = 0;
  Slots slots;
  std::vector<std::string> list;
  // Cross-server only: attempts left and in all.
  std::int64_t leftOppr = 0;
  std::int64_t allOppr = 0;
};

// `battle_Data`: the decisive qualifier.
struct QualifierRecord {
  std::vector<RankEntry> entries;
  OwnLines myMegs;
  std::optional<InspireRecord> insprie;  // the handler's when the record was built
  std::optional<std::int64_t> Opentype;  // 0 redrew the open screen, 1 opened it
};

// The own lineup submitted to the cross-server qualification.
struct SubmittedLineup {
  struct Unit {
    std::int64_t iconId = 0;
    std::optional<SlotPicture> icon;  // by the icon id's sheet
  };
  std::string Headactor;
  std::vector<Unit> units;
  std::int64_t zhanli = 0;
};

// `zige`: the cross-server qualification.
struct CrossQualification {
  std::vector<RankEntry> entries;
  std::int64_t _time = 0;
  std::optional<std::int64_t> _type;  // the kind of the last full record
  OwnLines myMegs;
  std::optional<SubmittedLineup> zhenrong;
  bool refresh = false;  // a lineup came while the screen was closed
};

// ---------------------------------------------------------------- the brackets

enum class BracketKind { Decisive, CrossServer };

// A bracket cell: a seed, or the winner of a quarter-final, a semi-final or the final.
// Decisive slots: 1 portrait (always the empty picture), 2 name, 3 loser mark, 4 bet mark,
// 5 "?" for an undecided or empty cell, 6 VIP badge, 7 VIP level text. Cross-server slots: 1 name,
// 2 VIP badge, 3 VIP level text, 4 loser mark, 5 "?" for an undecided cell ("" for an empty
// seat), 6 the server's name.
struct BracketEntry {
  std::optional<std::int64_t> id;  // the seed id, or the winner byte of a decided round
  std::int64_t uid = 0;            // the player id (decisive: carried into later rounds)
  std::string actor;
  std::string name;
  std::int64_t vip = 0;
  std::string price;  // decisive seeds: the popularity text
  host::Color3 color = kOtherEntryColour;
  Slots slots;
  bool dead = false;  // lost its quarter-final
  bool buy = false;   // an own bet names it
  int Line = 0;       // 1 the top side won, 2 the bottom side, 0 undecided
  std::optional<int> win;  // the result index of a progress record
};

struct Bracket {
  std::array<BracketEntry, 8> seeds;    // `data1`
  std::vector<BracketEntry> quarters;   // `data2`, `four` of them
  bool fight = false;                   // any quarter-final decided
  std::vector<BracketEntry> semis;      // `data3`, `two` of them
  BracketEntry champion;                // `data4`
  std::int64_t champ = -1;              // the champion byte as sent
  std::int64_t eight = 0;               // seeds sent
};

// A seed as a bracket push sends it.
struct SeedIn {
  std::int64_t id = 0;
  std::int64_t uid = 0;
  std::string actor;
  std::string name;
  std::string server;
  std::int64_t vip = 0;
  std::int64_t price = 0;
};

// The bracket model both tournaments share: quarter-final k is seed k against seed k + 4,
// semi-final k quarter-final k against quarter-final k + 2, the final the two semi-finals. A
// winner byte below 0 leaves a match undecided; one equal to the top side's id is the top side's
// win, any other the bottom side's. The own seed wears the own colour: in the decisive bracket
// the seed whose id is `own`, in the cross-server one the seed whose player id is `own`.
Bracket buildBracket(BracketKind kind, const std::vector<SeedIn>& seeds, std::int64_t own,
                     const std::vector<std::int64_t>& quarters,
                     const std::vector<std::int64_t>& semis, std::int64_t champion);

// The popularity text of a decisive seed: "" below 0, from 100000 the ten-thousands and "万".
std::string popularityText(std::int64_t price);

// The decisive bracket's own standing (0-5); "" outside.
std::string standingText(std::int64_t standing);

// `battle_Data2`: the decisive bracket.
struct DecisiveBracket {
  std::int64_t myId = 0;
  Bracket bracket;
  std::optional<std::int64_t> champid;  // the own champion guess
  Slots header;  // `data5`: 1 phase picture, 2 countdown, 3 standing, 4 own value
  std::int64_t phase = 0;
  std::int64_t lefttime = 0;
  std::string state;
  std::int64_t myprice = 0;
  std::vector<std::int64_t> buyid;  // the own bets by position 1-7 (-2 closes a match)
  std::optional<std::int64_t> openType;
};

// A progress row of a knockout: slot 1 state, 2 round, 3 game.
struct ProgressRow {
  Slots slots;
  std::optional<host::Color3> color;
  bool hide = false;
};
struct Progress {
  std::array<ProgressRow, 9> rows;
  std::int64_t _time = 0;
  std::int64_t num = 0;  // the current row from 1, 0 before the first game
};

// `GetProgressData(stage, status)`: rows 1 to 9, three rounds of three games.
Progress GetProgressData(std::int64_t stage, std::int64_t status);

// A result code (decimal digits 0 or 1: units game 1, tens game 2, hundreds game 3) as the index
// 1-8 of the games won; any other code is 1.
int resultIndex(std::int64_t code);

// A group of the cross-server knockout (0-7 groups A to H, 8 the final).
struct KnockoutGroup {
  std::int64_t myId = 0;
  Bracket bracket;
  std::optional<bool> ChampionGuess;  // after a progress record: any seed won a game
};

// `taotai`.
struct Knockout {
  std::array<std::optional<KnockoutGroup>, 9> groups;
  std::int64_t arrayNum = 0;  // the group entry (from 1) of the last bracket record
  std::string state;
  std::optional<std::int64_t> _type;  // kept from a bracket record to the next progress record
  std::optional<Progress> jieduan;
};

// `kuafu_Data`: the cross-server stages and the own area's servers.
struct CrossStage {
  Slots slots;  // 1 and 2 as sent, 3 the state text
  std::int64_t _type = 0;
};
struct ServerArea {
  std::string name;
  std::vector<Slots> rows;  // three names a row
};
struct CrossOverview {
  std::array<CrossStage, 3> main;
  std::string myState;
  std::optional<ServerArea> saiqu;
};

// A champion guess's popularity: `priceData` of the decisive popup, `kuafu_gjcx`.
struct GuessRecord {
  std::int64_t champid = -1;
  std::vector<std::int64_t> price;
};

// What a push changed, for the open screen that shows it.
struct TournamentChange {
  enum Kind {
    Qualifier,          // the qualifier record anew: the qualifier draws it whole
    QualifierOver,      // the qualifier is over for the player: its screen leaves
    Inspire,            // the gold inspire
    Bracket,            // the bracket record anew: the bracket draws it whole
    BracketValue,       // the own value alone (`value`)
    Guess,              // the decisive guess's popularity
    Overview,           // the cross-server stages: the hub fills them
    Servers,            // the cross-server area's servers
    Qualification,      // the qualification record anew: ranking, own values, log, countdown
    QualificationOver,  // the knockout began: the qualification's screen leaves
    QualificationTime,  // the qualification's match time alone
    Lineup,             // the submitted lineup
    KnockoutGroup,      // a knockout group's bracket, waiting for its results
    Knockout,           // the knockout's results: the knockout draws it whole
    KnockoutProgress,   // the view buttons and the progress list alone
    CrossGuess,         // the cross-server guess's popularity
  };
  Kind kind;
  std::int64_t value = 0;
};


class TournamentHandle {
 public:
  static constexpr std::int64_t kDecisiveId = 1;
  // The screens the readers look for in the open-screen registry.
  static constexpr const char* kQualifierScreen = "huodong_juezhan";
  static constexpr const char* kBracketScreen = "huodong_juezhan2";
  static constexpr const char* kGuessScreen = "huodong_gjcx";
  static constexpr const char* kCrossHub = "huodong_kuafumain";
  static constexpr const char* kQualificationScreen = "huodong_kuafu03";
  static constexpr const char* kKnockoutScreen = "huodong_kuafu04";
  static constexpr const char* kCrossGuessScreen = "huodong_kuafucx";
  static constexpr const char* kHub = "huodong_mian";

  explicit TournamentHandle(Client& client);

  // ----- pushes
  void getBattleList();            // UI_TYPE_VIEW_JUEZHAN_PLAYER
  void getInsprieData();           // UI_TYPE_VIEW_GOLDENCOURAGE
  void deciseBattle2();            // UI_TYPE_VIEW_JUEZHAN_FINAL
  void guessChampionData();        // UI_TYPE_VIEW_GUESS_CHAMPION
  void CrossSeverBattle();         // UI_TYPE_VIEW_KUAFU_ROUNDS
  void SelectArea();               // UI_TYPE_VIEW_KUAFU_SERVERS
  void Qualification();            // UI_TYPE_VIEW_KUAFU_PLAYERS
  void BattleZhenrong();           // UI_TYPE_VIEW_KUAFU_MERICON
  void weedOutMatch();             // UI_TYPE_VIEW_KUAFU_FINAL
  void whichMatch();               // UI_TYPE_VIEW_KUAFU_STATE
  void CrossSeverGuessChampion();  // UI_TYPE_VIEW_KUAFU_GUESS

  // ----- requests (the completion first, but for JoinTheBattle)
  void JoinTheBattle(std::int64_t value, std::function<void()> done);  // 1 match, 0 cancel
  void goldInspire(std::function<void()> done);
  void closeBattle(std::function<void()> done);
  // match 0-6 (quarter-finals, semi-finals, the final); the seed id, 100 to view, 101 for nobody.
  void xiazhuBattle2(std::function<void()> done, std::int64_t match, std::int64_t value);
  void sendGuessChampDeal(std::function<void()> done);
  void AgreementCrossSeverBattle(std::function<void()> done);
  // The cross-server stages; their completion opens the cross-server hub.
  void CrossSeverBattleOpen();
  void AgreementSelectArea(std::function<void()> done);
  // 0 start matching, 1 cancel, 2 submit the lineup.
  void CrossSeverJoinBattle(std::function<void()> done, std::int64_t value);
  // (0, 0) the qualification, (1, 9) the knockout from the hub, (1, 0-7) a group, (2, 8) the final.
  void AgreementQualification(std::function<void()> done, std::int64_t stage, std::int64_t group);
  void AgreementViewCompleteMatch(std::function<void()> done, std::int64_t group,
                                  std::int64_t match, std::int64_t game);
  void CrossSeverCloseOrBack(std::function<void()> done);
  void AgreementCrossSeverGuessChampion(std::function<void()> done, std::int64_t group);
  void KuafuGuanjunCX(std::function<void()> done, std::int64_t group, std::int64_t value);

  // ----- the records
  const std::optional<QualifierRecord>& battle_Data() const { return battle_; }
  const std::optional<InspireRecord>& insprie() const { return insprie_; }
  const std::optional<DecisiveBracket>& battle_Data2() const { return bracket_; }
  const GuessRecord& gjcxPriceData() const { return gjcx_; }
  const std::optional<CrossOverview>& kuafu_Data() const { return overview_; }
  const std::optional<CrossQualification>& zige() const { return zige_; }
  const std::optional<Knockout>& taotai() const { return taotai_; }
  const GuessRecord& kuafu_gjcx() const { return kuafuGjcx_; }
  // What the screens' Back and Close empty.
  void emptyQualifier() { battle_.reset(); }
  void emptyBracket() { bracket_.reset(); }
  void emptyKnockout() { taotai_.reset(); }
  // The decisive guess popup's Close: its popularity record goes with it.
  void emptyGuess() { gjcx_ = GuessRecord{}; }
  // A champion bet the server took: the bracket record names it from now on.
  void setChampionGuess(std::int64_t seedId) {
    if (bracket_) bracket_->champid = seedId;
  }
  // Every emptying of activity_Data: all but the gold inspire and the guess popups' records.
  void forgetWithActivityData();
  // The change of account: everything.
  void forget();

  Changes<TournamentChange> changes;

 private:
  bool isOpen(const char* screen) const;
  bool bad(const char* what, const char* why);

  Client& client_;
  std::optional<QualifierRecord> battle_;
  std::optional<InspireRecord> insprie_;
  std::optional<DecisiveBracket> bracket_;
  GuessRecord gjcx_;
  std::optional<CrossOverview> overview_;
  std::optional<CrossQualification> zige_;
  std::optional<Knockout> taotai_;
  GuessRecord kuafuGjcx_;
};

}  // namespace activity
}  // namespace pilgrim

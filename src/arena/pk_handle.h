// The arena (`PKHandle`, `PK_DATA`): a ladder the server runs. Each opening empties the state and
// asks for one page; the page's push fills the state before the request completes, and only the
// completion opens the arena screen. Every reader reads its whole push before it stores: a push
// that ends early is logged and changes nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

namespace arena {

// The header every page push starts with.
struct ArenaHeader {
  std::int64_t remaintimes = 0;   // challenges left today
  std::int64_t CD = 0;            // seconds before the next challenge
  std::int64_t CD_gold = 0;       // ingots that clearing the cooldown costs
  std::int64_t zengjiatimes = 0;  // challenges one purchase adds
  std::int64_t reportwarning = 0; // 1: the report tab carries a mark
};

// The hero's look and numbers, as the arena shows its own card.
struct OwnLook {
  std::string actname;
  std::string name;
  std::int64_t level = 0;
  std::int64_t fighting = 0;
  std::int64_t school = 1;  // 1-4
  std::int64_t weapen = 0;
  std::int64_t wing = 0;
  host::Color3 namecolor{255, 255, 255};
};

// `report`: the own arena record.
struct ArenaReport {
  std::optional<std::int64_t> ranking;
  std::int64_t wintimes = 0;
  std::int64_t topranking = 0;
  std::int64_t topwintimes = 0;
  std::optional<std::int64_t> winsumtimes;
  std::int64_t awardGold = 0;
  std::int64_t awardHonor = 0;
  std::string awordstime;
  std::vector<std::string> listdata;  // the log lines' markup, newest as the server orders them
  std::optional<OwnLook> hero;        // `fitHeroProp`
};

// A rival on offer.
struct Rival {
  std::int64_t id = 0;
  std::int64_t school = 1;  // 1-4
  std::int64_t weapen = 0;
  std::int64_t wing = 0;
  std::int64_t level = 0;
  std::int64_t jingjie = 1;  // realm, from 1
  std::string name;
  std::int64_t power = 0;
  std::int64_t ranking = 0;
  std::int64_t isenemy = 0;
  std::int64_t challengegold = 0;
  std::string actname;
  host::Color3 namecolor{255, 255, 255};
  std::string levelText() const { return std::to_string(level) + "级"; }
  std::string rankText() const { return std::to_string(ranking) + "名"; }
};

// Goods of the honour exchange.
struct Goods {
  std::int64_t id = 0;
  std::int64_t types = 0;
  std::int64_t actionId = -1;  // icon id; below 0 no picture
  std::string name;
  std::int64_t price = 0;      // honour for one unit
  std::int64_t setNum = 1;     // units per purchase
  std::int64_t xianliang = -1; // exchanges left today; -1 no limit
  std::int64_t needgrade = -1; // level needed; -1 none
  std::int64_t enchantlvl = 0;
  std::string desc;
  std::int64_t equipgrade = 1; // quality, from 1
  std::string stackText() const;  // "" for one unit
  host::Color3 namecolor() const;
  int frame() const;
  int particle() const;
};

// A row of the arena ranking.
struct RankRow {
  std::int64_t id = 0;
  std::int64_t school = 1;
  std::string name;
  std::string pnpath;  // portrait picture name
  std::int64_t VIP = 0;
  std::int64_t level = 0;
  std::string levelText() const { return std::to_string(level) + "级"; }
};

// `PK_DATA`: the last pushed state of the arena, emptied at each opening.
struct ArenaData {
  std::optional<ArenaHeader> header;
  ArenaReport report;
  std::vector<Rival> challenge;
  std::vector<Goods> exchange;
  std::vector<RankRow> ranking_list;
  std::int64_t honor = 0;
  std::int64_t gold = 0;
};

// What changed: a challenge push (the header with the rivals), new rivals alone, the report,
// the exchange list, the ranking, the challenges left, a purchase completed, the cooldown cleared,
// an exchange completed.
enum class ArenaChange {
  Challenge, Rivals, Report, Exchange, Ranking, Header, Bought, Cleared, Exchanged
};

// Which page a push or a completion concerns: 0 challenge, 1 report, 2 exchange.
class PKHandle {
 public:
  static constexpr int kHonorProp = 35;
  static constexpr std::int64_t kRivals = 4;

  explicit PKHandle(Client& client) : client_(client) {}

  // `PK_Main_Open(page)`: empties the state; pages 0-2 ask the server, whose completion opens
  // the arena on that page. Another page does nothing more.
  void PK_Main_Open(std::optional<std::int64_t> page);

  // ----- pushes
  void getchallengeData(std::int64_t code);      // UI_TYPE_VIEW_ARENA_CHALLENGE
  void refreshchallengeData(std::int64_t code);  // module 539: new rivals
  void getreportData(std::int64_t code);         // UI_TYPE_VIEW_ARENA_LOG
  void getexchangeData(std::int64_t code);       // UI_TYPE_VIEW_ARENA_EXCHANGE
  void getranking_listData(std::int64_t code);   // UI_TYPE_VIEW_ARENA_RANKS, UI_TYPE_VRENA_COUNT
  // One byte into `remaintimes`; no module leads here.
  void getremaintimes();

  // ----- requests
  // C_UI_VIEW_ARENA "b" page 0-3; another page sends nothing.
  void PK_OpenForm_By_Type(std::function<void()> done, std::int64_t page);
  // C_UI_VIEW_ARENA "b" 4: new rivals, which push 539 brings.
  void refresh_challenge();
  // C_UI_ARENA_CHALLENGE "ii": rival `index` (from 0); nothing without that rival.
  void PKchallenge(std::int64_t index);
  // C_UI_ARENA_ADD_COUNT "b" the challenges left; the completion adds a purchase's challenges.
  void remaintimes_Add(std::function<void()> done);
  // C_UI_ARENA_CLEAR_CD; the completion sets the cooldown to 0.
  void CD_Reduced(std::function<void()> done);
  // C_UI_ARENA_EXCHANGE "ii" goods id, count; the completion lowers a limited goods' limit by 1.
  void exchangegoods(std::function<void()> done, std::int64_t index, std::int64_t count);
  // C_UI_ARENA_CLEAR_LOG.
  void emptyreport(std::function<void()> done);

  // The hero's look and numbers into the report (`fitHeroProp`).
  void fitHeroProp();
  // Properties 35 and 5 of the hero into `honor` and `gold` (`PK_sethonorandgold`).
  void readHonorAndGold();

  const ArenaData& PK_DATA() const { return data_; }
  // The change of account: the state and the views waiting to go.
  void forget();

  Changes<ArenaChange> changes;

 private:
  struct View {
    std::function<void()> done;
    std::int64_t page = 0;
  };
  // A view goes now when none is out and none waits, else it waits its turn.
  void send(std::function<void()> done, std::int64_t page);
  void go(View view);
  // The next waiting view, once none is out.
  void sendWaiting();
  Client& client_;
  ArenaData data_;
  std::deque<View> waiting_;  // views asked while one was out, in order
  std::uint64_t generation_ = 0;  // bumped by every opening and the change of account
};

}  // namespace arena
}  // namespace pilgrim

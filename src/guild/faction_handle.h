// The guild handler (`factionHandle`): the guild's only road to the server. It sends every guild
// request, reads the fourteen guild pushes into the guild's records and routes the live pushes of
// the war, the boss and the challenge to the guild window.
//
// The server sends a request's pushes before it completes the request, so no reader draws: each
// reads its whole push into local records first, drops a push that ends early (logged, nothing
// changed) and stores the rest. Every count and index a push carries is bounded by what the push
// holds and by the tables it names: a school, position or quality without a row gives its empty
// text or the first row, a page number below 1 or a book outside the eight is refused.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "framework/changes.h"
#include "guild/records.h"

namespace pilgrim {

class Client;
class PushReader;

namespace guild {

// The three live pushes.
enum class LivePush { War, Boss, Challenge };

// What a live push does to the open guild window.
struct LiveRoute {
  enum class Action { Nothing, Enter, Refresh };
  Action action = Action::Nothing;
  int view = 0;
  bool operator==(const LiveRoute&) const = default;
};

// The window is closed: the view a push opens it on (jump 2, a kind whose view opens), or none,
// when the live updates are to stop.
std::optional<int> liveViewWhenClosed(LivePush push, std::int64_t kind, std::int64_t jump);
// The window is open on `current`: what the push does to it. A refresh is given only when its
// view is the current one.
LiveRoute liveRouteWhenOpen(LivePush push, std::int64_t kind, std::int64_t jump, int current);

// What changed, for the guild window and its views.
struct FactionChange {
  enum class Kind {
    Live,          // a live push for the open window: `push`, `kind`, `jump`
    Matching,      // the matching state of the running war (view 9) or challenge (14)
    Members,       // the member rows changed: a kick, a position (`row`, `formerLeaderRow`)
    MembersAnew,   // the member list is built again as it stands, from its first page
    Upgraded,      // the guild's level or figures came anew: the window enters my guild again
    NoticeSaved,   // the guild notice was saved: my guild's page shows it
    Exchanged,     // a shop exchange changed the figures: my guild and the members are asked
                   // for again at their next entry
    Applications,  // an application was answered: `row` left the list
    Applied,       // the applied mark of guild-list row `row` of page `page` changed
    Prayer,        // the prayer record: a push, or a prayer that went through
    Library,       // the library's books: a push
    Shop,          // the shop: a push, or an exchange that lowered a good's limit
  };
  Kind kind = Kind::Live;
  LivePush push = LivePush::War;
  std::int64_t liveKind = 0;
  std::int64_t jump = 0;
  int view = 0;
  bool waiting = false;
  std::int64_t page = 0;
  int row = -1;
  std::optional<int> formerLeaderRow;
};

class FactionHandle {
 public:
  explicit FactionHandle(Client& client) : client_(client) {}

  using Done = std::function<void()>;

  // ----- the pushes (by module code)
  void getgangslistData();                   // UI_TYPE_VIEW_ALLY
  void getmyfactionData();                   // UI_TYPE_VIEW_MYALLY_INFO
  void getmemberlistData();                  // UI_TYPE_VIEW_MYALLY
  void getshenqingData(std::int64_t code);   // UI_TYPE_VIEW_ALLY_RELATION
  void getallyUPData(std::int64_t code);     // UI_TYPE_REVIEW_Ally_UP
  void getqifuData(std::int64_t code);       // UI_TYPE_Ally_Bless
  void getcjgData(std::int64_t code);        // UI_TYPE_Ally_GOLDCLUB
  void getshopData(std::int64_t code);       // UI_TYPE_Ally_STORE
  void getbangzhanData(std::int64_t code);   // UI_TYPE_Ally_BATTLE
  void getBOSSData(std::int64_t code);       // UI_TYPE_Ally_BOSS
  void gettiaozhanData(std::int64_t code);   // UI_TYPE_Ally_DEKARON
  void getpipeidata(std::int64_t code);      // UI_TYPE_ALLY_MATCH
  void getguizeData(std::int64_t code);      // UI_TYPE_REVIEW_Ally_RULE, read and dropped
  void getreportData(std::int64_t code);     // UI_TYPE_Ally_REPROT, read and dropped

  // ----- the requests; `done` runs on a good completion (a failed request drops it). A request
  // whose row, id, flag or range is missing or wrong is not sent.
  void creatFaction(Done done, const std::string& name);
  // Applies to (flag 0) or withdraws from (flag 1) the guild of that row of that page.
  void Faction_shenqing(Done done, std::optional<std::int64_t> page, std::optional<std::int64_t> row,
                        std::optional<std::int64_t> flag);
  // Position -1 expels the member of that row; 0 to 3 gives it that position. `done` gets the
  // row number from 1 of the former leader after a handover.
  void Faction_zhiwei(std::function<void(std::optional<int>)> done, std::optional<std::int64_t> row,
                      std::optional<std::int64_t> position);
  void Faction_rubangshenqing(Done done);
  void Faction_rubangyaoqing(Done done, std::optional<std::int64_t> playerId);
  // Flag 1 accepts the applicant of that row, anything else refuses.
  void Faction_accept_apply(Done done, std::optional<std::int64_t> row, std::optional<std::int64_t> flag);
  // Flag 0 asks what the next level needs, anything else upgrades the guild.
  void Faction_UP(Done done, std::optional<std::int64_t> flag);
  void exitFaction(Done done);
  void editFactionNotice(Done done, const std::string& text);
  void viewFactionEvent(Done done, std::int64_t event);
  // View 2 asks for the own guild, 3 for the members; `done` runs when the hero has a guild,
  // else the guild window shows the guild list.
  void viewFaction(Done done, int view);
  void fanye(Done done, std::int64_t page);
  void stoprefreshFactionEvent();
  // A prayer or an exchange asked for while the last one still waits for its completion is
  // not sent: the local counts its completion changes stay true to what the server took.
  void Faction_BLESS(Done done, std::int64_t censer);
  void Faction_cjg_UPGRADE(Done done, std::int64_t book);
  void Faction_EXCHANGE(Done done, const ShopItem* item, std::optional<std::int64_t> count);
  void Faction_CALL_BOSS(Done done, std::optional<std::int64_t> row);
  void Faction_DEKARON(Done done, std::optional<std::int64_t> guildId);
  // Kind 1 war, 2 boss, 3 challenge; action 0 joins (the default), 1 cancels.
  void Faction_attend_battle(Done done, std::int64_t kind, std::optional<std::int64_t> action);

  // `Faction_main_Open`: the guild window from outside, on view 2 (the default) or 3.
  void Faction_main_Open(std::optional<std::int64_t> view);
  // `Faction_setcontribution`: the hero's contribution, copper, gold and position again.
  void readHeroValues();
  // The applied mark of a guild-list row, as an application or a withdrawal left it.
  void markApplied(std::int64_t page, std::int64_t row, bool applied);

  // ----- state
  const FactionData& Faction_data() const { return data_; }
  const PrayerRecord& Faction_qifu() const { return prayer_; }
  const std::array<LibraryBook, kLibraryBooks>& Faction_cjg() const { return library_; }
  const ShopRecord& Faction_shangdian() const { return shop_; }
  bool hasGuild() const;

  // The data wipe and leaving the game: `Faction_data` becomes an empty record; the prayer,
  // library and shop stay.
  void clearFactionData();
  // The account changes: nothing of one account's guild shows to the next, the prayer, library
  // and shop included.
  void forgetAccount();

  // The member row (from 0) the members page last chose, which the position popup opens on: 0
  // until a row is chosen, again each time the page is built, and for a new account.
  int chosenMember() const { return chosenMember_; }
  void setChosenMember(int row) { chosenMember_ = row; }

  Changes<FactionChange> changes;

 private:
  void route(LivePush push, std::int64_t kind, std::int64_t jump);
  int chosenMember_ = 0;
  void openWindow(int view);
  std::int64_t heroValue(int prop) const;
  std::string ownGuildName() const;
  bool dropShort(const PushReader& in, const char* what);

  Client& client_;
  FactionData data_;
  PrayerRecord prayer_;
  std::array<LibraryBook, kLibraryBooks> library_{};
  ShopRecord shop_;
};

}  // namespace guild
}  // namespace pilgrim

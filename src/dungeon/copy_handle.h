// The dungeon's records and protocol (`CopyHandle`): the chapter cache, the battle result, the
// stage clear and its cards, the sweep result, the failure advice and the become-stronger data.
//
// The server sends a request's pushes before it completes the request. Each reader reads its
// whole push into local records first; a push that ends early, or says what cannot be (an update
// for a stage the page never had, a card answer outside the five slots and cards or for a slot
// already turned), is logged and changes nothing. Only then is the record stored, the screens
// that follow it are told (`changes`) and the screen that shows it is opened.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dungeon/records.h"
#include "framework/changes.h"

namespace pilgrim {

class Client;

namespace dungeon {

enum class CopyChange {
  Page,        // a chapter push or a tab: the page on show (`Copy_Data`)
  Boxes,       // a star box was claimed
  Attempts,    // elite attempts were bought
  Clear,       // a stage-clear record
  Card,        // a card answer was stored
  Sweep,       // a sweep result
  Fail,        // failure advice
  BeStronger,  // become-stronger data
};

// What a card answer turned.
struct CardTurn {
  std::int64_t slot = 0;  // 1-5
  std::int64_t card = 0;  // 1-5, the position in `copy_clear.awards`
  bool last = false;      // no turn is left
};

// The hint of the card screen: the turns the VIP level gives and the level that gives one more.
struct CardTurns {
  std::int64_t canturnSum = 1;
  std::optional<std::int64_t> nextVIP;
};
// `table` is `CardVIPnum` without its unused slot 0: entry k (from 1) is the VIP level from
// which k turns are granted. A VIP level below entry 1 has reached none of them.
CardTurns cardTurns(const std::vector<std::int64_t>& table, std::int64_t vip);
// The hint's spans (size 35): "您还有", the turns left in 0xFFF000, and the bracket naming
// `nextVIP` when there is one.
struct HintSpan {
  std::string text;
  int color = 0xFFFFFF;
};
std::vector<HintSpan> cardHint(const CardTurns& turns, std::int64_t left);
std::string cardHintText(const CardTurns& turns, std::int64_t left);

class CopyHandle {
 public:
  static constexpr int kStaminaProp = 22;
  static constexpr int kPowerProp = 17;
  static constexpr const char* kPlaceholderFigure = "bjjzd";

  explicit CopyHandle(Client& client) : client_(client) {}

  // ----- pushes
  void getListSvrData();       // UI_TYPE_VIEW_ALL_DUNGEONS
  void getNewResultSvrData();  // UI_TYPE_VIEW_DUNGEON_PASSED
  void gettongguanSvrData();   // UI_TYPE_DUNGEON_PASSED_RESULT
  void getfanpaixuhao();       // UI_TYPE_DUNGEON_DROP_CARDS
  void getsweepSvrData();      // UI_TYPE_CLEAR_DUNGEON_REWARD
  void getFailGotoData();      // UI_TYPE_DUNGEON_FAILED
  void getbqFormZDLData();     // UI_TYPE_BESTRONGER
  void getbqFormZYData();      // UI_TYPE_GETRESOURCE
  void getbqFormZY2Data();     // UI_TYPE_VIEWWAYGETRESOURCE

  // ----- requests
  void Copy_Open();
  void viewCopy(const std::string& chapter);
  void enterCopy(std::int64_t stageId);
  void eliteEnter(std::function<void()> done, std::int64_t stageId);
  void sweepCopy(std::function<void()> done, std::int64_t stageId, std::int64_t times);
  // Nothing is sent for a chapter the cache lacks or a box outside 0-2; on completion the box is
  // claimed, then `done` runs.
  void receiveBox(std::function<void()> done, const std::string& chapter, std::int64_t page,
                  std::int64_t box);
  void fanpai(std::int64_t slot);
  void exitFuben();

  // ----- state
  const ChapterCache& GAME_COPY_DATA() const { return cache_; }
  // The page on show (`Copy_Data`): the cache's own record, or null before the first page.
  DungeonPageRecord* Copy_Data() const { return shown_; }
  // Shows the cached page `page` of `chapter` (the tabs).
  bool showCached(const std::string& chapter, std::int64_t page);
  const CopyClearRecord& copy_clear() const { return clear_; }
  const std::optional<CardTurn>& lastTurn() const { return lastTurn_; }
  const CopySweepRecord& copy_sd() const { return sweep_; }
  const FailUpgradeRecord& FailUpgrade() const { return fail_; }
  const std::optional<BattleResultRecord>& battleResult() const { return result_; }
  const BeStrongerData& bq_NetData() const { return bq_; }
  const std::vector<WayRow>& bq_zyChild_Data() const { return ways_; }
  // The leftover cards a reveal placed: `flag` and `windex` of each.
  void placeCard(std::size_t card, std::int64_t slot);

  // The account changes: nothing of one account shows to the next.
  void resetAccount();

  // The next battle of an activity's run, which the battle result screen asks for: the activity
  // that runs battles in a row sets it (Havoc in Heaven); `done` runs when the server answered.
  using NextBattle = std::function<void(std::function<void()> done)>;
  void setNextBattle(NextBattle next) { nextBattle_ = std::move(next); }
  void nextBattle(std::function<void()> done);

  Changes<CopyChange> changes;

 private:
  void show(DungeonPageRecord& page);
  Client& client_;
  ChapterCache cache_;
  DungeonPageRecord* shown_ = nullptr;
  CopyClearRecord clear_;
  std::optional<CardTurn> lastTurn_;
  CopySweepRecord sweep_;
  FailUpgradeRecord fail_;
  std::optional<BattleResultRecord> result_;
  BeStrongerData bq_;
  std::vector<WayRow> ways_;
  NextBattle nextBattle_;
};

}  // namespace dungeon
}  // namespace pilgrim

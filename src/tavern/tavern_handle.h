// The tavern's records and protocol (`tavernHandle`): the box page (`tavern_Data.treasureBox`)
// with the texts it shows, the result of the last box opening (`box_awards_data`), the openings
// with their gold check and their local update, and the hero's copper and gold as the tavern
// last showed them.
//
// The server sends a request's pushes before it completes the request: the open request's box
// page push comes before the reply that opens the screen, an opening's result push before the
// reply that reveals it. Each reader reads its whole push first; a push that ends early is logged
// and changes nothing. The handler never draws: the open tavern follows `changes`.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "tavern/chest_reward.h"
#include "rewards/rewards.h"

namespace pilgrim {

class Client;

namespace tavern {

// The two boxes and the two sizes of an opening.
inline constexpr int kFreeBox = 0;
inline constexpr int kGoldBox = 2;
inline constexpr int kSingle = 1;
inline constexpr int kTen = 10;

// The three timers of the box page.
enum class BoxTimer { GoldSingle, FreeSingle, FreeTen };

// The box page as the last box page push gave it, and as the openings changed it since.
struct TreasureBox {
  // A timer restarts from its maximum; from this when the push gave none.
  static constexpr std::int64_t kNoMaximum = 599;
  static constexpr std::int64_t kFreeOpensADay = 5;

  std::int64_t MAXTime1 = 0;  // after a free single
  std::int64_t MAXTime2 = 0;  // after a free gold single
  std::int64_t MAXTime3 = 0;  // after a free ten
  std::int64_t cishu = 0;     // free singles left today
  std::int64_t time1 = 0;     // until the next free single
  std::int64_t _type = 0;     // 0: the gold ten shows the badge instead of its note
  std::int64_t time2 = 0;     // until the next free ten
  std::int64_t goldtime = 0;  // until the gold single is free
  std::int64_t one_gold = 0;
  std::int64_t tens_gold = 0;
  std::int64_t hasNum = 0;    // the gold as the server last told, less what the tavern paid since
  std::string oneGetDesc;     // markup
  std::string tenGetDesc;     // markup
  std::int64_t IsShow = 0;    // 1: the ten-opening promises show

  // The box page's value widgets 1-7 (0 unused): free single status, free opens left, free ten
  // status, gold single status, gold ten note, gold single price, gold ten price. Plain texts;
  // empty ones empty their widget.
  std::array<std::string, 8> positions;
  // The ten-opening badge shows picture 60 (`_type` 0).
  bool tensActor = false;

  // Positions 1-7 and the badge from the fields, as a box page push gives them.
  void derive();
  // Seconds left on a timer, and the maximum it restarts from.
  std::int64_t left(BoxTimer t) const;
  std::int64_t maximum(BoxTimer t) const;
  // The position of a timer's status text.
  static int statusPosition(BoxTimer t);
  // "HH:MM:SS 后免费" for the gold single, "HH:MM:SS 后可领取" for the other two.
  static std::string runningText(BoxTimer t, std::int64_t seconds);
  // What a timer's status says once it has run out.
  static std::string endText(BoxTimer t);
};

// One reward of a box result.
struct BoxReward {
  rewards::FullItemRecord item;  // `types` is its kind: 1 goods, -1 a whole hero
  std::int64_t debris = 0;       // goods: 20 a hero fragment
  std::string aniactor;          // a whole hero: its figure
  std::int64_t had = 0;
  std::string hint;  // a whole hero already had: what it became
};

// `box_awards_data`: the result of the last opening.
struct BoxAwards {
  std::int64_t box_awards_num = 0;
  // 1: the hero cards are stale and are asked for at the next visit of the card page.
  std::int64_t InList = 1;
  std::vector<BoxReward> rewards;
  std::string boxDesc;  // markup; blanked once the chest popup showed it
  std::optional<std::int64_t> gold;  // the price of opening the same gold box again
};

enum class TavernChange {
  Boxes,      // a box page push: the box page draws again
  Money,      // the copper and gold were read again
  Mark,       // the card tab's mark shows whether a hero can be recruited
  GoldShort,  // an opening asked for more gold than the hero has: the tavern goes
};

class TavernHandle {
 public:
  static constexpr int kVipShopPage = 2;

  explicit TavernHandle(Client& client) : client_(client) {}

  // ----- pushes
  void getTavernBox();      // UI_TYPE_OPENTAVERN
  void getOpenboxAwards();  // UI_TYPE_OPENTREASUREBOX

  // ----- requests
  // `tablePageChange(callback, page)`: C_UI_OPEN_TAVERN "b" page (0 the box page, 1 the cards);
  // `failed` runs when the request fails.
  void tablePageChange(std::function<void()> done, std::int64_t page,
                       std::function<void()> failed = {});

  enum class Opening { Sent, Waiting, NoBoxPage, GoldShort };
  // `openBoxDiffButton(callback, count, box)`: C_UI_OPENTREASUREBOX "bb" (count, box). One
  // opening at a time: while one is out nothing is sent (`Waiting`), nor before a box page came
  // (`NoBoxPage`). A paid opening that the
  // gold last told does not cover sends nothing (`GoldShort`): the chest popup and the tavern
  // close, the recharge window opens on the VIP shop and the hero's walk stops. On the reply a
  // paid opening lowers `hasNum` by its price and `box_awards_data.gold` is set, then `done`
  // runs, when the opening's result push brought a result.
  Opening openBoxDiffButton(std::function<void()> done, int count, int box);
  // The chest popup's open-again: the same check and request; on the reply (with a result) the
  // money is read again, `revealed` gets the new result and the card tab's mark is set again.
  Opening openAgain(int count, int box, std::function<void(const ChestResult&)> revealed);

  // Whether an opening of `count` of `box` costs gold, and what it costs.
  bool paid(int count, int box) const;
  std::int64_t priceOf(int count) const;

  // `refreshFreeNum(screen, box, count)`: the local update of the box page after an opening.
  struct LocalUpdate {
    int again = 0;                     // the popup's open-again: 1 for the gold box
    std::optional<BoxTimer> restarted;  // the timer that starts again
    bool tenBadge = false;              // the badge shows picture 61
  };
  LocalUpdate refreshFreeNum(int box, int count);
  // A box timer ran out: its field becomes 0 and its status the end text.
  void timerEnded(BoxTimer t);

  // `getGoldAndMoney`, read into the record by `addTavernMoneyAndGold`, which notifies Money.
  void addTavernMoneyAndGold();
  std::int64_t gold() const { return gold_; }
  std::int64_t money() const { return money_; }
  // `cardsMarkOrnot`: notifies Mark.
  void cardsMarkOrnot() { changes.notify(TavernChange::Mark); }

  // ----- what the screens read
  const std::optional<TreasureBox>& treasureBox() const { return box_; }
  std::int64_t free_openbox() const { return free_openbox_; }
  bool canRecruit() const { return can_recruit_ > 0; }
  const BoxAwards& box_awards_data() const { return awards_; }
  // The last result as the chest popup shows it, and its rewards as the records another feature
  // hands the popup's opener (`openers::boxAwardsMain`).
  ChestResult chestResult() const;
  List resultRows() const;
  // Another request whose reply brings a box result (the welfare's elite draw): `awaitResult`
  // before sending it, `resultCame` at its completion says whether its push brought one, so a
  // push with nothing opened never shows the result before it.
  void awaitResult() { resultCame_ = false; }
  bool resultCame() const { return resultCame_; }
  // The hint of the last result, blanked so that no later popup shows it again.
  std::string takeBoxDesc();
  // The tavern sets the card list stale when it opens, current when it filled the card page.
  void setInList(std::int64_t v) { awards_.InList = v; }
  bool openingOut() const { return opening_; }

  // The change of account: every record, the opening out and the money shown.
  void forgetAccount();

  Changes<TavernChange> changes;

 private:
  Opening check(int count, int box);
  void send(int count, int box, std::function<void()> reply);
  void goldShort();
  bool bad(const char* what);

  Client& client_;
  std::optional<TreasureBox> box_;
  std::int64_t free_openbox_ = 0;
  std::int64_t can_recruit_ = 0;
  BoxAwards awards_;
  std::int64_t gold_ = 0, money_ = 0;
  bool opening_ = false;
  // Whether the push of the opening out brought a result (a negative count brings none).
  bool resultCame_ = false;
};

}  // namespace tavern
}  // namespace pilgrim

// The chest-reward popup (`jiuiguan_tanchu`) and the hero reveal (`jiuguan_07`).
//
// A chest opens with a skeletal animation and flies up; the rewards then pop out one after
// another into a grid of up to ten cells (`jiuguan_tankuang2`), each spinning into its slot with
// a glow. A reward that is a whole hero first plays the hero reveal on a screen of its own; the
// next reward waits for it. While the reveal runs the buttons are hidden and the new-player
// guide's effect wait is set, so neither the player nor a guide step acts in the middle of it.
// A paid tavern chest offers to open another at the same price: the tavern's handler sends it
// (`TavernHandle::openAgain`), and its reply reveals the new result in the same popup. The popup
// is the tavern's; every other feature opens it, and the hero reveal, through the opener registry
// (`openers::boxAwardsMain`, `openers::cardSkeletonAnimation`).
//
// Timeline of one reveal (virtual clock, from the opening or the open-again reply):
//   0 s    chest at (540, 280) scaled 1.6, its opening animation plays, then its opened loop
//   1.5 s  the chest shrinks back and moves to (565, 500) in 0.2 s
//   2.0 s  the cells are made, the hint shows, cell 1 starts; each cell takes 0.15 s to spin
//          into place, then the next starts (a whole hero first plays its 5 s reveal)
//   end    the buttons come back and the guide's effect wait is cleared
//
// Reward lists come from other features as records (tables with `iconid`, `num`, `name`,
// `namecolor`, `frame`, `particle`, `desc`, `types`, `debris`, `aniactor`, `hint`). The rows
// argument is either a list of such records, or the tavern's result record: a table with the
// list under `rows`, the rich-text hint `boxDesc` and the price of another opening `gold`.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/screen_base.h"
#include "framework/screen_binding.h"
#include "layouts/jiuguan_07.h"
#include "layouts/jiuguan_tankuang2.h"
#include "layouts/jiuiguan_tanchu.h"
#include "host/value.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

namespace tavern {

// One reward as the popup shows it, read from a reward record.
struct ChestReward {
  static constexpr std::int64_t kWholeHero = -1;  // `types` of a whole hero
  static constexpr std::int64_t kFragment = 20;   // `debris` of a hero fragment

  std::optional<std::int64_t> iconid;
  std::optional<double> num;  // missing: one, shown as no count
  std::string name;
  std::optional<std::int64_t> namecolor;
  Value frame;  // the quality frame's picture value
  std::optional<std::int64_t> particle;
  std::string desc;
  std::int64_t types = 0;
  std::int64_t debris = 0;
  std::string aniactor;  // whole hero: the figure
  std::string hint;      // whole hero: the text under the name

  bool wholeHero() const { return types == kWholeHero; }
  static ChestReward from(const Value& record);
};

// What a chest opening gives: the rewards in order and the price of another opening.
struct ChestResult {
  std::vector<ChestReward> rows;
  std::string gold;  // the price of another opening, as shown ("" when none is given)
  // A list of reward records, or the tavern's result record {rows, gold, boxDesc}.
  static ChestResult from(const Value& v);
};

// What the hero reveal shows.
struct HeroCard {
  std::string figure;  // the figure's name (skeleton or frame animation)
  std::string name;
  std::optional<std::int64_t> color;  // 0xRRGGBB of the name
  std::string hint;
  // {figure, name, color, hint}, or a table with `aniactor`/`figure`, `name`, `color`, `hint`.
  static HeroCard from(const Value& v);
};

// The popup of one chest opening.
class ChestRewardScreen : public ScreenOf<ChestRewardScreen, layouts::jiuiguan_tanchu> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr int kMaxCells = 10;
  static void bind(Binder<ChestRewardScreen, Layout>& b);

  ChestResult result;  // the rewards of the opening (or of the last open-again reply)
  int boxNum = 0;   // cells asked for (the tavern's 1 or 10)
  int boxName = 0;  // chest kind 0-2
  int restNum = 0;  // 1: another opening is offered
  // The cells of the current reveal, node[1] to node[10]; node[0] is unused.
  std::array<host::WidgetPtr, kMaxCells + 1> node;
  host::WidgetPtr awdBtn;    // reward area, parent of the cells
  host::WidgetPtr silpsBtn;  // holder of the glow behind the hint
  host::WidgetPtr btn;       // the chest
  host::WidgetPtr openAnim, loopAnim, glow;  // chest opening, opened-chest loop, hint glow
  bool revealing = false;    // the buttons are away until the last reward is shown

  void wipe() override;
};

// The hero reveal.
class HeroRevealScreen : public ScreenOf<HeroRevealScreen, layouts::jiuguan_07> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr int kTicks = 50;      // of 0.1 s: the reveal closes itself after 5 s
  static constexpr int kNameTick = 7;    // the name swells in at 0.7 s
  static void bind(Binder<HeroRevealScreen, Layout>& b);

  bool isbacfun = false;  // its end hands over to the next reward of a chest reveal
  bool ended = false;     // closed or handed over: nothing of it runs again
  HeroCard card;
  int ticks = 0;
  int flash = 0;  // the flash layer's opacity while it fades

  void wipe() override;
};

class ChestRewards {
 public:
  static constexpr std::string_view kPopup = ChestRewardScreen::Layout::name;
  static constexpr std::string_view kCell = layouts::jiuguan_tankuang2::name;
  static constexpr std::string_view kReveal = HeroRevealScreen::Layout::name;
  static constexpr double kSettle = 0.1;  // the cell's final scale to 1

  // The reward cell's layout (shared with the screens that show a reward as the popup does).
  using Cell = layouts::jiuguan_tankuang2;

  explicit ChestRewards(Client& client) : client_(client) {}

  // Opens the popup: `count` cells of the first rewards (all when missing), chest kind `box`
  // (0 free, 1, 2), `again` 1 offers another opening at `result.gold`.
  std::shared_ptr<ChestRewardScreen> boxAwardsMain(ChestResult result, std::optional<int> count,
                                                   int box, int again);

  // A touch-down handler for cell `i` (from 1) of the popup: the tips popup with its reward i's
  // name, name colour and description at the touch point.
  using CellHandler = std::function<void(Proxy&, const host::WidgetEvent&)>;
  CellHandler Jiuguan_ViewEquiptemp(const std::shared_ptr<ChestRewardScreen>& popup, int i);
  // The handler the next bound cell gets on a touch down of its icon.
  CellHandler Jiuguan_ViewEquip;
  // `jiuguan_tankuang2_registerScript`: binds a cell's icon to `proxy`.
  void jiuguan_tankuang2_registerScript(const host::WidgetPtr& cell, const ProxyPtr& proxy);

  // Reveals cell `hasGet()` of `n` and chains to the next; `settle` is the final scale time.
  void adjustPositionForAward(const std::shared_ptr<ChestRewardScreen>& popup, int n,
                              double settle = kSettle);
  // Opens the hero reveal; with `chained` its end calls `anibackfun`.
  std::shared_ptr<HeroRevealScreen> cardSkeletonAnimation(const HeroCard& card, bool chained);

  // The handlers.
  void jiuguantanchu_open(ChestRewardScreen& popup);    // open again
  void Openbox_awards(ChestRewardScreen& popup);        // confirm
  void fabaoAwardsClose(HeroRevealScreen& reveal);      // touch on the reveal's backdrop

  // The slot of cell k (from 1) of n, in the reward area.
  static host::Point slotOf(int k, int n);
  // The chest skeleton's opening animation and opened loop of a chest kind.
  static std::string openingAnimation(int box);
  static std::string openedLoop(int box);

  // Closes the popup when it shows (the tavern, going to the recharge window for gold).
  void closePopup();

  // Inspection.
  int hasGet() const { return _hasGet; }
  bool chainWaiting() const { return static_cast<bool>(anibackfun); }

  // Asset names the host resolves.
  static constexpr const char* kChestSkeleton = "jiuguanxiangzi";
  static constexpr const char* kLightSkeleton = "tongyongguangxiao";
  static constexpr const char* kHeroGainSkeleton = "huodewujiang";
  static constexpr const char* kGainedHeroSkeleton = "yihuodewujiang";

 private:
  friend class ChestRewardScreen;
  friend class HeroRevealScreen;
  void revealSequence(const std::shared_ptr<ChestRewardScreen>& popup);
  void onStep(const std::weak_ptr<ChestRewardScreen>& weak, int tick);
  void makeCells(const std::shared_ptr<ChestRewardScreen>& popup);
  void fillCell(host::Widget& cell, const ChestReward& r);
  void onSpun(const std::shared_ptr<ChestRewardScreen>& popup, int k, int n, double settle);
  void giveButtonsBack(ChestRewardScreen& popup);
  void onReopened(const std::weak_ptr<ChestRewardScreen>& weak, const ChestResult& result);
  void showHint(ChestRewardScreen& popup, const std::string& markup);
  void removeCells(ChestRewardScreen& popup);
  void removeGlow(ChestRewardScreen& popup);
  void endStep();
  void endWatcher(ChestRewardScreen& popup);
  void popupGone(ChestRewardScreen& popup);
  void endReveal(const std::shared_ptr<HeroRevealScreen>& reveal, bool touched);
  void runChain();

  Client& client_;
  // Kept once for the whole layer: one chest popup at a time.
  std::weak_ptr<ChestRewardScreen> current_;
  std::weak_ptr<host::Widget> againBtn_, confirmBtn_, costGroup_;
  bool showAgain_ = false;
  int _hasGet = 1;
  std::function<void()> anibackfun;
  int stepCountdown_ = 0;
};

}  // namespace tavern
}  // namespace pilgrim

// Offer type 6, the slot machine ("fuli_11"): three reels of prize cells ("fuli_12") come to rest
// on the server's prizes, the win may be doubled or tripled; with the player's score, rank and the
// score ranking.
//
// Each reel's cells are made once, one per prize as the list stood when the panel was built, and
// kept until the window closes; a spin makes only its three result cells. The reels run on the
// host's `ReelPickerAction`: 4, 5 and 6 s from reel 1 to reel 3. At 5 s the gold label, the panel
// and the welfare hints (second channel, no background) follow. A spin is sent only while no reel
// turns and no spin is out; the server judges the gold.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "layouts/fuli_11.h"
#include "layouts/fuli_12.h"
#include "kit/tip_cells.h"
#include "welfare/offer_page.h"
#include "welfare/type6_content.h"

namespace pilgrim::welfare {

void readSlotMachineOffer(Client& client, PushReader& in, Offer& offer);

class SlotMachinePanel : public OfferPage<layouts::fuli_11, SlotMachineOffer> {
 public:
  using OfferPage::OfferPage;
  using Cell = layouts::fuli_12;
  static constexpr int kRulesTopic = 18;  // the limited-time draw in crazy-slot mode
  static constexpr const char* kMachineSkeleton = "laohuji";
  static constexpr const char* kIdle = "chushi";
  static constexpr const char* kPull = "chushi2";
  static constexpr const char* kDouble = "shuangbei";
  static constexpr const char* kTriple = "sanbei";
  static constexpr int kPlaceholderIcon = 119;  // of the "icon" atlas
  static constexpr double kRefreshAfter = 5;    // s after the reply
  static void bind(Binder<SlotMachinePanel, Layout>& b);
  static void bindCell(Binder<SlotMachinePanel, Cell>& b);

  void build(int index);
  // Shown again: score and rank only.
  void shownAgain() override { drawScore(); }
  // The window closes: the reels' cell lists go.
  void release() override;

  void onSpin(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);
  // What the pressed prize cell shows (none while the reels turn).
  std::optional<kit::Tip> tipOf(int, host::WidgetEvent ev);

  // Whether any reel still turns.
  bool turning() const;
  bool spinOut() const { return spinOut_; }

 private:
  // A reel cell of `prize` (none: an empty cell); `tips` binds its icon for the prize's tips.
  host::WidgetPtr makeCell(const SlotPrize* prize, bool tips);
  host::WidgetPtr makePlaceholder();
  void play(const char* animation, bool loop);
  void playIdle() { play(kIdle, true); }
  void spun();
  void letGo() { spinOut_ = false; }
  void afterSpin();
  void fill();
  void drawScore();
  std::array<host::WidgetPtr, SlotMachineContent::kReels> reels() const;

  // Each reel's cells, one per prize (`arrays` + the offer index).
  std::array<std::vector<host::WidgetPtr>, SlotMachineContent::kReels> cells_;
  // The prize each cell's icon shows (`FULINODEDATA`).
  std::map<const host::Widget*, SlotPrize> prizes_;
  bool spinOut_ = false;
};

}  // namespace pilgrim::welfare

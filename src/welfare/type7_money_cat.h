// Offer type 7, the money cat ("fuli_15"): each try pays gold and six digit drums ("fuli_16"
// cells) roll to the amount of gold won, with the tries left and in all.
//
// Each drum's ten digit cells are made once and kept until the window closes. The drums run on
// the host's `LuckyCatReelAction`, 7 s for the leftmost down to 2 s for the rightmost, and stop on
// the digits of the gold won written "%06d". At 7 s the gold label, the panel and the welfare
// hints (first channel) follow. A try is sent only while no drum turns and no try is out; the
// server judges the gold and the tries.
#pragma once

#include <array>
#include <vector>

#include "layouts/fuli_15.h"
#include "layouts/fuli_16.h"
#include "welfare/offer_page.h"
#include "welfare/type7_content.h"

namespace pilgrim::welfare {

// Reads the body; a header's description replaces the offer's own, which its list row shows
// when the list is next drawn.
void readMoneyCatOffer(Client& client, PushReader& in, Offer& offer);

class MoneyCatPanel : public OfferPage<layouts::fuli_15, MoneyCatOffer> {
 public:
  using OfferPage::OfferPage;
  using Digit = layouts::fuli_16;
  static constexpr const char* kCatSkeleton = "zhaocaimao";
  static constexpr const char* kCatLoop = "zhaocaimao";
  static constexpr const char* kCoinDrop = "diaoqian";
  static constexpr int kDigits = 10;
  static constexpr double kRefreshAfter = 7;  // s after the reply
  static void bind(Binder<MoneyCatPanel, Layout>& b);

  void build(int index);
  // Shown again: time, price and tries.
  void shownAgain() override { fill(); }
  void release() override;

  void onTry(host::WidgetEvent ev);
  void onRecharge(host::WidgetEvent ev);

  bool turning() const;
  bool tryOut() const { return tryOut_; }

 private:
  void tried();
  void letGo() { tryOut_ = false; }
  void afterTry();
  void fill();
  std::array<host::WidgetPtr, MoneyCatContent::kDrums> drums() const;

  // Each drum's ten digit cells, the cell at position p showing p (`arrays` + the offer index).
  std::array<std::vector<host::WidgetPtr>, MoneyCatContent::kDrums> cells_;
  bool tryOut_ = false;
};

}  // namespace pilgrim::welfare

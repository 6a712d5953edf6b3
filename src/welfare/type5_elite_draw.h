// Offer type 5, the elite draw ("fuli_14"): one or ten draws of a featured reward, with the
// player's score, rank and the score ranking ("fuli_13" rows).
//
// A draw is sent with the panel's offer and the count; the server judges the gold. Its reply
// comes after two pushes: the box result (read by the tavern, `box_awards_data`) and a type 5
// body with the new score, rank and ranking. At the reply the gold label is refreshed, the
// chest-reward popup shows one cell per draw of the gold box with only its confirm button, and
// the ranking, score and rank are drawn again. The draw buttons take no second draw while one is
// out: they are let go by the reply or the failure.
#pragma once

#include <cstdint>

#include "layouts/fuli_14.h"
#include "welfare/offer_page.h"
#include "welfare/type5_content.h"

namespace pilgrim::welfare {

// The reader of the type's `OfferTypes` entry.
void readEliteDrawOffer(Client& client, PushReader& in, Offer& offer);

class EliteDrawPanel : public OfferPage<layouts::fuli_14, EliteDrawOffer> {
 public:
  using OfferPage::OfferPage;
  static constexpr int kRulesTopic = 17;  // the limited-time draw in normal mode
  static constexpr int kGoldBox = 2;
  static constexpr const char* kRingSkeleton = "pinzhiguang";
  static void bind(Binder<EliteDrawPanel, Layout>& b);

  void build(int index);
  // Shown again: the ranking, score and rank.
  void shownAgain() override { drawRanking(); }

  void onOneDraw(host::WidgetEvent) { draw(1); }
  void onTenDraw(host::WidgetEvent) { draw(10); }
  void onRules(host::WidgetEvent ev);

  bool drawOut() const { return drawOut_; }

 private:
  void draw(int count);
  void drawn(int count);
  void letGo() { drawOut_ = false; }
  void fill();
  void drawRanking();

  bool drawOut_ = false;  // a draw is out: the buttons take no other
};

}  // namespace pilgrim::welfare

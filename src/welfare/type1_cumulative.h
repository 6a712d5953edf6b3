// Offer type 1, the cumulative recharge: reward tiers by the amount recharged during the event
// ("fuli_05", tier rows "fuli_06"), and the way to the recharge centre.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layouts/fuli_05.h"
#include "layouts/fuli_06.h"
#include "rewards/rewards.h"
#include "kit/tip_cells.h"
#include "welfare/offer_page.h"

namespace pilgrim::welfare {

struct CumulativeTier {
  std::int64_t isLingQu = 0;
  std::int64_t needChongzhi = 0;
  std::vector<rewards::RewardRecord> awards;
};

struct CumulativeContent : OfferContent {
  std::string picname;
  std::string huodongTime;
  std::int64_t leiji = 0;  // recharged so far during the event
  std::vector<CumulativeTier> rows;
  bool claim(int row) override;
};

void readCumulative(Client& client, PushReader& in, Offer& offer);

class CumulativePanel : public OfferPage<layouts::fuli_05, CumulativeContent> {
 public:
  using OfferPage::OfferPage;
  using Row = layouts::fuli_06;
  static void bind(Binder<CumulativePanel, Layout>& b);
  static void bindRow(Binder<CumulativePanel, Row>& b);

  void build(int index);
  void shownAgain() override { drawHeader(); }
  void redraw(const WelfareChange& what) override;

  void onListIndex(host::WidgetEvent ev) { rowSelected_ = ev.index; }
  void onClaim(host::WidgetEvent ev);
  void onRecharge(host::WidgetEvent ev);
  // What cell `index` (from 0) shows when pressed.
  std::optional<kit::Tip> tipOf(int index);

 private:
  void drawHeader();
};

}  // namespace pilgrim::welfare

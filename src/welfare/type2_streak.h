// Offer type 2, the daily recharge streak: a reward per day of recharging ("fuli_03", day rows
// "fuli_04") and a streak reward claimed with the row count as its row index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layouts/fuli_03.h"
#include "layouts/fuli_04.h"
#include "rewards/rewards.h"
#include "kit/tip_cells.h"
#include "welfare/offer_page.h"

namespace pilgrim::welfare {

struct StreakDay {
  std::int64_t isLingQu = 0;
  std::int64_t needChongzhi = 0;
  std::int64_t myChongzhi = 0;  // recharged that day; kept, not shown
  std::int64_t nowDay = 0;      // the offer's today
  std::vector<rewards::RewardRecord> awards;
};

struct StreakContent : OfferContent {
  std::string picname;
  std::string huodongTime;
  std::int64_t nowDay = 0;
  std::int64_t leijiDay = 0;
  std::int64_t isLingQu = 0;  // of the streak reward
  rewards::RewardRecord ewAward;
  std::vector<StreakDay> rows;
  bool claim(int row) override;
};

void readStreak(Client& client, PushReader& in, Offer& offer);

class StreakPanel : public OfferPage<layouts::fuli_03, StreakContent> {
 public:
  using OfferPage::OfferPage;
  using Row = layouts::fuli_04;
  static void bind(Binder<StreakPanel, Layout>& b);
  static void bindRow(Binder<StreakPanel, Row>& b);

  void build(int index);
  void shownAgain() override { drawHeader(); }
  void redraw(const WelfareChange& what) override;

  void onListIndex(host::WidgetEvent ev) { rowSelected_ = ev.index; }
  void onDayClaim(host::WidgetEvent ev);
  void onStreakClaim(host::WidgetEvent ev);
  // What award cell `index` (from 0) of the selected day shows; what the streak's award shows.
  std::optional<kit::Tip> tipOf(int index);
  std::optional<kit::Tip> streakTip(int);

 private:
  void drawHeader();
  void drawRowButton(int row);
  void claimed();
};

}  // namespace pilgrim::welfare

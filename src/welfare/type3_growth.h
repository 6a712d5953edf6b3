// Offer type 3, the growth plan: bought once for gold, then its rows' rewards are claimed
// ("fuli_07", plan rows "fuli_08"), and the way to the recharge centre.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/constants.h"
#include "layouts/fuli_07.h"
#include "layouts/fuli_08.h"
#include "welfare/offer_page.h"

namespace pilgrim::welfare {

struct GrowthRow {
  std::int64_t isLingQu = 0;
  std::string title;
  std::string desc;
  std::int64_t iconid = 0;
  std::optional<PictureSpec> icon;  // picture `iconid` of atlas "chongzhi"
};

struct GrowthContent : OfferContent {
  std::string picname;
  std::string huodongTime;
  std::int64_t isGoumai = 0;     // 1: the plan is bought
  std::int64_t needYuanbao = 0;  // the plan's price; kept, not shown (the server judges the gold)
  std::vector<GrowthRow> rows;
  bool claim(int row) override;
  bool buy() override {
    isGoumai = 1;
    return true;
  }
};

void readGrowth(Client& client, PushReader& in, Offer& offer);

class GrowthPanel : public OfferPage<layouts::fuli_07, GrowthContent> {
 public:
  using OfferPage::OfferPage;
  using Row = layouts::fuli_08;
  static void bind(Binder<GrowthPanel, Layout>& b);
  static void bindRow(Binder<GrowthPanel, Row>& b);

  void build(int index);
  void shownAgain() override { drawHeader(); }
  void redraw(const WelfareChange& what) override;

  void onListIndex(host::WidgetEvent ev) { rowSelected_ = ev.index; }
  void onClaim(host::WidgetEvent ev);
  void onBuy(host::WidgetEvent ev);
  void onRecharge(host::WidgetEvent ev);

 private:
  // The rows refilled from the offer record and the header.
  void drawWhole();
  void drawHeader();
  void goldChanged();
};

}  // namespace pilgrim::welfare

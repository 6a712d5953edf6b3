// Offer type 4, the stage challenge: a stage is challenged, then its reward claimed ("fuli_09",
// stage rows "fuli_10"). A shown-again panel redraws nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layouts/fuli_09.h"
#include "layouts/fuli_10.h"
#include "rewards/rewards.h"
#include "kit/tip_cells.h"
#include "welfare/offer_page.h"

namespace pilgrim::welfare {

struct StageRow {
  std::int64_t isLingQu = 0;  // 0: the stage is to be challenged
  std::int64_t leveluid = 0;  // the stage's id; kept, neither shown nor sent
  std::string actname;        // the figure shown on the row
  std::string title;
  std::vector<rewards::RewardRecord> awards;
};

struct StageContent : OfferContent {
  std::string picname;
  std::string huodongTime;
  std::vector<StageRow> rows;
  bool claim(int row) override;
};

void readStage(Client& client, PushReader& in, Offer& offer);

class StagePanel : public OfferPage<layouts::fuli_09, StageContent> {
 public:
  using OfferPage::OfferPage;
  using Row = layouts::fuli_10;
  static void bind(Binder<StagePanel, Layout>& b);
  static void bindRow(Binder<StagePanel, Row>& b);

  void build(int index);
  void shownAgain() override {}
  void redraw(const WelfareChange& what) override;

  void onListIndex(host::WidgetEvent ev) { rowSelected_ = ev.index; }
  void onAction(host::WidgetEvent ev);
  // What award cell `index` (from 0) of the selected stage shows.
  std::optional<kit::Tip> tipOf(int index);

 private:
  void drawButton(const FormOf<Row>& row, std::int64_t state);
  void goldChanged();
  void challengeSent();
};

}  // namespace pilgrim::welfare

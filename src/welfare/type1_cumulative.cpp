/*
 * Reads and shows the tiers of a type 1 offer, each with an amount to reach, a claim state and its
 * awards. The reader fills a fresh record in the offer; the panel draws its list and header from
 * that record, which it looks up again by offer index in each method instead of keeping a pointer.
 * Claims and tips act on the row last selected in the list, so the selection event has to arrive
 * before them. A completed claim comes back through `redraw`.
 */
#include "welfare/type1_cumulative.h"

#include <string>

#include "framework/effects/globle_manager.h"
#include "framework/effects/quick_entry.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "kit/award_cells.h"
#include "rewards/rewards.h"

namespace pilgrim::welfare {

namespace {

using P = layouts::fuli_05;
using R = layouts::fuli_06;

struct Cell {
  WidgetName<R> icon, frame, count;
};
// Cell k shows award k, so the order here is the award order. The count labels run 934, 937, 936,
// 935, so they cannot be derived by counting up.
constexpr Cell kCells[] = {{R::KXWidget860, R::KXWidget859, R::KXLabel934},
                           {R::KXWidget863, R::KXWidget862, R::KXLabel937},
                           {R::KXWidget866, R::KXWidget865, R::KXLabel936},
                           {R::KXWidget869, R::KXWidget868, R::KXLabel935}};

std::vector<kit::AwardCell> cellsOf(const FormOf<R>& row) {
  std::vector<kit::AwardCell> cells;
  for (const Cell& c : kCells) cells.push_back({row.w(c.icon), row.w(c.frame), row.w(c.count)});
  return cells;
}

}  // namespace

// Only the stored state changes here; the button follows when the panel's `redraw` reads it.
bool CumulativeContent::claim(int row) {
  if (row < 0 || row >= static_cast<int>(rows.size())) return false;
  rows[static_cast<std::size_t>(row)].isLingQu = 2;
  return true;
}

void readCumulative(Client&, PushReader& in, Offer& offer) {
  // Starts empty rather than from the held record, so tiers of an earlier push cannot mix with the
  // new ones.
  auto next = std::make_shared<CumulativeContent>();
  CumulativeContent& c = *next;
  c.picname = in.s();
  c.huodongTime = in.s();
  c.leiji = in.i();
  const std::int64_t n = PushReader::count(in.b());
  // A push that ends early only stops the loop; the handler then discards the offer copy this
  // record goes into.
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    CumulativeTier tier;
    tier.isLingQu = in.b();
    tier.needChongzhi = in.i();
    tier.awards = rewards::readRewards(in, in.b());
    c.rows.push_back(std::move(tier));
  }
  offer.content = std::move(next);
}

void CumulativePanel::bind(Binder<CumulativePanel, Layout>& b) {
  b.listIndex(P::ListScroll443, "fuli_05_ListScroll443_Event_IndexSelected",
              &CumulativePanel::onListIndex);
  b.touch(P::KXWidget444, TouchEvent::UpInside, "fuli_05_KXWidget444_Event_TouchUpInside",
          &CumulativePanel::onRecharge);
}

void CumulativePanel::bindRow(Binder<CumulativePanel, Row>& b) {
  b.touch(R::KXWidget871, TouchEvent::DownUpNoDrag, "fuli_06_KXWidget871_Event_TouchDownUp_NoDrag",
          &CumulativePanel::onClaim);
  kit::TipCells<Row>::bind(b, "fuli_06_KXWidget860_Event_TouchDown", kCells, &Cell::icon);
}

// `index_` has to be set first, because `content()` finds the record through it.
void CumulativePanel::build(int index) {
  index_ = index;
  Client& c = client();
  const CumulativeContent* rec = content();
  const int count = rec ? static_cast<int>(rec->rows.size()) : 0;
  // Without content the count is 0, so the row function never runs and its use of `rec` needs no
  // null check.
  lists::fillRows<Row>(c, *w(P::ListScroll443), count, [&](const FormOf<Row>& row, int i) {
    bindTo(row, &CumulativePanel::bindRow);
    const CumulativeTier& tier = rec->rows[static_cast<std::size_t>(i)];
    row.w(R::KXLabel875)->setString(std::to_string(tier.needChongzhi));
    kit::drawAwardCells(c, cellsOf(row), rewards::awardLooks(tier.awards));
    kit::setFuLiLingQu(tier.isLingQu, *row.w(R::KXWidget871), *row.w(R::KXWidget872));
  });
  drawHeader();
}

void CumulativePanel::drawHeader() {
  const CumulativeContent* rec = content();
  if (!rec) return;
  kit::setHeadPic(client(), *w(P::KXWidget442), rec->picname, kHeadPicture);
  w(P::KXLabel1133)->setString(rec->huodongTime);
  w(P::KXLabel448)->setString(std::to_string(rec->leiji));
}

// The handler has already changed the record when this runs, so the new state is simply read from
// it. Only the button and the claimed mark are redrawn; the tier's amount and awards stay as
// built.
void CumulativePanel::redraw(const WelfareChange& what) {
  const CumulativeContent* rec = content();
  if (what.what != WelfareChange::What::Claimed || !rec) return;
  auto node = w(P::ListScroll443)->getNodeByIndex(what.row);
  if (!node || what.row < 0 || what.row >= static_cast<int>(rec->rows.size())) return;
  FormOf<Row> row(node);
  kit::setFuLiLingQu(rec->rows[static_cast<std::size_t>(what.row)].isLingQu, *row.w(R::KXWidget871),
                *row.w(R::KXWidget872));
}

void CumulativePanel::onClaim(host::WidgetEvent) {
  const Offer* o = offer();
  const CumulativeContent* rec = content();
  const int row = rowSelected_;
  if (!o || !rec || row < 0 || row >= static_cast<int>(rec->rows.size())) return;
  // Only state 1 sends a request; a tap on a locked or claimed row ends here. The request's own
  // completion is empty because the change notice redraws the row.
  if (rec->rows[static_cast<std::size_t>(row)].isLingQu != 1) return;
  // The gold stays as it is after this type's claims.
  fuli().receive(o->id, row, {}, owner().self());
}

void CumulativePanel::onRecharge(host::WidgetEvent) {
  client().get<GlobleManager>().quickentry(owner().self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId::Recharge);
}

// `index` is the cell within the selected row. A tier with two awards gives no tip for cell 2 or
// 3.
std::optional<kit::Tip> CumulativePanel::tipOf(int index) {
  const CumulativeContent* rec = content();
  if (!rec || rowSelected_ < 0 || rowSelected_ >= static_cast<int>(rec->rows.size()))
    return std::nullopt;
  const auto& awards = rec->rows[static_cast<std::size_t>(rowSelected_)].awards;
  if (index >= static_cast<int>(awards.size())) return std::nullopt;
  return rewards::awardTip(awards[static_cast<std::size_t>(index)]);
}

}  // namespace pilgrim::welfare

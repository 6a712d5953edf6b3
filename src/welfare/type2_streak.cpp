/*
 * Reads a streak offer from a server push, draws it as a list of days with a header, and sends the
 * claims. readStreak builds the record that the panel's methods read back through content();
 * without one the list stays empty and the handlers do nothing. A claim takes two steps: a touch
 * handler sends the request, and redraw later shows the state that claim() set in the record. The
 * day handlers and cell tips rely on rowSelected_, so the list's index event must arrive before
 * they run.
 */
#include "welfare/type2_streak.h"

#include <string>

#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "kit/award_cells.h"
#include "rewards/rewards.h"

namespace pilgrim::welfare {

namespace {

using P = layouts::fuli_03;
using R = layouts::fuli_04;

struct Cell {
  WidgetName<R> icon, frame, count;
};
// The order matters: a cell's position here is also the position of its reward in the day's
// awards, both when drawing and in tipOf(). Cell 0 stands for awards[0], cell 3 for awards[3].
constexpr Cell kCells[] = {{R::KXWidget250, R::KXWidget249, R::KXLabel957},
                           {R::KXWidget260, R::KXWidget259, R::KXLabel960},
                           {R::KXWidget263, R::KXWidget262, R::KXLabel959},
                           {R::KXWidget266, R::KXWidget265, R::KXLabel958}};

std::vector<kit::AwardCell> cellsOf(const FormOf<R>& row) {
  std::vector<kit::AwardCell> cells;
  for (const Cell& c : kCells) cells.push_back({row.w(c.icon), row.w(c.frame), row.w(c.count)});
  return cells;
}

}  // namespace

bool StreakContent::claim(int row) {
  // The streak reward's index is one past the last day, so it is tested before the range check,
  // which would refuse it. With 7 days, rows 0 to 6 are days and row 7 is the streak reward; with
  // no days, row 0 is.
  if (row == static_cast<int>(rows.size())) {
    isLingQu = 2;
    return true;
  }
  if (row < 0 || row >= static_cast<int>(rows.size())) return false;
  rows[static_cast<std::size_t>(row)].isLingQu = 2;
  return true;
}

void readStreak(Client&, PushReader& in, Offer& offer) {
  auto next = std::make_shared<StreakContent>();
  StreakContent& c = *next;
  // The reads follow the layout of the body, so moving one shifts every field after it.
  c.picname = in.s();
  c.huodongTime = in.s();
  c.nowDay = in.b();
  c.leijiDay = in.b();
  c.isLingQu = in.b();
  rewards::awards_get_Desc_Data(in, c.ewAward);
  const std::int64_t n = PushReader::count(in.b());
  // The exhausted() test ends the loop when the push runs out before the announced number of days.
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    StreakDay day;
    day.isLingQu = in.b();
    day.needChongzhi = in.i();
    day.myChongzhi = in.i();
    day.awards = rewards::readRewards(in, in.b());
    // The body carries this value once, ahead of the days; each day gets a copy.
    day.nowDay = c.nowDay;
    c.rows.push_back(std::move(day));
  }
  // The record is attached only once it is filled, replacing the previous one as a whole.
  offer.content = std::move(next);
}

void StreakPanel::bind(Binder<StreakPanel, Layout>& b) {
  b.listIndex(P::ListScroll353, "fuli_03_ListScroll353_Event_IndexSelected", &StreakPanel::onListIndex);
  b.touch(P::KXWidget343, TouchEvent::UpInside, "fuli_03_KXWidget343_Event_TouchUpInside",
          &StreakPanel::onStreakClaim);
  kit::TipCells<Layout>::bindWith(b, "fuli_03_KXWidget348_Event_TouchDown",
                                  std::array{P::KXWidget348}, std::identity{},
                                  &StreakPanel::streakTip);
}

void StreakPanel::bindRow(Binder<StreakPanel, Row>& b) {
  b.touch(R::KXWidget269, TouchEvent::DownUpNoDrag, "fuli_04_KXWidget269_Event_TouchDownUp_NoDrag",
          &StreakPanel::onDayClaim);
  // A release outside the cell closes its tip too.
  kit::TipCells<Row>::bind(b, "fuli_04_KXWidget250_Event_TouchDown", kCells, &Cell::icon);
}

void StreakPanel::build(int index) {
  index_ = index;
  Client& c = client();
  const StreakContent* rec = content();
  const int count = rec ? static_cast<int>(rec->rows.size()) : 0;
  lists::fillRows<Row>(c, *w(P::ListScroll353), count, [&](const FormOf<Row>& row, int i) {
    bindTo(row, &StreakPanel::bindRow);
    // No null test is needed here: a missing record makes count 0, so there is no row to fill.
    const StreakDay& day = rec->rows[static_cast<std::size_t>(i)];
    row.w(R::KXLabel248)->setString("第" + std::to_string(i + 1) + "天充值");
    row.w(R::KXLabel537)->setString(std::to_string(day.needChongzhi));
    kit::drawAwardCells(c, cellsOf(row), rewards::awardLooks(day.awards));
    kit::setFuLiLingQu(day.isLingQu, *row.w(R::KXWidget269), *row.w(R::KXWidget745));
  });
  drawHeader();
}

void StreakPanel::drawHeader() {
  Client& c = client();
  const StreakContent* rec = content();
  if (!rec) return;
  kit::setHeadPic(c, *w(P::KXWidget352), rec->picname, kHeadPicture);
  w(P::KXLabel1067)->setString(rec->huodongTime);
  w(P::KXLabel345)->setString(std::to_string(rec->leijiDay));
  // Kept in a named local because drawAwardCell takes its address.
  const kit::AwardLook ewAward = rewards::awardLook(rec->ewAward);
  kit::drawAwardCell(c, {w(P::KXWidget348), w(P::KXWidget347), w(P::KXLabel638)}, &ewAward);
  lists::showText(*w(P::KXLabel351), rec->ewAward.name, rec->ewAward.namecolor);
  kit::setFuLiLingQu(rec->isLingQu, *w(P::KXWidget343), *w(P::KXWidget725));
}

void StreakPanel::redraw(const WelfareChange& what) {
  if (what.what != WelfareChange::What::Claimed) return;
  const StreakContent* rec = content();
  if (!rec) return;
  // The same index convention as in claim(): the row count means the streak button in the header,
  // a smaller index a day's button in the list.
  if (what.row == static_cast<int>(rec->rows.size())) {
    kit::setFuLiLingQu(rec->isLingQu, *w(P::KXWidget343), *w(P::KXWidget725));
  } else {
    drawRowButton(what.row);
  }
}

void StreakPanel::drawRowButton(int row) {
  const StreakContent* rec = content();
  auto node = w(P::ListScroll353)->getNodeByIndex(row);
  // The list may have no node for the row, so both the node and the row index are checked before
  // the form is built.
  if (!rec || !node || row < 0 || row >= static_cast<int>(rec->rows.size())) return;
  FormOf<Row> form(node);
  kit::setFuLiLingQu(rec->rows[static_cast<std::size_t>(row)].isLingQu, *form.w(R::KXWidget269),
                *form.w(R::KXWidget745));
}

void StreakPanel::onDayClaim(host::WidgetEvent) {
  const Offer* o = offer();
  const StreakContent* rec = content();
  const int row = rowSelected_;
  if (!o || !rec || row < 0 || row >= static_cast<int>(rec->rows.size())) return;
  // Only state 1 sends a request; a day already claimed (2) is ignored here even if the touch gets
  // through.
  if (rec->rows[static_cast<std::size_t>(row)].isLingQu != 1) return;
  fuli().receive(o->id, row, whileOpen(&StreakPanel::claimed), owner().self());
}

void StreakPanel::onStreakClaim(host::WidgetEvent) {
  const Offer* o = offer();
  const StreakContent* rec = content();
  if (!o || !rec || rec->isLingQu != 1) return;
  fuli().receive(o->id, static_cast<int>(rec->rows.size()), whileOpen(&StreakPanel::claimed),
                 owner().self());
}

void StreakPanel::claimed() { owner().refresh_fuli_jewel(); }

std::optional<kit::Tip> StreakPanel::tipOf(int index) {
  const StreakContent* rec = content();
  if (!rec || rowSelected_ < 0 || rowSelected_ >= static_cast<int>(rec->rows.size()))
    return std::nullopt;
  const auto& awards = rec->rows[static_cast<std::size_t>(rowSelected_)].awards;
  // A day can have fewer awards than the row has cells: with 2 awards, cells 2 and 3 give no tip.
  if (index >= static_cast<int>(awards.size())) return std::nullopt;
  return rewards::awardTip(awards[static_cast<std::size_t>(index)]);
}

std::optional<kit::Tip> StreakPanel::streakTip(int) {
  const StreakContent* rec = content();
  if (!rec) return std::nullopt;
  return rewards::awardTip(rec->ewAward);
}

}  // namespace pilgrim::welfare

/*
 * Reads a score ranking from a content push and draws it into a list. The reader builds a fresh
 * record, so no row of an earlier push survives in it, and the drawing works from that record
 * alone.
 */
#include "welfare/ranking.h"

#include "framework/screens.h"
#include "framework/widgets/lists.h"
#include "layouts/fuli_13.h"

namespace pilgrim::welfare {

namespace {
using Row = layouts::fuli_13;
constexpr int kFirstBadge = 79;  // place 1; places 2 and 3 follow
constexpr float kBadgeScale = 0.5f;
}  // namespace

Ranking readRanking(PushReader& in) {
  Ranking r;
  r.jifen = in.i();
  r.paiming = in.h();
  const std::int64_t n = PushReader::count(in.b());
  // Stopping at the end of the push keeps a count larger than the data from adding empty rows.
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    RankingRow row;
    row.paiming = in.b();
    row.name = in.s();
    row.jifen = in.i();
    // Checked after the row's three reads, so a row that was cut off is dropped while the complete
    // ones before it stay.
    if (in.exhausted()) break;
    r.rows.push_back(std::move(row));
  }
  return r;
}

void drawRanking(Client& client, host::Widget& list, const Ranking& ranking) {
  lists::fillRows<Row>(client, list, static_cast<int>(ranking.rows.size()),
                       [&](const FormOf<Row>& row, int i) {
                         const RankingRow& r = ranking.rows[static_cast<std::size_t>(i)];
                         row.w(Row::KXLabel479)->setString(r.name);
                         row.w(Row::KXLabel481)->setString(std::to_string(r.jifen));
                         auto& badge = *row.w(Row::KXWidget477);
                         // Each branch sets both label and badge, so a row's look never depends on
                         // what it showed before. Place 2, for example, gives picture 79 + 2 - 1 =
                         // 80.
                         if (r.paiming >= 1 && r.paiming <= 3) {
                           row.w(Row::KXLabel695)->setString("");
                           badge.setVisible(true);
                           lists::showPicture(badge, "ui",
                                              kFirstBadge + static_cast<int>(r.paiming) - 1);
                           badge.setScale(kBadgeScale);
                         } else {
                           row.w(Row::KXLabel695)->setString(std::to_string(r.paiming));
                           badge.setVisible(false);
                         }
                       });
}

}  // namespace pilgrim::welfare

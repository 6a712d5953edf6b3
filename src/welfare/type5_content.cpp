/*
 * Turns a type 5 body into a new content record, starting from a copy of the previous one so that
 * a failed read changes nothing.
 */
#include "welfare/type5_content.h"

#include "framework/constants.h"

namespace pilgrim::welfare {

std::int64_t eliteNameColor(std::int64_t pinzhi) {
  // Row 0 is never used: grade 0 falls back to row 1, as does a grade past the table.
  if (pinzhi >= 1 && pinzhi < static_cast<std::int64_t>(PET_QUALITY.size())) {
    return PET_QUALITY[static_cast<std::size_t>(pinzhi)].nameColor;
  }
  return PET_QUALITY[1].nameColor;
}

std::optional<EliteDrawContent> readEliteDraw(PushReader& in, const EliteDrawContent& before) {
  EliteDrawContent c = before;
  if (in.b() == 0) {
    c.huodongTime = in.s();
    c.title = in.s();
    c.oneTime = in.h();
    c.tenTime = in.h();
    c.jlactorname = in.s();
    c.jlname = in.s();
    c.pinzhi = in.b() + 1;
    c.namecolor = eliteNameColor(c.pinzhi);
  }
  c.ranking = readRanking(in);
  if (in.exhausted()) return std::nullopt;
  return c;
}

}  // namespace pilgrim::welfare

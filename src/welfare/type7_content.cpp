/*
 * Decodes money cat pushes into a copy of the content held so far, and turns the tries into text
 * and the gold won into drum digits.
 */
#include "welfare/type7_content.h"

#include <fmt/format.h>

namespace pilgrim::welfare {

std::string MoneyCatContent::triesText() const {
  return std::to_string(remainTimes.value_or(0)) + "/" + std::to_string(sumTimes.value_or(0));
}

std::array<std::optional<int>, MoneyCatContent::kDrums> drumDigits(std::int64_t gold) {
  // 1234 becomes "001234" and gives 0, 0, 1, 2, 3, 4; -5 becomes "-00005", whose first place stays
  // without a digit.
  const std::string text = fmt::format("{:06d}", gold);
  std::array<std::optional<int>, MoneyCatContent::kDrums> digits;
  for (std::size_t k = 0; k < digits.size() && k < text.size(); ++k) {
    if (text[k] >= '0' && text[k] <= '9') digits[k] = text[k] - '0';
  }
  return digits;
}

std::optional<MoneyCatContent> readMoneyCat(PushReader& in, const MoneyCatContent& before) {
  MoneyCatContent c = before;
  const std::int64_t mode = in.b();
  c.remainTimes = in.b();
  c.needYuanbao = in.h();
  if (mode == 0) {
    c.huodongTime = in.s();
    c.sumTimes = in.b();
    c.desc = in.s();
  } else if (mode == 1) {
    c.awardGold = in.i();
    c.awardsIndex = drumDigits(c.awardGold);
  }
  // Checked after the last read, so a half-read copy is dropped.
  if (in.exhausted()) return std::nullopt;
  return c;
}

}  // namespace pilgrim::welfare

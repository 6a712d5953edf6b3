/*
 * Decodes pushes into a copy of the content held so far, so a push that ends early leaves `before`
 * untouched, and finds the last spin's prizes through the positions that decoding stored.
 */
#include "welfare/type6_content.h"

#include <algorithm>

namespace pilgrim::welfare {

const SlotPrize* SlotMachineContent::result(int k) const {
  if (k < 0 || k >= kReels) return nullptr;
  const auto& at = awardsIndex[static_cast<std::size_t>(k)];
  // Checked against the list as it is now: a mode 0 push replaces `awards` but keeps the old
  // positions, which may then lie past its end.
  if (!at || *at < 1 || static_cast<std::size_t>(*at) > awards.size()) return nullptr;
  return &awards[static_cast<std::size_t>(*at - 1)];
}

std::optional<SlotMachineContent> readSlotMachine(PushReader& in,
                                                  const SlotMachineContent& before) {
  SlotMachineContent c = before;
  const std::int64_t mode = in.b();
  if (mode == 0) {
    c.huodongTime = in.s();
    c.needYuanbao = in.h();
    const std::int64_t k = PushReader::count(in.b());
    c.awards.clear();
    for (std::int64_t n = 0; n < k && !in.exhausted(); ++n) {
      SlotPrize p;
      p.id = in.i();
      rewards::awards_get_Desc_Data(in, p.reward);
      c.awards.push_back(std::move(p));
    }
  } else if (mode == 1) {
    for (auto& at : c.awardsIndex) {
      const std::int64_t id = in.i();
      auto it = std::find_if(c.awards.begin(), c.awards.end(),
                             [id](const SlotPrize& p) { return p.id == id; });
      // With prizes 7, 9, 4 in the list, id 9 is found at offset 1 and stored as 2.
      at = it == c.awards.end() ? std::nullopt
                                : std::optional<int>(static_cast<int>(it - c.awards.begin()) + 1);
    }
    c.fanbei = in.b();
  }
  c.ranking = readRanking(in);
  if (in.exhausted()) return std::nullopt;
  return c;
}

}  // namespace pilgrim::welfare

/*
 * Holds the fixed event table and the lookups on guild pages and schools, which answer an unknown
 * number with null or an empty string.
 */
#include "guild/records.h"

namespace pilgrim::guild {

// Each event stands at the index equal to its number, because the event list uses its row index as
// both.
const std::array<GuildEvent, 6> kGuildEvents{{
    {0, 19, 20, "祈福"},
    {1, 21, 22, "藏经阁"},
    {2, 23, 24, "商店"},
    {3, 25, 26, "帮战"},
    {4, 27, 28, "帮派BOSS"},
    {5, 142, 143, "挑战"},
}};

std::string GuildRow::membersText() const {
  return std::to_string(member) + "/" + std::to_string(summember);
}

void GuildList::store(GuildPage page) {
  pages[curpage] = std::move(page);
  // With page 7 brought and `sumpage` 5, page 6 goes and page 7 stays.
  std::erase_if(pages, [this](const auto& p) { return p.first > sumpage && p.first != curpage; });
}

const GuildPage* GuildList::page(std::int64_t number) const {
  auto it = pages.find(number);
  return it == pages.end() ? nullptr : &it->second;
}

const GuildRow* GuildList::row(std::int64_t number, std::int64_t index) const {
  const GuildPage* p = page(number);
  if (!p || index < 0 || index >= static_cast<std::int64_t>(p->rows.size())) return nullptr;
  return &p->rows[static_cast<std::size_t>(index)];
}

std::string schoolName(std::int64_t career) {
  // Row 0 is no school: career 0 reads row 1, and -1 gives "".
  const std::int64_t row = career + 1;
  if (row < 1 || row >= static_cast<std::int64_t>(ROLE_SCHOOL_T.size())) return {};
  return std::string(ROLE_SCHOOL_T[static_cast<std::size_t>(row)].name);
}

}  // namespace pilgrim::guild

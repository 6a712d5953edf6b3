// The layouts of the pushes the layer reads, by name, for `--codes` and for writers of `push`
// lines: each module's fields in reading order with their letters, counted lists, fixed
// repeats, nested records and the variants a marker field chooses. A description is a line of
// text (`b count × {b pos(0..79), <cell>}`) that the listing prints and a test turns into pushes
// with arbitrary values, which the module's reader must read to the last byte without a
// complaint: the descriptions cannot drift from the readers unnoticed.
//
//   L NAME            a field of letter L (b h i l s w); NAME(LO..HI) bounds its values,
//                     s NAME(file) is a plain file name
//   L NAME × {...}    a count field, then that many records
//   s NAME -> fields  a text of field letters, then one field of each letter
//   N × {...}         N records
//   [NAME V...: ... | V...: ... | else: ...]   what follows depends on the field NAME read
//                     before: a branch for its values (V or LO..HI), else the rest
//   <NAME>            a named record, described once under its name
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pilgrim::scenario::layouts {

struct Item;
using Items = std::vector<Item>;

struct Branch {
  std::vector<std::pair<std::int64_t, std::int64_t>> values;  // ranges; empty with `otherwise`
  bool otherwise = false;
  Items items;
};

struct Item {
  enum class Kind { Field, Counted, Repeated, Variant, Format } kind = Kind::Field;
  char letter = 0;            // Field, Counted
  std::string name;           // Field, Counted; the marker of a Variant
  std::optional<std::int64_t> lo, hi;
  bool file = false;          // a text that is a plain file name (`s picture(file)`)
  int times = 0;              // Repeated
  Items items;                // Counted, Repeated
  std::vector<Branch> branches;  // Variant
};

struct Layout {
  std::string_view module;
  std::string_view text;
  Items items;  // named records spliced in
};

// Every described module, parsed (a description that does not parse is a fault of the table:
// it throws std::runtime_error naming the module).
const std::vector<Layout>& all();
const Layout* find(std::string_view module);
// The named records, as `NAME = TEXT` lines, for the listing.
std::vector<std::string> namedRecords();

// A body for the layout (without the module code) with arbitrary values that fit it, as a
// server that keeps to the layout might send; `counts` bounds every count.
std::vector<std::uint8_t> generate(const Layout& layout, std::mt19937& rng, int mostCount = 3);

}  // namespace pilgrim::scenario::layouts

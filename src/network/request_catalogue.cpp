/*
 * Turns a declared request's fields into short text and finds the catalogue entries that share one
 * request code.
 */
#include "network/request_catalogue.h"

namespace pilgrim {

std::string RequestInfo::letters() const {
  std::string out;
  for (const auto& f : fields) out += f.letter;
  return out;
}

std::string RequestInfo::describe() const {
  if (fields.empty()) return "(none)";
  std::string out;
  for (const auto& f : fields) {
    if (!out.empty()) out += ", ";
    out += f.letter;
    out += ' ';
    out += f.name;
  }
  return out;
}

std::vector<const RequestInfo*> RequestCatalogue::of(std::uint32_t code) const {
  std::vector<const RequestInfo*> out;
  for (const auto& e : entries_) {
    // The pointers lead into entries_, so a later add() can leave them dangling when the vector
    // grows.
    if (e.code == code) out.push_back(&e);
  }
  return out;
}

}  // namespace pilgrim

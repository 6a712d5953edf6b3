// Field-by-field reading of the push being delivered, with the guards every counted record
// needs: the server's counts are never trusted further than the push's own bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "host/services.h"
#include "host/value.h"

namespace pilgrim {

class PushReader {
 public:
  explicit PushReader(host::ScriptServiceManager& net) : net_(&net) {}

  std::int64_t b() { return net_->read_byte(); }
  std::int64_t h() { return net_->read_short(); }
  std::int64_t i() { return net_->read_int(); }
  std::int64_t l() { return net_->read_long(); }
  std::string s() { return net_->read_string8(); }
  std::string w() { return net_->read_string16(); }

  // One field by its format letter; nil for a letter that reads nothing.
  Value field(char letter) {
    switch (letter) {
      case 'b': return Value(b());
      case 'h': return Value(h());
      case 'i': return Value(i());
      case 'l': return Value(l());
      case 's': return Value(s());
      case 'w': return Value(w());
      default: return {};
    }
  }
  static bool isFieldLetter(char c) {
    return c == 'b' || c == 'h' || c == 'i' || c == 'l' || c == 's' || c == 'w';
  }

  // A read went past the end of the push: what was read last is not the server's.
  bool exhausted() const { return net_->push_exhausted(); }
  // A count field as a loop bound: a negative count reads nothing.
  static std::int64_t count(std::int64_t raw) { return std::max<std::int64_t>(raw, 0); }

 private:
  host::ScriptServiceManager* net_;
};

}  // namespace pilgrim

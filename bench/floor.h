// What the benchmarks' floors share: the push bytes read directly, as plain C++ reads them (big
// endian numbers, a text as its byte length and its bytes, checked as UTF-8 with the headless
// host's check), with none of the layer's reader around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "sim/utf8_check.h"

namespace pilgrim::bench {

struct FloorReader {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
  bool shortRead = false;
  std::int64_t num(std::size_t n) {
    if (bytes.size() - pos < n) {
      shortRead = true;
      pos = bytes.size();
      return 0;
    }
    std::uint64_t v = 0;
    for (std::size_t k = 0; k < n; ++k) v = (v << 8) | bytes[pos++];
    if (n < 8 && (v & (std::uint64_t{1} << (n * 8 - 1)))) v |= ~std::uint64_t{0} << (n * 8);
    return static_cast<std::int64_t>(v);
  }
  std::string text() {
    auto len = static_cast<std::size_t>(num(1)) & 0xFF;
    if (shortRead || bytes.size() - pos < len) {
      shortRead = true;
      pos = bytes.size();
      return {};
    }
    const unsigned char* p = bytes.data() + pos;
    pos += len;
    if (!sim::utf8::valid(p, len)) return "?";
    return std::string(reinterpret_cast<const char*>(p), len);
  }
};

}  // namespace pilgrim::bench

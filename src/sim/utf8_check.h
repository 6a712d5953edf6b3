// A UTF-8 check at close to the cost of reading the bytes: runs of ASCII eight bytes at a time,
// and each multi-byte character checked by one table look-up of its lead byte (its length and
// the range its second byte may take, which refuses overlong forms, surrogates and code points
// past U+10FFFF) and a mask test of the bytes after it. It says what utfcpp's is_valid says.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pilgrim::sim::utf8 {

namespace detail {

// For each lead byte: its length (0: not a lead byte) in the low byte, the lowest second byte it
// takes in the next, and how far above that the second byte may go in the third.
constexpr std::uint32_t lead(std::uint32_t length, std::uint32_t low, std::uint32_t high) {
  return length | low << 8 | (high - low) << 16;
}

constexpr std::array<std::uint32_t, 256> makeLeads() {
  std::array<std::uint32_t, 256> t{};
  for (int c = 0xC2; c <= 0xDF; ++c) t[c] = lead(2, 0x80, 0xBF);
  for (int c = 0xE0; c <= 0xEF; ++c) t[c] = lead(3, 0x80, 0xBF);
  t[0xE0] = lead(3, 0xA0, 0xBF);  // overlong
  t[0xED] = lead(3, 0x80, 0x9F);  // surrogates
  for (int c = 0xF0; c <= 0xF4; ++c) t[c] = lead(4, 0x80, 0xBF);
  t[0xF0] = lead(4, 0x90, 0xBF);  // overlong
  t[0xF4] = lead(4, 0x80, 0x8F);  // past U+10FFFF
  return t;
}

inline constexpr std::array<std::uint32_t, 256> kLeads = makeLeads();

inline bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace detail

inline bool valid(const unsigned char* p, std::size_t n) {
  const unsigned char* const end = p + n;
  while (p < end) {
    if (*p < 0x80) {
      while (end - p >= 8) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        if (v & 0x8080808080808080ULL) break;
        p += 8;
      }
      while (p < end && *p < 0x80) ++p;
      if (p == end) return true;
    }
    // Runs of the common three-byte characters (E1..EC, EE, EF: no second-byte limits), as in
    // Chinese text.
    while (end - p >= 3 && static_cast<unsigned char>(*p - 0xE1) <= 0x0E && *p != 0xED &&
           ((p[1] & 0xC0) | ((p[2] & 0xC0) >> 2)) == 0xA0) {
      p += 3;
    }
    if (p == end) return true;
    if (*p < 0x80) continue;
    const std::uint32_t e = detail::kLeads[*p];
    const std::size_t length = e & 0xFF;
    if (length == 0 || static_cast<std::size_t>(end - p) < length) return false;
    if (static_cast<std::uint8_t>(p[1] - ((e >> 8) & 0xFF)) > (e >> 16)) return false;
    if (length == 3) {
      if (!detail::continuation(p[2])) return false;
    } else if (length == 4) {
      if (!detail::continuation(p[2]) || !detail::continuation(p[3])) return false;
    }
    p += length;
  }
  return true;
}

inline bool valid(std::string_view s) {
  return valid(reinterpret_cast<const unsigned char*>(s.data()), s.size());
}

}  // namespace pilgrim::sim::utf8

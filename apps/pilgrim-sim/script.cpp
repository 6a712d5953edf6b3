/*
 * Turns the raw text of a scenario into checked words and typed values, and refuses anything it
 * can't read exactly by throwing ScriptError with a message that quotes the offending word.
 * textProblem judges a whole text first, then split cuts one line into Words, and parseValue,
 * parseField, parseDuration, parseTicks and eventId each give a word its meaning. These lean on
 * parseInt and parseDecimal, which return nullopt instead of throwing, so the caller can try
 * another reading or word its own error. The functions keep no state between calls, so a line
 * reads the same each time.
 */
#include "pilgrim-sim/script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

namespace pilgrim::scenario::script {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the UTF-8 sequence at `i`, or 0 when the bytes there are not UTF-8.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  auto u = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = u(i);
  // The high bits of the lead byte give the length. A continuation byte (0x80 to 0xBF) or 0xF8 and
  // above matches no pattern and gives 0.
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // This bound must come before the loop and the checks below, which read up to `i + n - 1`
  // unguarded.
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((u(i + k) & 0xC0) != 0x80) return 0;
  }
  if (n == 2 && c < 0xC2) return 0;                              // overlong
  if (n == 3 && c == 0xE0 && u(i + 1) < 0xA0) return 0;          // overlong
  if (n == 3 && c == 0xED && u(i + 1) >= 0xA0) return 0;         // surrogates
  // Four bytes must encode U+10000 to U+10FFFF: F0 90 80 80 is the first and F4 8F BF BF the last,
  // so F0 8F is overlong and F4 90 is past the end of Unicode.
  if (n == 4 && (c > 0xF4 || (c == 0xF0 && u(i + 1) < 0x90) || (c == 0xF4 && u(i + 1) >= 0x90)))
    return 0;
  return n;
}

// A space that is not a blank, outside a text: what an editor or a pasted document leaves
// where a plain space was meant. Its name, or "".
std::string_view oddSpace(std::string_view s, std::size_t i) {
  // Bytes past the end read as 0, which matches none of the patterns, so a sequence cut short by
  // the end of the line needs no length check of its own.
  auto u = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0; };
  if (u(i) == 0xC2 && u(i + 1) == 0xA0) return "no-break space (U+00A0)";
  if (u(i) == 0xE3 && u(i + 1) == 0x80 && u(i + 2) == 0x80) return "full-width space (U+3000)";
  if (u(i) == 0xE2 && u(i + 1) == 0x80 && u(i + 2) >= 0x80 && u(i + 2) <= 0x8B)
    return "typographic space (U+2000 to U+200B)";
  if (u(i) == 0xE2 && u(i + 1) == 0x80 && u(i + 2) == 0xAF) return "narrow no-break space (U+202F)";
  return {};
}

}  // namespace

std::vector<Word> split(std::string_view line, bool grouping) {
  std::vector<Word> out;
  std::string cur;
  // `quotedWhole` holds while the word has nothing outside its quotes, and `endsQuoted` while its
  // last character was a closing quote. Both belong to the current word and are reset by `flush`;
  // `inQuote` and `depth` belong to the line.
  bool inWord = false, quotedWhole = false, inQuote = false, endsQuoted = false;
  std::size_t quotedFrom = std::string::npos;
  int depth = 0;
  auto flush = [&] {
    // The test is `inWord`, not whether `cur` is empty: `""` is a word with an empty text, while
    // two separators in a row give no word.
    if (inWord) out.push_back({cur, quotedWhole, quotedFrom, endsQuoted});
    cur.clear();
    inWord = false;
    quotedWhole = false;
    endsQuoted = false;
    quotedFrom = std::string::npos;
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    // Inside a text this branch takes every character, so blanks, `#`, commas and braces there are
    // plain content and odd spaces are allowed.
    if (inQuote) {
      if (c == '\\') {
        if (i + 1 >= line.size()) throw ScriptError("unterminated text");
        char n = line[++i];
        if (n == 'n') {
          cur += '\n';
        } else if (n == '"' || n == '\\') {
          cur += n;
        } else {
          throw ScriptError("unknown escape \\" + shown(std::string(1, n)) +
                            " in a text (\\\" \\\\ and \\n are known)");
        }
      } else if (c == '"') {
        inQuote = false;
        endsQuoted = true;
      } else {
        cur += c;
      }
      continue;
    }
    // `#` inside a word is an ordinary character (a#b is one word), and `#12` falls through to be
    // read as a word.
    if (c == '#' && !inWord && !(i + 1 < line.size() && isDigit(line[i + 1]))) {
      // After a word, `#` and a letter is a tag mistyped, not a comment: a comment is `#` and a
      // blank, a tag `#` and a number.
      bool word = i + 1 < line.size() && !isBlank(line[i + 1]) && line[i + 1] != '#';
      // Only a `#` that follows an earlier word is suspected: `#foo` at the start of a line is
      // still a comment, and so is `##` anywhere between words.
      if (word && (!out.empty() || inWord)) {
        std::size_t end = i;
        while (end < line.size() && !isBlank(line[end])) ++end;
        throw ScriptError("not a tag: " + shown(line.substr(i, end - i)) +
                          " (a tag is # and a number, #12; a comment starts with # and a blank)");
      }
      break;
    }
    if (std::string_view space = oddSpace(line, i); !space.empty()) {
      throw ScriptError("a " + std::string(space) +
                        " between words: words are split on plain blanks (type a space)");
    }
    bool sep = isBlank(c) || (grouping && (c == ',' || c == '{' || c == '}'));
    if (grouping && c == '{') ++depth;
    // The depth drops only when the character is a brace, because the decrement comes last in the
    // condition. Checking at once refuses `} {`, which a count taken at the end of the line would
    // let through.
    if (grouping && c == '}' && --depth < 0) throw ScriptError("a } without its {");
    if (sep) {
      flush();
      continue;
    }
    if (c == '"') {
      if (!inWord) quotedWhole = true;
      // Only the first quote of a word is recorded, as an offset into the unescaped text: for
      // s:"x", `cur` is "s:" and the offset is 2.
      if (quotedFrom == std::string::npos) quotedFrom = cur.size();
      inWord = true;
      inQuote = true;
      continue;
    }
    // So "ab"c becomes the unquoted word abc, with `endsQuoted` false as well.
    if (inWord && quotedWhole) quotedWhole = false;  // a text followed by more characters
    endsQuoted = false;
    inWord = true;
    cur += c;
  }
  if (inQuote) throw ScriptError("unterminated text");
  if (depth > 0) throw ScriptError("a { without its }");
  flush();
  return out;
}

std::optional<std::int64_t> parseInt(std::string_view s) {
  bool neg = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  // A bare "0x" is too short for this branch and fails below as decimal, since reading stops at
  // the x. The sign is already off, so -0x10 gives -16.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  // An unsigned from_chars takes no sign, so "--1" fails here. The end pointer refuses trailing
  // characters, as in "12a", and the error code refuses values past 64 bits.
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  // The magnitude is checked before the sign is applied: -9223372036854775808 is the smallest
  // value, and negating it as a signed number would overflow.
  constexpr std::uint64_t kMaxMagnitude = std::uint64_t{1} << 63;
  if (neg) {
    if (v > kMaxMagnitude) return std::nullopt;
    if (v == kMaxMagnitude) return std::numeric_limits<std::int64_t>::min();
    return -static_cast<std::int64_t>(v);
  }
  if (v >= kMaxMagnitude) return std::nullopt;
  return static_cast<std::int64_t>(v);
}

std::optional<double> parseDecimal(std::string_view s) {
  std::string_view digits = s;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
  bool any = false, point = false;
  // This scan decides the grammar, because strtod alone would also take exponents, hex, inf, nan
  // and leading blanks. "5." and ".5" pass; "." has no digit and fails.
  for (char c : digits) {
    if (isDigit(c)) {
      any = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!any) return std::nullopt;
  // strtod needs a terminating zero, which a string_view doesn't promise, hence the copy.
  double d = std::strtod(std::string(s).c_str(), nullptr);
  // A long enough run of digits overflows to infinity.
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

// The order of the tests sets the type. Quotes win, so "true" in quotes stays a text, and integers
// come before decimals, so 3 is an integer and 3.0 a double. Whole decimal numbers too large for
// parseInt, such as 9223372036854775808, become doubles.
Value parseValue(const Word& w) {
  if (w.quoted) return Value(w.text);
  if (w.text == "true") return Value(true);
  if (w.text == "false") return Value(false);
  if (w.text == "nil") return Value();
  if (auto i = parseInt(w.text)) return Value(*i);
  if (auto d = parseDecimal(w.text)) return Value(*d);
  throw ScriptError("not a value (a number, a \"text\", true, false or nil): " + shown(w.text));
}

Field parseField(const Word& w) {
  const std::string& t = w.text;
  if (t.size() < 2 || t[1] != ':' || std::string_view("bhilsw").find(t[0]) == std::string::npos) {
    throw ScriptError("not a field (b: h: i: l: s: or w: and a value): " + shown(t));
  }
  char letter = t[0];
  std::string rest = t.substr(2);
  if (letter == 's' || letter == 'w') {
    // The text must open right after the colon and the word must end on a quote: s:a"b" has its
    // quote at 3, and s:"a"b ends bare.
    if (w.quotedFrom != 2 || !w.endsQuoted) {
      throw ScriptError(std::string("the text of ") + letter + ": must be quoted: " + letter +
                        ":\"" + shown(rest) + "\", not " + shown(t));
    }
    std::size_t most = letter == 's' ? 0xFF : 0xFFFF;
    // The size counts bytes after escapes are resolved, not characters: 长安 takes 6.
    if (rest.size() > most) {
      throw ScriptError(std::string("the text of ") + letter + ": is " +
                        std::to_string(rest.size()) + " bytes; " + letter + ": holds at most " +
                        std::to_string(most));
    }
    return {letter, Value(rest)};
  }
  auto v = parseInt(rest);
  if (!v) {
    // Digits with one sign at most that still do not parse are too large for 64 bits.
    std::string_view digits = rest;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos)
      throw ScriptError("the value of " + shown(t) + " does not fit l: (64 bits)");
    throw ScriptError("not a number in the field " + shown(t) +
                      " (a decimal or 0x hex number, with at most one sign: " + letter + ":-1)");
  }
  struct Range {
    std::int64_t lo, hi;
    const char* name;
  };
  // Either reading of the bits is accepted: a byte is -128..127 or 0..255.
  static const std::map<char, Range> ranges{
      {'b', {-128, 255, "a byte"}},
      {'h', {-32768, 65535, "16 bits"}},
      {'i', {-2147483648LL, 4294967295LL, "32 bits"}},
      {'l', {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
             "64 bits"}},
  };
  // `at` finds an entry because the first check admits six letters and s and w have returned by
  // now. A new numeric letter needs a row here too.
  const Range& r = ranges.at(letter);
  if (*v < r.lo || *v > r.hi) {
    throw ScriptError("the value of " + shown(t) + " does not fit " + letter + ": (" + r.name +
                      ", " + std::to_string(r.lo) + " to " + std::to_string(r.hi) + ")");
  }
  // The number is kept as written: b:-1 stores -1 and b:255 stores 255, though both are the same
  // byte.
  return {letter, Value(*v)};
}

std::string describeField(const Field& f) {
  return std::string(1, f.letter) + ":" + f.value.to_debug();
}

double parseDuration(std::string_view s) {
  auto d = parseDecimal(s);
  if (!d || *d < 0 || *d > kLongestWait) {
    throw ScriptError("not a duration: " + shown(s) +
                      " (seconds, a decimal number from 0 to 86400)");
  }
  return *d;
}

std::int64_t parseTicks(std::string_view s) {
  auto n = parseInt(s);
  // parseInt does the reading, so 0x10 is 16 ticks and 1.5 is refused.
  if (!n || *n < 0 || *n > kMostTicks) {
    throw ScriptError("not a tick count: " + shown(s) + " (a whole number from 0 to " +
                      std::to_string(kMostTicks) + ")");
  }
  return *n;
}

// Names are matched exactly, case included, before the word is tried as a number. The bound 6 here
// and in eventName must follow the length of the `names` table.
int eventId(std::string_view s) {
  for (int i = 0; i <= 6; ++i) {
    if (eventName(i) == s) return i;
  }
  if (auto i = parseInt(s); i && *i >= 0 && *i <= 6) return static_cast<int>(*i);
  throw ScriptError("unknown event " + shown(s) +
                    " (TouchDown, TouchDragInside, TouchDragOutside, TouchUpInside, "
                    "TouchUpOutside, TouchDownUp_NoDrag, TouchLongTime or 0-6)");
}

std::string_view eventName(int id) {
  static constexpr std::string_view names[] = {"TouchDown",      "TouchDragInside",
                                               "TouchDragOutside", "TouchUpInside",
                                               "TouchUpOutside", "TouchDownUp_NoDrag",
                                               "TouchLongTime"};
  return id >= 0 && id <= 6 ? names[id] : std::string_view();
}

std::string shown(std::string_view word) {
  constexpr std::size_t kLongest = 80;
  std::string out;
  std::size_t i = 0;
  while (i < word.size()) {
    // The limit counts bytes written, so an escaped byte costs four. It is tested before each
    // character is added whole, so the result can pass 80 by a few bytes before the dots.
    if (out.size() >= kLongest) {
      out += "...";
      break;
    }
    unsigned char c = static_cast<unsigned char>(word[i]);
    std::size_t n = utf8Length(word, i);
    // A bad byte is escaped alone and reading resumes at the next one, so valid characters after
    // it still show as themselves.
    if (n == 0 || c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
      ++i;
      continue;
    }
    out.append(word.substr(i, n));
    i += n;
  }
  return out;
}

namespace {
// Where a text is cut: at most `longest` bytes, never inside a character.
std::size_t cutAt(std::string_view text, std::size_t longest) {
  // `text[at]` is read at once, so the text must be longer than `longest`; both callers return
  // early otherwise. For 长安 with a limit of 4, byte 4 is a continuation byte and byte 3 starts 安,
  // so the cut falls at 3 and keeps 长.
  std::size_t at = longest;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}
}  // namespace

std::string brief(std::string_view text) {
  if (text.size() <= kLongestShown) return Value(std::string(text)).to_debug();
  // The cut comes before to_debug, so the limit applies to the raw bytes and no escape that
  // to_debug writes is split.
  return Value(std::string(text.substr(0, cutAt(text, kLongestShown)))).to_debug() + "... (" +
         std::to_string(text.size()) + " bytes)";
}

std::string cut(std::string_view text, std::size_t longest) {
  if (text.size() <= longest) return std::string(text);
  return std::string(text.substr(0, cutAt(text, longest))) + "... (" +
         std::to_string(text.size()) + " bytes)";
}

std::string_view withoutBom(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

std::string textProblem(std::string_view text, int& line) {
  text = withoutBom(text);
  line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
      continue;
    }
    unsigned char u = static_cast<unsigned char>(c);
    // Tab, carriage return, vertical tab and form feed pass because split treats them as blanks;
    // the newline was handled above.
    if (u == 0 || (u < 0x20 && !isBlank(c))) return "not a text file (it holds control bytes)";
    std::size_t n = utf8Length(text, i);
    if (n == 0) return "not UTF-8 text (save the file as UTF-8)";
    // The leading mark is already gone, so one found anywhere here is refused. It is valid UTF-8,
    // so the length check alone would let it through.
    if (text.substr(i, 3) == "\xEF\xBB\xBF") {
      return "a second byte-order mark (U+FEFF, an invisible mark an editor puts at the start of "
             "a file; only one at the very start is allowed: were two files joined?)";
    }
    i += n;
  }
  return {};
}

}  // namespace pilgrim::scenario::script

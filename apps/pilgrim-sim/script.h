// The words of a scenario file: lines split into words and texts, numbers, typed fields and
// durations read with the bounds the runner refuses beyond. Everything here is pure: the checking
// pass and play read a line the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/value.h"

namespace pilgrim::scenario::script {

// A line that cannot be understood, or a name that does not exist: exit code 2.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Word {
  std::string text;
  bool quoted = false;  // the whole word was a quoted text
  // Where in `text` the first quoted text began (s:"长安" has it at 2), and whether the word
  // ended with a closing quote; a typed text field must be quoted after its letter.
  std::size_t quotedFrom = std::string::npos;
  bool endsQuoted = false;
};

// Splits a line into words: blanks separate, `"..."` is a text with \" \\ \n escapes (it may
// stand inside a word, as in s:"长安"), `#` outside a text starts a comment (but `#12` at the
// start of a word is a tag). With `grouping`, commas and braces separate too, and braces must
// pair up. An unknown escape, an unterminated text or an unpaired brace is an error.
std::vector<Word> split(std::string_view line, bool grouping);

// A decimal or 0x hex integer that fits 64 bits, with an optional sign.
std::optional<std::int64_t> parseInt(std::string_view s);
// A plain decimal number (digits, an optional point and fraction), finite; no exponents, no
// inf or nan.
std::optional<double> parseDecimal(std::string_view s);
// A value of a host or call command: a number, a text, true, false or nil.
Value parseValue(const Word& w);

// A typed field "b:1" or s:"text" (a text field's value is always quoted): the value must fit its letter (b a byte, h 16 bits, i 32
// bits, l 64 bits; s at most 255 bytes, w at most 65535).
struct Field {
  char letter;
  Value value;
};
Field parseField(const Word& w);
std::string describeField(const Field& f);

// A duration in seconds: a finite decimal from 0 to one day.
inline constexpr double kLongestWait = 86400;
double parseDuration(std::string_view s);
// A tick count: 0 up to a day of ticks.
inline constexpr std::int64_t kMostTicks = 864000;
std::int64_t parseTicks(std::string_view s);

// A widget event by its name or number 0-6.
int eventId(std::string_view s);
std::string_view eventName(int id);

// The longest file the runner reads: a scenario is a page of text, so anything far larger (a
// device, a disk image) is refused before it is read whole.
inline constexpr std::size_t kLongestFile = 4 * 1024 * 1024;

// A text as a failure message shows it: quoted, cut at a readable length on a character
// boundary, with the length it had when cut.
std::string brief(std::string_view text);
// The same unquoted, for a line of the transcript or the log a message quotes as it was.
std::string cut(std::string_view text, std::size_t longest);
// The longest text a failure message shows whole.
inline constexpr std::size_t kLongestShown = 120;

// A word as it may be shown in a message: control characters and bytes that are not UTF-8 are
// written as \xNN, long words are cut.
std::string shown(std::string_view word);

// What makes a file unplayable before any of its lines is read: "" when it is UTF-8 text.
// `line` gets the line of the first bad byte. A leading byte-order mark is allowed; a second
// one (two files joined, say) is refused.
std::string textProblem(std::string_view text, int& line);
// The text without a leading UTF-8 byte-order mark.
std::string_view withoutBom(std::string_view text);

}  // namespace pilgrim::scenario::script

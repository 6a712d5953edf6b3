/*
 * Turns raw values into the texts, colours and picture ids that screens show, and reads push
 * fields by a format string. The functions in formats keep no state and answer missing or negative
 * input with a fallback such as empty text, white or zero time. Both duration formats rest on
 * split. Stopwatch alone holds state between calls, and is installed on the client.
 */
#include "framework/formats.h"
#include "framework/install.h"

#include <cmath>

#include "core/client.h"
#include "core/value_args.h"

namespace pilgrim {

namespace formats {

namespace {

struct Hms {
  std::int64_t h = 0, m = 0, s = 0;
};

// Truncating remainders, borrowing once downwards; a negative total clears everything.
Hms split(std::int64_t t) {
  Hms r;
  r.s = t % 60;
  r.m = (t / 60) % 60;
  r.h = (t / 60) / 60;
  // Division truncates towards zero, so -5 gives s = -5; the borrow then runs through minutes into
  // hours and clears all three.
  if (r.s < 0) {
    r.s = 59;
    r.m -= 1;
    if (r.m < 0) {
      r.m = 59;
      r.h -= 1;
      if (r.h < 0) r = Hms{};
    }
  }
  // Whole negative minutes or hours skip the borrow: -60 leaves s = 0 and m = -1, caught here.
  if (r.h < 0 || r.m < 0) r = Hms{};
  return r;
}

std::string two(std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

std::string formatDateStr(std::int64_t seconds) {
  Hms t = split(seconds);
  return two(t.h) + ":" + two(t.m) + ":" + two(t.s);
}

std::string formatDayDateStr(std::int64_t seconds) {
  Hms t = split(seconds);
  // Hours past whole days are dropped: 90000 seconds is 25 hours and shows as one day.
  if (t.h >= 24) return " " + std::to_string(t.h / 24) + "天";
  return two(t.h) + ":" + two(t.m) + ":" + two(t.s);
}

std::string ReturnNumStrByNum(std::optional<double> n, int mode, int hideOne) {
  // NaN compares false with everything, so it needs its own test.
  if (!n || *n < 0 || std::isnan(*n)) return "";
  double threshold = mode == 0 ? 100000000.0 : 100000.0;
  std::string text;
  if (*n >= threshold) {
    // Rounds down: 123456789 in mode 0 shows 12345 before the unit.
    text = Value(std::floor(*n / 10000)).to_display() + "万";
  } else {
    text = Value(*n).to_display();
  }
  if (hideOne == 1 && text == "1") return "";
  return text;
}

std::optional<std::string> limitString(std::optional<std::string_view> text, int width) {
  if (!text) return std::nullopt;
  std::string_view t = *text;
  std::string out;
  int used = 0;
  std::size_t i = 0;
  bool any = false;
  while (i < t.size()) {
    auto lead = static_cast<unsigned char>(t[i]);
    bool single = lead <= 0x7F;
    // Such bytes are left out of the result and take no width.
    if (!single && (lead < 0xC2 || lead > 0xF4)) {
      ++i;  // not the start of a character
      continue;
    }
    // The length counts the continuation bytes actually present, so a character cut off at the end
    // never reads past the text.
    std::size_t len = 1;
    while (i + len < t.size() && (static_cast<unsigned char>(t[i + len]) & 0xC0) == 0x80) ++len;
    int w = single ? 1 : 2;
    // A wide character is never split: width 5 keeps two of three wide characters, using 4.
    if (used + w > width) break;
    used += w;
    out.append(t.substr(i, len));
    any = true;
    i += len;
  }
  if (!any) return std::nullopt;
  return out;
}

bool hasEnglish(std::string_view text) {
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  }
  return false;
}

host::Color3 ConvertRGB(std::optional<std::int64_t> rgb) {
  if (!rgb || *rgb < 0) return host::Color3{255, 255, 255};
  const std::int64_t n = *rgb;
  return host::Color3{static_cast<int>((n >> 16) & 0xFF), static_cast<int>((n >> 8) & 0xFF),
                      static_cast<int>(n & 0xFF)};
}

std::optional<PictureSpec> retuniconactor(std::optional<std::int64_t> id) {
  if (!id || *id < 0) return std::nullopt;
  int v = static_cast<int>(*id);
  // Each sheet numbers its pictures from 0: id 299 is icon 299, 300 is icon2 0 and 500 is icon3 0.
  if (v < 300) return PictureSpec{v, "icon"};
  if (v < 500) return PictureSpec{v - 300, "icon2"};
  return PictureSpec{v - 500, "icon3"};
}

}  // namespace formats

List readByFormat(host::ScriptServiceManager& net, std::string_view format) {
  Reader r(net);
  List out;
  for (char c : format) {
    if (PushReader::isFieldLetter(c)) out.push_back(r.field(c));
  }
  return out;
}

void Stopwatch::startPrintTime() {
  // A second start while running keeps the first start time.
  if (open_) return;
  start_ = client_.host().scheduler().clock();
  open_ = true;
}

void Stopwatch::printCountTime(std::optional<std::string> text) {
  // The text is logged even when the stopwatch is not running; the elapsed time is not.
  if (text) client_.log().line(*text);
  if (!open_) return;
  client_.log().print({Value("delay time is "), Value(client_.host().scheduler().clock() - start_)});
  open_ = false;
}

void installFormats(Client& client) {
  client.install<Stopwatch>();
}

}  // namespace pilgrim

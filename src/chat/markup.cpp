#include "chat/markup.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "framework/widgets/richtext.h"

namespace pilgrim::chat {

namespace {

struct Attr {
  std::string name, value;
  char quote = 0;  // ' or ", 0 for a bare value
};
struct Tag {
  bool closing = false, selfClosing = false;
  std::string name;
  std::vector<Attr> attrs;
  std::size_t end = 0;  // just past the '>'
};

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The tag at s[at] == '<', or nothing when it is not one the creator could read.
std::optional<Tag> parseTag(std::string_view s, std::size_t at) {
  Tag tag;
  std::size_t j = at + 1;
  if (j < s.size() && s[j] == '/') {
    tag.closing = true;
    ++j;
  }
  while (j < s.size() && letter(s[j])) tag.name += s[j++];
  if (tag.name.empty()) return std::nullopt;
  for (;;) {
    while (j < s.size() && blank(s[j])) ++j;
    if (j >= s.size()) return std::nullopt;
    if (s[j] == '/' && j + 1 < s.size() && s[j + 1] == '>') {
      tag.selfClosing = true;
      tag.end = j + 2;
      return tag;
    }
    if (s[j] == '>') {
      tag.end = j + 1;
      return tag;
    }
    Attr a;
    while (j < s.size() && letter(s[j])) a.name += s[j++];
    if (a.name.empty()) return std::nullopt;
    while (j < s.size() && blank(s[j])) ++j;
    if (j >= s.size() || s[j] != '=') return std::nullopt;
    ++j;
    while (j < s.size() && blank(s[j])) ++j;
    if (j >= s.size()) return std::nullopt;
    if (s[j] == '\'' || s[j] == '"') {
      a.quote = s[j];
      const std::size_t close = s.find(a.quote, j + 1);
      if (close == std::string_view::npos) return std::nullopt;
      a.value = std::string(s.substr(j + 1, close - j - 1));
      j = close + 1;
    } else {
      while (j < s.size() && !blank(s[j]) && s[j] != '>' && s[j] != '/' && s[j] != '<') {
        a.value += s[j++];
      }
    }
    tag.attrs.push_back(std::move(a));
  }
}

// A whole decimal number of digits only, within [lo, hi].
std::optional<int> number(std::string_view v, int lo, int hi) {
  if (v.empty() || v.size() > 6) return std::nullopt;
  int n = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || p != v.data() + v.size() || v.front() == '-' || v.front() == '+') {
    return std::nullopt;
  }
  if (n < lo || n > hi) return std::nullopt;
  return n;
}

// The character references the creator reads inside a value, decoded so that the rebuilt span
// escapes them once.
std::string decode(std::string_view raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size();) {
    if (raw[i] == '&') {
      const std::size_t semi = raw.find(';', i);
      if (semi != std::string_view::npos && semi - i <= 10) {
        const std::string_view ent = raw.substr(i + 1, semi - i - 1);
        const char* one = ent == "amp" ? "&" : ent == "lt" ? "<" : ent == "gt" ? ">"
                        : ent == "apos" ? "'" : ent == "quot" ? "\"" : nullptr;
        if (one) {
          out += one;
          i = semi + 1;
          continue;
        }
      }
    }
    out += raw[i++];
  }
  return out;
}

// The attribute's last value, the one the creator reads when a span names it twice.
const Attr* last(const std::vector<Attr>& attrs, std::string_view name) {
  const Attr* out = nullptr;
  for (const auto& a : attrs) {
    if (a.name == name) out = &a;
  }
  return out;
}

std::optional<int> numberOf(const Attr* a, int lo, int hi) {
  return a ? number(a->value, lo, hi) : std::nullopt;
}

// The emote span's id: a span whose only attribute is `i`.
std::optional<int> emoteOf(const Tag& tag) {
  if (tag.name != "S" || tag.closing || tag.attrs.size() != 1 || tag.attrs[0].name != "i") {
    return std::nullopt;
  }
  return number(tag.attrs[0].value, 0, 999);
}

// A typed span in the input field's own form, or nothing when it shows nothing an input writes.
std::optional<std::string> typedSpan(const Tag& tag) {
  if (tag.closing) return std::nullopt;  // the end of a span written with one, "</S>"
  if (const Attr* text = last(tag.attrs, "t")) {
    std::string out = "<S";
    if (auto size = numberOf(last(tag.attrs, "s"), 16, 30)) {
      out += " s='" + std::to_string(*size) + "'";
    }
    out += " t='" + richtext::escapeMarkup(decode(text->value)) + "'";
    // The colour goes whole: a part the field never writes leaves the creator's own colour.
    auto r = numberOf(last(tag.attrs, "r"), 0, 255);
    auto g = numberOf(last(tag.attrs, "g"), 0, 255);
    auto b = numberOf(last(tag.attrs, "b"), 0, 255);
    if (r && g && b) {
      out += " r='" + std::to_string(*r) + "' g='" + std::to_string(*g) + "' b='" +
             std::to_string(*b) + "'";
    }
    return out + " />";
  }
  auto id = numberOf(last(tag.attrs, "i"), 0, 999);
  if (id && isEmote(*id)) return "<S i='" + std::to_string(*id) + "' />";
  return std::nullopt;
}

}  // namespace

bool isEmote(std::int64_t id) { return (id >= 0 && id <= 17) || (id >= 40 && id <= 48); }

std::string filterTypedMarkup(std::string_view s) {
  std::vector<std::string> paragraphs;
  bool inParagraph = false;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] != '<') {
      ++i;  // text outside a span shows nothing of its own
      continue;
    }
    auto tag = parseTag(s, i);
    if (!tag) {
      // Not a tag the creator reads: what follows up to its end is dropped with it.
      const std::size_t close = s.find('>', i + 1);
      i = close == std::string_view::npos ? s.size() : close + 1;
      continue;
    }
    i = tag->end;
    if (tag->name == "P") {
      if (tag->closing || tag->selfClosing) {
        inParagraph = false;
      } else {
        paragraphs.emplace_back();
        inParagraph = true;
      }
      continue;
    }
    if (tag->name != "S") continue;  // containers and every other tag
    auto span = typedSpan(*tag);
    if (!span) continue;
    if (!inParagraph) {
      paragraphs.emplace_back();
      inParagraph = true;
    }
    paragraphs.back() += *span;
  }
  std::vector<std::string> kept;
  for (const auto& p : paragraphs) {
    if (!p.empty()) kept.push_back("<P>" + p + "</P>");
  }
  if (kept.empty()) return "<P />";
  // The creator draws two paragraphs or more only inside one container.
  return kept.size() == 1 ? kept.front() : richtext::container(kept);
}

std::vector<TypedPiece> splitEmotes(std::string_view plain) {
  std::vector<TypedPiece> out;
  std::string pending;
  auto flush = [&] {
    if (!pending.empty()) out.push_back({std::move(pending), -1});
    pending.clear();
  };
  std::size_t pos = 0;
  for (;;) {
    const std::size_t first = plain.find('#', pos);
    const std::size_t second =
        first == std::string_view::npos ? first : plain.find('#', first + 1);
    if (second == std::string_view::npos) break;
    pending += plain.substr(pos, first - pos);
    const std::string_view between = plain.substr(first + 1, second - first - 1);
    auto id = number(between, 0, 999);
    if (id && isEmote(*id)) {
      flush();
      out.push_back({std::string(), *id});
    } else {
      pending += "#";
      pending += between;
      pending += "#";
    }
    pos = second + 1;
  }
  pending += plain.substr(pos);
  flush();
  return out;
}

VoiceText handleXmlhead(std::string_view s) {
  VoiceText out;
  std::string spans;
  std::size_t lastEnd = std::string_view::npos;
  for (std::size_t i = s.find('<'); i != std::string_view::npos; i = s.find('<', i + 1)) {
    auto tag = parseTag(s, i);
    if (!tag) continue;
    const bool textSpan = tag->name == "S" && !tag->closing && tag->attrs.size() == 5 &&
                          std::all_of(tag->attrs.begin(), tag->attrs.end(), [](const Attr& a) {
                            return a.name.size() == 1 && a.quote == '\'';
                          });
    if (textSpan) {
      spans += s.substr(i, tag->end - i);
      lastEnd = tag->end;
    }
    i = tag->end - 1;
  }
  if (lastEnd == std::string_view::npos) {
    out.markup = std::string(s);
    return out;
  }
  out.markup = std::string(s.substr(0, lastEnd)) + "<S s='20' t='" + std::string(21, ' ') +
               "' r='255' g='255' b='255' />" + std::string(s.substr(lastEnd));
  out.textSpans = "<P>" + spans + "</P>";
  return out;
}

std::string handleXmlFace(std::string_view s) {
  std::string out;
  std::size_t copied = 0;
  for (std::size_t i = s.find('<'); i != std::string_view::npos; i = s.find('<', i + 1)) {
    auto tag = parseTag(s, i);
    if (!tag) continue;
    auto id = emoteOf(*tag);
    if (!id) continue;
    int mapped = *id;
    if (mapped >= 0 && mapped <= 17) mapped += 21;
    else if (mapped >= 40 && mapped <= 48) mapped += 9;
    out += s.substr(copied, i - copied);
    out += "<S i='" + std::to_string(mapped) + "' />";
    copied = tag->end;
    i = tag->end - 1;
  }
  out += s.substr(copied);
  return out;
}

}  // namespace pilgrim::chat

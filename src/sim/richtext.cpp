/*
 * Turns a markup string into a rich-text node with its size already worked out. The reader first
 * parses the whole text into paragraphs of spans; only when that succeeds is a node made, so
 * refused markup gives a null pointer and never a half-filled node. A second pass then walks the
 * spans character by character, estimating line widths and heights, and copies the spans and their
 * joined plain text into the node.
 */
#include "sim/richtext.h"

#include <utf8.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

namespace pilgrim::sim {

namespace {

struct Paragraph {
  std::vector<TextSpan> spans;
};

// A recursive-descent reader over the markup; every method answers false (or nullopt) on
// anything it does not accept, and the creator then refuses the whole text.
class Reader {
 public:
  // Keeps only a view, so the markup must outlive the reader. The position is never rewound: one
  // reader reads one document.
  explicit Reader(std::string_view s) : s_(s) {}

  // Accepts a <C> holding any number of paragraphs, one bare <P>, or one bare <S>, which is
  // wrapped in a paragraph of its own. An empty <C></C> is accepted and gives no paragraphs.
  std::optional<std::vector<Paragraph>> document() {
    blanks();
    std::vector<Paragraph> out;
    if (at("<C>")) {
      pos_ += 3;
      for (;;) {
        blanks();
        if (at("</C>")) {
          pos_ += 4;
          break;
        }
        auto p = paragraph();
        if (!p) return std::nullopt;
        out.push_back(std::move(*p));
      }
    } else if (at("<P>")) {
      auto p = paragraph();
      if (!p) return std::nullopt;
      out.push_back(std::move(*p));
    } else if (at("<S")) {
      auto sp = span();
      if (!sp) return std::nullopt;
      out.push_back(Paragraph{{std::move(*sp)}});
    } else {
      return std::nullopt;
    }
    blanks();
    if (pos_ != s_.size()) return std::nullopt;  // anything after the whole text
    return out;
  }

 private:
  // The position never passes the end of the text, which substr needs in order not to throw; at
  // the very end the view is empty and no tag matches.
  bool at(std::string_view w) const { return s_.substr(pos_, w.size()) == w; }
  void blanks() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }

  std::optional<Paragraph> paragraph() {
    if (!at("<P>")) return std::nullopt;
    pos_ += 3;
    Paragraph p;
    for (;;) {
      blanks();
      if (at("</P>")) {
        pos_ += 4;
        return p;
      }
      auto sp = span();
      if (!sp) return std::nullopt;
      p.spans.push_back(std::move(*sp));
    }
  }

  // Attributes may come in any order. A repeated one overwrites the earlier value, unless it is a
  // number that fails to parse.
  std::optional<TextSpan> span() {
    if (!at("<S")) return std::nullopt;
    pos_ += 2;
    // "<S" must be followed by a blank or the end of the tag, not by more letters.
    if (pos_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[pos_]))) return std::nullopt;
    TextSpan out;
    out.size = kDefaultRichTextSize;
    for (;;) {
      blanks();
      if (at("/>")) {
        pos_ += 2;
        return out;
      }
      std::string name;
      while (pos_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[pos_]))) {
        name += s_[pos_++];
      }
      if (name.empty()) return std::nullopt;
      blanks();
      if (!at("=")) return std::nullopt;
      ++pos_;
      blanks();
      auto value = attributeValue();
      if (!value) return std::nullopt;
      assign(out, name, *value);
    }
  }

  // A quoted value may hold the other quote, blanks or even "/>", and its character references are
  // decoded. A bare value is taken as written: t=a&lt;b keeps the reference as text.
  std::optional<std::string> attributeValue() {
    if (pos_ >= s_.size()) return std::nullopt;
    char q = s_[pos_];
    if (q == '\'' || q == '"') {
      std::size_t end = s_.find(q, pos_ + 1);
      if (end == std::string_view::npos) return std::nullopt;
      std::string raw(s_.substr(pos_ + 1, end - pos_ - 1));
      pos_ = end + 1;
      return decode(raw);
    }
    // A bare value (numbers such as r=255) runs to a blank or the end of the tag.
    std::size_t start = pos_;
    while (pos_ < s_.size() && !std::isspace(static_cast<unsigned char>(s_[pos_])) &&
           s_[pos_] != '/' && s_[pos_] != '>' && s_[pos_] != '<' && s_[pos_] != '\'' &&
           s_[pos_] != '"') {
      ++pos_;
    }
    if (pos_ == start) return std::nullopt;
    return std::string(s_.substr(start, pos_ - start));
  }

  // The whole value must be a number apart from blanks around it: " 12 " gives 12, "12px" gives
  // nothing.
  static std::optional<double> number(const std::string& v) {
    std::string_view t = v;
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    double d = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
    if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
    return d;
  }

  // A value that is no number leaves the field as it was instead of refusing the markup. Colour
  // channels are clamped, so r=300 gives 255.
  static void assign(TextSpan& sp, const std::string& name, const std::string& value) {
    auto channel = [&](int& c) {
      if (auto n = number(value)) c = std::clamp(static_cast<int>(*n), 0, 255);
    };
    if (name == "t") {
      sp.text = value;
    } else if (name == "s") {
      if (auto n = number(value); n && *n > 0) sp.size = static_cast<int>(*n);
    } else if (name == "r") {
      channel(sp.color.r);
    } else if (name == "g") {
      channel(sp.color.g);
    } else if (name == "b") {
      channel(sp.color.b);
    } else if (name == "i") {
      if (auto n = number(value)) sp.picture = static_cast<int>(*n);
    } else if (name == "u") {
      // An underlined span is a link: a tap on it reaches the node's link handler.
      sp.underline = value == "1";
    }
    // Other attributes (`ia` of the builders) are read and ignored.
  }

  // Character references inside a value. An '&' that starts no known reference stays as it is.
  static std::string decode(const std::string& raw) {
    std::string out;
    out.reserve(raw.size());
    // One pass, and decoded output is not read again: "&amp;lt;" becomes the text "&lt;", not "<".
    for (std::size_t i = 0; i < raw.size();) {
      if (raw[i] != '&') {
        out += raw[i++];
        continue;
      }
      std::size_t semi = raw.find(';', i);
      if (semi == std::string::npos || semi - i > 10) {
        out += raw[i++];
        continue;
      }
      std::string_view ent(raw.data() + i + 1, semi - i - 1);
      std::optional<std::uint32_t> cp;
      if (ent == "amp") cp = '&';
      else if (ent == "lt") cp = '<';
      else if (ent == "gt") cp = '>';
      else if (ent == "apos") cp = '\'';
      else if (ent == "quot") cp = '"';
      else if (ent.size() > 1 && ent[0] == '#') {
        bool hex = ent[1] == 'x' || ent[1] == 'X';
        std::string_view digits = ent.substr(hex ? 2 : 1);
        std::uint32_t v = 0;
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v,
                                       hex ? 16 : 10);
        // Zero, surrogates and values above the Unicode range are left as literal text;
        // utf8::append would throw on the latter two.
        if (ec == std::errc() && p == digits.data() + digits.size() && !digits.empty() &&
            v > 0 && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) {
          cp = v;
        }
      }
      if (!cp) {
        // Only the '&' is copied, so a reference starting before the same semicolon is still
        // found: "&x&lt;" gives "&x<".
        out += raw[i++];
        continue;
      }
      utf8::append(static_cast<char32_t>(*cp), std::back_inserter(out));
      i = semi + 1;
    }
    return out;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

// An estimate without font metrics: at size 20 an ASCII character is 10 wide and any other 20.
float advanceOf(char32_t cp, int size) {
  return cp < 0x80 ? static_cast<float>(size) / 2 : static_cast<float>(size);
}

}  // namespace

NodePtr createRichText(const std::string& markup, bool widthConstrained, float width) {
  if (!utf8::is_valid(markup.begin(), markup.end())) return nullptr;
  auto doc = Reader(markup).document();
  if (!doc) return nullptr;
  // A value may carry bytes that the decoder produced from references; check them again.
  for (const auto& p : *doc) {
    for (const auto& sp : p.spans) {
      if (!utf8::is_valid(sp.text.begin(), sp.text.end())) return nullptr;
    }
  }

  // A width of zero or less counts as no constraint, for the measuring and for the node alike.
  const bool wrap = widthConstrained && width > 0;
  float widest = 0, height = 0;
  std::string plain;
  auto node = makeNode("KXTextPic");
  for (std::size_t pi = 0; pi < doc->size(); ++pi) {
    const Paragraph& p = (*doc)[pi];
    if (pi > 0) plain += '\n';
    float lineW = 0, lineH = 0;
    auto breakLine = [&] {
      widest = std::max(widest, lineW);
      height += lineH;
      lineW = 0;
      lineH = 0;
    };
    auto place = [&](float w, int size) {
      // Lines break between any two characters, not at words. At width 50 and size 20, five ASCII
      // letters fill a line exactly and the sixth starts the next. Requiring a non-empty line
      // keeps a piece wider than the limit from leaving an empty line before it.
      if (wrap && lineW > 0 && lineW + w > width) breakLine();
      lineW += w;
      lineH = std::max(lineH, static_cast<float>(size));
    };
    for (const TextSpan& sp : p.spans) {
      // A picture takes a square of the span's font size and comes before the span's own text.
      if (sp.picture >= 0) place(static_cast<float>(sp.size), sp.size);
      for (auto it = sp.text.begin(); it != sp.text.end();) {
        char32_t cp = utf8::next(it, sp.text.end());
        if (cp == U'\n') {
          // Gives a blank line the height of the span's font.
          lineH = std::max(lineH, static_cast<float>(sp.size));
          breakLine();
          continue;
        }
        place(advanceOf(cp, sp.size), sp.size);
      }
      // A span with neither text nor picture still gives its line a height.
      if (sp.text.empty() && sp.picture < 0) lineH = std::max(lineH, static_cast<float>(sp.size));
      plain += sp.text;
      // Spans of all paragraphs go into one flat list, empty ones included.
      node->spans.push_back(sp);
    }
    // Counts the last line, which no wrap or newline has closed. After a trailing newline that
    // line has no height, so "a\n" at size 20 measures 20 high.
    breakLine();
  }
  node->setString(plain);
  node->setContentSize({widest, height});
  if (wrap) node->setWidthConstraint(true, width);
  return node;
}

}  // namespace pilgrim::sim

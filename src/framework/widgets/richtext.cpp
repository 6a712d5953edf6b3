/*
 * Turns spans into markup strings, escaping their text on the way, and has the host's factory draw
 * finished markup inside a node. The builders nest: text and the two paragraph forms share
 * spanBody, while container joins paragraphs that are already built. Placement takes a markup
 * string and gives back a widget with its size, or an empty result when the markup did not render.
 * creatTextPicOrPlain relies on that empty result to try again with the same string as plain text.
 */
#include "framework/widgets/richtext.h"
#include "framework/install.h"

#include "core/client.h"

namespace pilgrim::richtext {

// One pass over the bytes, so the ampersand of a reference just written is not escaped again; a
// text escaped twice would show the reference itself. Bytes of multi-byte UTF-8 characters pass
// unchanged because the five replaced characters are ASCII.
std::string escapeMarkup(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (char c : raw) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string valueText(const Value& v) { return v.is_nil() ? std::string() : escapeMarkup(v.to_display()); }

namespace {

enum class Style { Text, Paragraph, Table };

// The attributes of one span: its size, its text, then its colour when it sets one.
std::string spanBody(const Span& span, Style style) {
  std::string out = "<S ";
  auto attribute = [&out, style](char letter, const std::string& value) {
    out += letter;
    // Only the Text style leaves out the space after the closing quote: size 25 is followed
    // directly by the t there, and by a space first in both paragraph styles.
    out += " ='" + value + (style == Style::Text ? "'" : "' ");
  };
  attribute('s', std::to_string(span.size));
  attribute('t', escapeMarkup(span.text));
  if (span.colour) {
    const std::string r = std::to_string(span.colour->r), g = std::to_string(span.colour->g),
                      b = std::to_string(span.colour->b);
    if (style == Style::Paragraph) {
      out += "r ='" + r + "' g ='" + g + "' b='" + b + "' ";
    } else {
      out += "r ='" + r + "' g = '" + g + "' b='" + b + "' ";
    }
  }
  out += " />";
  return out;
}

std::string paragraphOf(const std::vector<Span>& spans, Style style) {
  std::string out = "<P>";
  for (const Span& span : spans) out += spanBody(span, style);
  out += "</P>";
  return out;
}

}  // namespace

std::string text(const Span& span) { return spanBody(span, Style::Text); }

std::string paragraph(const std::vector<Span>& spans) {
  return paragraphOf(spans, Style::Paragraph);
}

std::string paragraph4table(const std::vector<Span>& spans) {
  return paragraphOf(spans, Style::Table);
}

std::string container(const std::vector<std::string>& paragraphs) {
  std::string out = "<C>";
  for (const std::string& p : paragraphs) out += p;
  return out + "</C>";
}

std::string plainSpan(std::string_view plain, int size) {
  return "<S s='" + std::to_string(size) + "' t='" + escapeMarkup(plain) + "'/>";
}

std::optional<Rendered> creatTextPicInNode(Client& client, host::Widget& node,
                                           const std::string& markup, std::optional<float> width,
                                           float fx, float fy) {
  float w = width ? *width : node.getContentSize().width;
  host::WidgetPtr text = client.host().factory().CreateUtf8Text(markup, true, w);
  if (!text) return std::nullopt;
  host::Size outer = node.getContentSize();
  host::Size size = text->getContentSize();
  node.addChild(text);
  // Each factor shares out the free space: with a node 200 wide and a text 80 wide, fx 0 gives x
  // 0, fx 0.5 gives 60 and fx 1 gives 120.
  text->setPosition({outer.width * fx - size.width * fx, outer.height * fy - size.height * fy});
  return Rendered{text, size};
}

std::optional<Rendered> creatTextPicOrPlain(Client& client, host::Widget& node,
                                            const std::string& markup, int size,
                                            std::optional<float> width, float fx, float fy) {
  // A failed first try adds nothing to the node, so the second cannot draw over a leftover.
  if (auto r = creatTextPicInNode(client, node, markup, width, fx, fy)) return r;
  return creatTextPicInNode(client, node, plainSpan(markup, size), width, fx, fy);
}

host::WidgetPtr Create_Pic(Client& client, int actionId, const std::string& sheet) {
  return client.host().aniBridger().create(actionId, sheet);
}

// When no sprite can be created the size keeps its default, and the path is returned all the same.
PngSize countPngSize(Client& client, const std::string& name) {
  PngSize out;
  out.path = client.host().extension().getFilePath(name);
  // The picture is loaded as a sprite only to read its size, then dropped.
  if (host::WidgetPtr sprite = client.host().factory().createSprite(out.path)) {
    out.size = sprite->getContentSize();
  }
  return out;
}

}  // namespace pilgrim::richtext

// ---------------------------------------------------------------- install

namespace pilgrim {

// Rich text has no names of its own.
void installRichText(Client&) {}

}  // namespace pilgrim

#include "framework/widgets/richtext.h"
#include "framework/install.h"

#include "core/client.h"

namespace pilgrim::richtext {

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

host::Color3 convertRGB(const Value& rgb) {
  if (!rgb.is_number()) return {255, 255, 255};
  auto c = static_cast<std::uint32_t>(rgb.as_int());
  return {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
          static_cast<int>(c & 0xFF)};
}

namespace {

enum class Style { Text, Paragraph, Table };

// The attributes of one span; `values[k]` belongs to letter k of the format.
std::string spanBody(const std::string& format, const List& values, std::size_t first,
                     Style style) {
  std::string out = "<S ";
  for (std::size_t k = 0; k < format.size(); ++k) {
    std::size_t at = first + k;
    Value v = at < values.size() ? values[at] : Value();
    char letter = format[k];
    if (letter == 'R') {
      host::Color3 c = convertRGB(v);
      std::string r = std::to_string(c.r), g = std::to_string(c.g), b = std::to_string(c.b);
      if (style == Style::Paragraph) {
        out += "r ='" + r + "' g ='" + g + "' b='" + b + "' ";
      } else {
        out += "r ='" + r + "' g = '" + g + "' b='" + b + "' ";
      }
    } else if (letter == 'I') {
      out += " ia='" + valueText(v) + "' ";
    } else {
      out += letter;
      out += " ='" + valueText(v) + (style == Style::Text ? "'" : "' ");
    }
  }
  out += " />";
  return out;
}

std::string paragraphOf(const List& spanLists, Style style) {
  std::string out = "<P>";
  for (const Value& arg : spanLists) {
    if (!arg.is_list()) continue;
    const List& l = arg.as_list();
    if (l.empty() || !l[0].is_text()) continue;
    out += spanBody(l[0].as_text(), l, 1, style);
  }
  out += "</P>";
  return out;
}

}  // namespace

std::optional<std::string> text(const Value& format, const List& values) {
  if (!format.is_text()) return std::nullopt;
  return spanBody(format.as_text(), values, 0, Style::Text);
}

std::string paragraph(const List& spanLists) { return paragraphOf(spanLists, Style::Paragraph); }

std::string paragraph4table(const List& spanLists) { return paragraphOf(spanLists, Style::Table); }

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
  text->setPosition({outer.width * fx - size.width * fx, outer.height * fy - size.height * fy});
  return Rendered{text, size};
}

std::optional<Rendered> creatTextPicOrPlain(Client& client, host::Widget& node,
                                            const std::string& markup, int size,
                                            std::optional<float> width, float fx, float fy) {
  if (auto r = creatTextPicInNode(client, node, markup, width, fx, fy)) return r;
  return creatTextPicInNode(client, node, plainSpan(markup, size), width, fx, fy);
}

host::WidgetPtr Create_Pic(Client& client, int actionId, const std::string& sheet) {
  return client.host().aniBridger().create(actionId, sheet);
}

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

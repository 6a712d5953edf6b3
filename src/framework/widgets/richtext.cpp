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

// ---------------------------------------------------------------- operations of `tool`

namespace pilgrim {

namespace {

Value sizeValue(host::Size s) {
  return Value::table({{"width", Value(static_cast<double>(s.width))},
                       {"height", Value(static_cast<double>(s.height))}});
}

}  // namespace

void installRichText(Client& client) {
  auto& ops = client.ops();
  Client* c = &client;
  ops.define("tool.text", [](const List& a) -> Value {
    if (a.empty()) return {};
    List values(a.begin() + 1, a.end());
    auto s = richtext::text(a[0], values);
    return s ? Value(*s) : Value();
  });
  ops.define("tool.paragraph", [](const List& a) -> Value { return richtext::paragraph(a); });
  ops.define("tool.paragraphs", [](const List& a) -> Value {
    return richtext::paragraph(a.empty() ? List{} : a[0].as_list());
  });
  ops.define("tool.paragraph4table", [c](const List& a) -> Value {
    std::string p = richtext::paragraph4table(a.empty() ? List{} : a[0].as_list());
    c->log().print({Value("paragraph:"), Value(p)});
    return p;
  });
  ops.define("tool.creatTextPicInNode", [c](const List& a) -> Value {
    auto node = a.empty() ? nullptr : a[0].object<host::Widget>();
    if (!node) return {};
    std::optional<float> width;
    if (a.size() > 2 && a[2].is_number()) width = static_cast<float>(a[2].as_number());
    float fx = a.size() > 3 && a[3].is_number() ? static_cast<float>(a[3].as_number()) : 0.5f;
    float fy = a.size() > 4 && a[4].is_number() ? static_cast<float>(a[4].as_number()) : 0.5f;
    std::string markup = a.size() > 1 ? a[1].to_display() : std::string("nil");
    auto r = richtext::creatTextPicInNode(*c, *node, markup, width, fx, fy);
    if (!r) return {};
    return List{Value(r->node), sizeValue(r->size)};
  });
  ops.define("tool.Create_Pic", [c](const List& a) -> Value {
    int id = a.empty() ? 0 : static_cast<int>(a[0].as_int());
    std::string sheet = a.size() > 1 ? a[1].as_text() : std::string();
    return Value(richtext::Create_Pic(*c, id, sheet));
  });
  ops.define("tool.countPngSize", [c](const List& a) -> Value {
    auto r = richtext::countPngSize(*c, a.empty() ? std::string() : a[0].as_text());
    return List{sizeValue(r.size), Value(r.path)};
  });
}

}  // namespace pilgrim

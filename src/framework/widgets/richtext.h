// Rich text: the builders that write the span markup the host's text creator renders, and the
// placement of a rendered text inside a node.
//
// Markup: <S t='text' s='size' r='..' g='..' b='..' /> spans, gathered in <P>...</P> paragraphs
// and optionally a <C>...</C> container. Every value written by the builders is escaped
// (`escapeMarkup`): texts come from the server and from player names, and a quote or a bracket in
// them must show as itself instead of ending the value or opening a tag.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/value.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

namespace richtext {

// A value as it may stand between single quotes: & < > ' " become character references.
std::string escapeMarkup(std::string_view raw);
// A value's text form inside markup: numbers without decimals when whole, booleans as
// true/false, nothing as "", then escaped.
std::string valueText(const Value& v);

// One span of text at a font size, in a colour when it sets one (white otherwise).
struct Span {
  std::string text;
  int size = 20;
  std::optional<host::Color3> colour = std::nullopt;
};

// `text` of `tool`: one span. {"x", 25} gives "<S s ='25't ='x' />"; a colour follows the text.
std::string text(const Span& span);
// `paragraph` of `tool`: the spans in one paragraph.
std::string paragraph(const std::vector<Span>& spans);
// `paragraph4table`: the same, with the colour written as `text` writes it.
std::string paragraph4table(const std::vector<Span>& spans);
// Paragraphs gathered in one container: the text creator takes a container, a single paragraph
// or a single span as a whole text, so two paragraphs or more are drawn only inside one.
std::string container(const std::vector<std::string>& paragraphs);
// One span of plain text at a font size: what callers show when a server text is not markup.
std::string plainSpan(std::string_view plain, int size);

struct Rendered {
  host::WidgetPtr node;
  host::Size size;
};
// `creatTextPicInNode`: renders `markup` wrapped at `width` (the node's own width when missing)
// and adds it to `node` at x = node width * fx - text width * fx, y = node height * fy - text
// height * fy. Nothing, and the node unchanged, when the text does not render.
std::optional<Rendered> creatTextPicInNode(Client& client, host::Widget& node,
                                           const std::string& markup,
                                           std::optional<float> width = std::nullopt,
                                           float fx = 0.5f, float fy = 0.5f);
// Renders `markup`, or when it is not markup the same text as one plain span of `size`.
std::optional<Rendered> creatTextPicOrPlain(Client& client, host::Widget& node,
                                            const std::string& markup, int size,
                                            std::optional<float> width = std::nullopt,
                                            float fx = 0.5f, float fy = 0.5f);

// `Create_Pic`: a frame-animation picture node of that action in that sheet, not yet added.
host::WidgetPtr Create_Pic(Client& client, int actionId, const std::string& sheet);

struct PngSize {
  host::Size size;
  std::string path;
};
// `countPngSize`: the picture's pixel size and its full path.
PngSize countPngSize(Client& client, const std::string& name);

}  // namespace richtext
}  // namespace pilgrim

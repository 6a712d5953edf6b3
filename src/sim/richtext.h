// The headless host's rich-text creator. It accepts what the layer writes: a container
// <C>...</C> of paragraphs, a paragraph <P>...</P> of spans, or a single span <S ... />, with
// attributes `t` (text), `s` (font size), `r`, `g`, `b` (colour) and `i` (emote picture).
//
// Values are single-quoted (double quotes are accepted too) or bare numbers; blanks may stand
// around "=" and may be missing between attributes. Inside a value the entities &amp; &lt; &gt;
// &apos; &quot; and &#N; / &#xH; stand for their characters, so a builder that escapes a name can
// show a quote or a bracket without changing the markup.
//
// The node it makes is a `KXTextPic` whose `spans` hold one entry per span, whose text
// (getString) is the plain text with paragraphs on lines of their own, and whose size follows a
// fixed metric: a character below U+0080 is half the font size wide, any other (and an emote) a
// full font size; a line is as tall as its largest font. With a width constraint lines wrap at
// that width.
#pragma once

#include <string>

#include "sim/node.h"

namespace pilgrim::sim {

// Null when the text is not markup (plain text, a broken tag, text outside a span).
NodePtr createRichText(const std::string& markup, bool widthConstrained, float width);

// The size of a span without attribute `s`.
inline constexpr int kDefaultRichTextSize = 20;

}  // namespace pilgrim::sim

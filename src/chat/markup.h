// Chat markup: what another player's message and a loudspeaker text may carry, the emotes typed
// as "#n#", and the mini chat's second emote range.
//
// Chat content is rich-text markup that came from other players' input fields through the
// server. It is rebuilt once, when it is taken in, from what an input field can write: text spans
// of the field's five attributes (size 16-30, any colour), the underline of a link's spans, and
// emote pictures. Every other span, attribute or tag is dropped, so no player can make another
// player's client load a picture, a font or a size the input never gives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pilgrim::chat {

// Emote ids of the picture sheet "biaoqing" that the input and the chat rows draw.
bool isEmote(std::int64_t id);
inline constexpr const char* kEmoteSheet = "biaoqing";

// The markup rebuilt from the spans an input field writes; `links` keeps the underline that marks
// a link record's spans. Paragraphs stay paragraphs, two or more of them inside one container; a
// text without any allowed span gives "<P />".
std::string whitelistMarkup(std::string_view markup, bool links);

// One piece of typed text: text, or an emote picture.
struct TypedPiece {
  std::string text;
  int emote = -1;  // >= 0: an emote picture
  bool operator==(const TypedPiece&) const = default;
};
// The typed text split into text runs and emotes: pairs of "#" taken left to right without
// overlap, the number between them an emote when it is one; anything else stays text.
std::vector<TypedPiece> splitEmotes(std::string_view plain);

// A voice row's text: the markup with a span of 21 blanks (size 20) after its last text span,
// where the voice button stands, and the paragraph of its text spans alone (measured for the
// button's place; "" when it has none).
struct VoiceText {
  std::string markup;
  std::string textSpans;
};
VoiceText handleXmlhead(std::string_view markup);

// The mini chat draws emotes from the sheet's second range: 0-17 become 21-38, 40-48 become 49-57.
std::string handleXmlFace(std::string_view markup);

}  // namespace pilgrim::chat

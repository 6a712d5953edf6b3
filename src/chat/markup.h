// Chat markup: what the chat keeps of another player's typed message, the emotes typed as "#n#",
// a voice row's room for its button, and the mini chat's second emote range.
//
// What another player typed reaches us from his input field through the server, and the creator
// draws it, so it is taken in once through the filter of what an input field can write: every
// span's words stay, in any valid form of the span, with their size (16-30) and colour when they
// are the field's; any other attribute, a picture that is no emote, and every other tag go. No
// player makes another player's client load a picture or a font, or draw a size, that the input
// never gives, and no player's words are lost to the filter. The server's own markup (its
// messages, link messages, the loudspeaker) is drawn as it comes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pilgrim::chat {

// Emote ids of the picture sheet "biaoqing" that the input and the chat rows draw.
bool isEmote(std::int64_t id);
inline constexpr const char* kEmoteSheet = "biaoqing";

// A player's typed markup rebuilt in the input field's own form: a span with a text keeps it
// (the last `t` when there are two, as the creator reads it), with `s` and `r` `g` `b` when
// they are what the field writes; a span with only a picture stays when it is an emote.
// Paragraphs stay paragraphs, two or more of them inside one container; a text without
// any span left gives "<P />".
std::string filterTypedMarkup(std::string_view markup);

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

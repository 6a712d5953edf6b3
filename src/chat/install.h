// The install function of the chat: its records, pushes and host entries, its screens and the
// resets of its state.
//
// What the feature keeps and does: the chat (`ChatHandle`): the six tab queues of 20 (all, world,
// scene, guild, private, system), the unread marks, the shown tab and the sending channel, the
// private partner, the messages that wait for the host's "popChatMsg" (each call files one), the
// chat push's reader (a push is read whole first: one that ends early or whose link names a format
// letter that reads nothing adds nothing; a player's message on a channel outside 0-4 is dropped
// alone), the attachment query `viewAttachment` (its answer read by a once-only hook, kept when the
// request completes), the chat requests with their refusals (nothing typed, the world channel's
// pause of 8 whole seconds on the frame clock after any completed text message, private without a
// partner) and the markup (`chat/markup.h`: what another player typed is filtered to what an input
// field writes when it is taken in, every word kept; the server's messages and link messages come
// as they are; "#n#" emotes; the mini chat's emote range); it notifies `ChatChange`; its own reset
// steps clear the lists (the host's screen reset, leaving the running game), start the queues
// afresh (the data wipe) and forget the account. The chat
// window `liaotianmain` (`ChatScreen`, tab pages `biaoqianliebiao`, rows `liaotianneirong`, emote
// cells `biaoqingliebiao`; the openers `Chat_MainOpen` and `chatprivateMain`) follows it: the all
// tab built at every opening, the others when first shown; a head tap opens the player action menu
// (not on the player's own messages nor the system's, on any tab); the k-th underlined span of a
// link message runs link k + 1; the channel picker `pindaoxuanze` (`ChannelPicker`). The mini chat
// `liaotianyulan` on the main face (`MiniChat`, slid by the main face through
// `Mainface::miniChatVisible`), the loudspeaker (`HornHandle`: at most 50 waiting messages, the
// oldest dropped; both texts the server's markup, drawn as they come) with its banner `laba`
// (`HornBanner`: the overlay count lowered in its exit callback, so every close lowers it; a banner
// found without its tick starts it again) and its popup `tanchuang` (`HornPopup`). Voice messages
// (`DudiHandle`, the host entry "onRecStateChange"): the voice button records into a file named by
// the server, the player and the local time (`Scheduler.time()`); a recording's end, reported also
// while the window is closed, ends the recording, and while it is open sends the voice on the
// sending channel, leaving the typed draft in the input; the bubbles `yuyin` and `biaoqianliebiao2`
// of one file share its play look; a server-given file name plays only when it is all digits; the
// recognised text never reaches the log.
#pragma once

#include <cstdint>
#include <string>

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
// The chat window (nothing when it is open already).
inline constexpr OpenerName<> Chat_MainOpen{"Chat_MainOpen"};
// The chat window on the private tab with that player (id, name) as the partner.
inline constexpr OpenerName<std::int64_t, std::string> chatprivateMain{"chatprivateMain"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::chat {

void installChatHandle(Client& client);

}  // namespace pilgrim::chat

// The chat's records: one message as the server sends it, the queue of a tab, and the tables of
// the tabs and sending channels.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/value.h"
#include "host/widget.h"

namespace pilgrim::chat {

// The six tabs of the chat window, one queue each; the server numbers the four player channels
// from 0 (tab - 2).
enum Tab : int { All = 1, World = 2, Scene = 3, Guild = 4, Private = 5, System = 6 };
inline constexpr int kTabs = 6;
// A queue and a tab list never hold more than this many messages.
inline constexpr std::size_t kQueueMax = 20;
// The sender of the server's own messages.
inline constexpr std::int64_t kSystemSender = -1;

// A link of a message: a quick entry with the values its format read.
struct QuickEntryLink {
  std::int64_t entryID = 0;
  List param;
};

enum RecordKind : int { Text = 0, Voice = 1, Links = 2 };

struct ChatRecord {
  std::int64_t rectype = Text;
  std::string recfilename;                 // voice: the voice file's name
  std::int64_t rectim = 0;                 // voice: its length in seconds
  std::vector<QuickEntryLink> attachment;  // links, in push order
  std::int64_t chattype = 0;  // channel byte + 1; 5 for the system's; 0 on the all-tab copy
  std::int64_t roleID = 0;
  std::string name, picname;
  std::int64_t vip = 0;
  std::int64_t level = 0;
  std::string content;  // rich-text markup
  bool issyn = false;   // the copy in the all tab
  bool isplayed = false;
  // A record that left its queue is emptied: what still points at it sees it gone.
  bool gone = false;
};
using RecordPtr = std::shared_ptr<ChatRecord>;

struct ChatQueue {
  std::deque<RecordPtr> nodes;  // oldest first
};

// The sending channels: the name the channel label shows and the input's text colour.
struct SendChannel {
  std::string_view name;
  host::Color3 colour;
};
// Tabs 2-5; nothing for the all and system tabs, which are never a sending channel.
std::optional<SendChannel> sendChannel(int tab);

}  // namespace pilgrim::chat

// The chat's state and protocol (`ChatHandle`): the six tab queues, the unread marks, the
// sending channel and the private partner, the messages that wait to be filed, the chat push's
// reader and the chat request.
//
// A push is read whole into records first and only then joins the waiting messages; the host's
// "popChatMsg" files one of them a call. A push that ends early, or whose link names a format
// letter that reads nothing, is logged and adds nothing; a message of a player on a channel the
// server does not have is logged and dropped alone. What another player typed is filtered as it
// is read to what an input field writes (chat/markup.h), keeping all of its words; the server's
// messages and link messages come as they are.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "chat/records.h"
#include "framework/changes.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

namespace chat {

// What the server says of an attachment: its text and its kind.
struct Attachment {
  std::string text;
  std::int64_t kind = 0;
  bool operator==(const Attachment&) const = default;
};

struct ChatChange {
  enum Kind {
    Filed,    // `record` joined the queue of `tab`
    Unread,   // the unread marks changed
    Channel,  // the shown tab, the sending channel or the private partner changed
    Cleared,  // the window's lists are to be emptied (the host's reset, leaving the game)
    Reset,    // every queue started afresh
  };
  Kind kind = Filed;
  int tab = 0;
  RecordPtr record;
};

class ChatHandle {
 public:
  static constexpr const char* kWindow = "liaotianmain";
  static constexpr const char* kEmptyCells = "-1,-1,-1,-1,-1,-1";
  // A world message is refused while the clock has moved on by this many whole seconds or less
  // since the last completed text message.
  static constexpr std::int64_t kWorldPause = 8;

  explicit ChatHandle(Client& client) : client_(client) { initChatQueques(); }

  // ----- the push and the host's pull
  void reposeChat();  // CHAT_MOD
  // "popChatMsg": files the oldest waiting message, if any.
  void popChatMsg();
  void putChatQue(RecordPtr record);

  // ----- sending
  // Rebuilds the field from its plain text: "#n#" of an emote id becomes the emote picture.
  static void CHATSTR_dealChatStr(host::Widget& field);
  // Sends what the field holds on the sending channel; `done` runs after a completed send and
  // after the world channel's refusal.
  void reqChat(host::Widget& field, std::function<void()> done = {});
  // A voice message on the sending channel (no completion is asked for).
  // Whether it went out: nothing goes on the all or system tab, nor to no private partner.
  bool sendVoice(const std::string& markup, const std::string& file, std::int64_t seconds);

  // Asks the server about an attachment: its answer push (AttACHMENT_MOD) is read by a hook
  // that runs once, and the request's completion keeps what it read.
  void viewAttachment(const std::string& key);
  const std::optional<Attachment>& attachment() const { return attachment_; }

  // ----- tabs and channels
  // The tab shown; the all and system tabs keep the sending channel chosen before.
  void setChatChannel(int tab);
  // The private partner.
  void setPrivateTarget(std::int64_t id, const std::string& name);
  // The window opened: world is the sending channel, the all tab shows.
  void windowOpened();
  void setNewInfo(int tab, int flag);

  // ----- state
  const ChatQueue& queue(int tab) const { return queues_.at(static_cast<std::size_t>(tab - 1)); }
  int newinfo(int tab) const { return newinfo_.at(static_cast<std::size_t>(tab - 1)); }
  int curchannel() const { return curchannel_; }
  int reqchannel() const { return reqchannel_; }
  std::optional<std::int64_t> otherRoleID() const { return otherRoleID_; }
  const std::string& otherRoleName() const { return otherRoleName_; }
  std::size_t waiting() const { return arrival_.size(); }
  std::optional<std::int64_t> worldTime() const { return worldTime_; }
  std::int64_t ownId() const;

  // The data wipe: queues, marks, channel, the private partner, the world pause and the
  // messages still waiting start afresh.
  void initChatQueques();
  // The window closed (also the host's reset and leaving the game): the private partner goes
  // and the window's lists are emptied.
  void clear();
  // The account changes: nothing of its chat shows to the next.
  void resetAccount();

  Changes<ChatChange> changes;

 private:
  bool windowOpen() const;
  void push(int tab, RecordPtr record);
  Client& client_;
  std::array<ChatQueue, kTabs> queues_;
  std::array<int, kTabs> newinfo_{};
  int curchannel_ = All;
  int reqchannel_ = World;
  std::optional<std::int64_t> otherRoleID_;
  std::string otherRoleName_;
  std::optional<std::int64_t> worldTime_;
  std::deque<RecordPtr> arrival_;
  std::optional<Attachment> attachmentRead_, attachment_;
};

}  // namespace chat
}  // namespace pilgrim

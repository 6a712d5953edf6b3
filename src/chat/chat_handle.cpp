/*
 * Takes chat messages from the server's push to the tab queues, and sends the player's text and
 * voice. reposeChat fills arrival_, popChatMsg takes one record from it per call, and putChatQue
 * files that record twice, on the all tab and on its channel's tab. Filing, unread marks and
 * channel switches are announced through `changes`, so a view redraws without being called from
 * here. Sending goes by reqchannel_, which can differ from the shown tab in curchannel_.
 */
#include "chat/chat_handle.h"

#include <cmath>
#include <utility>
#include <vector>

#include "chat/markup.h"
#include "chat/mini_chat.h"
#include "chat/voice.h"
#include "chat/requests.h"
#include "core/client.h"
#include "framework/effects/picture_service.h"
#include "framework/screens.h"
#include "messages/roll_messages.h"
#include "network/codes.h"
#include "network/handle_base.h"
#include "network/push_reader.h"
#include "network/response_service.h"

namespace pilgrim::chat {

namespace {
constexpr int kPlayerIdProp = 0;
}  // namespace

// The all and system tabs give nullopt because nothing can be sent on them.
std::optional<SendChannel> sendChannel(int tab) {
  switch (tab) {
    case World: return SendChannel{"世界", {0, 180, 255}};
    case Scene: return SendChannel{"场景", {255, 206, 135}};
    case Guild: return SendChannel{"帮派", {120, 212, 0}};
    case Private: return SendChannel{"私聊", {255, 125, 195}};
    default: return std::nullopt;
  }
}

// Gives 0 when the hero has no value for the property, so comparisons with a sender's id still
// have a number to use.
std::int64_t ChatHandle::ownId() const {
  return client_.host().game().getGameHero().getPropValue(kPlayerIdProp).value_or(0);
}

bool ChatHandle::windowOpen() const {
  return client_.get<Screens>().getselfByxml(kWindow) != nullptr;
}

// ---------------------------------------------------------------- the push

void ChatHandle::reposeChat() {
  PushReader in(client_.host().network());
  const std::int64_t own = ownId();
  std::vector<RecordPtr> read;
  const std::int64_t count = PushReader::count(in.b());
  for (std::int64_t k = 0; k < count && !in.exhausted(); ++k) {
    auto r = std::make_shared<ChatRecord>();
    // The reads follow the push's field order. The type comes first because it decides which extra
    // fields stand before the common ones: a file name and a length for voice, a list of links for
    // Links.
    r->rectype = in.b();
    if (r->rectype == Voice) {
      r->recfilename = in.s();
      r->rectim = in.h();
    } else if (r->rectype == Links) {
      const std::int64_t links = PushReader::count(in.b());
      for (std::int64_t n = 0; n < links && !in.exhausted(); ++n) {
        QuickEntryLink link;
        link.entryID = in.b();
        const std::string format = in.s();
        // Characters outside a to z are skipped. A letter that reads nothing ends the whole push,
        // since the reader would no longer know where the next field starts.
        for (char c : format) {
          if (c < 'a' || c > 'z') continue;
          if (!PushReader::isFieldLetter(c)) {
            client_.log().line("chat push: a link's format \"" + format + "\" has the letter " +
                               std::string(1, c) + ", which reads nothing; the push is dropped");
            return;
          }
          link.param.push_back(in.field(c));
        }
        r->attachment.push_back(std::move(link));
      }
    }
    const std::int64_t channel = in.b();
    r->roleID = in.i();
    r->name = in.w();
    r->picname = in.s();
    r->vip = in.b();
    r->level = in.h();
    r->content = in.w();
    // Checked before the channel test, so values from a short read are not reported as a bad
    // channel; the test after the loop logs the short push instead.
    if (in.exhausted()) break;
    // All fields of this message are read by now, so skipping it leaves the reader at the next
    // one. System messages pass with any channel because putChatQue sets their type itself.
    if (r->roleID != kSystemSender && (channel < 0 || channel > 4)) {
      client_.log().formatLog("chat push: channel %d of player %d is no chat channel; the message "
                              "is dropped",
                              static_cast<long long>(channel), static_cast<long long>(r->roleID));
      continue;
    }
    // Channel 0 becomes type 1, which putChatQue turns into tab 2. Type 0 is left for the all
    // tab's copy.
    r->chattype = channel + 1;
    // What another player typed is filtered to what an input field can write. The server's own
    // messages, the player's own and a link message, which the server writes for the player it
    // names (its underlined spans are the links), come as they are.
    if (r->rectype != Links && r->roleID != kSystemSender && r->roleID != own) {
      r->content = filterTypedMarkup(r->content);
    }
    read.push_back(std::move(r));
  }
  if (in.exhausted()) {
    client_.log().line("chat push: the push is short; nothing of it is kept");
    return;
  }
  for (auto& r : read) arrival_.push_back(std::move(r));
}

// The picture update and the mini chat's close run on every call, even with nothing waiting. The
// close comes before putChatQue, which hands the new message to the mini chat.
void ChatHandle::popChatMsg() {
  client_.get<UpLoadManager>().updateHeadPic();
  RecordPtr next;
  if (!arrival_.empty()) {
    next = std::move(arrival_.front());
    arrival_.pop_front();
  }
  client_.get<MiniChat>().mini_chatclose();
  if (next) putChatQue(std::move(next));
}

// The tab counts from 1 and is not checked here.
void ChatHandle::push(int tab, RecordPtr record) {
  auto& q = queues_[static_cast<std::size_t>(tab - 1)];
  q.nodes.push_back(record);
  while (q.nodes.size() > kQueueMax) {
    auto& oldest = *q.nodes.front();
    // The record is blanked in place because the window's rows share it; a row that outlives the
    // queue entry then sees `gone` and ignores taps.
    oldest = ChatRecord{};
    oldest.gone = true;
    q.nodes.pop_front();
  }
  changes.notify({ChatChange::Filed, tab, std::move(record)});
}

void ChatHandle::putChatQue(RecordPtr record) {
  if (!record) return;
  client_.get<MiniChat>().xiaoliaotianpopminichat(*record);
  // The all tab gets a record of its own. With a shared one, trimming either queue would blank the
  // message in the other.
  auto copy = std::make_shared<ChatRecord>(*record);
  copy->issyn = true;
  copy->chattype = 0;
  push(All, std::move(copy));
  // A system message always ends up on tab 6, as 5 + 1, whatever its channel byte said.
  if (record->roleID == kSystemSender) record->chattype = 5;
  // A player's channel byte 4 lands on the system tab too.
  const int tab = static_cast<int>(record->chattype) + 1;
  push(tab, std::move(record));
  setNewInfo(All, 1);
  setNewInfo(tab, 1);
}

// ---------------------------------------------------------------- unread marks and channels

void ChatHandle::setNewInfo(int tab, int flag) {
  if (tab < 1 || tab > kTabs || (flag != 0 && flag != 1)) return;
  // The tab on show has nothing unread.
  if (flag == 1 && tab == curchannel_ && windowOpen()) flag = 0;
  newinfo_[static_cast<std::size_t>(tab - 1)] = flag;
  changes.notify({ChatChange::Unread, tab, nullptr});
}

void ChatHandle::setChatChannel(int tab) {
  if (tab < 1 || tab > kTabs) return;
  curchannel_ = tab;
  // Going from Guild to System shows System but still sends to Guild. Both fields are set before
  // the notification because listeners read them.
  if (tab != All && tab != System) reqchannel_ = tab;
  changes.notify({ChatChange::Channel, tab, nullptr});
}

void ChatHandle::setPrivateTarget(std::int64_t id, const std::string& name) {
  otherRoleID_ = id;
  otherRoleName_ = name;
  // Announced even though the tab is unchanged, because the input's hint names the partner.
  changes.notify({ChatChange::Channel, curchannel_, nullptr});
}

void ChatHandle::windowOpened() {
  // Set first, since setChatChannel(All) leaves the sending channel alone and its notification
  // already draws it.
  reqchannel_ = World;
  setChatChannel(All);
  newinfo_[0] = 0;
  changes.notify({ChatChange::Unread, All, nullptr});
}

// ---------------------------------------------------------------- sending

void ChatHandle::CHATSTR_dealChatStr(host::Widget& field) {
  // The text has to be read before the field is emptied and rebuilt piece by piece.
  const std::string plain = field.getString();
  field.setString("");
  for (const auto& piece : splitEmotes(plain)) {
    if (piece.emote >= 0) {
      field.appendString(piece.emote);
    } else {
      field.appendString(piece.text, false, false);
    }
  }
}

void ChatHandle::reqChat(host::Widget& field, std::function<void()> done) {
  // Runs before the markup is taken, so typed emote codes go out as pictures.
  CHATSTR_dealChatStr(field);
  const std::string markup = field.getTextXML_String();
  auto& rolls = client_.get<RollMessages>();
  // A starts-with test: markup that opens with an empty paragraph counts as an empty message, and
  // `done` is not called.
  if (markup.rfind("<P />", 0) == 0) {
    rolls.msgBoxRoll_main("发送消息不能为空", 0);
    return;
  }
  const auto now = static_cast<std::int64_t>(std::floor(client_.host().scheduler().clock()));
  if (reqchannel_ == World && worldTime_) {
    // With the last completed text at second 100, a world message at 108 is refused and one at 109
    // goes out.
    if (now - *worldTime_ <= kWorldPause) {
      rolls.msgBoxRoll_main("您发言太频繁了！", 0);
      field.setString("");
      if (done) done();
      return;
    }
    worldTime_.reset();
  }
  // Keeps the channel byte below within 0 to 3, from World as tab 2 to Private as tab 5.
  if (reqchannel_ < World || reqchannel_ > Private) return;
  std::int32_t target = -1;
  if (reqchannel_ == Private) {
    if (!otherRoleID_) {
      rolls.msgBoxRoll_main("请选择一个聊天对象", 0);
      return;
    }
    target = static_cast<std::int32_t>(*otherRoleID_);
  }
  // The field may be gone when the answer comes, so the completion holds it weakly and clears it
  // only if it is still live.
  std::weak_ptr<host::Widget> weak = field.shared_from_this();
  Client* c = &client_;
  client_.get<ResponseService>().send(
      requests::ChatText{.channel = static_cast<std::uint8_t>(reqchannel_ - 2),
                         .content = LongText{markup},
                         .target = target,
                         .cells = kEmptyCells},
      [c, weak, done = std::move(done)] {
        if (auto f = weak.lock(); f && f->isLive()) f->setString("");
        auto& chat = c->get<ChatHandle>();
        // Set after a completed text on any channel, though only the world channel checks it.
        chat.worldTime_ =
            static_cast<std::int64_t>(std::floor(c->host().scheduler().clock()));
        if (done) done();
      });
}

// Has no world pause and shows no message; a false result is the caller's only sign that nothing
// was sent.
bool ChatHandle::sendVoice(const std::string& markup, const std::string& file,
                           std::int64_t seconds) {
  std::int32_t target = -1;
  if (reqchannel_ == Private) {
    if (!otherRoleID_) return false;
    target = static_cast<std::int32_t>(*otherRoleID_);
  } else if (reqchannel_ < World || reqchannel_ > Guild) {
    return false;
  }
  client_.get<ResponseService>().send(
      requests::ChatVoice{.channel = static_cast<std::uint8_t>(reqchannel_ - 2),
                          .content = LongText{markup},
                          .target = target,
                          .cells = kEmptyCells,
                          .voice = 1,
                          .file = file,
                          .seconds = static_cast<std::int16_t>(seconds)});
  return true;
}

// ---------------------------------------------------------------- attachments

void ChatHandle::viewAttachment(const std::string& key) {
  Client* c = &client_;
  // Emptied before asking, so a short or absent answer cannot pass off the previous read as the
  // new one; attachment_ then keeps its old value.
  attachmentRead_.reset();
  client_.get<ModuleHooks>().set(modcode::AttACHMENT_MOD, [c] {
    auto& chat = c->get<ChatHandle>();
    PushReader in(c->host().network());
    Attachment read;
    read.text = in.w();
    read.kind = in.b();
    if (in.exhausted()) {
      c->log().line("attachment push: the push is short; nothing of it is kept");
      return;
    }
    chat.attachmentRead_ = std::move(read);
  });
  client_.get<ResponseService>().send(requests::ViewAttachment{.key = key}, [c] {
    auto& chat = c->get<ChatHandle>();
    if (chat.attachmentRead_) chat.attachment_ = chat.attachmentRead_;
  });
}

// ---------------------------------------------------------------- resets

void ChatHandle::initChatQueques() {
  // The records are blanked as well as dropped, because rows in an open window may still hold
  // them.
  for (auto& q : queues_) {
    for (auto& r : q.nodes) {
      *r = ChatRecord{};
      r->gone = true;
    }
    q.nodes.clear();
  }
  newinfo_.fill(0);
  curchannel_ = All;
  otherRoleID_.reset();
  // The partner's name goes with the partner: the next account's private tab names nobody.
  otherRoleName_.clear();
  worldTime_.reset();
  // Messages read for the account left are not filed for the next.
  arrival_.clear();
  attachmentRead_.reset();
  attachment_.reset();
  changes.notify({ChatChange::Reset, 0, nullptr});
}

// The queues stay as they are, so a window opened later can build its rows from them again.
void ChatHandle::clear() {
  otherRoleID_.reset();
  otherRoleName_.clear();
  client_.get<DudiHandle>().Init();
  changes.notify({ChatChange::Cleared, 0, nullptr});
}

void ChatHandle::resetAccount() {
  initChatQueques();
  clear();
  client_.get<MiniChat>().forgetAccount();
}

}  // namespace pilgrim::chat

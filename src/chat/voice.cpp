/*
 * Drives voice recording and playback through the host and follows the host's reports. The start,
 * stop and play methods only ask; bubble looks, the name of the playing file and the sending of a
 * finished recording wait for dudiHandleCallBack. Bubbles are filed under the voice file's name,
 * so a report that carries a name finds both copies of a message. The playing name and the
 * recording flag together decide when the music may come back.
 */
#include "chat/voice.h"

#include <ctime>

#include "chat/chat_handle.h"
#include "core/client.h"
#include "framework/screens.h"
#include "framework/widgets/lists.h"
#include "login/login_handle.h"

namespace pilgrim::chat {

namespace {
// An empty name is refused too. The names fileName builds pass as long as both ids are not
// negative.
bool allDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}
}  // namespace

void DudiHandle::Init() {
  entries_.clear();
  // Only a voice playing or being recorded has anything of the host's to stop: the resets and
  // every opening of the window leave the music alone otherwise.
  const bool busy = !playing_.empty() || recording_;
  playing_.clear();
  if (!busy) return;
  client_.host().extension().stopplay();
  client_.host().audio().resumeMusic();
}

// The parts are joined without a separator: server 7 and player 42 give "742" followed by the
// fourteen digits of the local time.
std::string DudiHandle::fileName(std::int64_t server) const {
  const std::time_t now = static_cast<std::time_t>(client_.host().scheduler().time());
  std::tm local{};
  localtime_r(&now, &local);
  char date[32] = {};
  std::strftime(date, sizeof date, "%Y%m%d%H%M%S", &local);
  return std::to_string(server) + std::to_string(client_.get<ChatHandle>().ownId()) + date;
}

void DudiHandle::startRec() {
  const login::ServerRecord* server = client_.get<login::LoginHandle>().getCurServer();
  if (!server) return;
  client_.log().line("serverid:" + std::to_string(server->svrid));
  // While this is set, the end of a playback does not bring the music back into the recording.
  recording_ = true;
  client_.host().extension().startRec(fileName(server->svrid));
  client_.host().audio().pauseMusic();
}

// The flag stays set and nothing is sent yet; both follow when the host reports recEnd.
void DudiHandle::stopRec() { client_.host().extension().stopRec(); }

void DudiHandle::playRec(const std::string& name) {
  if (!allDigits(name)) {
    client_.log().line("voice: \"" + name + "\" is no voice file's name; nothing is played");
    return;
  }
  client_.host().extension().playRec(name);
}

void DudiHandle::stopPlay() { client_.host().extension().stopplay(); }

// The all tab's copy and the tab's own record share one entry in separate slots, so drawing one
// does not displace the other. The entry holds weak pointers and keeps neither widget nor record
// alive; a bubble drawn again replaces its slot.
void DudiHandle::registerBubble(const RecordPtr& record, const host::WidgetPtr& button) {
  if (!record || !button) return;
  auto& entry = entries_[record->recfilename];
  const bool own = record->roleID == client_.get<ChatHandle>().ownId();
  entry.playing = own ? kOwnPlaying : kOtherPlaying;
  entry.stopped = own ? kOwnStopped : kOtherStopped;
  const std::size_t slot = record->issyn ? 0 : 1;
  entry.buttons[slot] = button;
  entry.records[slot] = record;
}

void DudiHandle::bubbleTapped(const RecordPtr& record, const host::WidgetPtr& button) {
  if (!record || record->gone) return;
  // Registering before playing makes sure that the PlayBegin report finds an entry, even if Init
  // has cleared them since the bubble was drawn.
  registerBubble(record, button);
  playRec(record->recfilename);
}

// Look 1 is the playing picture, any other value the stopped one. A slot whose button or record
// has gone is passed over, so one remaining copy still changes.
void DudiHandle::setWidgetPlayState(PlayEntry& entry, int look) {
  for (std::size_t slot = 0; slot < 2; ++slot) {
    auto button = entry.buttons[slot].lock();
    auto record = entry.records[slot].lock();
    if (!button || !record || record->gone || !button->isLive()) continue;
    lists::setBtnBackground(button.get(), look == 1 ? entry.playing : entry.stopped,
                            look == 1 ? entry.playing : entry.stopped);
    record->isplayed = true;
  }
}

void DudiHandle::dudiHandleCallBack(const std::string& name, std::int64_t state,
                                    std::int64_t seconds, const std::string& text) {
  // A recording has ended whether or not the window still shows.
  if (state == recEnd) recording_ = false;
  // Without the chat window the music comes back and the report ends here, so a recording that
  // finishes then is not sent.
  if (!client_.get<Screens>().getselfByxml(ChatHandle::kWindow)) {
    client_.host().audio().resumeMusic();
    return;
  }
  // What the player said stays out of the log.
  client_.log().line("DUDI_onRecEnd end name:   " + name + "   rscstate:     " +
                     std::to_string(state));
  auto& audio = client_.host().audio();
  switch (state) {
    case PlayBegin: {
      audio.pauseMusic();
      auto it = entries_.find(name);
      // An unknown file or a repeated report changes no bubble, though the music is paused either
      // way.
      if (it == entries_.end() || playing_ == name) break;
      // The earlier bubble is set back while playing_ still names it; after the assignment below
      // it could not be found.
      if (auto was = entries_.find(playing_); was != entries_.end()) {
        setWidgetPlayState(was->second, 2);
      }
      playing_ = name;
      setWidgetPlayState(it->second, 1);
      break;
    }
    case PlayEnd:
    case PlayPause: {
      // With nothing playing the report is ignored, so a second end does not touch the music. The
      // bubble is found through playing_, not through the reported name.
      if (playing_.empty()) break;
      if (auto it = entries_.find(playing_); it != entries_.end()) setWidgetPlayState(it->second, 2);
      playing_.clear();
      if (state == PlayPause) {
        // If a recording has begun meanwhile, the music stays off until recEnd resumes it.
        audio.pauseMusic();
      } else if (!recording_) {
        audio.resumeMusic();
      }
      break;
    }
    case recEnd: recordEnded(name, seconds, text); break;
    default: break;
  }
}

void DudiHandle::recordEnded(const std::string& name, std::int64_t seconds,
                             const std::string& text) {
  client_.host().audio().resumeMusic();
  // The music is back by now, so a report of -1 seconds ends without a message but not in silence.
  if (seconds == -1) return;
  auto& chat = client_.get<ChatHandle>();
  // The recognised text as the input would write it, in the sending channel's colour. A scratch
  // field writes it, not the window's input: what the player has typed there and not yet sent
  // stays, since a voice message is no reason to lose it.
  std::string markup = " ";
  if (!text.empty()) {
    auto field = client_.host().factory().createNode("KXTextFieldExtra");
    if (field) {
      field->setFontSize(20);
      if (auto channel = sendChannel(chat.reqchannel())) field->setColor(channel->colour);
      field->appendString(text, false, false);
      const std::string made = field->getTextXML_String();
      // The single blank stays as the content when there is no text, no field could be made, or
      // the field gives only an empty paragraph, so the voice is still offered to sendVoice.
      if (!made.empty() && made.rfind("<P />", 0) != 0) markup = made;
    }
  }
  if (chat.sendVoice(markup, name, seconds)) {
    client_.log().line("DUDI_onRecEnd: isending name " + name);
  }
}

}  // namespace pilgrim::chat

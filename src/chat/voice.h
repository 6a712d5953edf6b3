// Voice messages (`DudiHandle`): recording through the host, the voice file's name, the host's
// reports ("onRecStateChange"), the play look of the bubbles of one voice file, and the music
// paused around recording and playing.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "chat/records.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

namespace chat {

class DudiHandle {
 public:
  enum State : int {
    DloadBegin = 1, DloadOK = 2, DloadError = 3, PlayBegin = 4, PlayEnd = 5, recEnd = 6,
    PlayPause = 7,
  };
  // The bubble's pictures: the playing and the heard look, own and another player's.
  static constexpr int kOwnPlaying = 204, kOwnStopped = 205;
  static constexpr int kOtherPlaying = 195, kOtherStopped = 196;

  // The bubbles of one voice file: slot 0 in the all tab, slot 1 in the record's own tab.
  struct PlayEntry {
    std::array<std::weak_ptr<host::Widget>, 2> buttons;
    std::array<std::weak_ptr<ChatRecord>, 2> records;
    int playing = kOtherPlaying, stopped = kOtherStopped;
  };

  explicit DudiHandle(Client& client) : client_(client) {}

  // Forgets every bubble; a voice playing or being recorded is stopped and the music plays again.
  void Init();
  void startRec();
  void stopRec();
  // Plays a voice file the server named; a name that is not all digits is no voice file's.
  void playRec(const std::string& fileName);
  void stopPlay();
  // "onRecStateChange": the host's report on a recording or a playback.
  void dudiHandleCallBack(const std::string& fileName, std::int64_t state, std::int64_t seconds,
                          const std::string& text);
  // A bubble drawn for a voice record; its tap plays the file.
  void registerBubble(const RecordPtr& record, const host::WidgetPtr& button);
  void bubbleTapped(const RecordPtr& record, const host::WidgetPtr& button);

  bool recording() const { return recording_; }
  const std::string& playing() const { return playing_; }
  // The voice file name a recording begun now gets: server, player, local date and time.
  std::string fileName(std::int64_t server) const;

 private:
  void setWidgetPlayState(PlayEntry& entry, int look);
  void recordEnded(const std::string& fileName, std::int64_t seconds, const std::string& text);
  Client& client_;
  std::map<std::string, PlayEntry> entries_;
  std::string playing_;
  bool recording_ = false;
};

}  // namespace chat
}  // namespace pilgrim

// The sound player (`audioplayer`): plays rows of the built-in sound table by id.
#pragma once

namespace pilgrim {

class Client;

class AudioPlayer {
 public:
  explicit AudioPlayer(Client& client) : client_(client) {}
  // Plays row `id` (1-29): music rows as music, the others as effects; other ids play nothing.
  void playId(int id);

 private:
  Client& client_;
};

}  // namespace pilgrim

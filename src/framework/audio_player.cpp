/*
 * Plays a sound by table id, choosing music or effect from the row's type; installation also binds
 * playback as an operation.
 */
#include "framework/audio_player.h"
#include "framework/install.h"

#include "core/client.h"
#include "framework/sound_table.h"

namespace pilgrim {

void AudioPlayer::playId(int id) {
  // Ids index the table directly, so slot 0 is never played.
  if (id < 1 || id > kSoundCount) return;
  const SoundRow& row = kSoundTable[static_cast<std::size_t>(id)];
  auto& audio = client_.host().audio();
  if (row.type == 1) {
    audio.playMusic(std::string(row.name));
  } else {
    audio.playEffect(std::string(row.name));
  }
}

void installAudioPlayer(Client& client) {
  client.install<AudioPlayer>();
  client.ops().bind("audioplayer.playId", &AudioPlayer::playId);
}

}  // namespace pilgrim

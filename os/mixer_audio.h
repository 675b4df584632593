#pragma once
// Internal to os/: the one SDL_mixer output that sound buffers and CD music
// share. It is opened by the first user and closed when the last one lets go,
// so the sound device can be released around a movie while CD music stays.
#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <vector>

namespace os {

class MixerAudio {
  public:
    // The open output; nothing when no audio device can be opened.
    static std::shared_ptr<MixerAudio> Acquire();
    ~MixerAudio();
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Samples handed to the mixer are always signed 16-bit stereo in host
    // order at this rate; SDL converts to whatever the hardware wants.
    static constexpr SDL_AudioFormat Format = AUDIO_S16SYS;
    static constexpr int Channels = 2;
    int Rate() const { return rate_; }

    // A mixer channel for one buffer alone; -1 when none can be had.
    int TakeChannel();
    // Stops the channel and leaves it as a fresh one: full volume, no effects.
    void ReturnChannel(int channel);

  private:
    explicit MixerAudio(int rate) : rate_(rate) {}

    int rate_;
    int allocated_ = 0;
    std::vector<int> free_;
};

struct MixChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using MixChunkHandle = std::unique_ptr<Mix_Chunk, MixChunkDeleter>;

struct MixMusicDeleter {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
using MixMusicHandle = std::unique_ptr<Mix_Music, MixMusicDeleter>;

}  // namespace os

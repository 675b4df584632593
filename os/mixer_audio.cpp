// The one mixer output that sound buffers and disc music share, opened by its first user, and its channels.
#include "os/mixer_audio.h"

#include <algorithm>

namespace os {
namespace {

std::weak_ptr<MixerAudio> current;

// The game's sounds are 22,050 Hz, the rate its sound device mixed at by
// default: loading them then needs no resampling.
constexpr int RequestedRate = 22050;
constexpr int FirstChannelCount = 32;

}  // namespace

std::shared_ptr<MixerAudio> MixerAudio::Acquire() {
    if (auto open = current.lock()) return open;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    // Any rate the hardware prefers is fine: chunks are converted to it at
    // load. The sample format and channel count are ours, SDL converts them.
    if (Mix_OpenAudioDevice(RequestedRate, Format, Channels, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = RequestedRate;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // Track files may be OGG or FLAC; WAV needs no decoder, so a missing one
    // only costs those formats.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC);
    std::shared_ptr<MixerAudio> open(new MixerAudio(rate));
    open->allocated_ = Mix_AllocateChannels(FirstChannelCount);
    for (int c = open->allocated_ - 1; c >= 0; --c) open->free_.push_back(c);
    current = open;
    return open;
}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudio::TakeChannel() {
    if (free_.empty()) {
        const int more = Mix_AllocateChannels(std::max(FirstChannelCount, allocated_ * 2));
        for (int c = more - 1; c >= allocated_; --c) free_.push_back(c);
        allocated_ = std::max(allocated_, more);
        if (free_.empty()) return -1;
    }
    const int channel = free_.back();
    free_.pop_back();
    return channel;
}

void MixerAudio::ReturnChannel(int channel) {
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    Mix_UnregisterAllEffects(channel);
    Mix_Volume(channel, MIX_MAX_VOLUME);
    free_.push_back(channel);
}

}  // namespace os

// The movie's own audio device: samples queued with their media time, pause, clear, and the time being heard.
#include "os/video_sound.h"

#include <SDL.h>

#include <algorithm>

namespace os {

std::unique_ptr<VideoSound> VideoSound::Open(int rate, int channels) {
    if (rate <= 0 || channels <= 0) return nullptr;
    // SDL counts the subsystem; each device holds one reference of it.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    SDL_AudioSpec want{};
    want.freq = std::clamp(rate, 8000, 48000);
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(std::min(channels, 2));
    // A short device buffer: the queue carries the lead, and closing waits
    // for at most one buffer.
    want.samples = 512;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0 || have.channels < 1 || have.channels > 2 || have.freq <= 0) {
        if (device != 0) SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<VideoSound>(new VideoSound(device, have.freq, have.channels));
}
VideoSound::~VideoSound() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void VideoSound::Queue(std::span<const int16_t> samples, int64_t endMs) {
    if (samples.empty()) return;
    if (SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size_bytes())) == 0) queuedEndMs_ = endMs;
}

void VideoSound::Pause(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

void VideoSound::Clear() { SDL_ClearQueuedAudio(device_); }

int64_t VideoSound::HeardMs() const {
    const Uint32 bytes = SDL_GetQueuedAudioSize(device_);
    if (bytes == 0) return -1;
    const int64_t frames = bytes / (2 * channels_);
    return queuedEndMs_ - frames * 1000 / rate_;
}

}  // namespace os

#pragma once
// Sound buffers: one per loaded sound, each played once or looped, with its
// own volume and a position around the listener. Several buffers play at
// once, each on its own mixer channel.
#include <cstdint>
#include <memory>
#include <span>

namespace os {

// PCM as a WAV file holds it: 8-bit unsigned or 16-bit signed little-endian,
// frames of one or two interleaved channels.
struct SoundFormat {
    int channels = 1;
    int rate = 22050;
    int bitsPerSample = 16;
};

constexpr int MixerMaxVolume = 128;

// Volumes are hundredths of a decibel, 0 loud, -10000 silent; the mixer's run
// from 0 to MixerMaxVolume in amplitude.
int MixerVolumeFromCentibels(int32_t hundredthsDb);

// Where the mixer puts a sound: degrees clockwise from straight ahead (0 to
// 359, 90 on the right) and a distance from 0 (at the listener, unchanged) to
// 255 (as far as it goes).
struct MixerPosition {
    int angle = 0;
    int distance = 0;
    bool operator==(const MixerPosition&) const = default;
};

// A source at (x, y, z) from the listener, who looks along +z with +y up.
// Within one unit it plays at full volume; beyond, the gain falls as
// distance^-rolloff. Height cannot be heard on two speakers, so it only adds
// to the distance.
MixerPosition MixerPositionFromListener(float x, float y, float z, float rolloff);

class SoundBuffer {
  public:
    virtual ~SoundBuffer() = default;
    // From the start; a buffer already playing starts again.
    virtual bool Play(bool loop) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    virtual void SetVolume(int32_t hundredthsDb) = 0;
    // Relative to the listener, as MixerPositionFromListener takes it; takes
    // effect at once, also while playing.
    virtual void SetPosition(float x, float y, float z) = 0;
};

class SoundDevice {
  public:
    virtual ~SoundDevice() = default;
    // A buffer holding a copy of `samples`; nothing when the format is not one
    // a WAV file can hold or there is not one whole frame.
    virtual std::unique_ptr<SoundBuffer> CreateBuffer(const SoundFormat& format, std::span<const uint8_t> samples) = 0;
    // How fast positioned sounds fade with distance, for buffers made before
    // and after.
    virtual void SetRolloffFactor(float rolloff) = 0;
};

// The mixer on the default audio device, or the null device when
// $TOVAN_AUDIO is "null"; nothing when no audio device can be opened.
std::unique_ptr<SoundDevice> OpenSoundDevice();
std::unique_ptr<SoundDevice> OpenMixerSoundDevice();
// Makes no sound: a buffer counts as playing for its length by TimeGetTime
// (or until stopped when looped), so everything above runs the same.
std::unique_ptr<SoundDevice> CreateNullSoundDevice();

}  // namespace os

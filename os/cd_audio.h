#pragma once
// The audio disc: its tracks are files "trackNN.wav", ".ogg" or ".flac" in one
// folder, played through the mixer's music stream. Playing runs from a track
// to the end of the disc and then tells the window so, as a Msg::MciNotify
// message with the notice as wParam and the device id as lParam.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "os/window.h"

namespace os {

enum class CdNotice : uint32_t {
    Successful = 1,  // played to the end of the disc
    Superseded = 2,  // a new play replaced the one the notice was for
    Aborted = 3,     // stopped before the end
    Failure = 4,     // a track could not be played
};

// The track a file name stands for ("Track03.OGG" is 3); 0 when it is not a
// track file.
int TrackNumberFromFileName(std::string_view name);

class CdAudio {
  public:
    // Nothing when the folder holds no track file, there is no audio device,
    // or a disc is open already.
    static std::unique_ptr<CdAudio> Open(const std::string& folder, Window* notify);
    // Stops without a notice: nobody is listening any more.
    ~CdAudio();
    CdAudio(const CdAudio&) = delete;
    CdAudio& operator=(const CdAudio&) = delete;

    uint32_t DeviceId() const;
    std::vector<int> Tracks() const;

    // From the start of `track` to the end of the disc. A play still under
    // way is superseded. False when the track is not on the disc or its file
    // cannot be read, and what was playing goes on; false too when the mixer
    // refuses it, and what was playing is then aborted.
    bool Play(int track);
    // Ends a play under way, which is then aborted.
    void Stop();
    // The track playing, 0 when none.
    int CurrentTrack() const;

    // The music stream ends on the audio thread; this, on the main thread,
    // moves on to the next track or posts the notice. Call it once a pass.
    void Poll();

    struct Impl;

  private:
    explicit CdAudio(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace os

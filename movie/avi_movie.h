#pragma once
// The movie object: one AVI file played into a rectangle of the display, with
// its sound, for the game's logo, opening and ending movies and for the movie
// player.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace os {
class Display;
class Video;
}  // namespace os

// What a command to the movie answers: 0 when it was carried out.
inline constexpr uint32_t MovieOk = 0;
inline constexpr uint32_t MovieNotOpen = 257;  // no movie is open

class AviMovie {
  public:
    AviMovie();
    ~AviMovie();
    AviMovie(const AviMovie&) = delete;
    AviMovie& operator=(const AviMovie&) = delete;

    // Opens `path` (a game file name: backslashes and any letter case) to be
    // shown at (x, y) scaled to width x height of `window`'s display, stopped
    // at its start. A file that cannot be played is not reported: the movie
    // then never plays and IsPlaying answers 0 at once.
    void Open(int x, int y, int width, int height, const char* path, os::Display* window);
    // Plays from where the movie stands to its end; after the end nothing
    // more until Rewind. Always 1.
    int Play();
    // 1 while the position is short of the length, paused or not; 0 at the
    // end or when no movie is open. Also shows the frame due and keeps the
    // sound fed, so the caller polls it once per pass.
    int IsPlaying();
    uint32_t Pause();
    // Back to the first frame, stopped. Always 1.
    int Rewind();
    // A second Close, or one without a movie, does nothing.
    uint32_t Close();

    // Further commands of the movie object.
    uint32_t Put(int x, int y, int width, int height);
    // Keeps the range and goes back to the start; Play still runs to the end.
    uint32_t SetRange(int from, int to);
    uint32_t SeekEnd();
    // Forward by `frames`, stopped, unless the movie is at its end.
    uint32_t Step(int frames);
    // Back by `frames`, stopped, but never before the first frame.
    uint32_t StepBack(int frames);

    // Non-zero while a movie is open; a fresh number for each open.
    uint32_t DeviceId() const { return deviceId; }
    // Counted in frames, as IsPlaying compares them; 0 when nothing is open.
    int64_t Length() const;
    int64_t Position() const;

  private:
    struct PlayBlock {
        int from = 0;
        int to = 0;
    };
    struct PutBlock {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    void ApplyPut();

    uint32_t deviceId = 0;
    std::string path;  // kept for as long as the movie is open
    os::Display* window = nullptr;
    PlayBlock play;
    PutBlock put;
    std::unique_ptr<os::Video> video;
};

// The movie player opens its file as a picture stream before it shows
// anything, and keeps it open until it leaves. Null, with the reason, when
// the file cannot be opened so (NoFile) or its picture format cannot be read
// (NotAvi).
enum class AviStreamCheck { Ok, NoFile, NotAvi };
std::unique_ptr<os::Video> OpenAviStream(const std::string& path, AviStreamCheck& check);

// The box text for a failed check, caption "Error"; empty for Ok.
std::string_view AviStreamMessage(AviStreamCheck check);

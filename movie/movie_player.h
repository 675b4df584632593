#pragma once
// The movie player: plays one movie full screen, from its start again each
// time it ends, until Space, Enter, Escape or the left mouse button.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "movie/avi_movie.h"
#include "os/messages.h"
#include "os/video.h"

namespace os {
class Window;
}  // namespace os

// What one build of the player plays, and the icon and title its window
// shows.
struct PlayerBuild {
    std::string_view movieFile;
    int iconId;
    std::string_view title;  // the program's name
};

// The player's one movie, made before main runs and closed again at exit.
extern AviMovie Movie;

// What the player keeps between its routines.
struct PlayerState {
    std::string moviePath;                 // empty without a command line
    std::unique_ptr<os::Video> aviStream;  // the movie checked as a picture stream, open until the end
    int movieX = 0;                        // the rectangle the movie is shown in
    int movieY = 0;
    int movieWidth = 0;
    int movieHeight = 0;
};
extern PlayerState Player;

// The path buffer: the command line, the movie name and the terminating zero.
constexpr size_t MoviePathSize = 512;
// The movie's band on the screen: full width, 80 rows short of it.
constexpr int MovieWidth = 640;
constexpr int MovieHeight = 400;
// How long the loop waits for a message before it looks at the movie again.
constexpr int PassWaitMs = 10;

// The program's arguments as one command line, joined by blanks.
std::string CommandLine(std::span<const char* const> arguments);

// The command line followed directly by the movie name (no separator is put
// between them); nothing when the two do not fit the path buffer.
std::optional<std::string> MoviePath(std::string_view commandLine, std::string_view movieFile);

// Plays `build`'s movie from the folder `commandLine` names; 0 in every case
// but one: 1 when no window could be seen (see os::UnseenWindowReason).
int WinMain(const PlayerBuild& build, std::string_view commandLine);

intptr_t AviWndProc(os::Window& window, os::Msg message, uint32_t wParam, int32_t lParam);

// Takes `display` (null when the window has none) at 640 x 480 with 16 bits
// a pixel and a back buffer; 0, with the window destroyed, when it cannot.
int InitDisplay(std::unique_ptr<os::Display> display);

// Lets go of whatever is held; safe to run again.
void ReleasePlayer();

// Space, Enter, Escape or the left mouse button held now.
bool ExitKeyDown();

enum class PassResult { Playing, Replayed, Leave };

// One pass of the loop once the messages are handled: a movie at its end
// starts again, and an exit key ends it whether it plays or not.
template <class MovieLike, class ExitKeys>
PassResult PlayerPass(MovieLike& movie, ExitKeys exitKeyDown) {
    PassResult result = PassResult::Playing;
    if (!movie.IsPlaying()) {
        movie.Pause();
        movie.Rewind();
        movie.Play();
        result = PassResult::Replayed;
    }
    if (exitKeyDown()) {
        movie.Pause();
        movie.Close();
        result = PassResult::Leave;
    }
    return result;
}

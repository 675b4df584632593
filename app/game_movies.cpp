// The logo, opening and ending movies: each started on its first pass and over when it ends or a key skips it.
#include "app/game_movies.h"

#include <memory>
#include <new>
#include <string>

#include "app/app_state.h"
#include "app/states.h"
#include "movie/avi_movie.h"
#include "os/message_box.h"
#include "os/window.h"
#include "platform/display.h"
#include "platform/mouse_queue.h"
#include "platform/paths.h"
#include "platform/sound.h"

namespace {

bool SkipKeyDown(bool mouseSkips) {
    return os::GetAsyncKeyState(os::vk::Space) || os::GetAsyncKeyState(os::vk::Return) ||
           os::GetAsyncKeyState(os::vk::Escape) || (mouseSkips && MouseDown);
}

// A file that cannot be played is not an error here: the movie just ends.
void Start(const std::string& path, int width, int height, const char* failure) {
    App.movie.reset(new (std::nothrow) AviMovie());
    if (!App.movie) {
        os::MessageBox(failure, "Error");
        return;
    }
    App.movie->Open((ScreenWidth - width) / 2, (ScreenHeight - height) / 2, width, height, path.c_str(), lpDD.get());
    App.movie->Play();
}

// A movie that could not be opened is over on its first pass.
int Poll(bool& started, bool mouseSkips) {
    if (App.movie && App.movie->IsPlaying() && !SkipKeyDown(mouseSkips)) return 0;
    if (App.movie) App.movie->Close();
    App.movie.reset();
    started = false;
    return 1;
}

}  // namespace

int PlayLogoMovie() {
    if (!App.logoStarted) {
        ReleaseDirectSound();
        Start(DataFile("ani\\logo2.avi"), 400, 300, "로고를 불러 올 수 없습니다.");
        App.logoStarted = true;
    }
    int done = Poll(App.logoStarted, true);
    if (done) ClearSurface(lpDDSPrimary.get());
    return done;
}

int PlayOpeningMovie() {
    if (!App.storyStarted) {
        Start(CdFile("cdani\\open.avi"), 640, 380, "오프닝 비주얼을 불러 올 수 없습니다.");
        App.storyStarted = true;
    }
    return Poll(App.storyStarted, false);
}

int PlayEndingMovie(int campaignNation) {
    if (!App.storyStarted) {
        Start(CdFile(campaignNation == 1 ? "cdani\\kend.avi" : "cdani\\jend.avi"), 640, 380,
              "오프닝 비주얼을 불러 올 수 없습니다2.");
        App.storyStarted = true;
    }
    return Poll(App.storyStarted, false);
}

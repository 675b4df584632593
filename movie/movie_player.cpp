// The movie player's program: its command line and movie path, its window and display, and the loop that replays it.
#include "movie/movie_player.h"

#include <cstdio>

#include "movie/player_colours.h"
#include "movie/player_icon.h"
#include "os/display.h"
#include "os/message_box.h"
#include "os/video.h"
#include "os/window.h"
#include "platform/display.h"

AviMovie Movie;
PlayerState Player;

namespace {

constexpr std::string_view NoFileText = "화일이 없읍니다.";

// The window's display; none when the window has no screen to show on.
std::unique_ptr<os::Display> OpenDisplay(os::Window* window) {
    if (!window || window->Headless()) return nullptr;
    return os::Display::Create(window);
}

}  // namespace

std::string CommandLine(std::span<const char* const> arguments) {
    std::string line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) line += ' ';
        if (arguments[i]) line += arguments[i];
    }
    return line;
}

std::optional<std::string> MoviePath(std::string_view commandLine, std::string_view movieFile) {
    std::string path;
    path.reserve(commandLine.size() + movieFile.size());
    path.append(commandLine).append(movieFile);
    if (path.size() >= MoviePathSize) return std::nullopt;
    return path;
}

intptr_t AviWndProc(os::Window& window, os::Msg message, uint32_t wParam, int32_t lParam) {
    switch (message) {
        case os::Msg::Create:
            if (Player.moviePath.empty()) {
                os::MessageBox(NoFileText, "Error");
                window.Destroy();
                return 0;
            }
            // Centred on the screen the library starts with.
            Player.movieX = (ScreenWidth - MovieWidth) / 2;
            Player.movieY = (ScreenHeight - MovieHeight) / 2;
            Player.movieWidth = MovieWidth;
            Player.movieHeight = MovieHeight;
            return 0;
        case os::Msg::Destroy:
            ReleasePlayer();
            os::PostQuitMessage(0);
            return 0;
        default: return os::DefWindowProc(window, message, wParam, lParam);
    }
}

int InitDisplay(std::unique_ptr<os::Display> display) {
    lpDD = std::move(display);
    if (lpDD) {
        // Full screen is the display's own: nothing here can refuse it.
        if (MainWnd) MainWnd->Show();
        EnumVideoModes();
        if (SetVideoMode(6, LevelExclusiveFullScreen)) return 1;
        os::MessageBox("SetVideoMode()", "Error");
    }
    os::MessageBox("Display Error", "Error");
    ReleasePlayer();
    if (MainWnd) MainWnd->Destroy();
    return 0;
}

void ReleasePlayer() {
    // The movie shows its pictures through the display and plays on an audio
    // device of its own: it goes before the display does.
    Movie.Close();
    Player.aviStream.reset();
    lpDDSBack = nullptr;  // goes with the primary
    lpDDSPrimary.reset();
    lpDDPal.reset();
    if (lpDD) {
        lpDD->RestoreDisplayMode();
        lpDD.reset();
    }
}

bool ExitKeyDown() {
    for (uint32_t key : {os::vk::Space, os::vk::Return, os::vk::Escape, os::vk::LButton})
        if (os::GetAsyncKeyState(key)) return true;
    return false;
}

int WinMain(const PlayerBuild& build, std::string_view commandLine) {
    if (auto why = os::UnseenWindowReason()) {
        std::fprintf(stderr, "%s\n", why->c_str());
        return 1;
    }
    Player = PlayerState{};
    if (!commandLine.empty()) {
        const std::optional<std::string> path = MoviePath(commandLine, build.movieFile);
        AviStreamCheck check = AviStreamCheck::NoFile;
        if (path) {
            Player.moviePath = *path;
            Player.aviStream = OpenAviStream(*path, check);
        }
        if (!Player.aviStream) {
            // Nothing is on the screen yet: the box has no window.
            os::MessageBox(AviStreamMessage(check), "Error", os::BoxOwner::None);
            ReleasePlayer();
            return 0;
        }
    }

    MainWnd = os::Window::Create({std::string(build.title), AviWndProc});
    if (MainWnd && MainWnd->Destroyed()) {  // no command line: told and gone
        MainWnd.reset();
        return 0;
    }
    if (MainWnd) {
        const auto icon = PlayerIcon(build.iconId);
        MainWnd->SetIcon(icon, PlayerIconSize, PlayerIconSize);
        MainWnd->Show();
    }
    if (!InitDisplay(OpenDisplay(MainWnd.get()))) {
        os::MessageBox("다이랙트 X가 설치 되여 있어야 합니다.", "Error");
        MainWnd.reset();
        return 0;
    }
    os::ShowCursor(false);

    // Here the movie is drawn through the display, so it is opened once the
    // display is there.
    Movie.Open(Player.movieX, Player.movieY, Player.movieWidth, Player.movieHeight, Player.moviePath.c_str(),
               lpDD.get());
    Movie.Play();
    for (;;) {
        os::WaitMessage(PassWaitMs);
        os::WindowMessage msg;
        while (os::PeekMessage(msg, true)) {
            if (msg.message == os::Msg::Quit) {
                MainWnd.reset();
                return 0;
            }
            os::DispatchMessage(msg);
        }
        if (MainWnd->Destroyed()) continue;  // the quit message is on its way
        if (PlayerPass(Movie, ExitKeyDown) == PassResult::Leave) MainWnd->Destroy();
    }
}

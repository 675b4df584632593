// Both movie players are built from this file; the build names the movie
// each one plays and the icon its window shows.
#include <span>
#include <string_view>

#include "movie/movie_player.h"

#if !defined(PLAYER_MOVIE_FILE) || !defined(PLAYER_ICON_ID)
#error "the build names the movie file and the icon"
#endif

namespace {

// The window is titled with the program's name, as it was started.
std::string_view ProgramName(const char* path) {
    std::string_view name = path ? path : "";
    if (const size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    const PlayerBuild build{PLAYER_MOVIE_FILE, PLAYER_ICON_ID, ProgramName(argc > 0 ? argv[0] : nullptr)};
    const std::span<const char* const> arguments(argv + 1, argc > 1 ? static_cast<size_t>(argc - 1) : 0);
    return WinMain(build, CommandLine(arguments));
}

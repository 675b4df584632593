// Both movie players are built from this file; the build names the movie
// each one plays and the icon its window shows.
#include <span>

#include "movie/movie_player.h"

#if !defined(PLAYER_MOVIE_FILE) || !defined(PLAYER_ICON_ID)
#error "the build names the movie file and the icon"
#endif

int main(int argc, char** argv) {
    const PlayerBuild build{PLAYER_MOVIE_FILE, PLAYER_ICON_ID};
    const std::span<const char* const> arguments(argv + 1, argc > 1 ? static_cast<size_t>(argc - 1) : 0);
    return WinMain(build, CommandLine(arguments));
}

#pragma once
// The demo data set's movies: short animations drawn and scored here.
#include <filesystem>
#include <span>
#include <string_view>

namespace tools {

struct MovieFile {
    std::string_view name;  // as the programs open it, below the data (or CD) folder
    int width;
    int height;
    int frames;  // at MovieFps
};
inline constexpr int MovieFps = 15;

// The game's logo, opening and two ending movies, and the movie player's two.
std::span<const MovieFile> MovieFiles();

// Writes every movie of MovieFiles() below `dir`, making folders as needed.
// False, with the file named on stderr, when one cannot be written.
bool WriteMovieData(const std::filesystem::path& dir);

}  // namespace tools

// mkdata DIR: writes the demo data set into DIR.
#include <cstdio>
#include <filesystem>

#include "tools/mkdata/demo_data.h"
#include "tools/mkdata/file_writer.h"
#include "tools/mkdata/language_table.h"
#include "tools/mkdata/movie_data.h"
#include "tools/mkdata/sound_data.h"

// Makes the directory, then writes the data, sounds, movies and text table in turn. It returns 2
// for wrong usage and 1 for any failure.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkdata DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // A directory that already exists is no error, so the tool can be run again over its own
    // output.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "mkdata: cannot make %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    // The chain stops at the first writer that fails, leaving the files written so far in place.
    if (!tools::WriteDemoData(dir) || !tools::WriteSoundData(dir) || !tools::WriteMovieData(dir)) return 1;
    const std::vector<uint8_t> texts = tools::BuildLanguageTable();
    if (texts.empty()) {
        std::fprintf(stderr, "mkdata: the text table could not be built\n");
        return 1;
    }
    return tools::WriteDataFile(dir, "language.gtf", texts) ? 0 : 1;
}

// contact_sheet DATA OUT.png [options]: every frame of DATA's sprite sets on
// one picture, for looking at the art.
//   --sets 19,20       only these sets (ids 4-40)
//   --frames 0-43      only these frames
//   --pick 19:0,20:48  these frames side by side instead of whole sets
//   --ground grass|water|black, --terrain 0-6 (whose tiles)
//   --owner 2 | --owner all     owner colours (all: players 1-7 in turn)
//   --translucent      frames blended as the translucent effects are drawn
//   --scale 2
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "tools/contact_sheet/contact_sheet.h"
#include "tools/contact_sheet/png_writer.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: contact_sheet DATA OUT.png [--sets A,B] [--frames A-B] [--pick SET:FRAME,...]\n"
                 "       [--ground grass|water|black] [--terrain T] [--owner P|all] [--translucent] [--scale N]\n");
    return 2;
}

bool ParseInt(std::string_view s, int& out) {
    char* end = nullptr;
    const std::string text(s);
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < -1000000 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    tools::SheetOptions options;
    for (int i = 3; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string_view value = hasValue ? argv[i + 1] : "";
        if (arg == "--translucent") {
            options.translucent = true;
            continue;
        }
        if (!hasValue) return Usage();
        ++i;
        if (arg == "--sets") {
            std::stringstream list{std::string(value)};
            for (std::string item; std::getline(list, item, ',');) {
                int id = 0;
                if (!ParseInt(item, id)) return Usage();
                options.sets.push_back(id);
            }
        } else if (arg == "--pick") {
            std::stringstream list{std::string(value)};
            for (std::string item; std::getline(list, item, ',');) {
                const size_t colon = item.find(':');
                int id = 0, frame = 0;
                if (colon == std::string::npos || !ParseInt(item.substr(0, colon), id) ||
                    !ParseInt(item.substr(colon + 1), frame))
                    return Usage();
                options.picks.emplace_back(id, frame);
            }
        } else if (arg == "--frames") {
            const size_t dash = value.find('-');
            if (dash == std::string_view::npos) {
                if (!ParseInt(value, options.firstFrame)) return Usage();
                options.lastFrame = options.firstFrame;
            } else if (!ParseInt(value.substr(0, dash), options.firstFrame) ||
                       !ParseInt(value.substr(dash + 1), options.lastFrame)) {
                return Usage();
            }
        } else if (arg == "--ground") {
            if (value == "grass") {
                options.ground = tools::SheetOptions::Ground::Grass;
            } else if (value == "water") {
                options.ground = tools::SheetOptions::Ground::Water;
            } else if (value == "black") {
                options.ground = tools::SheetOptions::Ground::Black;
            } else {
                return Usage();
            }
        } else if (arg == "--terrain") {
            if (!ParseInt(value, options.terrainSet) || options.terrainSet < 0 || options.terrainSet > 6)
                return Usage();
        } else if (arg == "--owner") {
            options.owners.clear();
            if (value == "all") {
                for (int p = 1; p <= 7; ++p) options.owners.push_back(p);
            } else {
                int p = 0;
                if (!ParseInt(value, p) || p < 0 || p > 7) return Usage();
                options.owners.push_back(p);
            }
        } else if (arg == "--scale") {
            if (!ParseInt(value, options.scale) || options.scale < 1 || options.scale > 8) return Usage();
        } else {
            return Usage();
        }
    }
    std::string error;
    const std::optional<tools::Canvas> sheet = tools::BuildContactSheet(argv[1], options, error);
    if (!sheet) {
        std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
        return 1;
    }
    const std::vector<uint8_t> palette = *tools::DataPalette(argv[1]);
    const std::vector<uint8_t> png = tools::PalettePng(*sheet, std::span<const uint8_t, 768>(palette.data(), 768));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %d x %d\n", argv[2], sheet->Width(), sheet->Height());
    return 0;
}

// The demo data set's picture and map files by name, each from its own maker, written on several threads.
#include "tools/mkdata/demo_data.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <stdexcept>
#include <thread>

#include "platform/sprite_set.h"
#include "tools/mkdata/anim_writer.h"
#include "tools/mkdata/art_palette.h"
#include "tools/mkdata/art_screens.h"
#include "tools/mkdata/art_sets.h"
#include "tools/mkdata/file_writer.h"
#include "tools/mkdata/fst_writer.h"
#include "tools/mkdata/map_data.h"
#include "tools/mkdata/palette_writer.h"
#include "tools/mkdata/terrain_tiles.h"

namespace tools {
namespace {

using Maker = std::function<std::vector<uint8_t>()>;

// Name -> maker, in the order the set is written.
const std::vector<std::pair<std::string, Maker>>& Makers() {
    // The list is built on the first call and shared by every later one. Building it makes no
    // picture or map: each entry holds a callable that does the work when it is invoked.
    static const std::vector<std::pair<std::string, Maker>> makers = [] {
        std::vector<std::pair<std::string, Maker>> m;
        m.emplace_back("fnt1\\knight.pal", [] { return PaletteFileBytes(GamePaletteDesign()); });
        m.emplace_back("fst\\title.pal", [] { return PaletteFileBytes(TitlePaletteDesign()); });
        // The id is captured by value because the maker runs long after this loop has ended.
        for (int id = SPR_DEFAULT1; id < SpriteSetCount; ++id)
            m.emplace_back(SpriteFileName(id), [id] { return SpriteSetById(id).Bytes(); });
        // Sets 0 to 2 give three sheets each and sets 3 to 6 give four, so 9 + 16 = 25 entries.
        for (int set = 0; set <= 6; ++set)
            for (int sheet = 0; sheet < 4; ++sheet) {
                // Sets 0-2 load their third sheet a second time as the fourth.
                if (sheet == 3 && set <= 2) continue;
                m.emplace_back(terrain::TerrainSheetName(set, sheet),
                               [set, sheet] { return TerrainSheet(set, sheet).Bytes(); });
            }
        m.emplace_back("ani\\ani.anm", [] { return AnimationFileBytes(TitleAnimationFrames()); });
        const std::vector<std::pair<std::string, std::function<Canvas()>>> screens{
            {"fst\\title.fst", TitleScreen},
            {"fst\\brief1.fst", [] { return BriefingScreen(1); }},
            {"fst\\brief2.fst", [] { return BriefingScreen(2); }},
            {"fst\\save.fst", SaveScreen},
            {"fst\\setgame.fst", SetGameScreen},
            {"fst\\option1.fst", [] { return OptionScreen(false); }},
            {"fst\\option2.fst", [] { return OptionScreen(true); }},
            {"fst\\win1.fst", [] { return WinScreen(0); }},
            {"fst\\win2.fst", [] { return WinScreen(1); }},
            {"fst\\lose.fst", LoseScreen},
            {"fst\\staff.fst", StaffScreen},
            {"fst\\Result.fst", ResultScreen},
        };
        // The drawing function is copied into the maker, since `screens` is gone once this
        // initializer returns.
        for (const auto& screen : screens)
            m.emplace_back(screen.first, [draw = screen.second] { return FstFileBytes(draw()); });
        for (int nation = 1; nation <= 2; ++nation)
            for (int mode = 1; mode <= 3; ++mode) {
                // Indexed by mode - 1: nation 1 with mode 2 gives "fst\pannel12.fst", made for
                // height 600.
                static constexpr int Heights[] = {480, 600, 768};
                const int height = Heights[mode - 1];
                m.emplace_back("fst\\pannel" + std::to_string(nation) + std::to_string(mode) + ".fst",
                               [nation, height] { return FstFileBytes(PanelPicture(nation, height)); });
            }
        for (const std::string& name : maps::MapFileNames())
            m.emplace_back(name, [name] { return maps::MapFileBytes(name); });
        return m;
    }();
    return makers;
}

}  // namespace

std::vector<std::string> DemoDataNames() {
    std::vector<std::string> names;
    for (const auto& [name, make] : Makers()) names.push_back(name);
    return names;
}

std::vector<uint8_t> DemoDataFile(const std::string& name) {
    // The name must match exactly, backslashes and letter case included. Only the matching maker
    // runs, and whatever it throws passes to the caller.
    for (const auto& [n, make] : Makers())
        if (n == name) return make();
    throw std::invalid_argument("no demo file " + name);
}

bool WriteDemoData(const std::filesystem::path& dir) {
    // Fetched before the threads start, so they all read one finished list.
    const auto& makers = Makers();
    // The files are independent, so they are made on several threads; each
    // one's bytes depend on nothing but its name.
    std::atomic<size_t> next{0};
    // Once this turns false no thread takes another file; those already being made are finished,
    // and files already written stay on disk.
    std::atomic<bool> ok{true};
    auto work = [&] {
        // The atomic increment gives each index to one thread, so no file is made twice. At the
        // end every thread may step past the size once, which the bound check absorbs.
        for (size_t i = next++; i < makers.size() && ok; i = next++) {
            const auto& [name, make] = makers[i];
            // An exception leaving a thread's function would terminate the program, so it becomes
            // a message and a false result here.
            try {
                const std::vector<uint8_t> bytes = make();
                if (!WriteDataFile(dir, name, bytes)) ok = false;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "mkdata: %s: %s\n", name.c_str(), e.what());
                ok = false;
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1; 16 is cut to
    // 8.
    const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread does a share itself; with one thread the
    // pool stays empty.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // The threads use `next`, `ok` and `makers` by reference, so all must end before this function
    // returns, and only then is `ok` final.
    for (std::thread& t : pool) t.join();
    return ok;
}

}  // namespace tools

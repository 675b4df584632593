// The demo data set as the game reads it: every file loads with the game's
// own loaders, every frame any part of the game asks for is there and reads
// back whole, and two runs write the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/fst_image.h"
#include "platform/palette.h"
#include "platform/sprite_set.h"
#include "platform/title_anim.h"
#include "tests/support/temp_files.h"
#include "tests/tools/mkdata/frame_reading.h"
#include "tools/mkdata/art_palette.h"
#include "tools/mkdata/demo_data.h"
#include "tools/mkdata/frame_sizes.h"
#include "tools/mkdata/terrain_tiles.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A game file name as a path below the data folder.
std::string Relative(std::string name) {
    // The name comes in by value, so swapping the separators changes a copy. Without the swap a
    // name such as fst\title.pal would count as one file name rather than a folder and a file.
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// Turns the game's name for a file into a path that can be opened: fnt1\knight.pal becomes
// fnt1/knight.pal below TOVAN_DATA_DIR.
std::string OnDisk(const std::string& name) { return (fs::path(TOVAN_DATA_DIR) / Relative(name)).string(); }

// A file that cannot be opened gives an empty vector rather than an error, because the stream
// iterator then starts at its end. A caller notices only when it compares the contents.
Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file below `dir`, by its name relative to it.
std::map<std::string, Bytes> Files(const fs::path& dir) {
    // A directory is walked in no fixed order. Keying by relative path sorts the entries, so two
    // folders with the same contents give equal maps wherever they lie.
    std::map<std::string, Bytes> out;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) out[fs::relative(entry.path(), dir).string()] = ReadAll(entry.path());
    // Only regular files are entered, so an empty subfolder leaves no trace in the map.
    return out;
}

// Takes the name with the game's backslash, before Relative changes it; a name with '/' would not
// match. The palettes in the same folder are left out because they are not sprite sets.
bool IsSpriteSet(const std::string& name) { return name.starts_with("fnt1\\") && !name.ends_with(".pal"); }

// The sets 0-40 of a terrain sheet or an ordinary set, read by the game.
SpriteSet LoadSet(const std::string& name) {
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one. A failed load is reported, yet the caller still gets the set and carries on.
    SpriteSet set;
    EXPECT_EQ(LoadSprite(OnDisk(name).c_str(), &set), 1) << name;
    return set;
}

// Both ends belong to the range, so {25, 25} is the single frame 25 and {0, 18} is nineteen
// frames.
struct Range {
    int first, last;
};

// Every frame each part of the game draws, by set.
const std::map<int, std::vector<Range>>& RequiredFrames() {
    // Built on the first call and shared afterwards. FramesOf calls this function twice and
    // compares iterators from the two calls, which is valid only because both calls return the
    // same map.
    static const std::map<int, std::vector<Range>> frames = {
        {SPR_DEFAULT1,
         {{0, 18}, {25, 25}, {40, 47}, {100, 116}, {140, 142}, {160, 162}, {180, 229}, {240, 249}, {260, 285}}},
        {SPR_DEFAULT2, {{0, 199}, {200, 209}, {220, 229}, {240, 249}, {260, 269}, {280, 289}}},
        {SPR_CURSOR, {{0, 1}, {5, 5}, {7, 7}, {20, 35}, {40, 51}}},
        {SPR_MOUSE,
         {{0, 7},     {20, 27},   {40, 46},   {50, 50},   {60, 60},   {63, 63},   {69, 72},   {74, 77},   {80, 82},
          {84, 86},   {100, 103}, {120, 135}, {140, 147}, {149, 156}, {160, 167}, {169, 176}, {180, 182}, {189, 196},
          {200, 207}, {220, 221}, {224, 224}, {227, 241}, {244, 244}, {250, 269}, {280, 290}}},
        {SPR_RAIN, {{0, 239}, {280, 297}}},
        {SPR_FIRE,
         {{0, 8},
          {10, 18},
          {20, 28},
          {40, 48},
          {50, 58},
          {60, 68},
          {70, 78},
          {80, 88},
          {130, 137},
          {140, 148},
          {150, 158},
          {183, 203},
          {205, 209},
          {212, 251},
          {260, 286}}},
        {SPR_FIRE96, {{0, 7}}},
        {SPR_EXP,
         {{0, 49},
          {60, 69},
          {80, 129},
          {140, 149},
          {160, 203},
          {206, 217},
          {220, 223},
          {226, 237},
          {240, 251},
          {260, 271},
          {280, 291}}},
        {SPR_PORTRAIT, {{0, 18}, {22, 23}, {30, 43}, {50, 84}, {95, 95}}},
        {SPR_BUILD1,
         {{0, 9}, {20, 28}, {40, 49}, {60, 63}, {67, 69}, {80, 91}, {100, 111}, {120, 131}, {181, 186}, {200, 206}}},
        {SPR_BUILD2,
         {{0, 17},
          {20, 37},
          {40, 57},
          {80, 97},
          {100, 117},
          {120, 137},
          {140, 151},
          {160, 171},
          {180, 197},
          {200, 217},
          {220, 237},
          {240, 257},
          {260, 277},
          {280, 297}}},
        {SPR_BUILD5,
         {{0, 17},
          {20, 37},
          {40, 57},
          {60, 77},
          {80, 97},
          {100, 117},
          {138, 139},
          {180, 197},
          {200, 217},
          {220, 237},
          {240, 251},
          {260, 271},
          {280, 291}}},
        {SPR_FARMER, {{0, 119}, {128, 151}, {160, 183}}},
        {SPR_ARCHER, {{0, 43}, {48, 91}, {96, 187}}},
        {SPR_FOOTMAN, {{0, 43}, {48, 91}}},
        {SPR_BUDA, {{0, 43}, {48, 91}, {96, 139}, {144, 187}}},
        {SPR_TANK, {{0, 22}, {26, 48}, {52, 74}, {78, 100}, {104, 126}}},
        {SPR_SHIP3, {{24, 41}}},
        {SPR_FLY1, {{0, 17}, {24, 41}}},
        {SPR_FLY3, {{0, 17}, {24, 41}}},
        {SPR_GENERAL, {{0, 43}, {48, 91}}},
        {SPR_BULL, {{0, 95}}},
    };
    return frames;
}

// The decorations' bodies and shadows: first frame and size in cells, 20
// frames to a sheet row; then the animated ones, every step.
std::vector<Range> TreeFrames() {
    // A picture that covers several cells: `first` is the frame of its top left cell, and w and h
    // count cells, not pixels.
    struct Block {
        int first, w, h;
    };
    // Bodies and shadows are separate blocks with their own shapes, so a block's size cannot be
    // worked out from its neighbour's.
    const std::vector<Block> blocks = {
        {33, 2, 3},  {70, 3, 1},  {104, 3, 4}, {140, 4, 1}, {0, 2, 2},   {2, 3, 3},   {62, 2, 2},  {40, 1, 2},
        {61, 1, 1},  {80, 1, 2},  {101, 2, 1}, {5, 2, 3},   {65, 2, 2},  {7, 2, 2},   {182, 2, 3}, {200, 2, 2},
        {186, 2, 3}, {204, 2, 2}, {251, 2, 3}, {268, 3, 2}, {255, 2, 3}, {273, 2, 2}, {15, 3, 3},  {75, 3, 2},
        {18, 2, 2},  {58, 2, 1},  {11, 2, 2},  {51, 2, 1},  {188, 1, 2}, {228, 2, 1}, {190, 1, 2}, {230, 2, 1},
        {192, 1, 2}, {232, 2, 1}, {111, 3, 3}, {128, 3, 2}, {117, 2, 3}, {134, 3, 2}, {176, 2, 2}, {174, 2, 2},
        {216, 2, 2}, {214, 2, 2}, {240, 8, 1}, {260, 8, 2},
    };
    std::vector<Range> out;
    // Each row of cells becomes one range, 20 frames after the row above. {33, 2, 3} gives 33-34,
    // 53-54 and 73-74; {260, 8, 2} gives 260-267 and 280-287.
    for (const Block& b : blocks)
        for (int r = 0; r < b.h; ++r) out.push_back({b.first + 20 * r, b.first + 20 * r + b.w - 1});
    return out;
}

// Gives the frames that must exist in one set. The sets that share a list with others are settled
// first, and only then is the table searched. The ranges may come in any order or overlap, since
// the caller gathers them in a set.
std::vector<Range> FramesOf(int id) {
    if (id == SPR_TREE) return TreeFrames();
    // Both building sets must hold the same frames, so a change to the SPR_BUILD2 entry changes
    // what is required of SPR_BUILD3 too.
    if (id == SPR_BUILD3) return FramesOf(SPR_BUILD2);
    // These sets need just frames 0-17. SPR_SHIP3, SPR_FLY1 and SPR_FLY3 are not among them
    // because their entries in the table ask for 24-41.
    for (int same : {SPR_SHIP1, SPR_SHIP2, SPR_SHIP4, SPR_SHIP5, SPR_SHIP6, SPR_TSHIP, SPR_JSHIP, SPR_TORPEDO, SPR_FLY2,
                     SPR_ADVBOMB, SPR_MISSILE1})
        if (id == same) return {{0, 17}};
    const auto it = RequiredFrames().find(id);
    // A set without an entry requires no frames. The frames it does hold are still decoded and
    // checked.
    return it == RequiredFrames().end() ? std::vector<Range>{} : it->second;
}

// Frames copied as raw blocks rather than decoded.
bool IsRaw(int id, int frame) {
    // Raw frames have no run codes, so a decoder would take a pixel of value 1 for the start of a
    // run. They are checked by size alone, and a frame that becomes raw or stops being raw has to
    // be changed here too.
    return (id == SPR_DEFAULT1 && (frame == 0 || (frame >= 40 && frame <= 47))) || (id == SPR_PORTRAIT && frame == 95);
}

// Sets drawn by the blitters that take code 2 as a shadow.
bool HasShadowCodes(int id) { return id >= SPR_SHIP1 && id <= SPR_TORPEDO; }

TEST(DemoData, WritesEveryFileWithTheNameTheGameOpens) {
    // The keys use '/' and the spelling found on disk, so the lookups below are exact, letter case
    // included, as in Result.fst.
    const std::map<std::string, Bytes> files = Files(TOVAN_DATA_DIR);
    for (const std::string& name : tools::DemoDataNames()) EXPECT_TRUE(fs::is_regular_file(OnDisk(name))) << name;
    // These names are written out by hand, so the check does not rest on DemoDataNames alone: a
    // file dropped from both the list and the writer would still be missed here.
    for (const char* name : {"fnt1/build4", "fst/Result.fst", "fnt1/knight.pal", "fst/title.pal", "ani/ani.anm",
                             "fnt1/field13.spr", "fnt1/field74.spr", "fst/pannel23.fst", "language.gtf"})
        EXPECT_EQ(files.count(name), 1u) << name;
    // Asks the game itself which file each set id opens, which ties the written names to the
    // loader's own table.
    for (int id = SPR_DEFAULT1; id < SpriteSetCount; ++id)
        EXPECT_EQ(files.count(Relative(SpriteFileName(id))), 1u) << id;
}

TEST(DemoData, PalettesLoadWithEveryComponentInSixBits) {
    // Each palette file is paired with the design it was written from, so the same checks run on
    // both.
    const std::map<std::string, tools::PaletteBytes> designs{{"fnt1\\knight.pal", tools::GamePaletteDesign()},
                                                             {"fst\\title.pal", tools::TitlePaletteDesign()}};
    for (const auto& [name, design] : designs) {
        // 256 entries of three bytes each make 768.
        EXPECT_EQ(fs::file_size(OnDisk(name)), 768u) << name;
        std::array<uint8_t, 768> p{};
        ASSERT_EQ(LoadPalette(OnDisk(name).c_str(), p), 1) << name;
        const Bytes raw = ReadAll(OnDisk(name));
        // 63 is the largest value six bits can hold. The check reads the file's own bytes, so it
        // does not depend on what the loader does with them.
        EXPECT_TRUE(std::all_of(raw.begin(), raw.end(), [](uint8_t v) { return v <= 63; })) << name;
        // The loader must hand the bytes over unscaled, and the next check then compares them with
        // the design.
        EXPECT_TRUE(std::equal(p.begin(), p.end(), raw.begin())) << name;
        EXPECT_EQ(p, design) << name;
    }
}

TEST(DemoData, EverySpriteSetLoadsWithItsFixedFrameSize) {
    // This pass goes by file name and so takes in the terrain sheets as well; the pass by id below
    // can also compare frame sizes, which are listed per id.
    for (const std::string& name : tools::DemoDataNames()) {
        if (!IsSpriteSet(name)) continue;
        const SpriteSet set = LoadSet(name);
        EXPECT_EQ(set.header.version, 9) << name;
        // dataSize counts only the bytes after the header: the file's size less
        // sizeof(SpriteHeader).
        EXPECT_EQ(set.header.dataSize, static_cast<int32_t>(fs::file_size(OnDisk(name)) - sizeof(SpriteHeader)))
            << name;
        EXPECT_EQ(std::count(std::begin(set.header.reserved), std::end(set.header.reserved), 0), 40) << name;
    }
    for (int id = SPR_DEFAULT1; id < SpriteSetCount; ++id) {
        const SpriteSet set = LoadSet(SpriteFileName(id));
        EXPECT_EQ(set.header.width, tools::SetFrameSizes[id].width) << id;
        EXPECT_EQ(set.header.height, tools::SetFrameSizes[id].height) << id;
    }
    // The cursor has an upper limit of 32 by 32 on top of its listed size, so changing the list
    // alone cannot make it larger unnoticed.
    const SpriteSet cursor = LoadSet(SpriteFileName(SPR_CURSOR));
    EXPECT_LE(cursor.header.width, 32);
    EXPECT_LE(cursor.header.height, 32);
}

TEST(DemoData, EveryFrameThePartsUseIsThereAndEveryFrameReadsBackWhole) {
    for (int id = SPR_DEFAULT1; id < SpriteSetCount; ++id) {
        // GetFrame takes a set id and not a set, so each set has to be placed in the global table
        // before its frames can be asked for.
        SpriteSets[id] = LoadSet(SpriteFileName(id));
        const SpriteHeader& h = SpriteSets[id].header;
        // The ranges are spread into single frame numbers, which lets the loop below cover the
        // whole table and still know which frames must be filled.
        std::set<int> required;
        for (const Range& r : FramesOf(id))
            for (int f = r.first; f <= r.last; ++f) required.insert(f);
        for (int f = 0; f < SpriteFrameCount; ++f) {
            // Frames never filled have size 0; every used one has bytes.
            if (required.count(f)) {
                EXPECT_TRUE(GetFrame(id, f)) << "set " << id << " frame " << f;
                EXPECT_GT(h.sizes[f], 0) << "set " << id << " frame " << f << " is missing";
            }
            // An unfilled frame that nobody requires is fine. Every filled one is checked from
            // here on, required or not.
            if (h.sizes[f] == 0) continue;
            const auto frame = GetFrame(id, f);
            ASSERT_TRUE(frame) << "set " << id << " frame " << f;
            // A raw frame holds one byte for each pixel, so its size is the whole check.
            if (IsRaw(id, f)) {
                EXPECT_EQ(h.sizes[f], h.width * h.height) << "set " << id << " frame " << f;
                continue;
            }
            const auto d = frame_reading::DecodeFrame(frame->bytes, h.width, h.height);
            ASSERT_TRUE(d) << "set " << id << " frame " << f << " runs out of bytes";
            // The decoder must stop exactly at the recorded size. Using fewer bytes means the
            // frame carries a surplus; using more means it ran on into whatever follows.
            EXPECT_EQ(d->bytesUsed, static_cast<size_t>(h.sizes[f])) << "set " << id << " frame " << f;
            EXPECT_FALSE(d->runCrossedRowEnd) << "set " << id << " frame " << f;
            // Outside the ship range a blitter draws code 2 as a colour instead of a shadow, so no
            // decoded pixel may hold it.
            if (!HasShadowCodes(id)) {
                EXPECT_EQ(std::count(d->pixels.begin(), d->pixels.end(), 2), 0) << "set " << id << " frame " << f;
            }
        }
        // Empties the global slot, so one set is held at a time and later tests do not find old
        // pictures.
        SpriteSets[id] = SpriteSet{};
    }
}

TEST(DemoData, TerrainSheetsHoldRawTilesWithGroundKinds) {
    // The attribute values a tile may have. 11, 12 and 13 are the crop states that the next test
    // steps through, and 10 is the wild crop.
    const std::set<int> kinds{0, 1, 2, 4, 512, 10, 11, 12, 13};
    // Seven terrain sets with four sheets each, 28 sheets in all.
    for (int t = 0; t <= 6; ++t)
        for (int s = 0; s < 4; ++s) {
            const std::string name = tools::terrain::TerrainSheetName(t, s);
            // Every sheet goes through the same slot in turn, since GetFrame can only read from
            // the global table.
            SpriteSets[SPR_FIELD1] = LoadSet(name);
            const SpriteHeader& h = SpriteSets[SPR_FIELD1].header;
            ASSERT_EQ(h.width, 32) << name;
            ASSERT_EQ(h.height, 32) << name;
            // 300 is the full frame table, so a sheet may not leave a single tile unfilled.
            for (int tile = 0; tile < 300; ++tile) {
                ASSERT_TRUE(GetFrame(SPR_FIELD1, tile)) << name << " " << tile;
                // 32 x 32 raw pixels are 1024 bytes; a run-coded tile would nearly always differ
                // in size.
                EXPECT_EQ(h.sizes[tile], 1024) << name << " " << tile;
                EXPECT_EQ(kinds.count(h.attributes[tile]), 1u) << name << " " << tile << " " << h.attributes[tile];
            }
            SpriteSets[SPR_FIELD1] = SpriteSet{};
        }
}

// A field's tile numbers follow the crop rules: what a storm or a worker
// turns a tile into must be a tile of the next state.
TEST(DemoData, FieldTilesFollowTheCropSteps) {
    namespace terrain = tools::terrain;
    // Sets 0-2 keep their crops in blocks of six tiles and are checked for the steps between
    // states. Sets 3-6, further down, use blocks of four.
    for (int t = 0; t <= 2; ++t) {
        const SpriteSet fields = LoadSet(terrain::TerrainSheetName(t, 2));
        const auto& a = fields.header.attributes;
        for (int first : terrain::SproutBlocksLow)
            for (int tile = first; tile < first + 6; ++tile) {
                // A tile in state 11 moves on by 114 to state 12, and then back by 6 to state 13.
                // Tile 30 goes to 144 and then to 138, so moving any one block breaks the step
                // into or out of it.
                EXPECT_EQ(a[tile], 11) << t << " " << tile;
                EXPECT_EQ(a[tile + 114], 12) << "a storm's step from " << tile;
                EXPECT_EQ(a[tile + 114 - 6], 13) << "the next storm's step from " << tile + 114;
            }
        for (int first : terrain::WildCropBlocksLow)
            for (int tile = first; tile < first + 6; ++tile) {
                // Harvesting a wild crop subtracts 6 from the tile number, so the block of six
                // just before each of these must be open land of kind 0.
                EXPECT_EQ(a[tile], 10) << t << " " << tile;
                EXPECT_EQ(a[tile - 6], 0) << "harvested, " << tile << " leaves open land";
            }
    }
    // The edge case the storm rules give: terrain set 1, tile 30 in state 11
    // becomes tile 144 in state 12.
    const SpriteSet set1 = LoadSet(terrain::TerrainSheetName(1, 2));
    EXPECT_EQ(set1.header.attributes[30], 11);
    EXPECT_EQ(set1.header.attributes[144], 12);
    // In these sets only the state of each tile is checked, not the distance from one state's
    // tiles to the next.
    for (int t = 3; t <= 6; ++t) {
        const SpriteSet fields = LoadSet(terrain::TerrainSheetName(t, 2));
        const auto& a = fields.header.attributes;
        struct Table {
            std::array<int, 4> firsts;
            int kind;
        };
        // Each state has four blocks of four tiles, so sixteen tiles are checked for each state in
        // each set.
        for (const Table& table : {Table{terrain::HarvestedHigh, 0}, Table{terrain::SproutHigh, 11},
                                   Table{terrain::GrowingHigh, 12}, Table{terrain::RipeFieldHigh, 13}})
            for (int first : table.firsts)
                for (int tile = first; tile < first + 4; ++tile) EXPECT_EQ(a[tile], table.kind) << t << " " << tile;
    }
}

TEST(DemoData, FogPicturesDarkenTheSidesTheirTableEntryNames) {
    // Frame -> the unexplored sides and corners it stands for.
    enum { N = 1, E = 2, S = 4, W = 8, NW = 16, NE = 32, SE = 64, SW = 128 };
    // Indexed by frame number, each entry a sum of the bits above. Entry 13 is N | SE: the top
    // side and the bottom right corner are dark. Entry 0 is a filler, as the loop starts at frame
    // 1.
    const std::array<int, 19> edges{0,  N,  E,  S,      W,      N | W,  N | E,  S | E,  S | W, NW,
                                    NE, SE, SW, N | SE, S | NE, N | SW, S | NW, W | SE, E | NW};
    struct Spot {
        int mask, x, y;
    };
    // One sample pixel for each side and corner, one pixel in from the edge of the 32 x 32
    // picture. The sides are sampled at the middle, away from the corners.
    const std::array<Spot, 8> spots{
        {{N, 16, 1}, {S, 16, 30}, {W, 1, 16}, {E, 30, 16}, {NW, 1, 1}, {NE, 30, 1}, {SE, 30, 30}, {SW, 1, 30}}};
    SpriteSets[SPR_DEFAULT1] = LoadSet(SpriteFileName(SPR_DEFAULT1));
    // Frame 0 is stored raw and cannot go through DecodeFrame, so the loop begins at 1.
    for (int f = 1; f <= 18; ++f) {
        const auto d = frame_reading::DecodeFrame(GetFrame(SPR_DEFAULT1, f)->bytes, 32, 32);
        ASSERT_TRUE(d);
        for (const Spot& s : spots) {
            // A side also darkens the two corners at its ends.
            const bool named = edges[f] & s.mask || (s.mask == NW && edges[f] & (N | W)) ||
                               (s.mask == NE && edges[f] & (N | E)) || (s.mask == SE && edges[f] & (S | E)) ||
                               (s.mask == SW && edges[f] & (S | W));
            // Compares both ways: a named spot must be 0 and an unnamed one must not. For N | SE
            // the dark spots are the top side, its two corners and the bottom right corner; the
            // other four must be free of 0.
            EXPECT_EQ(d->pixels[s.y * 32 + s.x] == 0, named) << "frame " << f << " spot " << s.x << "," << s.y;
        }
        EXPECT_EQ(d->pixels[16 * 32 + 16], frame_reading::Transparent) << "frame " << f << " keeps its middle clear";
    }
    SpriteSets[SPR_DEFAULT1] = SpriteSet{};
}

// Walking units: the five facing rows differ, a row's steps move, and the
// owner's colours show.
TEST(DemoData, UnitPicturesTurnWalkAndWearTheirOwnersColours) {
    // `walk` is the first frame of a unit's walking pictures; a set may hold several units, each
    // with its own start.
    struct Walker {
        int set, walk;
    };
    const std::vector<Walker> walkers = {
        {SPR_FARMER, 0},  {SPR_FARMER, 48},  {SPR_FARMER, 96},  {SPR_FARMER, 128}, {SPR_FARMER, 160},
        {SPR_ARCHER, 0},  {SPR_ARCHER, 48},  {SPR_ARCHER, 96},  {SPR_ARCHER, 130}, {SPR_ARCHER, 164},
        {SPR_FOOTMAN, 0}, {SPR_FOOTMAN, 48}, {SPR_BUDA, 0},     {SPR_BUDA, 48},    {SPR_BUDA, 96},
        {SPR_BUDA, 144},  {SPR_GENERAL, 0},  {SPR_GENERAL, 48}, {SPR_BULL, 0},     {SPR_BULL, 48},
    };
    // Keeps each set after its first load, because several walkers share a file while the global
    // slot is emptied after every one of them.
    std::map<int, SpriteSet> sets;
    for (const Walker& w : walkers) {
        if (!sets.count(w.set)) sets[w.set] = LoadSet(SpriteFileName(w.set));
        SpriteSets[w.set] = sets[w.set];
        const int width = SpriteSets[w.set].header.width, height = SpriteSets[w.set].header.height;
        // Decodes a frame to plain pixels, so two pictures are compared by what they show and not
        // by their coding.
        auto pixels = [&](int f) {
            return frame_reading::DecodeFrame(GetFrame(w.set, f)->bytes, width, height)->pixels;
        };
        // Takes the first step of each facing. A set drops duplicates, so a size of five proves
        // that no two facings look alike.
        std::set<Bytes, testing_support::BytesLess> rows;
        for (int row = 0; row < 5; ++row) {
            // Four steps to a facing, five facings in sequence: the unit starting at 48 has step 3
            // of row 2 at 48 + 8 + 3 = 59.
            rows.insert(pixels(w.walk + 4 * row));
            std::set<Bytes, testing_support::BytesLess> steps;
            for (int s = 0; s < 4; ++s) steps.insert(pixels(w.walk + 4 * row + s));
            // Two different pictures among the four are enough, so a walk may come back to the
            // same pose between strides.
            EXPECT_GE(steps.size(), 2u) << "set " << w.set << " unit " << w.walk << " row " << row << " does not move";
        }
        EXPECT_EQ(rows.size(), 5u) << "set " << w.set << " unit " << w.walk << " looks the same in two facings";
        const Bytes still = pixels(w.walk);
        // Entries 176-191 are the ones a player's colour table replaces. More than ten such pixels
        // must be in the standing picture, or its owner would be hard to tell.
        EXPECT_GT(std::count_if(still.begin(), still.end(), [](uint8_t v) { return v >= 176 && v <= 191; }), 10)
            << "set " << w.set << " unit " << w.walk << " shows too little of its owner's colour";
        SpriteSets[w.set] = SpriteSet{};
    }
}

TEST(DemoData, FullScreenPicturesLoadAtTheSizesTheScreensDrawThem) {
    struct Case {
        const char* name;
        int width, height;
    };
    // The panels come in three heights, 480, 600 and 768, at the same width of 160; the file
    // name's last digit picks the height.
    for (const Case& c : std::to_array<Case>({{"fst\\title.fst", 640, 480},
                                              {"fst\\brief1.fst", 640, 480},
                                              {"fst\\brief2.fst", 640, 480},
                                              {"fst\\setgame.fst", 640, 480},
                                              {"fst\\win1.fst", 640, 480},
                                              {"fst\\win2.fst", 640, 480},
                                              {"fst\\lose.fst", 640, 480},
                                              {"fst\\staff.fst", 640, 480},
                                              {"fst\\Result.fst", 640, 480},
                                              {"fst\\save.fst", 520, 400},
                                              {"fst\\option1.fst", 400, 280},
                                              {"fst\\option2.fst", 400, 280},
                                              {"fst\\pannel11.fst", 160, 480},
                                              {"fst\\pannel12.fst", 160, 600},
                                              {"fst\\pannel13.fst", 160, 768},
                                              {"fst\\pannel21.fst", 160, 480},
                                              {"fst\\pannel22.fst", 160, 600},
                                              {"fst\\pannel23.fst", 160, 768}})) {
        FstImage image;
        ASSERT_EQ(LoadFst(&image, OnDisk(c.name).c_str()), 1) << c.name;
        EXPECT_EQ(image.header.width, c.width) << c.name;
        EXPECT_EQ(image.header.height, c.height) << c.name;
        // The coding ends exactly where the picture does: no pixel was left
        // to the loader's zero fill.
        const Bytes file = ReadAll(OnDisk(c.name));
        size_t pixels = 0;
        // Counts the pixels from byte 52, where the coding starts. A byte of 192 or more is a run
        // of byte - 192 pixels, and the byte after it is the colour, which at++ steps over. The
        // bytes 200, 7, 5 are eight pixels of 7 and one of 5, nine in all.
        for (size_t at = 52; at < file.size(); ++at) pixels += file[at] >= 192 ? file[at++] - 192 : 1;
        // The cast comes before the product, so the comparison is made in size_t. A total that is
        // too large fails just as one that is too small.
        EXPECT_EQ(pixels, static_cast<size_t>(c.width) * c.height) << c.name;
        FreeFst(&image);
    }
}

TEST(DemoData, TheTitleAnimationLoadsAndFitsAboveTheMenu) {
    TitleAnim anim;
    ASSERT_EQ(LoadAnimation(OnDisk("ani\\ani.anm").c_str(), &anim), 1);
    EXPECT_GE(anim.header.frameCount, 1);
    EXPECT_LE(anim.header.width, 640);
    // The menu needs the rest of the 480 lines, so the animation may take up 400 at the most.
    EXPECT_LE(anim.header.height, 400);
    int32_t sum = 0;
    for (const TitleAnimEntry& e : anim.index) {
        // The entries must lie end to end from offset 0. Sizes of 100 and 50 need offsets 0 and
        // 100, and a total of 150, which the header has to repeat.
        EXPECT_EQ(e.offset, sum);
        sum += e.size;
    }
    EXPECT_EQ(anim.header.totalSize, sum);
    FreeAnimation(&anim);
}

TEST(DemoData, TwoRunsWriteTheSameBytesAsTheBuildDid) {
    // The process id keeps test runs that go on at the same time out of each other's folders.
    const fs::path base = fs::temp_directory_path() / ("tovan_demo_" + std::to_string(getpid()));
    // Neither folder exists yet, so the writer has to create the whole path itself.
    ASSERT_TRUE(tools::WriteDemoData(base / "a"));
    ASSERT_TRUE(tools::WriteDemoData(base / "b"));
    const std::map<std::string, Bytes> a = Files(base / "a"), b = Files(base / "b");
    // Both trees are in memory by now, so the folders can go before the checks and a failed check
    // leaves nothing behind.
    fs::remove_all(base);
    EXPECT_EQ(a.size(), tools::DemoDataNames().size());
    // EXPECT_TRUE on the comparison keeps a failure short; EXPECT_EQ would try to print the
    // contents of both maps.
    EXPECT_TRUE(a == b);
    // mkdata wrote the same pictures into the build's data folder.
    std::map<std::string, Bytes> built = Files(TOVAN_DATA_DIR);
    // Only the files written here are compared, so the build's folder may hold others. A name
    // missing there makes built[name] an empty vector, which differs from any file with contents;
    // this lookup is why the map is not const.
    for (const auto& [name, bytes] : a) EXPECT_TRUE(built[name] == bytes) << name;
}

TEST(DemoData, RefusesAFolderItCannotWriteTo) {
    const fs::path blocker = fs::temp_directory_path() / ("tovan_demo_file_" + std::to_string(getpid()));
    // A plain file stands where a parent folder would be needed, so the write must fail whatever
    // rights the user has. The unnamed stream closes at the end of this statement, before the
    // writer runs.
    std::ofstream(blocker) << "not a folder";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(tools::WriteDemoData(blocker / "data"));
    // A refusal must also say something on stderr; capturing it keeps the expected message out of
    // the test's output.
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    fs::remove(blocker);
}

}  // namespace

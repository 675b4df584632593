/*
 * Checks how sprite files are parsed, loaded, looked up and freed, and how one cursor shape is
 * latched per frame. Sprite files are built in memory, then either parsed directly or written to a
 * temporary directory that DataPath points at for the duration of a test. The loaders put their
 * results in the global SpriteSets and mark them in SpriteLoaded, so the fixture wipes both around
 * each of its tests. Lookups then go through GetFrame, which reads those globals.
 */
#include "platform/sprite_set.h"
#include "platform/cursor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/platform_state.h"
#include "tests/support/temp_files.h"

using testing_support::AppendBytes;
using testing_support::TempDir;

namespace {

// A .spr file: the header, then the frames one after another, each at the
// offset the header gives.
std::vector<uint8_t> SpriteFile(int32_t width, int32_t height, const std::vector<std::vector<uint8_t>>& frames,
                                int32_t version = SpriteVersion) {
    // Value-initialised, so frame slots without data keep offset, size and attribute 0.
    SpriteHeader h{};
    h.version = version;
    h.width = width;
    h.height = height;
    std::vector<uint8_t> block;
    for (size_t f = 0; f < frames.size(); ++f) {
        // The offset is taken before the append and counts from the start of the block, not of the
        // file: frames of 6 and 5 bytes get offsets 0 and 6, and dataSize 11.
        h.offsets[f] = static_cast<int32_t>(block.size());
        h.sizes[f] = static_cast<int16_t>(frames[f].size());
        h.attributes[f] = static_cast<int32_t>(f + 100);
        block.insert(block.end(), frames[f].begin(), frames[f].end());
    }
    h.dataSize = static_cast<int32_t>(block.size());
    std::vector<uint8_t> file;
    AppendBytes(file, h);
    AppendBytes(file, block);
    return file;
}

// Copies the bytes out rather than casting the pointer, which avoids alignment trouble. The file
// must hold at least a whole header.
SpriteHeader HeaderOf(const std::vector<uint8_t>& file) {
    SpriteHeader h;
    std::memcpy(&h, file.data(), sizeof h);
    return h;
}

// Patches the size in a finished file without touching the block, so header and contents can be
// made to disagree.
void SetDataSize(std::vector<uint8_t>& file, int32_t size) {
    std::memcpy(file.data() + offsetof(SpriteHeader, dataSize), &size, sizeof size);
}

// A set full of leftovers from an earlier load.
SpriteSet StaleSet() {
    SpriteSet s;
    // Nonzero filler makes a loader that fails without clearing its output show up in IsEmpty.
    std::memset(&s.header, 0x5A, sizeof s.header);
    s.data.assign(77, 0x5A);
    return s;
}

// Both halves must be clear: no data bytes, and a header that is zero in each of its bytes.
bool IsEmpty(const SpriteSet& s) {
    static const SpriteHeader zero{};
    return s.data.empty() && std::memcmp(&s.header, &zero, sizeof zero) == 0;
}

class SpriteSetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Ok());
        Reset();
        // Set names are relative, such as fnt1\tank-style paths, so the loaders that work by set
        // id need this prefix to find the test's files.
        DataPath = dir.Prefix();
    }
    void TearDown() override {
        Reset();
        DataPath.clear();
    }
    // Contents and flags are cleared together. A flag left at 1 would make LoadAllSprites skip a
    // set whose data is gone.
    static void Reset() {
        for (SpriteSet& s : SpriteSets) s = SpriteSet{};
        SpriteLoaded.fill(0);
    }
    // Writes a small valid file for every set that has one; the frame's first
    // byte tells the sets apart.
    void WriteEverySet() {
        for (int id = 0; id < SpriteSetCount; ++id)
            if (const char* name = SpriteFileName(id))
                dir.Write(name, SpriteFile(2, 1, {{static_cast<uint8_t>(id), 9}}));
    }
    TempDir dir;
};

TEST_F(SpriteSetTest, LoadsValidFilesExactlyAndRefusesBadOnesEmpty) {
    const std::vector<uint8_t> valid = SpriteFile(3, 2, {{5, 6, 7, 8, 9, 10}, {1, 3, 4, 4, 4}});
    std::vector<uint8_t> version8 = valid;
    version8[0] = 8;
    // One byte less than the 3,060-byte header.
    std::vector<uint8_t> shortHeader(valid.begin(), valid.begin() + 3059);
    std::vector<uint8_t> negative = valid;
    SetDataSize(negative, -1);
    std::vector<uint8_t> huge = valid;
    // One past the largest accepted size.
    SetDataSize(huge, SpriteDataCap + 1);
    std::vector<uint8_t> truncated = valid;
    SetDataSize(truncated, 40);  // the block has 11 bytes, the header says 40
    std::vector<uint8_t> longer = valid;
    longer.insert(longer.end(), {0xAB, 0xCD, 0xEF});
    // Longer than a header, so it has to be refused for its contents and not for its length. The
    // formula gives the same bytes on each run.
    std::vector<uint8_t> garbage(4000);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);

    struct Case {
        const char* name;
        // A reference, so the vectors above must outlive the table; this is why the empty file has
        // a named variable too.
        const std::vector<uint8_t>& bytes;
        int want;
        std::vector<uint8_t> wantData;
    };
    const std::vector<uint8_t> block(valid.begin() + 3060, valid.end());
    std::vector<uint8_t> padded = block;
    // The 11 bytes present are followed by 29 zeros to reach the 40 the header promises.
    padded.resize(40, 0);
    const std::vector<uint8_t> nothing;
    for (const Case& c : std::vector<Case>{
             {"valid", valid, 1, block},
             {"version 8", version8, 0, {}},
             {"header of 3,059 bytes", shortHeader, 0, {}},
             {"data size -1", negative, 0, {}},
             {"data size above the cap", huge, 0, {}},
             {"short block is padded with zeros", truncated, 1, padded},
             {"bytes past the block are not read", longer, 1, block},
             {"garbage", garbage, 0, {}},
             {"empty file", nothing, 0, {}},
         }) {
        const std::string path = dir.Write("fnt1\\case.spr", c.bytes);
        // Each case goes through the file loader and the in-memory parser, and both must agree on
        // result and contents.
        SpriteSet loaded = StaleSet();
        EXPECT_EQ(LoadSprite(path.c_str(), &loaded), c.want) << c.name;
        SpriteSet parsed = StaleSet();
        EXPECT_EQ(ParseSprite(c.bytes, parsed), c.want) << c.name;
        for (const SpriteSet* s : {&loaded, &parsed}) {
            if (c.want == 0) {
                EXPECT_TRUE(IsEmpty(*s)) << c.name;
                continue;
            }
            // Refused cases have already left the loop body, so the input here is long enough for
            // HeaderOf.
            SpriteHeader want = HeaderOf(c.bytes);
            EXPECT_EQ(std::memcmp(&s->header, &want, sizeof want), 0) << c.name;
            EXPECT_EQ(s->data, c.wantData) << c.name;
        }
    }
}

TEST_F(SpriteSetTest, MissingFileLeavesTheSetEmpty) {
    SpriteSet s = StaleSet();
    EXPECT_EQ(LoadSprite(dir.PathOf("fnt1\\none.spr").c_str(), &s), 0);
    EXPECT_TRUE(IsEmpty(s));
    EXPECT_EQ(LoadSprite(nullptr, &s), 0);
    EXPECT_EQ(LoadSprite("x", nullptr), 0);
}

TEST_F(SpriteSetTest, GetFrameAnswersOnlyFramesInsideTheBlock) {
    // Frame 0 takes bytes 0 to 2 and frame 1 bytes 3 and 4.
    ASSERT_EQ(ParseSprite(SpriteFile(4, 2, {{10, 11, 12}, {20, 21}}), SpriteSets[SPR_TREE]), 1);
    SpriteSets[SPR_TREE].header.offsets[7] = -1;
    SpriteSets[SPR_TREE].header.offsets[8] = 5;  // the block is 5 bytes
    SpriteSets[SPR_TREE].header.offsets[9] = 4;  // its last byte

    auto frame = GetFrame(SPR_TREE, 1);
    ASSERT_TRUE(frame);
    EXPECT_EQ(std::vector<uint8_t>(frame->bytes.begin(), frame->bytes.end()), (std::vector<uint8_t>{20, 21}));
    EXPECT_EQ(frame->width, 4);
    EXPECT_EQ(frame->height, 2);
    ASSERT_TRUE(GetFrame(SPR_TREE, 9));
    // The header gives frame 9 a size of 0, yet one byte is expected: the span runs from the
    // offset to the end of the block and does not follow the sizes table.
    EXPECT_EQ(GetFrame(SPR_TREE, 9)->bytes.size(), 1u);

    struct Case {
        const char* name;
        int set, frame;
    };
    for (auto [name, set, f] : std::to_array<Case>({
             {"set 41", SpriteSetCount, 0},
             {"set -1", -1, 0},
             {"set never loaded", SPR_RAIN, 0},
             {"frame -1", SPR_TREE, -1},
             {"frame 300", SPR_TREE, SpriteFrameCount},
             {"negative offset", SPR_TREE, 7},
             {"offset at the end of the block", SPR_TREE, 8},
         }))
        EXPECT_FALSE(GetFrame(set, f)) << name;

    struct SizeCase {
        int32_t width, height;
        bool want;
    };
    // Width and height must each lie in 1 to 1024. The 1024x1024 case passes with a 5-byte block,
    // so a frame's area is not checked against its data, and callers must respect the length of
    // bytes.
    for (auto [w, h, want] : std::to_array<SizeCase>({
             {0, 2, false},
             {4, 0, false},
             {1025, 2, false},
             {4, 1025, false},
             {-3, 2, false},
             {1024, 1024, true},
             {1, 1, true},
         })) {
        SpriteSets[SPR_TREE].header.width = w;
        SpriteSets[SPR_TREE].header.height = h;
        EXPECT_EQ(GetFrame(SPR_TREE, 0).has_value(), want) << w << "x" << h;
    }

    FreeSprite(&SpriteSets[SPR_TREE]);
    EXPECT_TRUE(IsEmpty(SpriteSets[SPR_TREE]));
    // The last size case left a valid 1x1 header, so this refusal comes from the freeing.
    EXPECT_FALSE(GetFrame(SPR_TREE, 0));
}

TEST(SpriteFileNames, EverySetButTheTerrainHasAFileAndBuild4NoExtension) {
    for (int id : {-1, 0, 1, 2, 3, SpriteSetCount}) EXPECT_EQ(SpriteFileName(id), nullptr) << id;
    EXPECT_STREQ(SpriteFileName(SPR_BUILD4), "fnt1\\build4");
    EXPECT_STREQ(SpriteFileName(SPR_DEFAULT1), "fnt1\\default1.spr");
    EXPECT_STREQ(SpriteFileName(SPR_SHIP6), "fnt1\\ship6.spr");
    EXPECT_STREQ(SpriteFileName(SPR_MISSILE1), "fnt1\\missile1.spr");
    for (int id = SPR_DEFAULT1; id < SpriteSetCount; ++id) {
        // Its name lacks the extension that the check below demands.
        if (id == SPR_BUILD4) continue;
        const std::string name = SpriteFileName(id);
        EXPECT_EQ(name.substr(0, 5), "fnt1\\") << id;
        EXPECT_EQ(name.substr(name.size() - 4), ".spr") << id;
    }
}

TEST_F(SpriteSetTest, LoadAllSpritesLoadsTheGameAndInterfaceSetsOnce) {
    WriteEverySet();
    EXPECT_EQ(LoadAllSprites(), 1);
    for (int id = 0; id < SpriteSetCount; ++id) {
        // The cursor's file exists as well, so its absence shows that LoadAllSprites passes it
        // over.
        const bool wanted = id >= SPR_DEFAULT1 && id != SPR_CURSOR;
        EXPECT_EQ(SpriteLoaded[id], wanted ? 1 : 0) << id;
        auto frame = GetFrame(id, 0);
        ASSERT_EQ(frame.has_value(), wanted) << id;
        if (wanted) {
            EXPECT_EQ(frame->bytes[0], id) << id;  // build4 too, with no extension
        }
    }

    // Files replaced now must not be read: the second call opens nothing.
    for (int id = SPR_DEFAULT1; id < SpriteSetCount; ++id) dir.Write(SpriteFileName(id), SpriteFile(2, 1, {{200, 9}}));
    LoadAllSprites();
    for (int id = SPR_DEFAULT1; id < SpriteSetCount; ++id) {
        if (id == SPR_CURSOR) continue;
        auto frame = GetFrame(id, 0);
        ASSERT_TRUE(frame) << id;
        // A reread would give 200, which is no set's id.
        EXPECT_EQ(frame->bytes[0], id) << id;
    }
}

TEST_F(SpriteSetTest, AMissingFileStillCountsAsLoadedAndIsNotLookedForAgain) {
    EXPECT_EQ(LoadAllSprites(), 1);
    for (int id = SPR_DEFAULT1; id < SpriteSetCount; ++id) {
        if (id == SPR_CURSOR) continue;
        EXPECT_EQ(SpriteLoaded[id], 1) << id;
        EXPECT_FALSE(GetFrame(id, 0)) << id;
    }
    // The files exist now, but the flags set by the failed first attempt keep the second call from
    // trying them.
    WriteEverySet();
    LoadAllSprites();
    EXPECT_FALSE(GetFrame(SPR_TANK, 0));
}

TEST_F(SpriteSetTest, InterfaceSetsLoadAtStartUpWithTheCursor) {
    WriteEverySet();
    // If these marks survived, the interface sets could be skipped as already loaded and the other
    // sets would still read 1 below.
    SpriteLoaded.fill(1);  // start-up forgets whatever was marked before
    EXPECT_EQ(LoadInterfaceSprites(), 1);
    for (int id = 0; id < SpriteSetCount; ++id) {
        const bool wanted = id >= SPR_DEFAULT1 && id <= SPR_MOUSE;
        EXPECT_EQ(SpriteLoaded[id], wanted ? 1 : 0) << id;
        EXPECT_EQ(GetFrame(id, 0).has_value(), wanted) << id;
    }
}

TEST_F(SpriteSetTest, FreeingKeepsWhatEachRangeLeavesAlone) {
    WriteEverySet();
    const std::vector<uint8_t> tile = SpriteFile(2, 1, {{3, 3}});
    auto loadEverything = [&] {
        // This has to come first because it resets all flags; run after LoadAllSprites, it would
        // unmark the game sets.
        LoadInterfaceSprites();
        LoadAllSprites();
        for (int id = SPR_FIELD1; id <= SPR_FIELD4; ++id) {
            // The terrain sets have no file name, so they are filled from memory and marked by
            // hand.
            ParseSprite(tile, SpriteSets[id]);
            SpriteLoaded[id] = 1;
        }
    };
    struct Case {
        const char* name;
        int (*free)();
        int keptFirst, keptLast;  // the range still loaded
    };
    // The first row also expects the terrain sets to go, as they lie outside the kept range. In
    // the last row 1 to 0 is an empty range, so nothing may remain.
    for (auto [name, free, keptFirst, keptLast] : std::to_array<Case>({
             {"game sets", FreeGameSprites, SPR_DEFAULT1, SPR_MOUSE},
             {"terrain sets", FreeFieldSprites, SPR_DEFAULT1, SPR_MISSILE1},
             {"all sets", FreeAllSprites, 1, 0},
         })) {
        // Each case starts from a full load, since the one before has freed some sets.
        loadEverything();
        EXPECT_EQ(free(), 1) << name;
        for (int id = 0; id < SpriteSetCount; ++id) {
            const bool kept = id >= keptFirst && id <= keptLast;
            EXPECT_EQ(SpriteLoaded[id], kept ? 1 : 0) << name << " " << id;
            EXPECT_EQ(GetFrame(id, 0).has_value(), kept) << name << " " << id;
        }
    }
}

TEST(CursorLatch, TheFirstShapeOfAFrameWins) {
    ClearCursorLatch();
    LatchCursorShape(3);
    // Ignored, because shape 3 already holds the latch until it is cleared.
    LatchCursorShape(5);
    EXPECT_EQ(Platform.cursorShape, 3);
    EXPECT_EQ(LatchedCursorShape(), 3);
    EXPECT_EQ(CurrentCursorShape().firstFrame, 21);  // the cursor draws the latched shape
    ClearCursorLatch();                              // the next frame
    LatchCursorShape(5);
    LatchCursorShape(7);
    EXPECT_EQ(LatchedCursorShape(), 5);
    // The latch is global and this test has no fixture to reset it, so it is cleared before
    // leaving.
    ClearCursorLatch();
}

}  // namespace

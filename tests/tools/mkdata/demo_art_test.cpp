// What a player must be able to tell apart at 1x in the demo data: every
// foot kind from every other, the two nations' pictures of each kind, and
// which way every vehicle, ship and flyer is heading; and frames that serve
// two uses reading right in both.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/colour_tables.h"
#include "platform/palette.h"
#include "platform/sprite_set.h"
#include "tests/tools/mkdata/frame_reading.h"
#include "tools/mkdata/terrain_tiles.h"

namespace {

using Pixels = std::vector<uint8_t>;

class DemoArt : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (int id = SPR_DEFAULT1; id < SpriteSetCount; ++id) {
            const std::string name = std::filesystem::path(TOVAN_DATA_DIR) / Relative(SpriteFileName(id));
            ASSERT_EQ(LoadSprite(name.c_str(), &sets_[id]), 1) << name;
        }
    }
    static void TearDownTestSuite() { sets_.clear(); }

    static std::string Relative(std::string name) {
        std::replace(name.begin(), name.end(), '\\', '/');
        return name;
    }

    // A frame as it shows, 1 where nothing is drawn.
    static Pixels Frame(int id, int frame) {
        SpriteSet& set = sets_[id];
        std::swap(SpriteSets[id], set);
        const auto f = GetFrame(id, frame);
        std::optional<frame_reading::Decoded> d;
        if (f) d = frame_reading::DecodeFrame(f->bytes, f->width, f->height);
        std::swap(SpriteSets[id], set);
        EXPECT_TRUE(d) << "set " << id << " frame " << frame;
        return d ? d->pixels : Pixels{};
    }
    static int Width(int id) { return sets_[id].header.width; }

    // A terrain tile's pixels.
    static Pixels Tile(int terrainSet, int tile) {
        SpriteSet sheet;
        const std::string name =
            std::filesystem::path(TOVAN_DATA_DIR) / Relative(tools::terrain::TerrainSheetName(terrainSet, 0));
        EXPECT_EQ(LoadSprite(name.c_str(), &sheet), 1) << name;
        const int32_t at = sheet.header.offsets[tile];
        return Pixels(sheet.data.begin() + at, sheet.data.begin() + at + 32 * 32);
    }

    static std::map<int, SpriteSet> sets_;
};
std::map<int, SpriteSet> DemoArt::sets_;

// Pixels that differ between two pictures of the same size, a drawn pixel
// against a clear one counting as well as two colours.
int Difference(const Pixels& a, const Pixels& b) {
    int n = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
    return n;
}

int Drawn(const Pixels& a) {
    return static_cast<int>(
        std::count_if(a.begin(), a.end(), [](uint8_t v) { return v != frame_reading::Transparent; }));
}

Pixels Mirrored(const Pixels& a, int width) {
    Pixels out(a.size());
    const int height = static_cast<int>(a.size()) / width;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out[y * width + width - 1 - x] = a[y * width + x];
    return out;
}

struct FootKind {
    const char* name;
    int set, walk;
};

// Every foot kind's first walking frame (standing, facing south).
const std::vector<FootKind>& FootKinds() {
    static const std::vector<FootKind> kinds{
        {"farmer", SPR_FARMER, 0},      {"farmer", SPR_FARMER, 48},     {"mine layer", SPR_FARMER, 96},
        {"conqueror", SPR_FARMER, 128}, {"conqueror", SPR_FARMER, 160}, {"archer", SPR_ARCHER, 0},
        {"archer", SPR_ARCHER, 48},     {"gunner", SPR_ARCHER, 96},     {"gunner", SPR_ARCHER, 130},
        {"recruit", SPR_ARCHER, 164},   {"footman", SPR_FOOTMAN, 0},    {"footman", SPR_FOOTMAN, 48},
        {"heal caster", SPR_BUDA, 0},   {"heal caster", SPR_BUDA, 48},  {"war caster", SPR_BUDA, 96},
        {"war caster", SPR_BUDA, 144},
    };
    return kinds;
}

// About a third of a figure's pixels: a weapon and a headwear apart at the least.
constexpr int KindsApart = 100;
// The two nations' marks (a sash against a yoke and belt, and the marks on
// headwear and shields) at the least.
constexpr int NationsApart = 24;

TEST_F(DemoArt, NoTwoFootKindsLookAlikeFacingSouth) {
    const std::vector<FootKind>& kinds = FootKinds();
    for (size_t i = 0; i < kinds.size(); ++i)
        for (size_t j = i + 1; j < kinds.size(); ++j) {
            const int d = Difference(Frame(kinds[i].set, kinds[i].walk), Frame(kinds[j].set, kinds[j].walk));
            if (std::string(kinds[i].name) == kinds[j].name) {
                EXPECT_GE(d, NationsApart) << "the two nations' " << kinds[i].name << "s";
            } else {
                EXPECT_GE(d, KindsApart) << kinds[i].name << " (" << kinds[i].set << ":" << kinds[i].walk << ") and "
                                         << kinds[j].name << " (" << kinds[j].set << ":" << kinds[j].walk << ")";
            }
        }
}

// The two nations' pictures of the kinds both have, frame by frame: walking
// in every facing, attacking and dying.
TEST_F(DemoArt, TheTwoNationsDifferInEveryPictureOfAKindBothHave) {
    struct Pair {
        const char* name;
        int set, first0, first1, count;
    };
    for (const Pair& p : std::to_array<Pair>({
             {"farmer", SPR_FARMER, 0, 48, 48},
             {"conqueror", SPR_FARMER, 128, 160, 24},
             {"archer", SPR_ARCHER, 0, 48, 44},
             {"gunner", SPR_ARCHER, 96, 130, 34},
             {"footman", SPR_FOOTMAN, 0, 48, 44},
             {"heal caster", SPR_BUDA, 0, 48, 44},
             {"war caster", SPR_BUDA, 96, 144, 44},
             {"horseman", SPR_GENERAL, 0, 48, 44},
             {"bull cart", SPR_BULL, 0, 48, 48},
             {"cannon tank hull", SPR_TANK, 52, 104, 14},
             {"cannon tank turret", SPR_TANK, 66, 118, 9},
         }))
        for (int k = 0; k < p.count; ++k) {
            const Pixels a = Frame(p.set, p.first0 + k), b = Frame(p.set, p.first1 + k);
            EXPECT_GE(Difference(a, b), std::min(NationsApart, Drawn(a) / 4)) << p.name << " frame " << k;
        }
}

struct Facings {
    const char* name;
    int set;
    std::vector<int> frames;  // by direction 0 (south) to 8 (north); the game mirrors 9-15
};

// The frames by direction of a set laid out as the five rows (south to
// north) and then the four directions between them.
std::vector<int> RowsThenBetween(int first) {
    return {first, first + 5, first + 1, first + 6, first + 2, first + 7, first + 3, first + 8, first + 4};
}
std::vector<int> InOrder(int first) {
    std::vector<int> out;
    for (int d = 0; d <= 8; ++d) out.push_back(first + d);
    return out;
}
std::vector<int> TankHull(int hull, int between) {
    return {hull, between, hull + 2, between + 1, hull + 4, between + 2, hull + 6, between + 3, hull + 8};
}

std::vector<Facings> Machines() {
    std::vector<Facings> out;
    for (const auto& [name, hull, between, turret] :
         std::to_array<std::tuple<const char*, int, int, int>>({{"rocket car", 0, 10, 14},
                                                                {"carrier", 26, 36, 40},
                                                                {"cannon tank 1", 52, 62, 66},
                                                                {"launcher", 78, 88, 92},
                                                                {"cannon tank 2", 104, 114, 118}})) {
        out.push_back({name, SPR_TANK, TankHull(hull, between)});
        out.push_back({name, SPR_TANK, InOrder(turret)});
    }
    for (int id : {SPR_SHIP1, SPR_SHIP2, SPR_SHIP4, SPR_SHIP5, SPR_TSHIP, SPR_JSHIP}) {
        out.push_back({"ship (wake)", id, RowsThenBetween(0)});
        out.push_back({"ship (hull)", id, InOrder(9)});
    }
    for (const auto& [name, id, first] : std::to_array<std::tuple<const char*, int, int>>({
             {"covered barge", SPR_SHIP3, 24},
             {"covered barge", SPR_SHIP3, 33},
             {"iron ship", SPR_SHIP6, 0},
             {"iron ship", SPR_SHIP6, 9},
             {"torpedo", SPR_TORPEDO, 0},
             {"rotorcraft", SPR_FLY1, 0},
             {"rotorcraft", SPR_FLY1, 9},
             {"bomber", SPR_FLY1, 24},
             {"bomber", SPR_FLY1, 33},
             {"airship", SPR_FLY2, 0},
             {"airship", SPR_FLY2, 9},
             {"rocket flyer 1", SPR_FLY3, 0},
             {"rocket flyer 1", SPR_FLY3, 9},
             {"rocket flyer 2", SPR_FLY3, 24},
             {"rocket flyer 2", SPR_FLY3, 33},
             {"heavy bomber", SPR_ADVBOMB, 0},
             {"heavy bomber", SPR_ADVBOMB, 9},
         }))
        out.push_back({name, id, RowsThenBetween(first)});
    out.push_back({"missile", SPR_MISSILE1, InOrder(0)});
    return out;
}

TEST_F(DemoArt, EveryMachineLooksDifferentFromItsOppositeFacing) {
    for (const Facings& m : Machines()) {
        const int w = Width(m.set);
        auto facing = [&](int d) {
            return d <= 8 ? Frame(m.set, m.frames[d]) : Mirrored(Frame(m.set, m.frames[16 - d]), w);
        };
        for (int d = 0; d < 8; ++d) {
            const Pixels a = facing(d), b = facing(d + 8);
            // A heading cue: at least a tenth of the picture.
            EXPECT_GE(Difference(a, b), std::max(Drawn(a), Drawn(b)) / 10)
                << m.name << " (set " << m.set << " frame " << m.frames[std::min(d, 16 - d)] << ") facing " << d
                << " and " << d + 8;
        }
    }
}

// Summed 6-bit component differences of two palette entries.
int Distance(uint8_t a, uint8_t b) {
    int d = 0;
    for (int k = 0; k < 3; ++k) d += std::abs(GamePalette[3 * a + k] - GamePalette[3 * b + k]);
    return d;
}

// The pin labels F4-F8 are the top 16 rows of the move marker's first upper
// cells: on their buttons (drawn plain) the key must read, under the
// marker (blended lighter-of-two over the ground) nothing of them may.
TEST_F(DemoArt, PinLabelsReadOnTheirButtonsAndVanishUnderTheMoveMarker) {
    const std::string palette = std::filesystem::path(TOVAN_DATA_DIR) / "fnt1" / "knight.pal";
    ASSERT_EQ(LoadPalette(palette.c_str(), GamePalette), 1);
    BuildColorTables();
    BuildBlendTables();
    // The colours that make up the ground of every terrain set, land and
    // deep water: those covering a tenth of a tile or more (a few scattered
    // pixels cannot spell out a label).
    std::vector<uint8_t> grounds;
    for (int t = 0; t <= 6; ++t)
        for (int tile : {tools::terrain::PlainFirst, tools::terrain::DeepFirst}) {
            const Pixels p = Tile(t, tile);
            for (uint8_t g : p)
                if (std::count(p.begin(), p.end(), g) >= 32 * 32 / 10 &&
                    std::find(grounds.begin(), grounds.end(), g) == grounds.end())
                    grounds.push_back(g);
        }
    ASSERT_GE(grounds.size(), 10u);
    for (int frame = 227; frame <= 234; ++frame) {
        const Pixels label = Frame(SPR_MOUSE, frame);
        std::vector<uint8_t> colours;
        for (int i = 0; i < 32 * 16; ++i)
            if (label[i] != frame_reading::Transparent &&
                std::find(colours.begin(), colours.end(), label[i]) == colours.end())
                colours.push_back(label[i]);
        ASSERT_EQ(colours.size(), 2u) << "frame " << frame << ": a tag and its text";
        // On the button: the text stands out from its tag.
        EXPECT_GE(Distance(colours[0], colours[1]), 25) << "frame " << frame;
        if (frame < 230) continue;
        for (uint8_t g : grounds) {
            const uint8_t tag = BlendPixel(g, colours[0], -1), text = BlendPixel(g, colours[1], -1);
            // At most a faint tint where the water is darkest.
            EXPECT_LE(Distance(tag, text), 10) << "frame " << frame << " on ground " << int{g};
            EXPECT_LE(Distance(tag, g), 8) << "frame " << frame << " on ground " << int{g};
        }
    }
}

// The set-up screen's scroll thumb stacks frames 25-27 (the chimney smoke's
// lower cells) every 3 rows at the track's left edge: nothing else may lie
// in them, or it shows beside and below the thumb.
TEST_F(DemoArt, TheScrollThumbPiecesHoldNothingOutsideTheThumb) {
    for (int frame = 25; frame <= 27; ++frame) {
        const Pixels piece = Frame(SPR_MOUSE, frame);
        int inside = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool drawn = piece[y * 32 + x] != frame_reading::Transparent;
                if (y < 3 && x < 15) {
                    inside += drawn;
                } else {
                    EXPECT_FALSE(drawn) << "frame " << frame << " at " << x << "," << y;
                }
            }
        EXPECT_GE(inside, 39) << "frame " << frame << " holds a whole 13 x 3 piece";
    }
}

// Each explosion, step by step as the effects show them: every step keeps
// at least an eighth of the fullest step's pixels, fading through smoke
// rather than to nothing.
TEST_F(DemoArt, EveryExplosionShowsInEveryStep) {
    struct Sequence {
        const char* name;
        int set;
        std::vector<int> frames;
        bool block;  // 2 x 2 cells from each frame
    };
    auto pairs = [](int base1, int base2, int steps) {
        std::vector<int> out;
        for (int s = 0; s < steps; ++s) out.push_back(s < 10 ? base1 + 2 * s : base2 + 2 * (s - 10));
        return out;
    };
    auto run = [](int first, int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) out.push_back(first + i);
        return out;
    };
    for (const Sequence& seq : std::vector<Sequence>{
             {"explosion 1", SPR_EXP, pairs(0, 40, 15), true},
             {"explosion 2", SPR_EXP, pairs(160, 200, 12), true},
             {"air explosion", SPR_EXP, pairs(80, 120, 15), true},
             {"small explosion 1", SPR_EXP, run(206, 12), false},
             {"small explosion 2", SPR_EXP, run(226, 12), false},
             {"gun blast", SPR_MOUSE, run(100, 4), false},
         }) {
        std::vector<int> drawn;
        for (int f : seq.frames) {
            int n = 0;
            for (int cell : seq.block ? std::vector<int>{0, 1, 20, 21} : std::vector<int>{0})
                n += Drawn(Frame(seq.set, f + cell));
            drawn.push_back(n);
        }
        const int most = *std::max_element(drawn.begin(), drawn.end());
        for (size_t s = 0; s < drawn.size(); ++s)
            EXPECT_GE(drawn[s], most / 8) << seq.name << " step " << s << " (frame " << seq.frames[s] << ")";
    }
}

}  // namespace

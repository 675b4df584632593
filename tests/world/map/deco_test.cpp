/*
 * Exercises map decorations from placement through drawing, animation and freeing, on a small map
 * rebuilt for each test. The fixture swaps the real sprites for frames that encode their own
 * number, so pixels read back from the canvas can be turned into frame names per cell and compared
 * with an expected picture. Tests place a decoration through its factory, by kind number or from
 * the stage list, then look at the slot table, the cell maps and the drawn result. All of this
 * lives in globals, so a test that places something again in the same slot first clears the map,
 * and a decoration drawn once needs its frame ended before it draws again.
 */
#include "world/map/deco.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "os/message_box.h"
#include "platform/colour_tables.h"
#include "platform/sprite_set.h"
#include "tests/support/fixtures.h"
#include "world/map/deco_kinds.h"
#include "world/map/map_layers.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"

using testing_support::Canvas;
using testing_support::Sentinel;

namespace {

using Cell = std::pair<int, int>;
using CellSet = std::set<Cell>;
using Drawing = std::map<Cell, std::string>;

// Sprite frames 32 x 2 that tell their number and set apart on screen: row 0
// has one Ink pixel at column (frame % 32), row 1 at column (frame / 32),
// moved 10 further right in the SPR_MOUSE set. Shadows turn a pixel under
// their marker into Shaded, or InkShaded over a body's marker.
constexpr uint8_t Ink = 100;
constexpr uint8_t Shaded = 200;
constexpr uint8_t InkShaded = 150;
// Row 1 columns below 10 belong to the plain set and those from 10 up to the mouse set, so a
// number reads back correctly only while frame / 32 is below 10, that is, for frames up to 319.
// The highest frame expected here is 294.
constexpr int MouseShift = 10;

// Encodes one 32 pixel row: a 1 followed by a count skips that many pixels, and any other byte is
// a pixel. Column 5 gives 1, 5, 100, 1, 26, which adds up to 5 + 1 + 26 = 32. At columns 0 and 31
// the skip on that side would have length zero and is left out.
void PutMarkerRow(std::vector<uint8_t>& out, int column) {
    if (column > 0) out.insert(out.end(), {1, static_cast<uint8_t>(column)});
    out.push_back(Ink);
    if (column < 31) out.insert(out.end(), {1, static_cast<uint8_t>(31 - column)});
}

// Builds a whole set in which each frame is two marker rows. Frame 70 = 2 * 32 + 6 gets its pixels
// at column 6 of row 0 and column 2 of row 1, or column 12 of row 1 with a shift of 10.
void MakeNumberedSet(int id, int rowOneShift) {
    SpriteSet& set = SpriteSets[id];
    set = SpriteSet{};
    set.header.version = SpriteVersion;
    set.header.width = 32;
    set.header.height = 2;
    for (int f = 0; f < SpriteFrameCount; ++f) {
        // Taken before the frame's rows are appended, so the offset points at the first byte of
        // this frame.
        set.header.offsets[f] = static_cast<int32_t>(set.data.size());
        PutMarkerRow(set.data, f % 32);
        PutMarkerRow(set.data, f / 32 + rowOneShift);
    }
    // Known only once every frame has been appended.
    set.header.dataSize = static_cast<int32_t>(set.data.size());
}

// "b<frame>" for a body picture, "s<frame>" for a shadow, "m" before the
// number for a frame of SPR_MOUSE, "?" for any pixel that fits neither.
std::string FrameName(char what, const std::vector<int>& row0, const std::vector<int>& row1) {
    // No marker in either row means that this layer drew nothing in the cell, which is different
    // from an unreadable picture.
    if (row0.empty() && row1.empty()) return "";
    // A single frame leaves exactly one pixel per row. Two different frames of one layer in the
    // same cell, or a frame cut in half, break that and become "?".
    if (row0.size() != 1 || row1.size() != 1) return "?";
    const bool mouse = row1[0] >= MouseShift;
    // Undoes the encoding: column 6 in row 0 and column 12 in row 1 give 6 + 32 * (12 % 10) = 70
    // from the mouse set, so a shadow is named "sm70".
    return std::string(1, what) + (mouse ? "m" : "") + std::to_string(row0[0] + 32 * (row1[0] % MouseShift));
}

// What each view cell shows; a stray pixel outside every cell's marker rows
// is reported at (-1, -1).
Drawing Drawn(const Canvas& canvas) {
    // Works in two passes: the first looks over the full screen for pixels where no marker can be,
    // the second decodes the two marker rows of each view cell. Cells that show nothing get no
    // entry, so an empty result means an untouched screen.
    Drawing out;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) {
            const bool inView = x >= ViewPixelX && x < ViewPixelX + 32 * ViewWidth && y >= ViewPixelY &&
                                y < ViewPixelY + 32 * ViewHeight;
            // The numbered frames are two pixels high, so only the top two of a cell's 32 rows may
            // change.
            const bool markerRow = inView && (y - ViewPixelY) % 32 < 2;
            if (canvas.At(x, y) != Sentinel && !markerRow) out[{-1, -1}] = "?";
        }
    for (int cy = World.viewY; cy < World.viewY + ViewHeight; ++cy)
        for (int cx = World.viewX; cx < World.viewX + ViewWidth; ++cx) {
            // From map cell to screen pixel: with the corner at (2, 1) and the origin at (160, 0),
            // cell (10, 10) starts at 160 + 32 * 8 = 416 and 32 * 9 = 288.
            const int px = ViewPixelX + 32 * (cx - World.viewX), py = ViewPixelY + 32 * (cy - World.viewY);
            std::vector<int> body[2], shadow[2];
            bool stray = false;
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 32; ++c) {
                    const uint8_t v = canvas.At(px + c, py + r);
                    // An InkShaded pixel counts for both layers, because the two markers can share
                    // a column. SetTree20 puts body frame 176 and shadow frame 174 in one cell,
                    // and both have their row 1 marker at column 5. This relies on the shadow
                    // being drawn after the body; the other way round the body would overwrite the
                    // shadow's marker and the shadow would read as "s?".
                    if (v == Ink || v == InkShaded) body[r].push_back(c);
                    if (v == Shaded || v == InkShaded) shadow[r].push_back(c);
                    if (v != Sentinel && v != Ink && v != Shaded && v != InkShaded) stray = true;
                }
            std::string name = FrameName('b', body[0], body[1]);
            const std::string s = FrameName('s', shadow[0], shadow[1]);
            // A cell with both layers gets one name with the body first, such as "b145 s143";
            // ExpectedDrawing builds its names in the same order.
            if (!s.empty()) name += (name.empty() ? "" : " ") + s;
            if (stray) name += "?";
            if (!name.empty()) out[{cx, cy}] = name;
        }
    return out;
}

// Picks the cells where the given layer appears, either at the start of the name or after the
// space that separates the layers. "b145 s143" therefore counts for both 'b' and 's'.
CellSet CellsShowing(const Drawing& drawing, char what) {
    CellSet out;
    for (const auto& [cell, name] : drawing)
        if (name.front() == what || name.find(std::string(" ") + what) != std::string::npos) out.insert(cell);
    return out;
}

// Both corners are included, so Rect(10, 10, 12, 10) is three cells; a second corner left of or
// above the first gives an empty set.
CellSet Rect(int x1, int y1, int x2, int y2) {
    CellSet out;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) out.insert({x, y});
    return out;
}

constexpr int MapSide = 20;

// Only cells on the map are scanned. Writes outside it don't show up here, which is why the map
// edge test also reads the raw arrays.
CellSet CellsOfSlot(int slot) {
    CellSet out;
    for (int y = 0; y < MapSide; ++y)
        for (int x = 0; x < MapSide; ++x)
            if (GetDecoCell(x, y) == slot) out.insert({x, y});
    return out;
}

// Slot 0 stands for no decoration, so any other number counts, whichever slot it names.
CellSet DecoratedCells() {
    CellSet out;
    for (int y = 0; y < MapSide; ++y)
        for (int x = 0; x < MapSide; ++x)
            if (GetDecoCell(x, y) != 0) out.insert({x, y});
    return out;
}

// Plain land is not blocked, so on a fresh map everything found here was blocked by a decoration.
CellSet BlockedCells() {
    CellSet out;
    for (int y = 0; y < MapSide; ++y)
        for (int x = 0; x < MapSide; ++x)
            if (GetCellAttr(x, y) == ATTR_BLOCKED) out.insert({x, y});
    return out;
}

// Every decoration of the tests stands on a fresh 20 x 20 map of land, all
// explored by the local player, seen through a 14 x 14 view whose corner is
// cell (2, 1), drawn from screen pixel (160, 0).
class DecoField : public ::testing::Test {
  protected:
    // The globals that TearDown puts back are saved before anything is changed.
    void SetUp() override {
        savedShade_ = ShadeTable;
        savedView_ = {ViewPixelX, ViewPixelY, ViewWidth, ViewHeight};
        FreshMap();
        World.viewX = 2;
        World.viewY = 1;
        ViewPixelX = 160;
        ViewPixelY = 0;
        ViewWidth = 14;
        ViewHeight = 14;
        MakeNumberedSet(SPR_TREE, 0);
        MakeNumberedSet(SPR_MOUSE, MouseShift);
        // The table starts as an identity so that shading leaves other values alone; the two
        // entries that turn background and body markers into shadow markers must be set after this
        // loop.
        for (int i = 0; i < 256; ++i) ShadeTable[i] = static_cast<uint8_t>(i);
        ShadeTable[Sentinel] = Shaded;
        ShadeTable[Ink] = InkShaded;
    }
    // Every global the fixture or a test may have changed is put back, since later tests in the
    // same program share them.
    void TearDown() override {
        DeleteAllDecos();
        SpriteSets[SPR_TREE] = SpriteSet{};
        SpriteSets[SPR_MOUSE] = SpriteSet{};
        ShadeTable = savedShade_;
        std::tie(ViewPixelX, ViewPixelY, ViewWidth, ViewHeight) = savedView_;
        Stage = _Stage{};
        World.Reset();
        MapHeader = {};
        RebuildMapRows();
    }

    // Also called inside loops to get an empty slot table and map between cases. The view corner
    // is carried across World.Reset, so a test that has moved the view keeps it; the stage record
    // is not touched and has to be cleared separately.
    static void FreshMap() {
        DeleteAllDecos();
        const int viewX = World.viewX, viewY = World.viewY;
        World.Reset();
        World.viewX = viewX;
        World.viewY = viewY;
        MapHeader = {};
        MapHeader.width = MapSide;
        MapHeader.height = MapSide;
        RebuildMapRows();
        for (int y = 0; y < MapSide; ++y)
            for (int x = 0; x < MapSide; ++x) SetCellLand(x, y);
        Explore(World.localPlayer, true);
    }
    static void Explore(int player, bool explored) {
        // In a fog layer -1 means unexplored and 0 means explored with no unexplored neighbour
        // marked.
        std::fill(std::begin(World.FogMap[player]), std::end(World.FogMap[player]),
                  static_cast<int16_t>(explored ? 0 : -1));
    }
    static void ExploreCell(int player, int x, int y) { World.FogMap[player][CellIndex(x, y)] = 0; }

    // Draw is given no target, so the canvas has to exist before the call. The decoration must not
    // have been drawn already in this frame, or the result is empty.
    static Drawing DrawOnce(_Deco& deco) {
        Canvas canvas(640, 480);
        deco.Draw();
        return Drawn(canvas);
    }

  private:
    std::array<uint8_t, 256> savedShade_{};
    std::tuple<int, int, int, int> savedView_;
};

// The kinds as placed at (10, 10), relative to the placement cell.
struct Block {
    // Offset of the top left cell from the placement cell, then width and height in cells. A dy of
    // -2 with a height of 3 reaches from two rows above down to the placement row.
    int dx, dy, w, h;
};
// The cells that become blocked: one, two or three from the placement cell rightwards, or the
// complete body rectangle.
enum class Blocks { One, Row2, Row3, Body };
struct KindCase {
    int kind;
    const char* name;
    int (*factory)(int, int, int);
    Block body;
    // Frame of the top left cell. The frame number grows by 1 per cell to the right and by 20 per
    // row down, for bodies and shadows alike.
    int bodyFirst;
    Block shadow;  // w 0: none
    int shadowFirst;
    bool mouseShadow;
    Blocks blocks;
};
// Kinds run from 50 to 74 without a gap and in order, so the entry of a kind is at index kind -
// 50. One test relies on this, so a new entry must keep the order.
const std::vector<KindCase> Kinds = {
    {50, "SetTree1", SetTree1, {0, -2, 2, 3}, 33, {-2, 0, 3, 1}, 70, false, Blocks::Row2},
    {51, "SetTree2", SetTree2, {0, -3, 3, 4}, 104, {-2, -1, 4, 1}, 140, false, Blocks::Row3},
    {52, "SetTree3", SetTree3, {0, -1, 2, 2}, 0, {0, 0, 0, 0}, 0, false, Blocks::Row2},
    {53, "SetTree4", SetTree4, {0, -2, 3, 3}, 2, {-1, -1, 2, 2}, 62, false, Blocks::Row3},
    {54, "SetTree5", SetTree5, {0, -1, 1, 2}, 40, {-1, 0, 1, 1}, 61, false, Blocks::One},
    {55, "SetTree6", SetTree6, {0, -1, 1, 2}, 80, {-1, 0, 2, 1}, 101, false, Blocks::One},
    {56, "SetTree7", SetTree7, {0, -2, 2, 3}, 5, {-1, -1, 2, 2}, 65, false, Blocks::Row2},
    {57, "JangSung", JangSung, {0, -1, 2, 2}, 7, {0, 0, 0, 0}, 0, false, Blocks::One},
    {58, "FireTable", FireTable, {0, 0, 1, 1}, 240, {0, 0, 0, 0}, 0, false, Blocks::One},
    {59, "NationFlag1", NationFlag1, {0, -1, 1, 2}, 260, {-1, 0, 2, 1}, 120, true, Blocks::One},
    {60, "NationFlag2", NationFlag2, {0, -1, 1, 2}, 264, {-1, 0, 2, 1}, 128, true, Blocks::One},
    {61, "SetTree8", SetTree8, {0, -2, 2, 3}, 182, {-1, -1, 2, 2}, 200, false, Blocks::Row2},
    {62, "SetTree9", SetTree9, {0, -2, 2, 3}, 186, {-1, -1, 2, 2}, 204, false, Blocks::Row2},
    {63, "SetTree10", SetTree10, {0, -2, 2, 3}, 251, {-2, -1, 3, 2}, 268, false, Blocks::Row2},
    {64, "SetTree11", SetTree11, {0, -2, 2, 3}, 255, {-1, -1, 2, 2}, 273, false, Blocks::Row2},
    {65, "SetTree12", SetTree12, {0, -2, 3, 3}, 15, {-2, -1, 3, 2}, 75, false, Blocks::Row3},
    {66, "SetTree13", SetTree13, {0, -1, 2, 2}, 18, {-1, 0, 2, 1}, 58, false, Blocks::Row2},
    {67, "SetTree14", SetTree14, {0, -1, 2, 2}, 11, {-1, 0, 2, 1}, 51, false, Blocks::Row2},
    {68, "SetTree15", SetTree15, {0, -1, 1, 2}, 188, {-1, 0, 2, 1}, 228, false, Blocks::One},
    {69, "SetTree16", SetTree16, {0, -1, 1, 2}, 190, {-1, 0, 2, 1}, 230, false, Blocks::One},
    {70, "SetTree17", SetTree17, {0, -1, 1, 2}, 192, {-1, 0, 2, 1}, 232, false, Blocks::One},
    {71, "SetTree18", SetTree18, {-1, -2, 3, 3}, 111, {-2, -1, 3, 2}, 128, false, Blocks::Body},
    {72, "SetTree19", SetTree19, {-1, -2, 2, 3}, 117, {-3, -1, 3, 2}, 134, false, Blocks::Body},
    {73, "SetTree20", SetTree20, {-1, -1, 2, 2}, 176, {-1, -1, 2, 2}, 174, false, Blocks::Body},
    {74, "SetTree21", SetTree21, {-1, -1, 2, 2}, 216, {-1, -1, 2, 2}, 214, false, Blocks::Body},
};

// SetTree18 at (10, 10) has body {-1, -2, 3, 3} and blocks the body, which gives Rect(9, 8, 11,
// 10). The row forms ignore the body's offset and start at the placement cell.
CellSet ExpectedBlocked(const KindCase& k, int x, int y) {
    switch (k.blocks) {
        case Blocks::One: return Rect(x, y, x, y);
        case Blocks::Row2: return Rect(x, y, x + 1, y);
        case Blocks::Row3: return Rect(x, y, x + 2, y);
        case Blocks::Body: break;
    }
    return Rect(x + k.body.dx, y + k.body.dy, x + k.body.dx + k.body.w - 1, y + k.body.dy + k.body.h - 1);
}

// The body is entered first and the shadow appended, matching the names made by Drawn. For
// SetTree2 at (10, 10), cell (10, 9) is body row 2 and shadow column 2, so it becomes 104 + 40 =
// 144 and 140 + 2 = 142, "b144 s142".
Drawing ExpectedDrawing(const KindCase& k, int x, int y) {
    Drawing want;
    for (int i = 0; i < k.body.h; ++i)
        for (int j = 0; j < k.body.w; ++j)
            // Appended: GCC 12 at -O3 takes "b" + std::to_string(...) for an overlapping copy.
            want[{x + k.body.dx + j, y + k.body.dy + i}] =
                std::string("b").append(std::to_string(k.bodyFirst + j + 20 * i));
    for (int i = 0; i < k.shadow.h; ++i)
        for (int j = 0; j < k.shadow.w; ++j) {
            // Indexing creates an empty name where the shadow falls outside the body, and the
            // empty name decides whether a separating space is needed.
            std::string& name = want[{x + k.shadow.dx + j, y + k.shadow.dy + i}];
            name += (name.empty() ? "s" : " s") + std::string(k.mouseShadow ? "m" : "") +
                    std::to_string(k.shadowFirst + j + 20 * i);
        }
    return want;
}

}  // namespace

// Each kind is made both through its named factory and through CreateDeco, and both ways must give
// the same object, cells and picture. Slot 7 is used rather than the first free one, so the number
// written to the cells must come from the argument.
TEST_F(DecoField, EveryKindBlocksItsFootAndDrawsItsPicturesWhereItsTableSays) {
    for (const KindCase& k : Kinds) {
        for (bool named : {false, true}) {
            SCOPED_TRACE(testing::Message() << k.name << (named ? " by name" : " by kind"));
            // Without this the second way of placing would find slot 7 and its cells still filled
            // by the first.
            FreshMap();
            ASSERT_EQ(named ? k.factory(7, 10, 10) : CreateDeco(k.kind, 7, 10, 10), 1);
            ASSERT_EQ(DecoTable.used[7], 1);
            _Deco* deco = DecoTable.deco[7].get();
            ASSERT_NE(deco, nullptr);
            EXPECT_EQ(deco->kind, k.kind);
            EXPECT_EQ(deco->slot, 7);
            EXPECT_EQ(deco->x, 10);
            EXPECT_EQ(deco->y, 10);
            EXPECT_EQ(deco->spriteSet, SPR_TREE);
            EXPECT_EQ(deco->animationCounter, 0);
            EXPECT_EQ(CellsOfSlot(7), ExpectedBlocked(k, 10, 10));
            EXPECT_EQ(BlockedCells(), ExpectedBlocked(k, 10, 10));
            EXPECT_EQ(DrawOnce(*deco), ExpectedDrawing(k, 10, 10));
        }
    }
}

// The rectangles are written out by hand instead of being worked out from Kinds, so a mistake in
// the helpers that compute expectations can't hide here.
TEST_F(DecoField, TheTallTreeAndTheOffsetTreeCoverTheirCells) {
    struct Case {
        int (*factory)(int, int, int);
        CellSet blocked, body, shadow;
    };
    for (const auto& [factory, blocked, body, shadow] : std::vector<Case>{
             {SetTree2, Rect(10, 10, 12, 10), Rect(10, 7, 12, 10), Rect(8, 9, 11, 9)},
             {SetTree18, Rect(9, 8, 11, 10), Rect(9, 8, 11, 10), Rect(8, 9, 10, 10)},
         }) {
        FreshMap();
        ASSERT_EQ(factory(1, 10, 10), 1);
        EXPECT_EQ(CellsOfSlot(1), blocked);
        EXPECT_EQ(BlockedCells(), blocked);
        const Drawing drawing = DrawOnce(*DecoTable.deco[1]);
        EXPECT_EQ(CellsShowing(drawing, 'b'), body);
        EXPECT_EQ(CellsShowing(drawing, 's'), shadow);
    }
}

// Each body list ends by returning to its start, which checks the wrap. The flags' shadows are two
// frames wide, so they advance by 2 per step (120, 122, 124, 126), while the bodies advance by 1.
TEST_F(DecoField, TheFireTableAndTheFlagsStepEveryThirdFrameAndStartAgain) {
    struct Case {
        int (*factory)(int, int, int);
        std::vector<int> body, shadow;  // after 0, 3, 6, ... frames
    };
    for (const auto& [factory, body, shadow] : std::vector<Case>{
             {FireTable, {240, 241, 242, 243, 244, 245, 246, 247, 240, 241}, {}},
             {NationFlag1, {260, 261, 262, 263, 260}, {120, 122, 124, 126, 120}},
             {NationFlag2, {264, 265, 266, 267, 264}, {128, 130, 132, 134, 128}},
         }) {
        FreshMap();
        ASSERT_EQ(factory(3, 10, 10), 1);
        _Deco& deco = *DecoTable.deco[3];
        // The fire table has no shadow to animate, and its shadow frame must keep this value
        // throughout.
        const int shadowStart = deco.shadowFirstFrame;
        // Stops at the first check of the last listed frame: ten entries give n from 0 to 27, and
        // 27 / 3 = 9 is the last index.
        for (int n = 0; n < 3 * static_cast<int>(body.size()) - 2; ++n) {
            SCOPED_TRACE(testing::Message() << deco.kind << " after " << n << " frames");
            EXPECT_EQ(deco.animationCounter, n);
            EXPECT_EQ(deco.bodyFirstFrame, body[n / 3]);
            EXPECT_EQ(deco.shadowFirstFrame, shadow.empty() ? shadowStart : shadow[n / 3]);
            // Set by hand, as if the decoration had been drawn, so that the clearing by EndFrame
            // can be seen.
            deco.drawn = 1;
            EXPECT_EQ(deco.EndFrame(), 1);
            EXPECT_EQ(deco.drawn, 0);
        }
    }
}

// The counter goes from 100 back to 0, so a full round takes 101 calls. Since 0 is also a multiple
// of 3, the step at the wrap comes two calls after the one at 99, not three.
TEST_F(DecoField, TheFireTableStepsOnceMoreWhenItsCounterWrapsToZero) {
    ASSERT_EQ(FireTable(1, 10, 10), 1);
    _Deco& deco = *DecoTable.deco[1];
    std::map<int, std::pair<int, int>> seen;  // frames run: counter, body frame
    // Call 101 brings the counter to 0, so call 104 brings it to 3, the first regular step of the
    // second round.
    for (int n = 1; n <= 104; ++n) {
        deco.EndFrame();
        seen[n] = {deco.animationCounter, deco.bodyFirstFrame};
    }
    // 33 steps up to counter 99 (241), none at 100, one at 0 and one at 3.
    EXPECT_EQ(seen[99], std::make_pair(99, 241));
    EXPECT_EQ(seen[100], std::make_pair(100, 241));
    EXPECT_EQ(seen[101], std::make_pair(0, 242));
    EXPECT_EQ(seen[102], std::make_pair(1, 242));
    EXPECT_EQ(seen[104], std::make_pair(3, 243));
    EXPECT_EQ(DrawOnce(deco), (Drawing{{{10, 10}, "b243"}}));
}

// Three ended frames make one step: the body goes from 260 to 261, its lower cell is 261 + 20 =
// 281, and the shadow pair moves to 122 and 123. Drawing must use these current numbers and not
// those of the kind's table.
TEST_F(DecoField, AnAnimatedFlagDrawsItsCurrentPictures) {
    ASSERT_EQ(NationFlag1(1, 10, 10), 1);
    for (int n = 0; n < 3; ++n) EndDecoFrames();
    EXPECT_EQ(DrawOnce(*DecoTable.deco[1]), (Drawing{{{10, 9}, "b261"}, {{9, 10}, "sm122"}, {{10, 10}, "b281 sm123"}}));
}

TEST_F(DecoField, StillDecorationsOnlyClearDrawnAtTheEndOfAFrame) {
    ASSERT_EQ(SetTree1(1, 10, 10), 1);
    _Deco& deco = *DecoTable.deco[1];
    // 200 frames is well past the 101 call round of an animated kind, so any stepping or counting
    // would show.
    for (int n = 0; n < 200; ++n) {
        deco.drawn = 1;
        ASSERT_EQ(deco.EndFrame(), 1);
        ASSERT_EQ(deco.drawn, 0);
    }
    EXPECT_EQ(deco.animationCounter, 0);
    EXPECT_EQ(deco.bodyFirstFrame, 33);
    EXPECT_EQ(deco.shadowFirstFrame, 70);
}

TEST_F(DecoField, EndingTheFrameReachesEveryDecorationInUse) {
    ASSERT_EQ(FireTable(1, 3, 3), 1);
    ASSERT_EQ(FireTable(2, 4, 4), 1);
    ASSERT_EQ(SetTree1(5, 10, 10), 1);
    DecoTable.deco[5]->drawn = 1;
    // The fire table in slot 2 is freed before the frames run, so ending a frame also has to cope
    // with a gap between used slots.
    DeleteDeco(2);
    DecoTable.used[9] = 1;  // a flag with no object behind it is passed over
    for (int n = 0; n < 3; ++n) EndDecoFrames();
    EXPECT_EQ(DecoTable.deco[1]->bodyFirstFrame, 241);
    EXPECT_EQ(DecoTable.deco[1]->animationCounter, 3);
    EXPECT_EQ(DecoTable.deco[5]->drawn, 0);
    EXPECT_EQ(DecoTable.deco[2], nullptr);
}

// Slot 0 is never handed out, because it marks an empty cell and is also the answer when no slot
// is free. That leaves numbers 1 to 199.
TEST_F(DecoField, SlotsAreHandedOutLowestFirstAndRunOutAfter199) {
    EXPECT_EQ(GetFreeDecoSlot(), 1);
    for (int i = 1; i < DecoSlotCount; ++i) {
        const int slot = GetFreeDecoSlot();
        ASSERT_EQ(slot, i);
        // Gives each slot its own cell: slot 199 goes to (199 % 20, 199 / 20) = (19, 9).
        ASSERT_EQ(SetTree5(slot, i % MapSide, i / MapSide), 1);
    }
    EXPECT_EQ(GetFreeDecoSlot(), 0);
    EXPECT_EQ(DecoTable.used[0], 0);
    EXPECT_EQ(DecoTable.deco[0], nullptr);
    DeleteDeco(57);
    // Deleting slot 0 or a number outside the table does nothing, so 57 stays the only free slot.
    DeleteDeco(0);
    DeleteDeco(-1);
    DeleteDeco(DecoSlotCount);
    EXPECT_EQ(GetFreeDecoSlot(), 57);
    DeleteAllDecos();
    EXPECT_EQ(GetFreeDecoSlot(), 1);
    EXPECT_TRUE(std::all_of(DecoTable.deco.begin(), DecoTable.deco.end(), [](const auto& d) { return !d; }));
}

// The kinds tried lie just outside 50 to 74, plus zero and a negative one. Nothing is cleaned up
// between cases, so a single refused call that left a trace would also fail the cases after it.
TEST_F(DecoField, ABadSlotOrKindMakesNothing) {
    struct Case {
        int kind, slot;
    };
    for (auto [kind, slot] : std::to_array<Case>(
             {{50, 0}, {50, DecoSlotCount}, {50, -1}, {50, 100000}, {49, 1}, {75, 1}, {0, 1}, {-50, 1}})) {
        SCOPED_TRACE(testing::Message() << kind << " in " << slot);
        EXPECT_EQ(CreateDeco(kind, slot, 10, 10), 0);
        EXPECT_EQ(DecoratedCells(), CellSet{});
        EXPECT_EQ(BlockedCells(), CellSet{});
        EXPECT_EQ(GetFreeDecoSlot(), 1);
    }
}

TEST_F(DecoField, OnlyCellsExploredByTheLocalPlayerAndInViewAreDrawn) {
    struct Case {
        const char* name;
        int localPlayer;
        int explorer;                // whose layer is explored, -1 nobody's
        std::vector<Cell> explored;  // empty: every cell
        int viewX, viewY;
        Drawing want;
    };
    // SetTree2 at (10, 10): body frames from 104 over 3 by 4 cells and shadow frames from 140 over
    // four cells of row 9, two of which lie under the body.
    const Drawing whole = {{{10, 7}, "b104"},      {{11, 7}, "b105"},      {{12, 7}, "b106"}, {{10, 8}, "b124"},
                           {{11, 8}, "b125"},      {{12, 8}, "b126"},      {{8, 9}, "s140"},  {{9, 9}, "s141"},
                           {{10, 9}, "b144 s142"}, {{11, 9}, "b145 s143"}, {{12, 9}, "b146"}, {{10, 10}, "b164"},
                           {{11, 10}, "b165"},     {{12, 10}, "b166"}};
    const std::vector<Case> cases = {
        {"all explored", 1, 1, {}, 2, 1, whole},
        {"nothing explored", 1, -1, {}, 2, 1, {}},
        {"explored by another player", 1, 2, {}, 2, 1, {}},
        {"two cells explored", 1, 1, {{10, 7}, {8, 9}}, 2, 1, {{{10, 7}, "b104"}, {{8, 9}, "s140"}}},
        {"another local player", 5, 5, {}, 2, 1, whole},
        {"a local player below the table", -1, 1, {}, 2, 1, {}},
        {"a local player past the table", 8, 1, {}, 2, 1, {}},
        {"the view cuts the left and top",
         1,
         1,
         {},
         11,
         9,
         {{{11, 9}, "b145 s143"}, {{12, 9}, "b146"}, {{11, 10}, "b165"}, {{12, 10}, "b166"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshMap();
        // FreshMap has explored the local player's layer, so player 1's layer is hidden again
        // before the case opens what it needs.
        Explore(1, false);
        if (c.explorer >= 0) {
            if (c.explored.empty()) Explore(c.explorer, true);
            for (auto [x, y] : c.explored) ExploreCell(c.explorer, x, y);
        }
        // Set after FreshMap, whose World.Reset would otherwise undo it. With -1 or 8 there is no
        // layer to consult, and nothing is drawn although player 1 has explored everything.
        World.localPlayer = c.localPlayer;
        // With the corner at (11, 9), columns 8 to 10 and rows 7 and 8 fall outside the view. A
        // picture drawn there anyway would land outside the view's pixels and show up as an entry
        // at (-1, -1).
        World.viewX = c.viewX;
        World.viewY = c.viewY;
        ASSERT_EQ(SetTree2(1, 10, 10), 1);
        EXPECT_EQ(DrawOnce(*DecoTable.deco[1]), c.want);
    }
}

// SetTree18 blocks nine cells and each of them leads to the same object, so one pass calls Draw
// nine times. The first call draws the whole picture and sets drawn; the rest do nothing until the
// frame is ended.
TEST_F(DecoField, AFrameDrawsEachDecorationOnceHoweverManyOfItsCellsAsk) {
    ASSERT_EQ(SetTree18(1, 10, 10), 1);
    Canvas canvas(640, 480);
    // As the frame does: every view cell with a decoration asks it to draw.
    auto drawView = [] {
        for (int y = World.viewY; y < World.viewY + ViewHeight; ++y)
            for (int x = World.viewX; x < World.viewX + ViewWidth; ++x)
                if (_Deco* deco = DecoAtCell(x, y)) deco->Draw();
    };
    auto clear = [&] { std::fill(canvas.Surface().Pixels().begin(), canvas.Surface().Pixels().end(), Sentinel); };
    drawView();
    const Drawing first = Drawn(canvas);
    EXPECT_EQ(first, ExpectedDrawing(Kinds[71 - 50], 10, 10));
    EXPECT_EQ(DecoTable.deco[1]->drawn, 1);
    // Wiped so that the second pass, in the same frame, is seen to draw nothing; otherwise the
    // first picture would still be there.
    clear();
    drawView();
    EXPECT_EQ(Drawn(canvas), Drawing{});
    EndDecoFrames();
    drawView();
    EXPECT_EQ(Drawn(canvas), first);
}

// A cell can name a slot that no longer leads to an object. DecoAtCell must give null for a freed
// slot, a number past the table, a used flag without an object and a cell off the map.
TEST_F(DecoField, FreedSlotsAndForeignSlotNumbersDrawNothing) {
    ASSERT_EQ(SetTree2(1, 10, 10), 1);
    DeleteDeco(1);
    EXPECT_EQ(DecoTable.used[1], 0);
    EXPECT_EQ(DecoTable.deco[1], nullptr);
    // The cells it blocked stay as they were.
    EXPECT_EQ(CellsOfSlot(1), Rect(10, 10, 12, 10));
    EXPECT_EQ(BlockedCells(), Rect(10, 10, 12, 10));
    EXPECT_EQ(DecoAtCell(10, 10), nullptr);

    // A cell holds one byte, so it can carry numbers up to 255, while the last slot is 199; 200 is
    // the first value out of range.
    for (int raw : {200, 231, 255}) {
        World.DecoMap[CellIndex(5, 5)] = static_cast<uint8_t>(raw);
        EXPECT_EQ(DecoAtCell(5, 5), nullptr) << raw;
    }
    DecoTable.used[9] = 1;  // in use, but nothing stored
    World.DecoMap[CellIndex(6, 6)] = 9;
    EXPECT_EQ(DecoAtCell(6, 6), nullptr);

    ASSERT_EQ(SetTree3(3, 4, 4), 1);
    ASSERT_NE(DecoAtCell(4, 4), nullptr);
    ClearDecoFlags();  // the world reset, before the objects go
    EXPECT_EQ(DecoAtCell(4, 4), nullptr);
    EXPECT_EQ(DecoAtCell(-1, 4), nullptr);
}

// Placement near or beyond the edge still succeeds and returns 1; only the cells that lie on the
// map are written. SetTree18 at (0, 0) would cover (-1, -2) to (1, 0), of which just (0, 0) and
// (1, 0) remain.
TEST_F(DecoField, DecorationsAtTheMapEdgeBlockOnlyCellsOnTheMap) {
    struct Case {
        int (*factory)(int, int, int);
        int x, y;
        CellSet blocked;
    };
    for (const auto& [factory, x, y, blocked] : std::vector<Case>{
             {SetTree18, 0, 0, {{0, 0}, {1, 0}}},
             {SetTree2, 19, 19, {{19, 19}}},
             {SetTree18, -5, -5, {}},
             {SetTree2, 30, 30, {}},
             {SetTree18, 21, 5, {}},
             {SetTree1, 5, 20, {}},
         }) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        FreshMap();
        EXPECT_EQ(factory(1, x, y), 1);
        EXPECT_EQ(CellsOfSlot(1), blocked);
        EXPECT_EQ(BlockedCells(), blocked);
        // Looks past the map's 20 * 20 = 400 cells. With rows stored one after another, an
        // unclipped write to (5, 20) would land at index 405, where CellsOfSlot never looks.
        for (int i = MapSide * MapSide; i < MapCellCount; ++i) {
            ASSERT_EQ(World.DecoMap[i], 0) << i;
            ASSERT_EQ(World.AttrMap[i], 0) << i;
        }
        Canvas canvas(640, 480);
        for (int vy = World.viewY; vy < World.viewY + ViewHeight; ++vy)
            for (int vx = World.viewX; vx < World.viewX + ViewWidth; ++vx)
                if (_Deco* deco = DecoAtCell(vx, vy)) deco->Draw();
        // Drawn uses (-1, -1) for pixels outside every marker row, so no entry there means that
        // the picture was clipped to the view.
        EXPECT_EQ(Drawn(canvas).count({-1, -1}), 0u);
    }
}

// Adding a cell offset to INT_MAX or INT_MIN would overflow, so such places are refused outright,
// unlike those a few cells off the map. Every kind is tried because their offsets differ.
TEST_F(DecoField, PlacesFarBeyondAnyMapAreRefused) {
    struct Case {
        int x, y;
    };
    for (auto [x, y] : std::to_array<Case>({{INT_MAX, 0}, {0, INT_MIN}, {INT_MIN, INT_MAX}, {1 << 21, 5}})) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        for (const KindCase& k : Kinds) ASSERT_EQ(CreateDeco(k.kind, 1, x, y), 0) << k.name;
        EXPECT_EQ(DecoTable.used[1], 0);
        EXPECT_EQ(DecoTable.deco[1], nullptr);
        EXPECT_EQ(DecoratedCells(), CellSet{});
        EXPECT_EQ(BlockedCells(), CellSet{});
    }
}

TEST_F(DecoField, RunningOutOfMemoryNamesTheFactoryAndLeavesTheSlotFree) {
    // Stands in for the step that builds the object and fails as a real allocation would. MakeDeco
    // has to catch the exception, report it and return 0.
    auto noMemory = [](const DecoKind&, int, int, int) -> std::unique_ptr<_Deco> { throw std::bad_alloc(); };
    for (const KindCase& k : Kinds) {
        SCOPED_TRACE(k.name);
        // Created anew for each kind, so the recorded boxes must be exactly the one message of
        // that kind, compared letter for letter.
        os::MessageRecorder boxes;
        EXPECT_EQ(MakeDeco(k.kind, 4, 10, 10, noMemory), 0);
        const std::vector<os::MessageRecorder::Box> want = {{"", std::string("out of meory:") + k.name + "()"}};
        EXPECT_EQ(boxes.Boxes(), want);
        EXPECT_EQ(DecoTable.used[4], 0);
        EXPECT_EQ(DecoTable.deco[4], nullptr);
        // The cells must be untouched as well: a failed build may not leave them blocked or naming
        // a slot without an object.
        EXPECT_EQ(DecoratedCells(), CellSet{});
        EXPECT_EQ(BlockedCells(), CellSet{});
        EXPECT_EQ(GetFreeDecoSlot(), 1);
    }
}

// Unknown kinds are set to 0 in the stage record and use up no slot. Kind 74 is the sixth entry
// but only the second one made, so it gets slot 2, and 58 gets slot 3.
TEST_F(DecoField, TheStageListMakesItsKnownKindsAndForgetsTheOthers) {
    struct Entry {
        int kind, x, y, keptKind;
    };
    const auto entries = std::to_array<Entry>(
        {{50, 3, 4, 50}, {49, 5, 5, 0}, {75, 6, 6, 0}, {0, 7, 7, 0}, {-7, 1, 1, 0}, {74, 8, 8, 74}, {58, 12, 12, 58}});
    Stage.decoCount = static_cast<int32_t>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        Stage.decoKind[i] = entries[i].kind;
        Stage.decoX[i] = entries[i].x;
        Stage.decoY[i] = entries[i].y;
    }
    Stage.decoKind[entries.size()] = 99;  // past the count: never looked at
    os::MessageRecorder boxes;
    CreateStageDecos();
    EXPECT_TRUE(boxes.Boxes().empty());
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(Stage.decoKind[i], entries[i].keptKind) << i;
    EXPECT_EQ(Stage.decoKind[entries.size()], 99);
    struct Made {
        int slot, kind, x, y;
    };
    for (auto [slot, kind, x, y] : std::to_array<Made>({{1, 50, 3, 4}, {2, 74, 8, 8}, {3, 58, 12, 12}})) {
        ASSERT_NE(DecoTable.deco[slot], nullptr) << slot;
        EXPECT_EQ(DecoTable.deco[slot]->kind, kind);
        EXPECT_EQ(DecoTable.deco[slot]->x, x);
        EXPECT_EQ(DecoTable.deco[slot]->y, y);
    }
    EXPECT_EQ(GetFreeDecoSlot(), 4);
    EXPECT_EQ(GetDecoCell(5, 5), 0);
}

// There are 199 slots to fill, so a longer list stops there with a single message, however many
// entries are left over. A count above the table's capacity is cut down and a negative one makes
// nothing.
TEST_F(DecoField, AStageListLongerThanTheTableIsReportedOnceAndCountsAreKeptInRange) {
    struct Case {
        int count;
        int made;
        size_t boxes;
    };
    for (auto [count, made, boxCount] :
         std::to_array<Case>({{1000, 199, 1}, {DecoCapacity, 199, 1}, {199, 199, 0}, {5, 5, 0}, {-3, 0, 0}})) {
        SCOPED_TRACE(count);
        FreshMap();
        // FreshMap leaves the stage record alone, so the previous case's list is cleared here.
        Stage = _Stage{};
        Stage.decoCount = count;
        for (int i = 0; i < DecoCapacity; ++i) {
            Stage.decoKind[i] = 54;
            Stage.decoX[i] = i % MapSide;
            Stage.decoY[i] = i / MapSide;
        }
        os::MessageRecorder boxes;
        CreateStageDecos();
        const auto used = std::count(DecoTable.used.begin(), DecoTable.used.end(), 1);
        EXPECT_EQ(used, made);
        ASSERT_EQ(boxes.Boxes().size(), boxCount);
        if (boxCount > 0) {
            EXPECT_EQ(boxes.Boxes()[0], (os::MessageRecorder::Box{"0854332", "90847"}));
        }
        // An entry that is not made for lack of a slot, or because it lies past the count, keeps
        // its kind; only unknown kinds are set to 0.
        EXPECT_EQ(Stage.decoKind[DecoCapacity - 1], 54);
    }
}

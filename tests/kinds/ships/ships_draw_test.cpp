// Ships on a memory canvas, as a player sees them: the facing picture under
// a hull that follows the facing (mirrored on the east side), the
// alternating pictures of the single-layer ships and the torpedo, the
// sinking picture where a ship went down, the riders of a transport kept
// out of sight; and none of it changes what the game computes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "kinds/ships/ships.h"
#include "kinds/shots/effects.h"
#include "platform/display.h"
#include "platform/sprite_set.h"
#include "tests/kinds/ships/ships_fixture.h"
#include "tests/support/fixtures.h"
#include "world/game/logic_digest.h"
#include "world/game/view_draw.h"
#include "world/objects/orders.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

namespace {

using testing_support::Canvas;
using testing_support::Sentinel;

constexpr int Colour = 100;  // a picture's colour: its frame + this
constexpr int Side = 64;     // a ship picture: its 2 x 2 footprint
constexpr int CanvasW = 640, CanvasH = 480;

constexpr int32_t S = FACING_SOUTH, SW = FACING_SOUTHWEST, W = FACING_WEST, NW = FACING_NORTHWEST;
constexpr int32_t N = FACING_NORTH, NE = FACING_NORTHEAST, E = FACING_EAST, SE = FACING_SOUTHEAST;

// A set whose frame f has at each pixel the colour `colour` gives, 0 where
// it is see-through.
void PatternSet(int set, int side, int frames, const std::function<uint8_t(int f, int x, int y)>& colour) {
    SpriteSet& s = SpriteSets[set];
    s = SpriteSet{};
    s.header.version = SpriteVersion;
    s.header.width = side;
    s.header.height = side;
    for (int f = 0; f < frames; ++f) {
        s.header.offsets[f] = static_cast<int32_t>(s.data.size());
        // A see-through run is the code 1 and its length.
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side;) {
                int run = 0;
                while (x + run < side && run < 255 && colour(f, x + run, y) == 0) ++run;
                if (run > 0) {
                    s.data.push_back(1);
                    s.data.push_back(static_cast<uint8_t>(run));
                    x += run;
                } else {
                    s.data.push_back(colour(f, x, y));
                    ++x;
                }
            }
    }
    s.header.dataSize = static_cast<int32_t>(s.data.size());
}

class ShipDraw : public ships::ShipFixture {
  protected:
    void SetUp() override {
        ShipFixture::SetUp();
        Paint(0, 0, MapWidth() - 1, MapHeight() - 1, DeepTile);
        SetScreenLayout(1);
        World.viewX = 0;
        World.viewY = 0;
        ViewPixelX = 0;
        ViewPixelY = 0;
        World.frame = 0;
    }
    void TearDown() override {
        for (const int set :
             std::initializer_list<int>{SPR_TSHIP, SPR_SHIP1, SPR_SHIP2, SPR_SHIP3, SPR_SHIP4, SPR_SHIP5, SPR_SHIP6,
                                        SPR_JSHIP, SPR_TORPEDO, SPR_DEFAULT1, riderSet_})
            if (set >= 0) SpriteSets[set] = SpriteSet{};
        ShipFixture::TearDown();
    }
    int riderSet_ = -1;
    // The ship drawn alone on a fresh canvas, as the frame's draw finds it;
    // `look` reads it at the picture's corner.
    template <typename Look>
    static void DrawnAlone(int id, Look look) {
        Canvas canvas(CanvasW, CanvasH);
        SetClipRect(0, 0, CanvasW - 1, CanvasH - 1);
        _Ship& s = Ship(id);
        s.shipDrawn = 0;
        s.CalcScreenPos();
        s.Draw();
        look(canvas, s.screenX, s.screenY);
    }
    // The whole view as the frame draws it, every cell explored.
    static void DrawView() {
        for (int y = 0; y < MapHeight(); ++y)
            for (int x = 0; x < MapWidth(); ++x) World.FogMap[World.localPlayer][CellIndex(x, y)] = 0;
        SetClipRect(0, 0, CanvasW - 1, CanvasH - 1);
        DrawGroundLayer();
        DrawAirLayer();
        DrawEffects();
    }
    // The wave bob's pixels on the row, by the ship's bob index.
    static int BobOf(const _Ship& s) {
        constexpr int Bob[WaveBobSteps] = {0, 0, 1, 0, 0, -1, -1};
        return Bob[s.bobIndex];
    }
    static int Count(const Canvas& canvas, uint8_t colour) {
        int n = 0;
        for (int y = 0; y < CanvasH; ++y)
            for (int x = 0; x < CanvasW; ++x) n += canvas.At(x, y) == colour ? 1 : 0;
        return n;
    }
};

TEST_F(ShipDraw, TheHullFollowsTheFacingOverTheFacingPictureMirroredOnTheEastSide) {
    // The facing pictures (0-8) leave their first 8 columns see-through, the
    // hull pictures (9-25) show only their top-left 16 x 16 corner.
    const auto pattern = [](int f, int x, int y) {
        const bool opaque = f <= 8 ? x >= 8 : x < 16 && y < 16;
        return static_cast<uint8_t>(opaque ? Colour + f : 0);
    };
    struct Case {
        int32_t facing;
        int32_t row;  // of the facing picture
        bool mirrored;
        int32_t hullDirection;
        int32_t hullFrame;
        bool hullMirrored;
    };
    for (const Case& c : {
             Case{S, 0, false, 0, 9, false},
             Case{SW, 1, false, 2, 11, false},
             Case{W, 2, false, 4, 13, false},
             Case{NW, 3, false, 6, 15, false},
             Case{N, 4, false, 8, 17, false},
             Case{NE, 3, true, 10, 15, true},
             Case{E, 2, true, 12, 13, true},
             Case{SE, 1, true, 14, 11, true},
         }) {
        for (const int kind : {KIND_HEAVYWARSHIP, KIND_TRANSPORTSHIP}) {
            Fresh();
            const int id = PlaceShip(kind, 0, 8, 7, 1);
            _Ship& s = Ship(id);
            PatternSet(s.spriteSet, Side, 26, pattern);
            s.facing = c.facing;
            s.frame = s.baseFrame + c.row;
            s.mirrored = c.mirrored ? 1 : 0;
            // One hull step every ten ticks, south round to the facing.
            int ticks = 0;
            while (s.TurnStep(s.facing) == 0 && ticks < 200) ++ticks;
            SCOPED_TRACE(testing::Message() << "facing " << c.facing << ", kind " << kind);
            const int steps = c.hullDirection <= 8 ? c.hullDirection : 16 - c.hullDirection;
            EXPECT_EQ(ticks, 10 * steps + 9);
            EXPECT_EQ(s.hullDirection, c.hullDirection);
            const uint64_t digest = ComputeLogicDigest();
            DrawnAlone(id, [&](const Canvas& canvas, int left, int top) {
                EXPECT_EQ(left, 7 * 32);
                EXPECT_EQ(top, 6 * 32);
                const uint8_t facing = static_cast<uint8_t>(Colour + c.row);
                const uint8_t hull = static_cast<uint8_t>(Colour + c.hullFrame);
                EXPECT_EQ(canvas.At(left + 32, top + 40), facing);
                // The see-through columns show which way the facing picture
                // is turned, and the corner which way the hull is.
                EXPECT_EQ(canvas.At(left + 3, top + 40), c.mirrored ? facing : Sentinel);
                EXPECT_EQ(canvas.At(left + Side - 4, top + 40), c.mirrored ? Sentinel : facing);
                EXPECT_EQ(canvas.At(left + 3, top + 3), c.hullMirrored ? (c.mirrored ? facing : Sentinel) : hull);
                EXPECT_EQ(canvas.At(left + Side - 4, top + 3), c.hullMirrored ? hull : facing);
            });
            EXPECT_EQ(ComputeLogicDigest(), digest) << "the draw";
        }
    }
}

TEST_F(ShipDraw, TheSingleLayerShipsAndTheTorpedoAlternateTheirPicturesAndShowNoHull) {
    struct Case {
        int kind;
        int nation;
        int32_t row;       // the facing picture's, facing west
        int32_t first[6];  // the first frame after the ticks of World.frame 0-5
        int left, top;     // the picture's corner, centred on the footprint
    };
    for (const Case& c : {
             Case{KIND_TORPEDOSHIP, 0, 2, {9, 9, 9, 0, 0, 0}, 7 * 32, 6 * 32},
             Case{KIND_TRANSPORTSHIP, 1, 2, {33, 24, 33, 24, 33, 24}, 7 * 32, 6 * 32},
             // 1 x 1: the picture reaches half a cell round its cell.
             Case{KIND_TORPEDO, 0, 2, {0, 9, 0, 9, 0, 9}, 8 * 32 - 16, 7 * 32 - 16},
         }) {
        Fresh();
        const int id = PlaceShip(c.kind, c.nation, 8, 7, 1);
        _Ship& s = Ship(id);
        // Every picture solid; a hull picture drawn would hide the facing.
        testing_support::MakeSolidSpriteSet(s.spriteSet, Side, Side, 0, 60, Colour);
        s.facing = W;
        s.frame = s.baseFrame + c.row;
        s.hullFrame = 50;
        for (int tick = 0; tick < 6; ++tick) {
            Frame();
            ASSERT_NE(CharInUse(id), nullptr) << c.kind;
            const uint64_t digest = ComputeLogicDigest();
            DrawnAlone(id, [&](const Canvas& canvas, int left, int top) {
                EXPECT_EQ(left, c.left) << c.kind;
                EXPECT_EQ(top - c.top, BobOf(s)) << c.kind;
                EXPECT_EQ(canvas.At(left + 32, top + 32), Colour + c.first[tick] + c.row) << c.kind << " " << tick;
                EXPECT_EQ(canvas.At(left + 3, top + 3), Colour + c.first[tick] + c.row) << c.kind << " " << tick;
            });
            EXPECT_EQ(ComputeLogicDigest(), digest) << c.kind;
        }
    }
}

TEST_F(ShipDraw, ASunkShipLeavesItsSinkingPictureAtItsCentreAndIsDrawnNoMore) {
    const int id = PlaceShip(KIND_LIGHTWARSHIP, 1, 8, 7, 1);
    testing_support::MakeSolidSpriteSet(At(id).spriteSet, Side, Side, 0, 30, Colour);
    testing_support::MakeSolidSpriteSet(SPR_DEFAULT1, 32, 32, 0, 240, 0);
    At(id).hp = 0;
    Frame();  // it sinks
    Frame();  // and is gone
    ASSERT_EQ(CharInUse(id), nullptr);
    Canvas canvas(CanvasW, CanvasH);
    DrawView();
    // The 2 x 2 sinking picture centred on the ship's centre (256, 224).
    const int left = 256 - 32, top = 224 - 32;
    const uint8_t first = canvas.At(left + 4, top + 4);
    EXPECT_TRUE(first == 180 || first == 220) << int{first};
    EXPECT_EQ(canvas.At(left + 36, top + 4), first + 1);
    EXPECT_EQ(canvas.At(left + 4, top + 36), first + 20);
    EXPECT_EQ(canvas.At(left + 36, top + 36), first + 21);
    EXPECT_EQ(canvas.At(left - 1, top + 4), Sentinel);
    for (int colour = Colour; colour <= Colour + 30; ++colour)
        EXPECT_EQ(Count(canvas, static_cast<uint8_t>(colour)), 0) << "the ship's picture " << colour;
}

TEST_F(ShipDraw, ATransportsRidersAreNotSeenWhileAboardAndTheDrawLeavesTheDigestAlone) {
    Paint(0, 0, MapWidth() - 1, MapHeight() - 1, LandTile);
    TwoShores();
    constexpr uint8_t RiderColour = 77;
    const int ship = PlaceShip(KIND_TRANSPORTSHIP, 0, 6, 7, 1);
    testing_support::MakeSolidSpriteSet(At(ship).spriteSet, Side, Side, 0, 30, Colour);
    std::vector<int> riders;
    for (int i = 0; i < 3; ++i) {
        riders.push_back(Place(KIND_FOOTMAN, 1, 3, 5 + 2 * i, 1));
    }
    // Every picture of the riders one colour.
    riderSet_ = At(riders[0]).spriteSet;
    PatternSet(riderSet_, 32, 300, [](int, int, int) { return RiderColour; });
    {
        Canvas canvas(CanvasW, CanvasH);
        Frame();
        DrawView();
        EXPECT_GT(Count(canvas, RiderColour), 0) << "on the shore they are seen";
    }
    for (const int rider : riders) SetOrderMove(rider, At(ship).x, At(ship).y, SRC_COMMAND);
    FramesUntil([&] { return At(ship).passengerCount == 3; }, 600);
    ASSERT_EQ(At(ship).passengerCount, 3);
    SetOrderMove(ship, 10, 7, SRC_COMMAND);
    for (int f = 0; f < 60; ++f) {
        Frame();
        Canvas canvas(CanvasW, CanvasH);
        const uint64_t digest = ComputeLogicDigest();
        DrawView();
        // A second draw in the same frame changes nothing either.
        DrawView();
        EXPECT_EQ(ComputeLogicDigest(), digest) << f;
        ASSERT_EQ(Count(canvas, RiderColour), 0) << f;
        int shipPixels = 0;
        for (int colour = Colour; colour <= Colour + 30; ++colour)
            shipPixels += Count(canvas, static_cast<uint8_t>(colour));
        ASSERT_GE(shipPixels, Side * Side) << f;
    }
    EXPECT_NE(At(ship).x, 6) << "it sailed";
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace

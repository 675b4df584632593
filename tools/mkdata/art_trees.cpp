// SPR_TREE: the map decorations, each a block of cells with its shadow
// block beside it, laid out where the decoration kinds look for them. A
// frame claimed twice would throw, so the layout is checked as it is drawn.
#include <algorithm>
#include <array>

#include "platform/sprite_set.h"
#include "tools/mkdata/art_effects.h"
#include "tools/mkdata/art_sets.h"
#include "tools/mkdata/frame_sizes.h"

namespace tools {
namespace {

using namespace colour;

// Pine and Dead have drawing code of their own in Tree. The others share the leafy crown and
// differ in colours, trunk and hanging strands.
enum class Look { Round, Pine, Bush, Autumn, Willow, Dead };

// Sizes and offsets are in cells of 32 pixels, and the First values are frame numbers in the set.
struct Deco {
    Look look;
    // The body's offsets don't affect how it is drawn. TreeShadow needs them to find the foot
    // inside the shadow block.
    int bodyW, bodyH, bodyDx, bodyDy, bodyFirst;            // body block, relative to the placement cell
    int shadowW, shadowH, shadowDx, shadowDy, shadowFirst;  // 0 x 0 for none
};

// Kinds 50-57 and 61-74 (58-60 animate and are drawn on their own).
constexpr std::array<Deco, 22> Decos{{
    {Look::Round, 2, 3, 0, -2, 33, 3, 1, -2, 0, 70},
    {Look::Round, 3, 4, 0, -3, 104, 4, 1, -2, -1, 140},
    {Look::Bush, 2, 2, 0, -1, 0, 0, 0, 0, 0, 0},
    {Look::Pine, 3, 3, 0, -2, 2, 2, 2, -1, -1, 62},
    {Look::Pine, 1, 2, 0, -1, 40, 1, 1, -1, 0, 61},
    {Look::Round, 1, 2, 0, -1, 80, 2, 1, -1, 0, 101},
    {Look::Pine, 2, 3, 0, -2, 5, 2, 2, -1, -1, 65},
    {Look::Dead, 2, 2, 0, -1, 7, 0, 0, 0, 0, 0},  // the carved posts, below
    {Look::Autumn, 2, 3, 0, -2, 182, 2, 2, -1, -1, 200},
    {Look::Willow, 2, 3, 0, -2, 186, 2, 2, -1, -1, 204},
    {Look::Pine, 2, 3, 0, -2, 251, 3, 2, -2, -1, 268},
    {Look::Autumn, 2, 3, 0, -2, 255, 2, 2, -1, -1, 273},
    {Look::Round, 3, 3, 0, -2, 15, 3, 2, -2, -1, 75},
    {Look::Bush, 2, 2, 0, -1, 18, 2, 1, -1, 0, 58},
    {Look::Autumn, 2, 2, 0, -1, 11, 2, 1, -1, 0, 51},
    {Look::Pine, 1, 2, 0, -1, 188, 2, 1, -1, 0, 228},
    {Look::Dead, 1, 2, 0, -1, 190, 2, 1, -1, 0, 230},
    {Look::Willow, 1, 2, 0, -1, 192, 2, 1, -1, 0, 232},
    {Look::Round, 3, 3, -1, -2, 111, 3, 2, -2, -1, 128},
    {Look::Pine, 2, 3, -1, -2, 117, 3, 2, -3, -1, 134},
    {Look::Bush, 2, 2, -1, -1, 176, 2, 2, -1, -1, 174},
    {Look::Autumn, 2, 2, -1, -1, 216, 2, 2, -1, -1, 214},
}};

// Ties the drawing to the table row whose body starts at this frame. Move that row's frame and
// this must follow, or the posts turn into a dead tree.
constexpr int CarvedPostsFirst = 7;

Canvas Tree(Look look, int w, int h, int seed) {
    const int W = 32 * w, H = 32 * h, cx = W / 2;
    Canvas c(W, H);
    // The trunk shows from 55 percent of the height down: a tree three cells high is 96 pixels, so
    // it starts at 52.
    const int trunkTop = H * (look == Look::Bush ? 80 : 55) / 100;
    if (look != Look::Bush) c.FillRect(cx - 2 - w, trunkTop, 4 + 2 * w, H - 4 - trunkTop, Timber[4]);
    const int rx = W / 2 - 2, top = 3;
    switch (look) {
        case Look::Pine:
            for (int k = 0; k < 4; ++k) {
                // Each tier starts a fifth of the height below the last and is two fifths high, so
                // it covers the lower half of the tier before. In a 2 x 3 pine the first runs from
                // 3 to 35 and the fourth from 52 to 84.
                const int y0 = top + (H - 14) * k / 5, y1 = y0 + (H - 14) * 2 / 5;
                const int half = rx * (k + 2) / 5;
                const std::array<Point, 3> t{
                    {{cx * Fx, y0 * Fx}, {(cx + half) * Fx, y1 * Fx}, {(cx - half) * Fx, y1 * Fx}}};
                c.FillPolygon(t, Green[8 + k % 2]);
            }
            break;
        case Look::Dead:
            for (int k = 0; k < 5; ++k) {
                // Heading 16 points straight up, so 12 to 20 fans the branches up to 45 degrees to
                // either side.
                const Point hd = Heading32(12 + Hash(k, seed) % 9);
                const int y = trunkTop - k * (trunkTop - top) / 6;
                c.Stroke({cx * Fx, y * Fx}, {cx * Fx + hd.x * rx / 2, y * Fx + hd.y * rx / 3}, 2 * Fx, Timber[5]);
            }
            c.FillRect(cx - 1, top + 4, 3, trunkTop - top, Timber[5]);
            break;
        default: {
            const Ramp leaves = look == Look::Autumn ? Orange : look == Look::Willow ? Lime : Grass;
            const int lo = look == Look::Willow ? 6 : look == Look::Autumn ? 5 : 5;
            const int blobs = 4 + w * h;
            const int canopyBottom = look == Look::Bush ? H - 4 : trunkTop + 4;
            for (int i = 0; i < blobs; ++i) {
                // Between 55 and 94 percent of the largest radius that fits the crown, and at
                // least 5 so that small trees still get leaves.
                const int r = std::max(5, std::min(rx, (canopyBottom - top) / 2) * (55 + Hash(i, seed) % 40) / 100);
                // The larger the blob, the less it may stray from the middle. The max keeps the
                // modulus positive when r fills the whole width, and the next line guards the
                // height in the same way.
                const int x = cx + (Hash(seed, i) % (2 * std::max(1, rx - r) + 1)) - std::max(1, rx - r);
                const int y = top + r + Hash(i, seed, 2) % std::max(1, canopyBottom - top - 2 * r);
                // A dark disc with a smaller light one towards its upper left, so that the crown
                // looks lit from the north-west.
                c.FillCircle(x, y, r, leaves[lo + 2]);
                c.FillCircle(x - r / 3, y - r / 3, r * 2 / 3, leaves[lo]);
            }
            if (look == Look::Willow)
                for (int x = cx - rx + 4; x < cx + rx - 4; x += 4)
                    c.FillRect(x, canopyBottom - 6, 1, 10, leaves[lo + 3]);
            break;
        }
    }
    // Drawn last so that it runs around the finished shape and not between its parts.
    c.Outline(Grey[12]);
    return c;
}

// Fixed at two by two cells, the size its row in Decos gives.
Canvas CarvedPosts() {
    Canvas c(64, 64);
    for (int i = 0; i < 2; ++i) {
        const int x = 14 + 28 * i;
        c.FillRect(x - 5, 14, 10, 46, Timber[2]);
        c.FillEllipse({x * Fx, 12 * Fx}, 8 * Fx, 4 * Fx, Grey[11]);
        c.FillRect(x - 3, 22, 2, 2, Grey[12]);
        c.FillRect(x + 1, 22, 2, 2, Grey[12]);
        c.FillRect(x - 3, 30, 6, 2, Red[5]);
        c.FillRect(x - 5, 40, 10, 1, Timber[5]);
    }
    c.Outline(Grey[12]);
    return c;
}

// The shadow, thrown west of the foot, in a block placed (dx, dy) cells
// from the body's bottom-left cell.
Canvas TreeShadow(const Deco& d) {
    Canvas c(32 * d.shadowW, 32 * d.shadowH);
    // The foot in the shadow block's own pixels: the middle of the body's width, near the bottom
    // of its lowest row. For the first row of Decos that is 32 * 2 + 32 = 96 and 26.
    const int footX = 32 * (d.bodyDx - d.shadowDx) + 16 * d.bodyW;
    const int footY = 32 * (d.bodyDy + d.bodyH - 1 - d.shadowDy) + 26;
    const int y = std::min(footY, c.Height() - 6);
    // The ellipse runs from the foot to near the block's west edge. With a foot at 96 the reach is
    // 92, centred on 50, so it spans about 4 to 96.
    const int reach = std::max(8, footX - 4);
    const int ry = std::max(4, std::min(10, c.Height() / 3));
    c.FillEllipse({(footX - reach / 2) * Fx, y * Fx}, (reach / 2) * Fx, ry * Fx, Grey[12]);
    c.FillRect(std::max(0, footX - 6), std::max(0, y - 2), 6, 4, Grey[12]);
    return c;
}

}  // namespace

SpriteSetBuilder TreeSet() {
    SpriteSetBuilder set = NewSet(SPR_TREE);
    int seed = 0;
    for (const Deco& d : Decos) {
        // The seed is the row's place in the table, so a row put in the middle changes the look of
        // the trees after it.
        ++seed;
        set.PutBlock(d.bodyFirst,
                     d.bodyFirst == CarvedPostsFirst ? CarvedPosts() : Tree(d.look, d.bodyW, d.bodyH, seed));
        if (d.shadowW > 0) set.PutBlock(d.shadowFirst, TreeShadow(d));
    }
    // The fire table's eight steps and the two flags' four.
    for (int k = 0; k < 8; ++k) {
        Canvas brazier(32, 32);
        brazier.Paste(Flames(16, 14, k, 58), 8, 4);
        brazier.FillRect(8, 18, 16, 5, Stone[6]);
        brazier.FillRect(14, 23, 4, 6, Stone[8]);
        brazier.FillRect(10, 28, 12, 2, Stone[9]);
        brazier.Outline(Grey[12]);
        // Frames 240 to 247, one for each step of the fire.
        set.Put(240 + k, brazier);
    }
    for (int flag = 0; flag < 2; ++flag)
        for (int k = 0; k < 4; ++k) {
            Canvas c(32, 64);
            c.FillRect(14, 4, 3, 56, Timber[3]);
            c.FillEllipse({15 * Fx, 60 * Fx}, 6 * Fx, 2 * Fx, Stone[7]);
            // Gives -1, 1, 0 and 2 for the four steps. It moves the two outer corners of the
            // cloth, while those at the pole stay put.
            const int wave = (k % 2) * 2 - 1 + (k / 2);
            const uint8_t cloth = flag == 0 ? Teal[3] : Red[4];
            const std::array<Point, 4> f{
                {{17 * Fx, 6 * Fx}, {30 * Fx, (8 + wave) * Fx}, {30 * Fx, (20 + wave) * Fx}, {17 * Fx, 20 * Fx}}};
            c.FillPolygon(f, cloth);
            c.FillCircle(23, 13 + wave / 2, 2, flag == 0 ? White : Yellow[2]);
            c.Outline(Grey[12]);
            // The first flag starts at frames 260 to 263 and the second at 264 to 267.
            set.PutBlock(260 + 4 * flag + k, c);
        }
    return set;
}

}  // namespace tools

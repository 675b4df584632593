// Fire, smoke, blasts and weather: SPR_FIRE (projectiles, burning, and the
// command icons of art_icons.cpp), SPR_FIRE96, SPR_EXP, SPR_DEFAULT2 and
// SPR_RAIN.
#include "tools/mkdata/art_effects.h"

#include <algorithm>
#include <array>

#include "platform/sprite_set.h"
#include "tools/mkdata/art_icons.h"
#include "tools/mkdata/art_sets.h"
#include "tools/mkdata/frame_sizes.h"

namespace tools {

using namespace colour;

// Each tongue stands in the middle of an equal slice of the width, so w = 24 gives four tongues at
// 3, 9, 15 and 21 before the jitter. The phase enters both hashes, so position and height (from 55
// per cent of h) change from picture to picture, while the same arguments give the same flames
// again.
Canvas Flames(int w, int h, int phase, int seed) {
    Canvas c(w, h);
    const int tongues = std::max(3, w / 5);
    for (int i = 0; i < tongues; ++i) {
        const int x = w * (2 * i + 1) / (2 * tongues) + (Hash(i, phase, seed) % 3) - 1;
        const int height = h * (55 + Hash(i, phase + 8, seed) % 45) / 100;
        const int half = std::max(2, w / (tongues + 1));
        // Three triangles are painted from the largest to the smallest, in Fire[5], Fire[3] and
        // Fire[1]. In the other order the outer one would cover the bright core.
        for (int layer = 0; layer < 3; ++layer) {
            const int hh = height * (3 - layer) / 3, ww = half * (3 - layer) / 3 + 1;
            const std::array<Point, 3> t{
                {{(x - ww) * Fx, h * Fx}, {(x + ww) * Fx, h * Fx}, {(x + (phase % 3) - 1) * Fx, (h - hh) * Fx}}};
            c.FillPolygon(t, Fire[5 - 2 * layer]);
        }
    }
    return c;
}

// The hashes leave age out, so the same five puffs are followed through all ages while they
// shrink, drift and rise. The width must be at least 2 and the height at least 3, or the
// remainders below divide by zero.
Canvas SmokeCloud(int w, int h, int age, int seed, bool dark) {
    Canvas c(w, h);
    const int puffs = 5;
    for (int i = 0; i < puffs; ++i) {
        const int r = std::max(2, (w / 6) + (Hash(i, seed) % 3) - age / 3);
        // The last term drives the puffs apart from the middle one: at age 6 they have moved by
        // -4, -2, 0, 2 and 4 pixels.
        const int x = w / 2 + (Hash(seed, i) % (w / 2)) - w / 4 + (i - 2) * age / 3;
        const int y = h / 2 + (Hash(i, seed, 3) % (h / 3)) - h / 6 - age;
        c.FillCircle(x, y, r, dark ? Grey[6 + (i + age) % 3] : Grey[1 + (i + age) % 3]);
    }
    return c;
}

Canvas Blast(int w, int h, int age, int ages, int seed) {
    Canvas c(w, h);
    const int cx = w / 2, cy = h / 2, reach = std::min(w, h) / 2 - 1;
    // Progress in per cent makes blasts of different length run through the same stages: age 7 of
    // 15 gives 50. A blast of one picture stays at 0, which also avoids dividing by zero.
    const int p = ages > 1 ? 100 * age / (ages - 1) : 0;  // 0 at the flash, 100 at the last picture
    // A white-hot flash, a fireball that swells and reddens, fire sinking
    // into a ring of smoke, then smoke alone, rising and thinning. The
    // pictures are blended lighter-of-two over the ground, so the smoke is
    // drawn in light greys to show.
    const int fireR = p < 55 ? std::max(2, reach * (45 + p) / 100) : std::max(1, reach * (100 - p) / 45);
    // The smoke widens from a sixth of the reach to all of it, while the fire shrinks again from p
    // = 55. That is how the smoke comes to outlast the fire and stand around it.
    const int smokeR = std::max(2, reach * (20 + p) / 120);
    if (p >= 40) {
        const int puffs = 7 + w / 16;
        for (int i = 0; i < puffs; ++i) {
            const Point hd = Heading32(Hash(i, seed, 7) % 32);
            const int d = smokeR * (40 + Hash(seed, i, 8) % 50) / 100;
            const int r = std::max(1, reach * (18 + Hash(i, seed, 9) % 12) / 100 + (p - 40) * reach / 400);
            // Headings are scaled by Fx, so the product is divided to get whole pixels. The last
            // term lifts the smoke: with a reach of 31 it has risen 7 pixels at p = 100.
            const int x = cx + hd.x * d / Fx, y = cy + hd.y * d / Fx - (p - 40) * reach / 250;
            for (int j = -r; j <= r; ++j)
                for (int k = -r; k <= r; ++k) {
                    if (k * k + j * j > r * r) continue;
                    // The last pictures lose more and more of the smoke.
                    if (p > 70 && Hash(x + k, y + j, seed + age) % 100 < (p - 70) * 2) continue;
                    // The shade darkens from the top third of a puff to its bottom third, and
                    // again as p grows. The index stays within 2 to 6.
                    c.Set(x + k, y + j, Grey[1 + i % 2 + (j < -r / 3 ? 0 : j < r / 3 ? 1 : 2) + p / 40]);
                }
        }
    }
    // Fire is painted after the smoke and so lies over it. From p = 90 it is left out, leaving
    // smoke and a few embers.
    if (p < 90) {
        const int tongues = 6 + w / 10;
        for (int i = 0; i < tongues; ++i) {
            const Point hd = Heading32(Hash(i, seed, 3) % 32);
            const int d = fireR * (Hash(seed, i, 4) % 60) / 100;
            const int r = std::max(1, fireR * (40 + Hash(i, seed, 5) % 30) / 100);
            c.FillCircle(cx + hd.x * d / Fx, cy + hd.y * d / Fx, r, Fire[std::min(9, 3 + p / 15)]);
        }
        c.FillCircle(cx, cy, std::max(1, fireR * 2 / 3), Fire[std::min(7, 1 + p / 15)]);
        if (p < 45) c.FillCircle(cx, cy, std::max(1, fireR / 3), p < 20 ? White : Fire[0]);
    }
    if (p < 25) {
        for (int i = 0; i < 8; ++i) {
            const Point hd = Heading32(4 * i + seed % 4);
            // Stroke takes fixed-point coordinates, so the heading times the length is used as it
            // is, without the division by Fx seen at the circles.
            c.Stroke({cx * Fx, cy * Fx}, {cx * Fx + hd.x * (fireR + 3), cy * Fx + hd.y * (fireR + 3)}, Fx, Fire[1]);
        }
    }
    // Sparks and embers flying out, fewer as they burn down.
    const int sparks = (6 + w / 8) * (100 - p) / 100;
    for (int i = 0; i < sparks; ++i) {
        const Point hd = Heading32(Hash(i, seed) % 32);
        // Sparks start just outside the fireball, and their spread grows from a third to twice the
        // hashed distance. The lower bound of 1 keeps the remainder valid for a reach below 3.
        const int d = fireR + 1 + (Hash(seed, i) % std::max(1, reach / 3)) * (20 + p) / 60;
        c.Set(cx + hd.x * d / Fx, cy + hd.y * d / Fx, Fire[1 + p / 25]);
    }
    return c;
}

namespace {

// A picture along direction d for the projectile frames 0-8.
struct Along {
    // The order matters: f is initialised first because r is made from it, by a quarter turn.
    Point f, r;
    explicit Along(int d) : f(Heading16(d)), r{-f.y, f.x} {}
    // Distances are in quarter pixels from the centre of a 32 x 32 cell, so At(-24, 0) lies 6
    // pixels behind the centre.
    Point At(int ahead, int side) const {
        return {16 * Fx + f.x * ahead / 4 + r.x * side / 4, 16 * Fx + f.y * ahead / 4 + r.y * side / 4};
    }
};

Canvas CannonBall(int d, int spin) {
    Canvas c(32, 32);
    const Along a(d);
    c.Stroke(a.At(-4, 0), a.At(-24, 0), 2 * Fx, Grey[6]);
    c.FillEllipse(a.At(0, 0), 3 * Fx, 3 * Fx, Grey[11]);
    // Eleven of 32 headings are about a third of a turn, so the glint goes round the ball in the
    // three spin pictures.
    const Point h = Heading32(spin * 11 + 20);
    c.Set(16 + h.x * 2 / Fx, 16 + h.y * 2 / Fx, Grey[2]);
    return c;
}

Canvas Fireball(int d, int flicker) {
    Canvas c(32, 32);
    const Along a(d);
    // The tail is laid from its far end inwards, growing from radius 1 to 4 and going from Fire[7]
    // to Fire[2], so that nearer, brighter puffs cover the farther ones.
    for (int k = 5; k >= 0; --k)
        c.FillEllipse(a.At(-6 - 6 * k, (flicker % 2) * 2 - 1), (1 + (6 - k) / 2) * Fx, (1 + (6 - k) / 2) * Fx,
                      Fire[2 + k]);
    c.FillEllipse(a.At(0, 0), (4 + flicker % 2) * Fx, (4 + flicker % 2) * Fx, Fire[3]);
    c.FillEllipse(a.At(1, 0), 2 * Fx, 2 * Fx, Fire[0]);
    return c;
}

Canvas Arrow(int d) {
    Canvas c(32, 32);
    const Along a(d);
    c.Stroke(a.At(-28, 0), a.At(24, 0), Fx, Timber[1]);
    const std::array<Point, 3> head{{a.At(34, 0), a.At(22, 6), a.At(22, -6)}};
    c.FillPolygon(head, Grey[3]);
    c.Stroke(a.At(-28, 4), a.At(-20, 0), Fx, White);
    c.Stroke(a.At(-28, -4), a.At(-20, 0), Fx, White);
    return c;
}

Canvas Rocket(int d, bool homing) {
    Canvas c(32, 32);
    const Along a(d);
    // The exhaust goes down first, so the body drawn next covers its front end.
    c.FillEllipse(a.At(-22, 0), 3 * Fx, 3 * Fx, Fire[3]);
    c.FillEllipse(a.At(-18, 0), 2 * Fx, 2 * Fx, Fire[0]);
    c.Stroke(a.At(-14, 0), a.At(16, 0), 3 * Fx, homing ? White : Grey[4]);
    c.FillEllipse(a.At(18, 0), Fx + Fx / 2, Fx + Fx / 2, homing ? Teal[3] : Red[4]);
    return c;
}

Canvas Whirlpool(int phase) {
    Canvas c(96, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const int dx = x - 48, dy = y - 48, d2 = dx * dx + dy * dy;
            if (d2 > 46 * 46) continue;
            int d = 0;
            while ((d + 1) * (d + 1) <= d2) ++d;
            // The angle in 32 steps, from the octant and the slope.
            int k = 0;
            // Every heading is tried at the pixel's own distance d, the whole-number square root
            // found above, and the nearest wins. At the centre all are equal and k stays 0.
            for (int best = 1 << 30, i = 0; i < 32; ++i) {
                const Point h = Heading32(i);
                const int e = (h.x * d / Fx - dx) * (h.x * d / Fx - dx) + (h.y * d / Fx - dy) * (h.y * d / Fx - dy);
                if (e < best) {
                    best = e;
                    k = i;
                }
            }
            // Eight steps per repeat over 32 headings make four arms, each two steps wide, and d /
            // 3 bends them into spirals. In phase 0, k = 8 with d = 24 gives 0, an arm; k = 9 with
            // d = 30 gives 3, open water.
            const int arm = (k + d / 3 + phase * 4) % 8;
            c.Set(x, y, arm < 2 ? Water[0] : d < 8 ? Water[7] : Water[2 + d / 12]);
        }
    return c;
}

// The earth strike's picture at step s, 5 x 5 cells.
Canvas Quake(int s) {
    Canvas c(160, 160);
    const int reach = std::min(76, 12 + s * 9);
    for (int i = 0; i < 10; ++i) {
        Point p{80 * Fx, 80 * Fx};
        int k = Hash(i, 17) % 32;
        for (int seg = 0; seg * 10 < reach; ++seg) {
            // The crack turns by at most two headings either way per segment. The step s is not
            // hashed, so a later picture lengthens the same cracks: two segments at s = 0, eight
            // at s = 9.
            k = (k + Hash(i, seg) % 5 + 30) % 32;
            const Point h = Heading32(k);
            const Point q{p.x + h.x * 10, p.y + h.y * 10};
            c.Stroke(p, q, (s < 7 ? 2 : 1) * Fx, Earth[11]);
            p = q;
        }
    }
    if (s >= 2) {
        // Dust holds at 30 puffs, then thins to 12, 8 and 4 in steps 7 to 9. Its places are hashed
        // with s, so it is scattered anew in each picture.
        const int dust = s < 7 ? 30 : 40 - 4 * s;
        for (int i = 0; i < dust; ++i) {
            const Point h = Heading32(Hash(i, s, 3) % 32);
            const int d = reach * (40 + Hash(s, i) % 60) / 100;
            c.FillCircle(80 + h.x * d / Fx, 80 + h.y * d / Fx, 2 + Hash(i, s) % 3, Earth[2 + (i + s) % 3]);
        }
    }
    for (int i = 0; i < 8 - s / 2; ++i) {
        const Point h = Heading32(Hash(i, 9) % 32);
        const int d = reach * 3 / 4 + i;
        // The stones rise by 2 pixels a step to 8 at s = 4, then sink back to 1 at s = 9, while
        // the growing reach carries them outwards.
        c.FillCircle(80 + h.x * d / Fx, 80 + h.y * d / Fx - (s < 5 ? s * 2 : 10 - s), 2, Stone[5]);
    }
    return c;
}

Canvas RainTile(int phase) {
    Canvas c(160, 192);
    for (int i = 0; i < 48; ++i) {
        // Eight phases of 24 rows add up to the tile's 192, which brings the fall round to its
        // start.
        const int x0 = Hash(i, 1) % 160 - phase * 6, y0 = Hash(i, 2) % 192 + phase * 24;
        for (int k = 0; k < 6; ++k) {
            // Drops wrap at the edges so that neighbouring tiles join. The added 160 is needed
            // because x0 can be negative: -30 becomes 130.
            const int x = ((x0 - k / 2) % 160 + 160) % 160, y = (y0 + k) % 192;
            c.Set(x, y, k < 2 ? Water[0] : Grey[2]);
        }
    }
    return c;
}

// Three cells of a lightning bolt: the sides glow, the middle holds the
// jagged stroke; `strike` ends it with a flash on the ground.
Canvas Bolt(int k, bool strike) {
    Canvas c(96, 32);
    int x = 48;
    // A striking bolt stops at row 20 to leave room for the flash, which is centred on row 24.
    // Each stroke begins where the last one ended, so the line has no gaps.
    for (int y = 0; y < (strike ? 20 : 32); y += 4) {
        const int nx = 44 + Hash(y, k, strike) % 9;
        c.Stroke({x * Fx, y * Fx}, {nx * Fx, (y + 4) * Fx}, 2 * Fx, White);
        c.Set(nx + 2, y + 2, Yellow[1]);
        x = nx;
    }
    if (strike) {
        c.FillEllipse({x * Fx, 24 * Fx}, 14 * Fx, 6 * Fx, Yellow[2]);
        c.FillEllipse({x * Fx, 24 * Fx}, 7 * Fx, 3 * Fx, White);
    }
    c.Set(20 + k * 5, 10, Yellow[1]);
    c.Set(76 - k * 4, 18, Yellow[1]);
    return c;
}

}  // namespace

SpriteSetBuilder FireSet() {
    SpriteSetBuilder set = NewSet(SPR_FIRE);
    // Directions take nine frames in a row of ten, so each further animation step or projectile
    // starts at a multiple of ten.
    for (int d = 0; d <= 8; ++d) {
        for (int n = 0; n < 3; ++n) set.Put(10 * n + d, CannonBall(d, n));
        for (int n = 0; n < 4; ++n) set.Put(40 + 10 * n + d, Fireball(d, n));
        set.Put(80 + d, Arrow(d));
        set.Put(140 + d, Rocket(d, false));
        set.Put(150 + d, Rocket(d, true));
    }
    // The negative origin sets the 24 x 28 flames into a full cell, with 4 pixels free at the
    // left, right and top and their foot on the bottom edge.
    for (int k = 0; k < 8; ++k) set.Put(130 + k, Flames(24, 28, k, 130).Crop(-4, -4, 32, 32));
    PutCommandIcons(set);
    return set;
}

SpriteSetBuilder Fire96Set() {
    SpriteSetBuilder set = NewSet(SPR_FIRE96);
    for (int k = 0; k < 8; ++k) set.Put(k, Whirlpool(k));
    return set;
}

SpriteSetBuilder ExpSet() {
    SpriteSetBuilder set = NewSet(SPR_EXP);
    // Blocks of 2 x 2 cells, ten steps two cells apart, then the rest in the
    // next band of rows.
    auto pairs = [&](int base1, int base2, int steps, int seed) {
        for (int s = 0; s < steps; ++s)
            set.PutBlock(s < 10 ? base1 + 2 * s : base2 + 2 * (s - 10), Blast(64, 64, s, steps, seed));
    };
    // Bases lie 40 apart because ten blocks of 2 x 2 fill two rows of twenty cells. Step 12 of
    // this blast goes to 40 + 4 = 44.
    pairs(0, 40, 15, 1);
    pairs(160, 200, 12, 2);
    pairs(80, 120, 15, 3);
    for (int s = 0; s < 12; ++s) {
        // The small blasts use the cells right of the last two blocks of the 200 band, one variant
        // in each of its two rows.
        set.Put(206 + s, Blast(32, 32, s, 12, 4));
        set.Put(226 + s, Blast(32, 32, s, 12, 5));
    }
    // The flash over a flyer blown up in the air: 3 x 3 cells, four steps.
    for (int s = 0; s < 4; ++s) {
        Canvas flash(96, 96);
        // The radius falls from 40 to 16. The longest rays reach 46 pixels, just inside the half
        // width of 48.
        const int r = 40 - 8 * s;
        flash.FillCircle(48, 48, r, Fire[1 + s]);
        flash.FillCircle(48, 48, r / 2, s < 2 ? White : Fire[0]);
        for (int i = 0; i < 8; ++i) {
            const Point h = Heading32(4 * i + s);
            flash.Stroke({48 * Fx, 48 * Fx}, {48 * Fx + h.x * (r + 6), 48 * Fx + h.y * (r + 6)}, 2 * Fx, Yellow[1]);
        }
        set.PutBlock(240 + 3 * s, flash);
    }
    return set;
}

SpriteSetBuilder Default2Set() {
    SpriteSetBuilder set = NewSet(SPR_DEFAULT2);
    // Four blocks of five cells fill a row of twenty, and five such rows make 100. Step 6
    // therefore starts at 10 + 100 = 110.
    for (int s = 0; s < 10; ++s) set.PutBlock(5 * (s % 4) + 100 * (s / 4), Quake(s));
    return set;
}

SpriteSetBuilder RainSet() {
    SpriteSetBuilder set = NewSet(SPR_RAIN);
    // A rain tile is 5 x 6 cells, so four stand side by side and the second four begin six rows of
    // twenty further on, at 120.
    static constexpr std::array<int, 8> Base{0, 5, 10, 15, 120, 125, 130, 135};
    for (int p = 0; p < 8; ++p) set.PutBlock(Base[p], RainTile(p));
    for (int k = 0; k < 3; ++k) {
        // The bolts are one row high and three cells wide, so the three passing ones take 280 to
        // 288 and the three striking ones follow directly.
        set.PutBlock(280 + 3 * k, Bolt(k, false));
        set.PutBlock(289 + 3 * k, Bolt(k, true));
    }
    return set;
}

}  // namespace tools

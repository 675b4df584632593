// SPR_MOUSE: small effects, map marks, panel icons and digits. Several of
// its frames serve two uses; each such picture is drawn to read right in
// both (noted below). The translucent effects are blended by keeping the
// lighter of picture and ground in each component, so dark pixels of a
// shared frame vanish from the effect and light ones show as smoke.
#include <array>
#include <string>

#include "platform/sprite_set.h"
#include "tools/mkdata/art_effects.h"
#include "tools/mkdata/art_sets.h"
#include "tools/mkdata/art_subjects.h"
#include "tools/mkdata/frame_sizes.h"

namespace tools {
namespace {

using namespace colour;

void PutIfFree(SpriteSetBuilder& set, int frame, const Canvas& c) {
    if (!set.Has(frame)) set.Put(frame, c);
}

// The chimney smoke of the fire house, 1 x 2 cells, a step of 8 frames:
// frames 0-7 the upper cells, 20-27 the lower ones. The chimney puffs once
// a loop; each puff sways left and back as it rises and thins out. Three of
// its frames are also other pictures, drawn as puffs of this smoke:
//   1, 2     the goods icons of the object panel: a white sack (tied with
//            a dark cord that the blend hides), small, then full;
//   25-27    the set-up screen's scroll thumb (top cap, 3-pixel piece,
//            bottom cap at the top left of the cell): the flat base of the
//            puff that sits on the cell boundary while the chimney rests.
// Frame 0 is also the first picture of the splash on water.
struct Puff {
    int x, y, r;  // in the 32 x 64 column, the chimney's mouth at (16, 63)
};

// The puff born `stage` steps ago (0-15).
Puff PuffAt(int stage) {
    static constexpr std::array<Puff, 16> Path{{{15, 58, 3},
                                                {13, 52, 4},
                                                {11, 46, 5},
                                                {9, 41, 5},
                                                {8, 37, 6},
                                                {7, 27, 6},
                                                {7, 26, 7},
                                                {7, 25, 7},
                                                {11, 22, 7},
                                                {14, 18, 7},
                                                {15, 16, 9},
                                                {16, 11, 8},
                                                {17, 9, 8},
                                                {17, 7, 7},
                                                {18, 5, 6},
                                                {18, 4, 5}}};
    return Path[stage & 15];
}

void SmokePuff(Canvas& c, Puff p, int stage) {
    if (stage >= 11) {
        // Thinning out: a dither that loses more dots every step.
        for (int y = -p.r; y <= p.r; ++y)
            for (int x = -p.r; x <= p.r; ++x)
                if (x * x + y * y <= p.r * p.r && Hash(p.x + x, p.y + y, stage) % 5 >= stage - 10)
                    c.Set(p.x + x, p.y + y, Grey[2 + (x + y + stage) % 3]);
        return;
    }
    c.FillCircle(p.x, p.y, p.r, Grey[3]);
    c.FillCircle(p.x - p.r / 3, p.y - p.r / 3, std::max(1, p.r / 2), Grey[1]);
}

// A sack of goods: round, light, tied at the neck, for the panel; in the
// smoke it is the puff at `stage`.
void SackPuff(Canvas& c, Puff p) {
    c.FillCircle(p.x, p.y, p.r, Grey[3]);
    c.FillCircle(p.x - p.r / 3, p.y - p.r / 3, std::max(1, p.r / 2), Grey[1]);
    const std::array<Point, 4> neck{{{(p.x - 3) * Fx, (p.y - p.r - 3) * Fx},
                                     {(p.x + 4) * Fx, (p.y - p.r - 3) * Fx},
                                     {(p.x + 2) * Fx, (p.y - p.r + 2) * Fx},
                                     {(p.x - 1) * Fx, (p.y - p.r + 2) * Fx}}};
    c.FillPolygon(neck, Grey[2]);
    c.FillRect(p.x - 2, p.y - p.r, 5, 1, Earth[10]);  // the cord
}

// The base the puff stands on at the cell boundary while the chimney rests,
// as the scroll thumb's pieces: rows 32-34 of the column.
void ThumbPiece(Canvas& c, int kind) {
    c.FillRect(1, 32, 13, 3, Grey[3]);
    if (kind == 0) c.FillRect(2, 32, 11, 1, Grey[1]);
    if (kind == 2) c.FillRect(2, 34, 11, 1, Grey[10]);
    c.Set(0, 33, Grey[10]);
    c.Set(14, 33, Grey[10]);
}

Canvas ChimneySmoke(int k) {
    Canvas c(32, 64);
    for (int stage : {k + 8, k}) {
        const Puff p = PuffAt(stage);
        if (stage == 9 || stage == 10) {
            SackPuff(c, p);
        } else if (stage >= 5 && stage <= 7) {
            // Only the part above the boundary: below it lies the base.
            Canvas above(32, 64);
            SmokePuff(above, p, stage);
            c.Paste(above.Crop(0, 0, 32, 32), 0, 0);
        } else {
            SmokePuff(c, p, stage);
        }
    }
    // The dark edge frames the sacks; the blend hides it in the smoke. The
    // thumb pieces go on after it, so that nothing lies beside them.
    c.Outline(Grey[12]);
    if (k >= 5) {
        c.FillRect(0, 32, 32, 32, Clear);
        ThumbPiece(c, k - 5);
    }
    return c;
}

Canvas Splash(int step) {
    Canvas c(32, 32);
    c.RingCircle(16, 20, 3 + step, 1, White);
    for (int i = 0; i < 6; ++i) {
        const Point h = Heading32(i * 5 + 3);
        const int d = 3 + step * 2;
        c.FillCircle(16 + h.x * d / Fx, 18 + h.y * d / (2 * Fx) - (step < 4 ? step * 2 : 8 - step), step < 5 ? 1 : 0,
                     Water[0]);
    }
    return c;
}

Canvas Flag(int nation, int phase) {
    Canvas c(32, 32);
    c.FillRect(4, 2, 2, 26, Timber[3]);
    const int wave = (phase - 1) * 2;
    if (nation == 0) {
        const std::array<Point, 5> f{{{6 * Fx, 3 * Fx},
                                      {22 * Fx, (5 + wave) * Fx},
                                      {16 * Fx, (9 + wave / 2) * Fx},
                                      {22 * Fx, (13 - wave) * Fx},
                                      {6 * Fx, 13 * Fx}}};
        c.FillPolygon(f, Team[3]);
    } else {
        const std::array<Point, 4> f{
            {{6 * Fx, 3 * Fx}, {20 * Fx, (3 + wave) * Fx}, {20 * Fx, (13 + wave) * Fx}, {6 * Fx, 13 * Fx}}};
        c.FillPolygon(f, Team[3]);
        c.FillRect(11, 7 + wave / 2, 4, 3, Yellow[2]);
    }
    c.Emboss(1);
    c.Outline(Grey[12]);
    return c;
}

// The shadow a flag on a pole throws to its left: two cells.
Canvas FlagShadow(int phase) {
    Canvas c(64, 32);
    c.Stroke({48 * Fx, 30 * Fx}, {22 * Fx, 18 * Fx}, 2 * Fx, Grey[12]);
    const int wave = (phase % 2) * 2 - 1;
    const std::array<Point, 4> f{
        {{22 * Fx, 18 * Fx}, {8 * Fx, (14 + wave) * Fx}, {5 * Fx, (20 + wave) * Fx}, {20 * Fx, 24 * Fx}}};
    c.FillPolygon(f, Grey[12]);
    return c;
}

Canvas LanternGlow(int k, int seed) {
    Canvas c(32, 32);
    const int r = 5 + (Hash(k, seed) % 3);
    c.FillCircle(16, 16, r + 3, Fire[5]);
    c.FillCircle(16, 16, r, Fire[2]);
    c.FillCircle(16, 15, r / 2, Fire[0]);
    return c;
}

// The marker where a move order sends units: a bright ring on the ground
// closing in on the spot, four arrowheads pointing at it. Its top 16 rows
// hold only the pin labels, which are dark and vanish in its blend.
Canvas MoveMark(int step) {
    Canvas c(64, 64);
    const int rx = 24 - 4 * step, ry = 11 - 2 * step;
    c.FillEllipse({32 * Fx, 42 * Fx}, rx * Fx, ry * Fx, Lime[1]);
    c.FillEllipse({32 * Fx, 42 * Fx}, (rx - 3) * Fx, std::max(1, ry - 2) * Fx, Clear);
    for (int i = 0; i < 4; ++i) {
        const Point h = Heading32(8 * i);
        const Point tip{32 * Fx + h.x * (rx + 2), 42 * Fx + h.y * (ry + 1)};
        const Point back{tip.x + h.x * 7, tip.y + h.y * 7 / 2};
        const Point side{-h.y * 4, h.x * 2};
        const std::array<Point, 3> head{{tip, {back.x + side.x, back.y + side.y}, {back.x - side.x, back.y - side.y}}};
        c.FillPolygon(head, Yellow[1]);
    }
    c.FillCircle(32, 42, 1, White);
    return c;
}

// A pin's function key label, for the top 16 rows of a frame. It is drawn
// plain over the pinned button, and frames 230-234 are also the move
// marker's blended upper cells: a black tag with the key in a dark green
// below every ground's own components reads on the button and leaves
// grass, water, sand and snow under the marker as they were.
Canvas PinLabel(int key) {
    Canvas c(32, 32);
    std::string text = "F";  // appended: GCC 12 at -O3 misreads "F" + std::to_string
    text += std::to_string(key);
    c.FillRect(1, 1, Canvas::TextWidth(text, 2) + 4, 14, Black);
    c.Text(text, 3, 3, Lime[14], 2);
    return c;
}

// The small smoke over a damaged unit, 8 steps: one puff a loop swells as
// it rises, then thins away. Step 2 (frame 162) is also the tick of the
// options dialog's check boxes, drawn plain: the puff is whole then, one
// round light knob with a dark edge that the blend hides.
Canvas SmallSmoke(int k) {
    Canvas c(32, 32);
    static constexpr std::array<std::array<int, 3>, 8> Puffs{
        {{16, 24, 3}, {16, 20, 5}, {16, 16, 7}, {17, 12, 7}, {17, 10, 7}, {18, 8, 6}, {18, 6, 5}, {19, 5, 4}}};
    const auto [x, y, r] = Puffs[k & 7];
    for (int j = -r; j <= r; ++j)
        for (int i = -r; i <= r; ++i) {
            if (i * i + j * j > r * r + r / 2) continue;
            // From step 3 on the puff loses more dots every step.
            if (k >= 3 && Hash(x + i, y + j, k) % 6 < k - 2) continue;
            c.Set(x + i, y + j, i + j < -r / 2 ? Grey[1] : Grey[3]);
        }
    c.Outline(Grey[11]);
    return c;
}

Canvas Digit(char ch, int scale, uint8_t ink, int x, int y) {
    Canvas c(32, 32);
    c.Text(std::string(1, ch), x, y, ink, scale);
    c.Outline(Grey[12]);
    return c;
}

Canvas Sun() {
    Canvas c(32, 32);
    for (int i = 0; i < 8; ++i) {
        const Point h = Heading32(4 * i);
        c.Stroke({16 * Fx + h.x * 7, 16 * Fx + h.y * 7}, {16 * Fx + h.x * 13, 16 * Fx + h.y * 13}, 2 * Fx, Yellow[3]);
    }
    c.FillCircle(16, 16, 6, Yellow[1]);
    c.Outline(Orange[8]);
    return c;
}

Canvas Moon() {
    Canvas c(32, 32);
    c.FillCircle(16, 16, 9, Grey[1]);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x - 20) * (x - 20) + (y - 13) * (y - 13) < 64) c.Set(x, y, Clear);
    c.Outline(Grey[9]);
    return c;
}

// "F4" and the like. Appended, not "F" + std::to_string(...), which GCC 12
// at -O3 wrongly reports as an overlapping copy (-Wrestrict).
}  // namespace

SpriteSetBuilder MouseSet() {
    SpriteSetBuilder set = NewSet(SPR_MOUSE);
    for (int k = 0; k < 8; ++k) {
        const Canvas column = ChimneySmoke(k);
        set.Put(k, column.Crop(0, 0, 32, 32));
        set.Put(20 + k, column.Crop(0, 32, 32, 32));
    }
    for (int s = 0; s < 7; ++s) set.Put(40 + s, Splash(s + 1));
    set.Put(50, CratePicture());
    {
        Canvas shot(32, 32);
        shot.FillCircle(16, 16, 2, Yellow[0]);
        shot.Outline(Orange[6]);
        set.Put(60, shot);
        Canvas bomb(32, 32);
        bomb.FillCircle(8, 9, 5, Grey[11]);
        bomb.Set(6, 7, Grey[6]);
        bomb.Line(11, 5, 14, 2, Timber[2]);
        bomb.Set(15, 1, Fire[1]);
        set.Put(63, bomb);
    }
    for (int k = 0; k < 4; ++k) {
        set.Put(69 + k, LanternGlow(k, 1));
        set.Put(74 + k, LanternGlow(k, 2));
    }
    for (int k = 0; k < 3; ++k) {
        set.Put(80 + k, Flag(0, k));
        set.Put(84 + k, Flag(1, k));
    }
    for (int k = 0; k < 4; ++k) set.Put(100 + k, Blast(32, 32, k, 4, 100));
    // Blood keeps 125-127 over the first flag's last two shadow steps; the
    // splashes read as smudges when drawn as shadows.
    for (int k = 0; k < 3; ++k) {
        Canvas blood(32, 32);
        for (int i = 0; i < 4 + 2 * k; ++i)
            blood.FillCircle(16 + Hash(i, k) % 9 - 4, 18 + Hash(k, i) % 7 - 3, 1 + (i + k) % 3, Red[5 + k]);
        set.Put(125 + k, blood);
    }
    for (int phase = 0; phase < 4; ++phase)
        for (int flag = 0; flag < 2; ++flag) {
            const Canvas s = FlagShadow(phase);
            const int first = 120 + 8 * flag + 2 * phase;
            for (int c = 0; c < 2; ++c) PutIfFree(set, first + c, s.Crop(32 * c, 0, 32, 32));
        }
    for (int k = 0; k < 8; ++k) {
        set.Put(140 + k, SmokeCloud(32, 32, k, 140, true));
        set.Put(149 + k, Flames(32, 32, k, 149));
        set.Put(160 + k, SmallSmoke(k));
        set.Put(169 + k, Flames(24, 26, k, 169).Crop(-4, -6, 32, 32));
        set.Put(189 + k, Flames(16, 18, k, 189).Crop(-8, -12, 32, 32));
        set.Put(200 + k, SmokeCloud(20, 20, k, 200, false).Crop(-6, -6, 32, 32));
    }
    for (int k = 0; k < 3; ++k) set.Put(180 + k, SmokeCloud(16, 16, k * 3, 180, true).Crop(-8, -8, 32, 32));
    // Placement marks over the building ghost.
    for (int ok = 0; ok < 2; ++ok) {
        Canvas mark(32, 32);
        for (int y = 0; y < 32; y += 2)
            for (int x = (y / 2) % 2 * 2; x < 32; x += 4) mark.Set(x, y, ok == 0 ? Lime[3] : Red[3]);
        mark.FrameRect(0, 0, 32, 32, ok == 0 ? Lime[5] : Red[5]);
        set.Put(220 + ok, mark);
    }
    {
        Canvas gauges(32, 32);  // hit points, then armour, beside their gauges
        gauges.FillCircle(6, 7, 2, Red[4]);
        gauges.FillCircle(10, 7, 2, Red[4]);
        const std::array<Point, 3> heart{{{4 * Fx, 8 * Fx}, {13 * Fx, 8 * Fx}, {8 * Fx + Fx / 2, 13 * Fx}}};
        gauges.FillPolygon(heart, Red[4]);
        gauges.FillRect(4, 17, 10, 6, Stone[4]);
        const std::array<Point, 3> point{{{4 * Fx, 23 * Fx}, {14 * Fx, 23 * Fx}, {9 * Fx, 27 * Fx}}};
        gauges.FillPolygon(point, Stone[4]);
        gauges.Outline(Grey[12]);
        set.Put(224, gauges);
        Canvas power(32, 32);  // drawn 13 rows high
        const std::array<Point, 6> bolt{{{10 * Fx, 1 * Fx},
                                         {5 * Fx, 7 * Fx},
                                         {9 * Fx, 7 * Fx},
                                         {6 * Fx, 12 * Fx},
                                         {13 * Fx, 5 * Fx},
                                         {9 * Fx, 5 * Fx}}};
        power.FillPolygon(bolt, Yellow[2]);
        power.Outline(Grey[12]);
        set.Put(244, power);
    }
    set.Put(240, Sun());
    set.Put(241, Moon());
    // The move marker: five shrinking rings of 2 x 2 cells. The pin labels
    // F1-F8 are frames 227-234, drawn 16 rows high, so those of F4-F8 are
    // the top rows of the marker's first upper cells.
    for (int step = 0; step < 5; ++step) {
        Canvas block = MoveMark(step);
        for (int c = 0; c < 2; ++c) {
            const int frame = 230 + 2 * step + c;
            if (frame <= 234) block.Paste(PinLabel(frame - 226), 32 * c, 0);
        }
        set.PutBlock(230 + 2 * step, block);
    }
    for (int i = 1; i <= 3; ++i) set.Put(226 + i, PinLabel(i));
    for (int d = 0; d <= 9; ++d) set.Put(260 + d, Digit(static_cast<char>('0' + d), 3, Yellow[1], 1, 8));
    for (int g = 0; g <= 10; ++g) set.Put(280 + g, Digit(static_cast<char>('0' + g % 10), 1, White, 1, 1));
    return set;
}

}  // namespace tools

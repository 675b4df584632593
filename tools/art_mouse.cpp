// SPR_MOUSE: small effects, map marks, panel icons and digits. Several of
// its frames serve two uses; where the two cannot share a picture the
// more visible one keeps the frame (noted below).
#include <array>
#include <string>

#include "platform/sprite_set.h"
#include "tools/art_effects.h"
#include "tools/art_sets.h"
#include "tools/art_subjects.h"
#include "tools/frame_sizes.h"

namespace tools {
namespace {

using namespace colour;

void PutIfFree(SpriteSetBuilder& set, int frame, const Canvas& c) {
    if (!set.Has(frame)) set.Put(frame, c);
}

Canvas Sack(int size) {
    Canvas c(32, 32);
    c.FillEllipse({16 * Fx, (20 - size / 4) * Fx}, (6 + size) * Fx, (6 + size) * Fx, Sand[1]);
    c.FillRect(14, 10 - size, 5, 3, Earth[6]);
    c.Emboss(1);
    c.Outline(Grey[12]);
    return c;
}

// A column of smoke leaving a chimney at the bottom of the cell.
Canvas SmokeColumn(int k) {
    Canvas c(32, 32);
    for (int y = 0; y < 32; y += 2) {
        const int sway = (Hash(y / 6, k) % 5) - 2;
        const int w = 3 + (31 - y) / 10;
        c.FillRect(14 - w / 2 + sway, y, w, 2, Grey[3 + (y + k) % 3]);
    }
    return c;
}

Canvas ScrollPiece(int kind) {
    // Top cap, three-pixel piece, bottom cap: the list box stacks them.
    Canvas c(32, 32);
    c.FillRect(1, 0, 13, 3, Stone[4]);
    if (kind == 0) c.FillRect(2, 0, 11, 1, Stone[1]);
    if (kind == 2) c.FillRect(2, 2, 11, 1, Stone[11]);
    c.Set(0, 1, Stone[9]);
    c.Set(14, 1, Stone[9]);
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

Canvas MoveMark(int step) {
    Canvas c(64, 64);
    const int rx = 26 - 4 * step, ry = 12 - 2 * step;
    for (int t = 0; t < 2; ++t) {
        c.FillEllipse({32 * Fx, 40 * Fx}, (rx - t * 2) * Fx, (ry - t) * Fx, t ? Clear : Lime[2]);
    }
    for (int i = 0; i < 4; ++i) {
        const Point h = Heading32(8 * i + 4);
        const int x = 32 + h.x * (rx + 4) / Fx, y = 40 + h.y * (ry + 2) / Fx;
        c.FillCircle(x, y, 1, Yellow[1]);
    }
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
std::string PinLabel(int number) {
    std::string label = "F";
    label += std::to_string(number);
    return label;
}

}  // namespace

SpriteSetBuilder MouseSet() {
    SpriteSetBuilder set = NewSet(SPR_MOUSE);
    // Goods icons first: they share frames 1 and 2 with the chimney smoke.
    set.Put(1, Sack(0));
    set.Put(2, Sack(3));
    // The list box's scroll bar keeps 25-27 over the chimney smoke's lower
    // cells; the smoke is drawn faint and only briefly shows them.
    for (int k = 0; k < 3; ++k) set.Put(25 + k, ScrollPiece(k));
    for (int k = 0; k < 8; ++k) {
        PutIfFree(set, k, SmokeCloud(32, 32, k, 11, false));
        PutIfFree(set, 20 + k, SmokeColumn(k));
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
    // The options dialog's tick keeps 162 over a step of the small smoke;
    // drawn in smoke grey it passes for a wisp.
    {
        Canvas tick(32, 32);
        tick.Stroke({7 * Fx, 16 * Fx}, {13 * Fx, 23 * Fx}, 3 * Fx, Grey[1]);
        tick.Stroke({13 * Fx, 23 * Fx}, {25 * Fx, 8 * Fx}, 3 * Fx, Grey[1]);
        tick.Outline(Grey[10]);
        set.Put(162, tick);
    }
    for (int k = 0; k < 8; ++k) {
        set.Put(140 + k, SmokeCloud(32, 32, k, 140, true));
        set.Put(149 + k, Flames(32, 32, k, 149));
        PutIfFree(set, 160 + k, SmokeCloud(24, 24, k, 160, false).Crop(-4, -4, 32, 32));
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
    // The move marker: five shrinking rings of 2 x 2 cells. Its upper cells
    // 230-234 also carry the pin labels F4-F8 in their top rows, which the
    // ring leaves free; the labels are drawn 16 rows high.
    for (int step = 0; step < 5; ++step) {
        Canvas block = MoveMark(step);
        for (int c = 0; c < 2; ++c) {
            const int frame = 230 + 2 * step + c;
            if (frame <= 234) {
                block.FillRect(32 * c + 1, 1, 9, 7, Grey[12]);
                block.Text(PinLabel(frame - 226), 32 * c + 2, 2, White, 1);
            }
        }
        set.PutBlock(230 + 2 * step, block);
    }
    for (int i = 0; i < 3; ++i) {
        Canvas label(32, 32);
        label.Text(PinLabel(i + 1), 2, 2, White, 1);
        label.Outline(Grey[12]);
        set.Put(227 + i, label);
    }
    for (int d = 0; d <= 9; ++d) set.Put(260 + d, Digit(static_cast<char>('0' + d), 3, Yellow[1], 1, 8));
    for (int g = 0; g <= 10; ++g) set.Put(280 + g, Digit(static_cast<char>('0' + g % 10), 1, White, 1, 1));
    return set;
}

}  // namespace tools

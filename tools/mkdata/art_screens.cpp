// The full-screen pictures, the command panels and the title animation, drawn from boards, ridges and labels.
#include "tools/mkdata/art_screens.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "os/gdi_text.h"

#include "tools/mkdata/art_buildings.h"
#include "tools/mkdata/art_units.h"

namespace tools {
namespace {

using namespace colour;

// A textured board of one ramp.
Canvas Board(int w, int h, Ramp ramp, int lo, int hi, int seed) {
    Canvas c(w, h);
    // The grain is laid over the whole canvas between the ramp steps `lo` and `hi`. Each caller
    // passes its own seed, so that two boards of one ramp need not share a pattern.
    c.Speckle(0, 0, w, h, ramp, lo, hi, seed);
    return c;
}

// The bevel goes one pixel outside the given rectangle, with the dark edge first so that the area
// looks sunken. The fill keeps its full w x h, and callers must leave a free pixel round it.
void Inset(Canvas& c, int x, int y, int w, int h, uint8_t fill) {
    c.FillRect(x, y, w, h, fill);
    c.Bevel(x - 1, y - 1, w + 2, h + 2, Grey[11], Grey[3]);
}

// Here the light edge comes first and the two-pixel bevel lies inside the rectangle, so a button
// takes up exactly w x h, unlike an Inset of the same numbers.
void Raised(Canvas& c, int x, int y, int w, int h, uint8_t fill) {
    c.FillRect(x, y, w, h, fill);
    c.Bevel(x, y, w, h, Grey[3], Grey[11], 2);
}

// The shadow is drawn first so that the ink covers it where they overlap. Its offset stays one
// pixel at every scale.
void Label(Canvas& c, std::string_view text, int x, int y, int scale, uint8_t ink) {
    c.Text(text, x + 1, y + 1, Black, scale);
    c.Text(text, x, y, ink, scale);
}

void Centred(Canvas& c, std::string_view text, int cx, int y, int scale, uint8_t ink) {
    Label(c, text, cx - Canvas::TextWidth(text, scale) / 2, y, scale, ink);
}

// The pictures are made on several threads, and a face is drawn with by one
// at a time.
std::mutex& FaceLock() {
    // A function-local static is built once, on the first call, even when several threads arrive
    // together. The mutex is not recursive: code that holds it must not call Face, Say or WidthOf,
    // which each lock it themselves.
    static std::mutex lock;
    return lock;
}

// The words on the pictures are Korean, like the game's own texts, in the
// face the game writes those in: bold at `height` pixels, or plain.
const os::Font& Face(int height, bool bold = true) {
    // The lock covers both the lookup and the creation. The reference that is returned outlives
    // it, because entries are never erased and the map only holds pointers to the fonts.
    const std::lock_guard<std::mutex> hold(FaceLock());
    static std::map<std::pair<int, bool>, std::unique_ptr<os::Font>> faces;
    // The first request for a height and weight inserts a null pointer here, which the next line
    // fills. If no font comes back the entry stays null, so a later call tries again before it
    // throws.
    std::unique_ptr<os::Font>& face = faces[{height, bold}];
    if (!face) face = os::Font::Create(height, bold);
    if (!face) throw std::runtime_error("no installed font covers Hangul (run scripts/setup)");
    return *face;
}

// Words over a black shadow one pixel down and right.
void Say(Canvas& c, std::u8string_view utf8, int x, int y, const os::Font& face, uint8_t ink) {
    // One hold of the lock spans both writes. The face must already have been fetched by the
    // caller, since Face would lock again.
    const std::lock_guard<std::mutex> hold(FaceLock());
    c.Write(utf8, x + 1, y + 1, Black, face);
    c.Write(utf8, x, y, ink, face);
}

int WidthOf(std::u8string_view utf8, const os::Font& face) {
    const std::lock_guard<std::mutex> hold(FaceLock());
    return Canvas::WriteWidth(utf8, face);
}

// WidthOf gives the lock back before Say takes it, so this function must not hold it round the two
// calls. The shadow is not counted in the width.
void SayCentred(Canvas& c, std::u8string_view utf8, int cx, int y, const os::Font& face, uint8_t ink) {
    Say(c, utf8, cx - WidthOf(utf8, face) / 2, y, face, ink);
}

// Hills against the sky: a ridge line from hashed heights.
void Ridge(Canvas& c, int base, int amplitude, int step, uint8_t fill, int seed) {
    for (int x = 0; x < c.Width(); ++x) {
        // Heights are hashed at every `step` pixels and joined by straight lines. With step 40, x
        // = 50 lies between points 1 and 2, a quarter of the way along, so its height is a + (b -
        // a) / 4. The next stretch starts from the same hash that ended this one, which keeps the
        // line unbroken.
        const int a = Hash(x / step, seed) % amplitude, b = Hash(x / step + 1, seed) % amplitude;
        const int top = base - (a + (b - a) * (x % step) / step);
        // Each column is filled down to the bottom edge, so a ridge hides what was painted lower
        // down before it. Scenes therefore have to be painted from far to near.
        c.FillRect(x, top, 1, c.Height() - top, fill);
    }
}

// `x` is the left end of the wall and `ground` the row just below it. The towers stick out 6
// pixels on either side, so the whole castle spans x - 6 to x + 126 and rises 118 pixels.
void Castle(Canvas& c, int x, int ground, uint8_t stone, uint8_t dark) {
    c.FillRect(x, ground - 70, 120, 70, stone);
    for (int t : {0, 100}) {
        c.FillRect(x + t - 6, ground - 110, 32, 110, stone);
        // Four merlons 5 wide at steps of 9 end at 27 + 5 = 32, exactly the width of the tower.
        for (int k = 0; k < 4; ++k) c.FillRect(x + t - 6 + 9 * k, ground - 118, 5, 8, stone);
        c.FillRect(x + t + 7, ground - 90, 6, 12, dark);
    }
    for (int k = 0; k < 12; ++k) c.FillRect(x + 10 * k, ground - 78, 6, 8, stone);
    c.FillRect(x + 48, ground - 40, 24, 40, dark);
}

// Flat tints over a picture, for panels that sit over the game.
void Frame(Canvas& c, uint8_t light, uint8_t dark, int thickness) {
    c.Bevel(0, 0, c.Width(), c.Height(), light, dark, thickness);
}

}  // namespace

Canvas TitleScreen() {
    Canvas c(640, 480);
    // The sky darkens upwards; neighbouring bands interleave where they meet.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) c.Set(x, y, Dusk[std::clamp(14 - (y * 30 / 330 + ((x + y) & 1)) / 2, 0, 14)]);
    // The sun goes in before the ridges so that they can cover its lower part. The wider disc
    // comes first and is left showing as a ring round the core.
    c.FillCircle(470, 318, 40, Fire[1]);
    c.FillCircle(470, 318, 30, Fire[0]);
    Ridge(c, 300, 90, 40, Stone[11], 1);
    Ridge(c, 340, 50, 24, Stone[13], 2);
    // The castle is painted after both stone ridges to stand in front of them, and before the
    // grass ridge, which is nearer still.
    Castle(c, 420, 372, Stone[14], Grey[12]);
    Ridge(c, 390, 20, 16, Grass[13], 3);
    c.FillRect(0, 400, 640, 80, Grass[14]);
    c.Speckle(0, 410, 640, 70, Grass, 13, 15, 4);
    return c;
}

Canvas BriefingScreen(int campaign) {
    // Campaign 1 gets the headquarters beside the text; every other value gets the wide text well
    // with the soldiers under it.
    Canvas c = Board(640, 480, Sand, 1, 2, 20 + campaign);
    c.Bevel(0, 0, 640, 480, Timber[2], Timber[6], 6);
    // The stage's title is written in yellow at (150, 80): the dark sky
    // reaches down past it.
    c.FillRect(6, 6, 628, 94, Dusk[12]);
    // This strip fills rows 100 to 102. The bevel of the wells below begins at row 103, so the two
    // meet without overlapping.
    c.FillRect(6, 100, 628, 3, Timber[4]);
    // The text scrolls over the band from y 110 to 380; a picture of the
    // campaign's side stands beside it or around it.
    const int textLeft = campaign == 1 ? 280 : 60;
    // The right edge is 632 for both layouts, since (textLeft - 8) + (640 - textLeft) leaves out
    // textLeft: the well runs from 272 for campaign 1 and from 52 otherwise.
    Inset(c, textLeft - 8, 104, 640 - textLeft, 284, Timber[6]);
    if (campaign == 1) {
        Inset(c, 16, 104, 240, 284, Sand[3]);
        const Canvas hq = BuildingPicture(Building::Hq, 0);
        // Scaled to 192, the picture has 24 pixels free on either side of the 240-wide well that
        // starts at x 16.
        c.Paste(hq.Scaled(192, 192), 40, 150);
    } else {
        // A rank of soldiers below the band, clear of the OK button
        // (x 390-525, y 410-450 with its shadow and when pressed).
        for (const int x : {20, 100, 180, 260, 560}) c.Paste(UnitPicture(Unit::Footman2).Scaled(64, 64), x, 396);
    }
    return c;
}

Canvas SaveScreen() {
    Canvas c = Board(520, 400, Stone, 6, 8, 30);
    Frame(c, Stone[3], Stone[13], 4);
    SayCentred(c, u8"저장된 게임", 260, 8, Face(22), Yellow[2]);
    // Seven slots at steps of 48 start at y 42 and end at 330 + 30 = 360, inside the 400-pixel
    // board.
    for (int i = 0; i < 7; ++i) Inset(c, 166, 42 + 48 * i, 320, 30, Stone[11]);
    Inset(c, 16, 42, 136, 140, Stone[10]);
    c.FillRect(40, 70, 80, 90, Sand[1]);
    for (int y = 80; y < 150; y += 10) c.FillRect(48, y, 64, 2, Sand[5]);
    // Stroke takes its points and width in Fx units, while FillRect takes whole pixels. The pen is
    // drawn last so that it lies over the ruled sheet.
    c.Stroke({100 * Fx, 60 * Fx}, {126 * Fx, 130 * Fx}, 3 * Fx, White);
    return c;
}

Canvas SetGameScreen() {
    Canvas c = Board(640, 480, Stone, 7, 9, 40);
    Frame(c, Stone[3], Stone[13], 4);
    // Players: name, nation, swatch and alliance box per row.
    for (int i = 0; i < 7; ++i) {
        Inset(c, 24, 42 + 34 * i, 196, 22, Stone[11]);
        Inset(c, 227, 44 + 34 * i, 31, 18, Stone[12]);
        Inset(c, 273, 42 + 36 * i, 19, 20, Stone[12]);
    }
    Say(c, u8"참가자", 24, 17, Face(15), Yellow[2]);
    // These are palette indices used as they are, not steps of a ramp, so they depend on the game
    // palette that the screen is shown with.
    static constexpr std::array<uint8_t, 7> Swatches{180, 70, 23, 36, 164, 50, 98};
    // A swatch 17 high takes 19 rows with its bevel, which equals the step, so neighbours touch
    // but do not cover each other.
    for (int k = 0; k < 7; ++k) Inset(c, 328, 159 + 19 * k, 31, 17, Swatches[k]);
    Say(c, u8"색상", 316, 141, Face(13, false), Yellow[2]);
    Inset(c, 482, 16, 67, 20, Team[6]);
    Inset(c, 557, 16, 67, 20, Red[8]);
    Say(c, u8"자금", 430, 52, Face(13, false), Yellow[2]);
    for (int n = 0; n < 3; ++n) {
        Inset(c, 493 + 44 * n, 51, 41, 19, Stone[11]);
        // The text centre moves with its well: 513 + 44 * n is the middle of the 41 pixels that
        // start at 493 + 44 * n.
        Centred(c, std::array<const char*, 3>{"50000", "30000", "10000"}[n], 513 + 44 * n, 58, 1, White);
    }
    Say(c, u8"동맹", 430, 96, Face(13, false), Yellow[2]);
    for (int m = 0; m < 2; ++m) {
        Inset(c, 512 + 59 * m, 88, 34, 30, Stone[11]);
        SayCentred(c, m == 0 ? std::u8string_view(u8"아니") : std::u8string_view(u8"예"), 529 + 59 * m, 97,
                   Face(13, false), White);
    }
    Say(c, u8"상대 수", 430, 130, Face(13, false), Yellow[2]);
    Raised(c, 498, 126, 15, 20, Stone[6]);
    Label(c, "-", 504, 133, 1, White);
    // The six cells run from 514 to 589 + 11 = 600, between the minus button that ends at 513 and
    // the plus button at 603.
    for (int k = 0; k < 6; ++k) Inset(c, 514 + 15 * k, 127, 11, 19, Stone[12]);
    Raised(c, 603, 126, 16, 20, Stone[6]);
    Label(c, "+", 609, 133, 1, White);
    // The map list and its scroll track.
    Say(c, u8"지도", 387, 147, Face(13, false), Yellow[2]);
    Inset(c, 385, 163, 212, 133, Grey[12]);
    // With its bevel the track covers rows 178 to 277, which is just the gap between the two
    // buttons: the upper ends at 178 and the lower starts there at 278.
    Inset(c, 605, 179, 14, 98, Stone[11]);
    Raised(c, 604, 162, 17, 16, Stone[6]);
    Raised(c, 604, 278, 17, 16, Stone[6]);
    c.Text("+", 611, 168, White);
    c.Text("-", 611, 284, White);
    Inset(c, 16, 300, 356, 124, Grey[11]);
    return c;
}

Canvas OptionScreen(bool network) {
    // `network` counts as 0 or 1 in the seed, so the two versions differ in grain as well as in
    // their boxes.
    Canvas c = Board(400, 280, Timber, 3, 4, 50 + network);
    Frame(c, Timber[1], Timber[7], 4);
    SayCentred(c, u8"환경 설정", 200, 10, Face(22), Yellow[2]);
    // Both sliders share one layout, measured from their y. The ten notches run from 186 to 321 +
    // 11 = 332, clear of the plus button at 335.
    for (const auto& [label, y] :
         std::array<std::pair<std::u8string_view, int>, 2>{{{u8"게임 속도", 70}, {u8"소리 크기", 113}}}) {
        Say(c, label, 30, y + 2, Face(15), White);
        Raised(c, 165, y, 20, 20, Stone[6]);
        Label(c, "-", 173, y + 7, 1, White);
        for (int i = 0; i < 10; ++i) Inset(c, 186 + 15 * i, y + 1, 11, 19, Timber[7]);
        Raised(c, 335, y, 20, 20, Stone[6]);
        Label(c, "+", 343, y + 7, 1, White);
    }
    // `x` and `y` are the corner of the 32-pixel box; the label is placed to the left of it.
    struct Box {
        std::u8string_view label;
        int x, y;
        bool shown;
    };
    for (const Box& b : std::array<Box, 4>{{{u8"건물 자동 공격", 155, 144, !network},
                                            {u8"도움말", 279, 144, true},
                                            {u8"배경 음악", 155, 178, true},
                                            {u8"빠른 스크롤", 279, 178, true}}}) {
        if (!b.shown) continue;
        Inset(c, b.x, b.y, 32, 32, Timber[7]);
        const os::Font& face = Face(13, false);
        // The label is measured in the face it is drawn with, so that it ends 6 pixels before the
        // box whatever its length. A label 60 wide for the box at 155 starts at 89.
        Say(c, b.label, b.x - WidthOf(b.label, face) - 6, b.y + 9, face, White);
    }
    return c;
}

Canvas WinScreen(int nation) {
    Canvas c(640, 480);
    // The sky goes from Yellow[0] to Yellow[5] in bands of 50 rows. From y 300 the ground takes
    // over, from Grass[5] to Grass[9] at the last row.
    for (int y = 0; y < 480; ++y)
        c.FillRect(0, y, 640, 1, y < 300 ? Yellow[std::min(6, y / 50)] : Grass[5 + (y - 300) / 40]);
    c.FillCircle(320, 300, 90, Yellow[0]);
    // The wall is 120 wide, so starting at 260 centres it on the sun at x 320. Nation is compared
    // with 0 here, but with 1 in PanelPicture.
    Castle(c, 260, 330, nation == 0 ? Stone[6] : Timber[4], Grey[11]);
    for (int x : {120, 500}) {
        c.FillRect(x, 120, 4, 200, Timber[3]);
        c.FillRect(x + 4, 122, 60, 40, nation == 0 ? Team[3] : Red[4]);
    }
    SayCentred(c, u8"승리", 320, 30, Face(56), Timber[6]);
    return c;
}

Canvas LoseScreen() {
    Canvas c(640, 480);
    // The sky lightens downwards in bands of 75 rows, from Grey[12] at the top to Grey[9] just
    // above y 300.
    for (int y = 0; y < 480; ++y) c.FillRect(0, y, 640, 1, y < 300 ? Grey[12 - std::min(4, y / 75)] : Earth[11]);
    Ridge(c, 330, 60, 30, Grey[12], 7);
    for (int i = 0; i < 6; ++i) {
        const int x = 80 + i * 90;
        // The posts and the smoke use different second arguments to Hash, so that their heights
        // vary separately.
        c.FillRect(x, 280 - Hash(i, 3) % 80, 20, 120, Stone[11]);
        c.FillCircle(x + 10, 250 - Hash(i, 4) % 60, 14, Grey[9]);
    }
    SayCentred(c, u8"패배", 320, 30, Face(56), Red[4]);
    return c;
}

Canvas StaffScreen() {
    Canvas c(640, 480);
    // The middle is darkest: row 240 gives Team[15], and row 96, 144 rows away, gives Team[15 -
    // 3].
    for (int y = 0; y < 480; ++y) c.FillRect(0, y, 640, 1, Team[15 - std::min(5, std::abs(y - 240) / 48)]);
    c.Bevel(0, 0, 640, 480, Team[8], Team[15], 6);
    return c;
}

Canvas ResultScreen() {
    Canvas c = Board(640, 480, Stone, 8, 10, 60);
    Frame(c, Stone[3], Stone[13], 4);
    SayCentred(c, u8"전투 결과", 320, 10, Face(28), Yellow[2]);
    static constexpr std::array<std::u8string_view, 5> Rows{u8"생산", u8"손실", u8"격파", u8"수확", u8"점수"};
    for (int r = 0; r < 5; ++r) {
        const int bottom = 130 + 68 * r;
        Say(c, Rows[r], 20, bottom - 16, Face(15), White);
        Inset(c, 160, bottom - 56, 470, 74, Stone[12]);
        c.FillRect(160, bottom, 470, 1, Stone[6]);
    }
    // The rules are drawn after the wells so that they cross them. They stand at x 227, 291 and so
    // on up to 611.
    for (int col = 0; col < 7; ++col) c.FillRect(196 + 64 * col + 31, 60, 1, 400, Stone[10]);
    return c;
}

// The layout is fixed from the top down. The command grid ends at y 423 + 38 = 461, so the height
// must leave room for that, its bevel and the 3-pixel frame.
Canvas PanelPicture(int nation, int height) {
    // The two ramps are used at different depths, so each choice below pairs the ramp with its own
    // step numbers; changing one ramp means changing these too.
    const bool stone = nation == 1;
    const Ramp ramp = stone ? Stone : Timber;
    Canvas c = Board(160, height, ramp, stone ? 7 : 3, stone ? 9 : 4, 70 + nation);
    c.Bevel(0, 0, 160, height, ramp[stone ? 3 : 1], ramp[stone ? 13 : 7], 3);
    // Money, with a coin before it.
    c.FillCircle(18, 28, 7, Yellow[3]);
    c.FillCircle(18, 28, 4, Yellow[1]);
    Inset(c, 32, 20, 120, 18, Grey[12]);
    // The minimap, drawn at most 150 x 150 from y 40.
    Inset(c, 4, 39, 152, 152, Black);
    // Portrait and goods.
    Inset(c, 17, 199, 66, 50, Grey[12]);
    Inset(c, 88, 200, 32, 32, ramp[stone ? 11 : 6]);
    // Gauge rows.
    for (int y : {255, 268, 281}) c.FillRect(40, y + 4, 112, 2, ramp[stone ? 11 : 6]);
    // The command grid: three columns, four rows.
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 3; ++col) Inset(c, 18 + 43 * col, 300 + 41 * r, 40, 38, ramp[stone ? 11 : 6]);
    // Below the grid on the taller screens, the sky the sun and moon cross.
    if (height > 480)
        for (int y = height - 72; y < height - 6; ++y)
            c.FillRect(4, y, 152, 1, Water[std::clamp((y - (height - 72)) / 9, 0, 7)]);
    return c;
}

std::vector<Canvas> TitleAnimationFrames() {
    std::vector<Canvas> frames;
    for (int k = 0; k < 8; ++k) {
        Canvas c(640, 160);
        // Two banners wave; a flight of birds crosses.
        for (int side = 0; side < 2; ++side) {
            const int x = side ? 560 : 40;
            c.FillRect(x, 20, 4, 130, Timber[3]);
            for (int col = 0; col < 44; ++col) {
                // The wave moves on 4 headings a frame, 32 over the eight frames, so the loop
                // closes as long as Heading32 repeats after 32.
                const Point h = Heading32(col + 4 * k);
                // Multiplying before dividing by Fx keeps the fraction; the other way round,
                // components smaller than Fx would become 0.
                const int wave = h.x * 4 / Fx;
                // The right banner is mirrored so that both fly towards the middle: the left
                // covers x 44 to 87, the right 559 down to 516.
                const int px = side ? x - 1 - col : x + 4 + col;
                c.FillRect(px, 24 + wave, 1, 56, side ? Red[4] : Team[3]);
                c.Set(px, 24 + wave, Yellow[2]);
                c.Set(px, 79 + wave, Yellow[2]);
            }
        }
        for (int b = 0; b < 5; ++b) {
            // Only x depends on the frame. The height is hashed from the bird's number alone, so a
            // bird keeps its level while it moves 8 pixels a frame.
            const int x = 180 + 60 * b + 8 * k, y = 40 + (b % 2) * 20 + Hash(b, 1) % 10;
            // Neighbouring birds beat in opposite phase, and each changes between raised and
            // lowered wing tips on every frame.
            const int flap = (k + b) % 2 ? -3 : 2;
            c.Line(x - 6, y + flap, x, y, Grey[12]);
            c.Line(x, y, x + 6, y + flap, Grey[12]);
        }
        frames.push_back(c);
    }
    return frames;
}

}  // namespace tools

// The buildings in their two national styles, in three looks and as sites, cut into cells for sets 14 to 18.
#include "tools/mkdata/art_buildings.h"

#include "platform/sprite_set.h"
#include "tools/mkdata/frame_sizes.h"

namespace tools {
namespace {

using namespace colour;

// The two nations build differently: grey tiles with turned-up eaves on
// plaster, or thatch on timber.
struct Style {
    uint8_t roof, roofLine, wall, wallShade, post;
    bool upturned;
};

Style StyleOf(int nation) {
    if (nation == 0) return {Stone[6], Stone[10], Sand[1], Sand[4], Timber[4], true};
    return {Earth[3], Earth[7], Timber[2], Timber[5], Timber[6], false};
}

void Ground(Canvas& c, int x, int y, int w, int h, int seed) {
    c.FillEllipse({(2 * x + w) * Fx / 2, (2 * y + h) * Fx / 2}, w * Fx / 2, h * Fx / 2, Earth[3]);
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (c.At(i, j) == Earth[3] && Hash(i, j, seed) % 5 == 0) c.Set(i, j, Earth[2 + Hash(j, i, seed) % 3]);
}

void Walls(Canvas& c, int x, int y, int w, int h, const Style& s) {
    c.FillRect(x, y, w, h, s.wall);
    c.FillRect(x, y + h - 3, w, 3, s.wallShade);
    for (int px = x; px < x + w; px += 12) c.FillRect(px, y, 2, h, s.post);
    c.FillRect(x + w - 2, y, 2, h, s.post);
}

// A roof whose eaves run along y + h, `overhang` past the walls on each side,
// narrowing to its ridge at y; the eave line is in the owner's colour.
void Roof(Canvas& c, int x, int y, int w, int h, int overhang, const Style& s) {
    const int l = x - overhang, r = x + w + overhang, inset = w / 4;
    const std::array<Point, 4> roof{
        {{l * Fx, (y + h) * Fx}, {r * Fx, (y + h) * Fx}, {(x + w - inset) * Fx, y * Fx}, {(x + inset) * Fx, y * Fx}}};
    c.FillPolygon(roof, s.roof);
    for (int j = y + 3; j < y + h - 1; j += 4) {
        const int a = l + (x + inset - l) * (y + h - j) / h, b = r - (r - (x + w - inset)) * (y + h - j) / h;
        c.FillRect(a, j, b - a, 1, s.roofLine);
    }
    c.FillRect(x + inset, y, w - 2 * inset, 2, s.roofLine);
    c.FillRect(l, y + h - 2, r - l, 2, Team[4]);
    if (s.upturned)
        for (int side : {0, 1}) {
            const int ex = side ? r : l, dir = side ? 1 : -1;
            const std::array<Point, 3> tip{{{ex * Fx, (y + h) * Fx},
                                            {(ex + 4 * dir) * Fx, (y + h - 6) * Fx},
                                            {(ex - 4 * dir) * Fx, (y + h - 2) * Fx}}};
            c.FillPolygon(tip, Team[3]);
        }
}

void Door(Canvas& c, int cx, int bottom, int w, int h, bool curtain) {
    c.FillRect(cx - w / 2, bottom - h, w, h, Timber[7]);
    if (curtain) c.FillRect(cx - w / 2 + 1, bottom - h + 1, w - 2, h / 2, Team[5]);
}

void Banner(Canvas& c, int x, int top, int h) {
    c.FillRect(x, top, 2, h, Timber[3]);
    c.FillRect(x + 2, top + 1, 7, 10, Team[3]);
    c.FillRect(x + 2, top + 11, 4, 3, Team[3]);
    c.Set(x + 5, top + 5, Yellow[1]);
}

void Sacks(Canvas& c, int x, int y, int n) {
    for (int i = 0; i < n; ++i)
        c.FillEllipse({(x + (i % 3) * 7) * Fx, (y - (i / 3) * 5) * Fx}, 4 * Fx, 3 * Fx, Sand[1 + i % 3]);
}

void Brick(Canvas& c, int x, int y, int w, int h) {
    c.FillRect(x, y, w, h, Red[8]);
    for (int j = y + 2; j < y + h; j += 4) c.FillRect(x, j, w, 1, Red[11]);
    for (int j = y; j < y + h; j += 4)
        for (int i = x + ((j / 4) & 1) * 3; i < x + w; i += 6) c.FillRect(i, j, 1, 2, Red[11]);
}

Canvas Draw(Building b, int nation, int anim = 0) {
    const Style s = StyleOf(nation);
    switch (b) {
        case Building::Hq: {
            Canvas c(96, 96);
            Ground(c, 2, 44, 92, 50, 1);
            Walls(c, 12, 46, 72, 40, s);
            Roof(c, 10, 24, 76, 22, 6, s);
            Walls(c, 28, 16, 40, 10, s);
            Roof(c, 26, 2, 44, 16, 5, s);
            Door(c, 48, 86, 16, 22, true);
            c.FillRect(38, 86, 20, 3, Stone[3]);
            c.FillRect(34, 89, 28, 3, Stone[5]);
            Banner(c, 4, 30, 54);
            Banner(c, 86, 30, 54);
            return c;
        }
        case Building::Storehouse: {
            Canvas c(96, 96);
            Ground(c, 2, 44, 92, 50, 2);
            Walls(c, 6, 48, 64, 38, s);
            Roof(c, 8, 26, 60, 22, 6, s);
            c.FillRect(22, 58, 28, 28, Timber[5]);
            c.Line(22, 58, 49, 85, Timber[2]);
            c.Line(49, 58, 22, 85, Timber[2]);
            Sacks(c, 72 - (anim & 1) * 2, 86, 6 + anim);
            if (anim & 2) c.FillRect(22, 58, 12, 28, Timber[7]);  // the door swings
            return c;
        }
        case Building::Barrack: {
            // A drill hall with its yard: a rack of spears, a straw target
            // and the owner's banner over the gate.
            Canvas c(96, 96);
            Ground(c, 2, 24, 92, 70, 3);
            Walls(c, 6, 44, 58, 36, s);
            Roof(c, 6, 20, 58, 24, 5, s);
            Door(c, 34, 80, 12, 18, true);
            Banner(c, 22, 26, 30);
            c.FillRect(66, 52, 26, 2, Timber[5]);
            for (int x = 68; x < 92; x += 5) {
                c.FillRect(x, 38, 2, 40, Timber[2]);
                c.FillRect(x, 34, 2, 5, Grey[1]);
            }
            c.FillRect(66, 70, 26, 2, Timber[5]);
            c.FillCircle(78, 86, 6, Sand[2]);
            c.FillCircle(78, 86, 4, Red[5]);
            c.FillCircle(78, 86, 2, Sand[0]);
            return c;
        }
        case Building::FireHouse: {
            Canvas c(96, 96);
            Ground(c, 2, 44, 92, 50, 4);
            Brick(c, 8, 48, 62, 36);
            Roof(c, 8, 28, 62, 20, 5, s);
            // The chimney stands where the game puts the smoke.
            if (nation == 0)
                Brick(c, 68, 12, 12, 72);
            else
                Brick(c, 26, 20, 12, 30);
            c.FillRect(nation == 0 ? 67 : 25, nation == 0 ? 11 : 19, 14, 3, Grey[10]);
            c.FillRect(40, 62, 16, 22, Fire[3]);
            c.FillRect(43, 66, 10, 18, Fire[1]);
            c.FillRect(78, 80, 10, 4, Grey[9]);
            c.FillRect(80, 84, 6, 6, Grey[10]);
            return c;
        }
        case Building::GuardTower: {
            Canvas c(64, 64);
            Ground(c, 4, 40, 56, 22, 5);
            for (int x : {16, 44}) c.FillRect(x, 26, 4, 34, s.post);
            c.Line(18, 58, 46, 30, Timber[5]);
            c.Line(46, 58, 18, 30, Timber[5]);
            c.FillRect(10, 18, 44, 10, s.wall);
            c.FillRect(10, 26, 44, 2, s.wallShade);
            Roof(c, 12, 2, 40, 16, 4, s);
            Banner(c, 48, 0, 18);
            return c;
        }
        case Building::CannonTower: {
            // The first nation's is a round stone drum under a tiled cap,
            // the second's a square timber keep; both mount one gun.
            Canvas c(64, 64);
            Ground(c, 4, 40, 56, 22, 6);
            if (nation == 0) {
                c.FillRect(14, 16, 36, 42, Stone[6]);
                for (int j = 20; j < 58; j += 6) c.FillRect(14, j, 36, 1, Stone[10]);
                c.FillEllipse({32 * Fx, 58 * Fx}, 18 * Fx, 4 * Fx, Stone[8]);
                c.FillEllipse({32 * Fx, 16 * Fx}, 18 * Fx, 5 * Fx, Stone[4]);
                Roof(c, 18, 2, 28, 12, 4, s);
                c.FillCircle(32, 38, 4, Grey[0]);
            } else {
                c.FillRect(12, 18, 40, 40, Timber[4]);
                for (int x = 12; x < 52; x += 8) c.FillRect(x, 18, 2, 40, Timber[6]);
                c.FillRect(10, 12, 44, 7, Timber[2]);
                for (int x = 10; x < 54; x += 8) c.FillRect(x, 6, 5, 7, Timber[2]);
                const std::array<Point, 4> diamond{
                    {{32 * Fx, 33 * Fx}, {37 * Fx, 38 * Fx}, {32 * Fx, 43 * Fx}, {27 * Fx, 38 * Fx}}};
                c.FillPolygon(diamond, Grey[11]);
            }
            c.FillRect(14, 28, 36, 4, Team[4]);
            c.Stroke({32 * Fx, 14 * Fx}, {8 * Fx, 22 * Fx}, 5 * Fx, Grey[10]);
            c.FillCircle(8, 22, 2, Grey[12]);
            return c;
        }
        case Building::HeavyMaker: {
            Canvas c(96, 96);
            Ground(c, 2, 44, 92, 50, 7);
            Walls(c, 6, 46, 70, 38, s);
            Roof(c, 8, 24, 66, 22, 6, s);
            c.FillRect(20, 56, 36, 28, Grey[9]);
            for (int x = 22; x < 56; x += 6) c.FillRect(x, 56, 2, 28, Grey[7]);
            c.RingCircle(84, 44, 9, 3, Grey[5]);
            for (int k = 0; k < 8; ++k) {
                const Point h = Heading32(4 * k);
                c.FillCircle(84 + h.x * 10 / Fx, 44 + h.y * 10 / Fx, 1, Grey[5]);
            }
            c.FillCircle(84, 44, 3, Team[4]);
            c.FillRect(78, 74, 12, 5, Grey[10]);
            c.FillRect(81, 79, 6, 7, Grey[11]);
            return c;
        }
        case Building::Shipyard: {
            Canvas c(96, 96);
            Ground(c, 2, 46, 50, 48, 8);
            Walls(c, 6, 50, 38, 34, s);
            Roof(c, 6, 30, 38, 20, 4, s);
            Door(c, 25, 84, 10, 16, true);
            for (int j = 40; j < 92; j += 4) c.FillRect(50, j, 42, 3, Timber[3]);  // the slipway
            for (int x = 50; x < 92; x += 10) c.FillRect(x, 40, 2, 54, Timber[6]);
            c.FillEllipse({71 * Fx, 66 * Fx}, 10 * Fx, 22 * Fx, Timber[5]);
            c.FillEllipse({71 * Fx, 66 * Fx}, 6 * Fx, 17 * Fx, Timber[2]);
            c.FillRect(86, 10, 3, 40, Timber[4]);
            c.FillRect(66, 10, 23, 3, Timber[4]);
            c.FillRect(68, 13, 1, 16, Grey[6]);
            Banner(c, 44, 24, 30);
            return c;
        }
        case Building::AirMaker: {
            Canvas c(96, 96);
            Ground(c, 2, 44, 92, 50, 9);
            c.FillEllipse({40 * Fx, 66 * Fx}, 36 * Fx, 26 * Fx, s.roof);
            c.FillRect(4, 66, 73, 24, s.wall);
            for (int x = 8; x < 76; x += 10) c.FillRect(x, 66, 2, 24, s.post);
            c.FillRect(26, 70, 28, 20, Timber[7]);
            // A balloon tethered beside it.
            c.Line(84, 40, 80, 86, Grey[6]);
            c.FillEllipse({82 * Fx, 24 * Fx}, 11 * Fx, 14 * Fx, Team[3]);
            c.FillRect(72, 22, 21, 3, Team[6]);
            c.FillRect(79, 38, 6, 4, Timber[4]);
            return c;
        }
        case Building::Temple: {
            Canvas c(96, 96);
            Ground(c, 2, 44, 92, 50, 10);
            c.FillRect(20, 86, 56, 4, Stone[4]);
            Walls(c, 22, 62, 52, 24, s);
            Roof(c, 20, 48, 56, 14, 8, s);
            Walls(c, 30, 40, 36, 8, s);
            Roof(c, 28, 28, 40, 12, 7, s);
            Walls(c, 36, 22, 24, 6, s);
            Roof(c, 34, 10, 28, 12, 6, s);
            c.FillRect(47, 2, 2, 8, Yellow[4]);
            Door(c, 48, 86, 12, 16, true);
            // Lanterns where the game lays its glows.
            c.FillCircle(16, 31, 3, Red[4]);
            c.FillCircle(70, 64, 3, Red[4]);
            return c;
        }
        case Building::SpecialMaker: {
            Canvas c(96, 96);
            Ground(c, 2, 44, 92, 50, 11);
            Walls(c, 30, 50, 56, 36, s);
            Roof(c, 30, 30, 56, 20, 5, s);
            c.FillRect(8, 24, 22, 62, Stone[6]);
            c.FillEllipse({19 * Fx, 24 * Fx}, 12 * Fx, 5 * Fx, Stone[4]);
            Roof(c, 8, 6, 22, 16, 3, s);
            c.FillRect(14, 40, 10, 8, Lime[4]);
            c.FillEllipse({60 * Fx, 84 * Fx}, 9 * Fx, 5 * Fx, Grey[10]);
            for (int k = 0; k < 3; ++k) c.FillCircle(56 + 4 * k, 80 - 2 * (k & 1), 2, Lime[2 + k]);
            return c;
        }
        case Building::Stable: {
            // A long low barn with stall doors, a horse looking out of one,
            // hay at the gable and a railed paddock.
            Canvas c(96, 96);
            Ground(c, 2, 24, 92, 70, 12);
            Walls(c, 4, 46, 66, 30, s);
            Roof(c, 4, 28, 66, 18, 4, s);
            for (int x : {10, 28, 46}) {
                c.FillRect(x, 56, 14, 20, Timber[7]);
                c.FillRect(x, 56, 14, 2, Timber[3]);
            }
            c.FillEllipse({17 * Fx, 62 * Fx}, 4 * Fx, 5 * Fx, Earth[5]);  // a horse's head
            c.FillRect(15, 60, 1, 1, Grey[12]);
            for (int k = 0; k < 3; ++k) c.FillEllipse({(60 + 6 * k) * Fx, 80 * Fx}, 4 * Fx, 3 * Fx, Sand[2 + k % 2]);
            for (int y : {60, 70, 80}) c.FillRect(72, y, 22, 2, Timber[3]);
            for (int x = 72; x < 94; x += 10) c.FillRect(x, 58, 2, 26, Timber[4]);
            c.FillEllipse({84 * Fx, 90 * Fx}, 8 * Fx, 3 * Fx, Sand[2]);
            return c;
        }
        case Building::WarTemple: {
            Canvas c(96, 96);
            Ground(c, 2, 44, 92, 50, 13);
            c.FillRect(14, 84, 68, 6, Stone[4]);
            for (int x : {18, 36, 56, 74}) c.FillRect(x, 44, 5, 40, Red[5]);
            c.FillRect(18, 50, 61, 30, s.wallShade);
            Roof(c, 14, 22, 68, 22, 8, s);
            c.FillRect(10, 16, 76, 4, Red[6]);
            c.FillCircle(48, 64, 7, Yellow[4]);
            c.FillCircle(48, 64, 3, Yellow[7]);
            Banner(c, 86, 40, 44);
            return c;
        }
        case Building::StaticBuilding: {
            Canvas c(64, 64);
            Ground(c, 2, 28, 60, 34, 14);
            c.FillRect(8, 54, 48, 6, Stone[5]);
            c.FillRect(14, 24, 36, 30, Stone[3]);
            for (int x = 18; x < 50; x += 8) c.FillRect(x, 24, 3, 30, Stone[6]);
            const std::array<Point, 3> gable{{{10 * Fx, 24 * Fx}, {54 * Fx, 24 * Fx}, {32 * Fx, 6 * Fx}}};
            c.FillPolygon(gable, Stone[7]);
            c.FillRect(10, 22, 44, 2, Team[4]);
            c.FillRect(28, 40, 8, 14, Stone[11]);
            return c;
        }
        case Building::Mine: {
            Canvas c(32, 32);
            c.FillEllipse({16 * Fx, 20 * Fx}, 10 * Fx, 6 * Fx, Earth[5]);
            c.FillEllipse({16 * Fx, 18 * Fx}, 6 * Fx, 4 * Fx, Grey[10]);
            for (int k = 0; k < 6; ++k) {
                const Point h = Heading32(k * 5 + 2);
                c.Set(16 + h.x * 7 / Fx, 18 + h.y * 5 / Fx, Grey[4]);
            }
            c.FillRect(15, 16, 3, 2, Team[3]);
            return c;
        }
    }
    return Canvas(32, 32);
}

void Finish(Canvas& c) {
    c.Emboss(1);
    c.Outline(Grey[12]);
}

// Walls up to their middle and the rest a timber frame.
Canvas HalfBuilt(const Canvas& complete, int seed) {
    const Canvas::Box box = complete.Bounds();
    const int cut = box.y + box.h / 2;
    Canvas c = complete;
    for (int y = 0; y < cut; ++y)
        for (int x = 0; x < c.Width(); ++x) c.Set(x, y, Clear);
    for (int x = box.x + 4; x < box.x + box.w - 4; x += 12) c.FillRect(x, box.y + 6, 2, cut - box.y - 4, Timber[3]);
    for (int y = box.y + 6; y < cut; y += 10) c.FillRect(box.x + 4, y, box.w - 8, 1, Timber[2]);
    for (int i = 0; i < 4; ++i)
        c.FillRect(box.x + 6 + Hash(i, seed) % (box.w - 14), box.y + box.h - 6, 8, 3, Timber[1]);
    Finish(c);
    return c;
}

// Scorched patches and smashed bits.
Canvas Damaged(const Canvas& complete, int seed) {
    Canvas c = complete;
    const Canvas::Box box = complete.Bounds();
    const int patches = box.w * box.h / 400 + 2;
    for (int i = 0; i < patches; ++i) {
        const int x = box.x + Hash(i, seed, 1) % box.w, y = box.y + Hash(i, seed, 2) % box.h;
        const int r = 3 + Hash(i, seed, 3) % 5;
        for (int j = -r; j <= r; ++j)
            for (int k = -r; k <= r; ++k)
                if (j * j + k * k <= r * r && c.At(x + k, y + j) != Clear)
                    c.Set(x + k, y + j, (j + k) & 1 ? Grey[11] : Earth[12]);
    }
    Finish(c);
    return c;
}

void PutLooks(SpriteSetBuilder& set, Building b, int nation, int base, int seed) {
    const Canvas complete = Draw(b, nation);
    const int footW = complete.Width() / 32;
    Canvas done = complete;
    Finish(done);
    set.PutBlock(base - footW, HalfBuilt(complete, seed));
    set.PutBlock(base, done);
    set.PutBlock(base + footW, Damaged(complete, seed));
}

// Building sites: cleared ground, corner stakes and stacked materials.
Canvas Site(int w, int h) {
    Canvas c(32 * w, 32 * h);
    Ground(c, 2, 2, 32 * w - 4, 32 * h - 4, w * 10 + h);
    for (int x : {4, 32 * w - 7})
        for (int y : {6, 32 * h - 10}) {
            c.FillRect(x, y, 3, 8, Timber[3]);
            c.FillRect(x + 3, y, 4, 3, Team[3]);
        }
    c.FrameRect(5, 9, 32 * w - 10, 32 * h - 14, Sand[3]);
    for (int i = 0; i < w * h; ++i) {
        const int x = 8 + Hash(i, w, h) % std::max(1, 32 * w - 28), y = 12 + Hash(h, i, w) % std::max(1, 32 * h - 24);
        if (i & 1)
            for (int k = 0; k < 3; ++k) c.FillRect(x, y + 3 * k, 14, 2, Timber[1 + k]);
        else
            c.FillEllipse({(x + 5) * Fx, (y + 4) * Fx}, 5 * Fx, 3 * Fx, Stone[5]);
    }
    Finish(c);
    return c;
}

}  // namespace

Canvas BuildingPicture(Building b, int nation) {
    Canvas c = Draw(b, nation);
    Finish(c);
    return c;
}

SpriteSetBuilder BuildSet(int id) {
    SpriteSetBuilder set = NewSet(id);
    switch (id) {
        case SPR_BUILD1: {
            set.PutBlock(0, Site(4, 4));
            set.PutBlock(4, Site(3, 3));
            set.PutBlock(47, Site(3, 2));
            set.PutBlock(7, Site(2, 2));
            set.PutBlock(9, Site(1, 1));
            // The second nation's storehouse at work: four looks.
            for (int k = 0; k < 4; ++k) {
                Canvas c = Draw(Building::Storehouse, 1, k);
                Finish(c);
                set.PutBlock(80 + 3 * k, c);
            }
            // The mine is 1 x 1 and shares two cells with the static
            // building's half-built look, which the game never shows: the
            // mine keeps them.
            Canvas dug(32, 32);
            Ground(dug, 6, 12, 20, 14, 5);
            dug.FillEllipse({16 * Fx, 19 * Fx}, 5 * Fx, 3 * Fx, Earth[9]);
            Finish(dug);
            const Canvas mine = Draw(Building::Mine, 0);
            Canvas whole = mine;
            Finish(whole);
            set.Put(200, dug);
            set.Put(201, whole);
            set.Put(202, Damaged(mine, 9));
            const Canvas statue = Draw(Building::StaticBuilding, 0);
            Canvas done = statue;
            Finish(done);
            set.PutBlock(183, done);
            set.PutBlock(185, Damaged(statue, 31));
            const Canvas half = HalfBuilt(statue, 31);
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 2; ++c)
                    if (!set.Has(181 + c + 20 * r)) set.Put(181 + c + 20 * r, half.Crop(32 * c, 32 * r, 32, 32));
            break;
        }
        case SPR_BUILD2:
        case SPR_BUILD3: {
            const int n = id == SPR_BUILD2 ? 0 : 1;
            PutLooks(set, Building::Hq, n, 3, 1);
            PutLooks(set, Building::Storehouse, n, 12, 2);
            PutLooks(set, Building::Barrack, n, 83, 3);
            PutLooks(set, Building::FireHouse, n, 92, 4);
            PutLooks(set, Building::GuardTower, n, 142, 5);
            PutLooks(set, Building::CannonTower, n, 148, 6);
            PutLooks(set, Building::HeavyMaker, n, 183, 7);
            PutLooks(set, Building::Shipyard, n, 192, 8);
            PutLooks(set, Building::AirMaker, n, 243, 9);
            PutLooks(set, Building::Temple, n, 252, 10);
            break;
        }
        case SPR_BUILD4: {
            // No part of the game draws from this set; it holds neutral
            // copies so that a frame asked of it still shows a building.
            PutLooks(set, Building::StaticBuilding, 1, 2, 41);
            break;
        }
        case SPR_BUILD5: {
            PutLooks(set, Building::SpecialMaker, 0, 3, 11);
            PutLooks(set, Building::SpecialMaker, 1, 12, 12);
            PutLooks(set, Building::Stable, 0, 63, 13);
            PutLooks(set, Building::Stable, 1, 72, 14);
            PutLooks(set, Building::WarTemple, 0, 183, 15);
            PutLooks(set, Building::WarTemple, 1, 192, 16);
            // The first nation's stable pennant, two frames.
            for (int k = 0; k < 2; ++k) {
                Canvas p(32, 32);
                p.FillRect(6, 8, 2, 24, Timber[3]);
                const std::array<Point, 3> flag{
                    {{8 * Fx, 8 * Fx}, {(24 - 4 * k) * Fx, (12 + 3 * k) * Fx}, {8 * Fx, 17 * Fx}}};
                p.FillPolygon(flag, Team[3]);
                Finish(p);
                set.Put(138 + k, p);
            }
            for (int k = 0; k < 4; ++k) {
                Canvas c = Draw(Building::Storehouse, 0, k);
                Finish(c);
                set.PutBlock(240 + 3 * k, c);
            }
            break;
        }
        default: break;
    }
    return set;
}

}  // namespace tools

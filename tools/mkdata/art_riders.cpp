// Riders and bull carts, and how a walking unit's pictures fill its set.
#include <array>

#include "tools/mkdata/art_figure_parts.h"
#include "tools/mkdata/art_figures.h"

namespace tools {

using namespace colour;
using namespace figure;

namespace {

// Called twice per picture, first with `front` false, then true. The first pass paints only the
// head, and only when the horse faces away, so the body painted by the second pass covers the
// neck. In the other facings the head goes on last, over the body.
void DrawHorse(Canvas& c, const Facing& fc, int step, V centre, bool front, int nation) {
    const V f = Slant(fc.f), r = Slant(fc.r);
    const V head = centre + Q(f, 50) + At4(0, -20);
    auto drawHead = [&] {
        Bar(c, centre + Q(f, 26) + At4(0, -6), head, 20, Earth[6]);
        GroundEllipse(c, head, f, r, 16, 11, Earth[6]);
        Dot(c, head + At4(0, -10), Earth[10]);
        // The mane in the rider's nation mark.
        Bar(c, centre + Q(f, 24) + At4(0, -14), head + At4(0, -10) - Q(f, 8), 6, NationMark(nation));
    };
    if (!front) {
        if (fc.away()) drawHead();
        return;
    }
    // Four legs, the pairs swapping as the horse walks.
    const int stride = Stride(step) / 2;
    for (int fore : {1, -1})
        for (int side : {1, -1}) {
            // `fore * side` moves diagonal legs together: with a stride of 4 the offsets along the
            // body are 30 and 22 for the fore legs, -30 and -22 for the hind ones.
            const V top = centre + Q(f, 26 * fore + stride * fore * side) + Q(r, 10 * side);
            Bar(c, top, top + At4(0, 34), 8, Earth[9]);
        }
    // The tail starts 42 behind the centre, inside the body's half length of 48, so the body
    // painted next hides its root.
    Bar(c, centre - Q(f, 42), centre - Q(f, 52) + At4(0, 24), 8, Earth[11]);
    GroundEllipse(c, centre, f, r, 48, 22, Earth[5]);
    GroundEllipse(c, centre - Q(f, 4), f, r, 18, 21, Team[4]);  // the saddle cloth shows the owner
    if (!fc.away()) drawHead();
}

}  // namespace

// Layers go from the ground up: ground ellipse, horse, rider, then one Finish over the whole. Only
// Walk moves the horse's legs; in an attack the horse stands at step 0 while the rider alone
// follows `step`.
Canvas DrawRider(const FigureLook& rider, int row, Pose pose, int step) {
    Canvas c(40, 40);
    const Facing fc = FacingOfRow(row);
    // The fallen horse is the same for each row, so `row` has no effect here.
    if (pose == Pose::Death) {
        GroundEllipse(c, At4(80, 136), {Fx, 0}, {0, Fx}, 44, 16, Earth[5]);
        Bar(c, At4(60, 132), At4(40, 146), 8, Earth[9]);
        Bar(c, At4(100, 132), At4(120, 146), 8, Earth[9]);
        // The rider lies beside the fallen mount.
        Canvas person = DrawFigure(rider, 0, Pose::Death, step < 2 ? 1 : 3);
        person.Replace(Grey[12], Clear);  // outlined again with the horse
        // Step 0 holds the rider 8 pixels higher than later steps, so he drops at step 1; step 2
        // changes his figure, and step 3 repeats step 2.
        c.Paste(person, step == 0 ? 2 : 0, step == 0 ? -6 : 2);
        Finish(c);
        return c;
    }
    const V centre = At4(80, 104);
    GroundEllipse(c, At4(80, 142), {Fx, 0}, {0, Fx}, 40, 10, Grey[9]);
    DrawHorse(c, fc, pose == Pose::Walk ? step : 0, centre, false, rider.nation);
    DrawHorse(c, fc, pose == Pose::Walk ? step : 0, centre, true, rider.nation);
    Canvas person = DrawFigure(rider, row, pose == Pose::Attack ? Pose::Attack : Pose::Walk,
                               pose == Pose::Attack ? step : 0, false, true);
    // Must come before the paste, or the rider's own dark edge would be drawn across the horse.
    person.Replace(Grey[12], Clear);
    c.Paste(person, 4, 1);
    Finish(c);
    return c;
}

// Cart and bull are placed behind and ahead of a common centre along the heading. Each is a
// lambda, so that the facing can decide which is painted over the other.
Canvas DrawBullCart(int row, Pose pose, int step, bool loaded, int nation) {
    Canvas c(40, 40);
    const Facing fc = FacingOfRow(row);
    const V f = Slant(fc.f), r = Slant(fc.r);
    const bool dead = pose == Pose::Death;
    const V centre = At4(80, 96);
    const V cart = centre - Q(f, 24), bull = centre + Q(f, 30);
    const uint8_t mark = NationMark(nation);
    GroundEllipse(c, At4(80, 130), {Fx, 0}, {0, Fx}, 56, 12, Grey[9]);
    auto drawCart = [&] {
        // A broken cart lies askew with a wheel off.
        const V along = dead ? Slant(V{Heading16(2 * row + 3).x, Heading16(2 * row + 3).y}) : f;
        // A quarter turn of `along` on the canvas, which keeps the askew bed square-cornered.
        const V side = dead ? V{-along.y, along.x} : r;
        auto corner = [&](int a, int s) { return P(cart + Q(along, a) + Q(side, s)); };
        const std::array<Point, 4> bed{{corner(22, 22), corner(22, -22), corner(-22, -22), corner(-22, 22)}};
        for (int s : {1, -1}) {
            // The wheel left out here is the one lying on the ground at the same side further
            // down.
            if (dead && s < 0) continue;
            const V wheel = cart + Q(side, 26 * s) + At4(0, 10);
            GroundEllipse(c, wheel, along, side, 14, 6, Timber[6]);
            // The spoke is a line through the hub, so half a turn brings it back to itself. Steps
            // 0-3 give headings 2, 6, 10 and 14 of 32; the next, 18, is the same line as 2, and
            // the loop closes without a jump.
            const Point spoke = Heading32(step * 4 + 2);
            c.Line((wheel.x - spoke.x * 3) / Fx, (wheel.y - spoke.y * 3) / Fx, (wheel.x + spoke.x * 3) / Fx,
                   (wheel.y + spoke.y * 3) / Fx, Timber[1]);
        }
        c.FillPolygon(bed, Timber[3]);
        const std::array<Point, 4> inner{{corner(16, 16), corner(16, -16), corner(-16, -16), corner(-16, 16)}};
        c.FillPolygon(inner, Timber[5]);
        // The rails in the nation's mark.
        for (const auto& [a, b] : std::to_array<std::pair<Point, Point>>(
                 {{bed[0], bed[1]}, {bed[1], bed[2]}, {bed[2], bed[3]}, {bed[3], bed[0]}}))
            c.Stroke(a, b, Fx, mark);
        // Work fills the cart by one sack a step, whatever `loaded` says; its step 3 shows the
        // same 4 sacks as a loaded cart.
        const int sacks = pose == Pose::Work ? step + 1 : loaded ? 4 : 0;
        for (int i = 0; i < sacks; ++i) {
            // Bit 0 of `i` picks the back or front half, bit 1 the side, so four sacks take a
            // quarter of the bed each; sacks 2 and 3 also sit 4 higher.
            const V at = cart + Q(along, i & 1 ? 8 : -8) + Q(side, i & 2 ? 8 : -8) + At4(0, -4 * (i / 2));
            c.FillEllipse(P(at), 9 * Fx / 4, 8 * Fx / 4, Sand[1 + i % 2]);
        }
        if (dead) {
            GroundEllipse(c, cart - Q(side, 40) + At4(0, 12), {Fx, 0}, {0, Fx}, 12, 6, Timber[6]);
        } else {
            // A pennant in the owner's colours on the cart's back corner.
            const V pole = cart - Q(along, 18) + Q(side, 18);
            Bar(c, pole, pole + At4(0, -56), 6, Timber[6]);
            // The pole is 56 quarter pixels tall, hence the 14: the pennant hangs from its top, to
            // the right in every facing.
            c.FillRect(pole.x / Fx + 1, pole.y / Fx - 14, 6, 5, Team[3]);
            c.FillRect(pole.x / Fx + 3, pole.y / Fx - 13, 2, 3, mark);
        }
    };
    // A dead bull lies level on the canvas whatever the heading, and the early return leaves out
    // legs, yoke, head and shaft.
    auto drawBull = [&] {
        if (dead) {
            GroundEllipse(c, bull + At4(0, 12), {Fx, 0}, {0, Fx}, 26, 12, Earth[10]);
            GroundEllipse(c, bull + At4(0, 10), {Fx, 0}, {0, Fx}, 12, 10, Team[5]);
            if (step == 3) GroundEllipse(c, bull + At4(0, 20), {Fx, 0}, {0, Fx}, 30, 8, Red[9]);
            return;
        }
        const int stride = pose == Pose::Walk ? Stride(step) / 2 : 0;
        for (int fore : {1, -1})
            for (int side : {1, -1}) {
                const V top = bull + Q(f, 14 * fore + stride * fore * side) + Q(r, 9 * side);
                Bar(c, top, top + At4(0, 22), 8, Earth[11]);
            }
        GroundEllipse(c, bull, f, r, 26, 18, Earth[10]);
        GroundEllipse(c, bull - Q(f, 4), f, r, 12, 16, Team[5]);
        // The yoke over its neck in the nation's mark.
        Bar(c, bull + Q(f, 16) + Q(r, 20) + At4(0, -6), bull + Q(f, 16) - Q(r, 20) + At4(0, -6), 10, mark);
        const V head = bull + Q(f, 26) + At4(0, -8);
        GroundEllipse(c, head, f, r, 10, 10, Earth[11]);
        for (int side : {1, -1}) Bar(c, head + Q(r, 6 * side), head + Q(r, 14 * side) + At4(0, -10), 6, Sand[0]);
        // The shaft bridges the gap from 10 ahead of the common centre to 4 behind it, so moving
        // `cart` or `bull` means changing its ends too.
        Bar(c, bull - Q(f, 20), cart + Q(f, 20), 6, Timber[2]);
    };
    // The farther of the two goes first: facing away that is the bull, otherwise the cart.
    if (fc.away()) {
        drawBull();
        drawCart();
    } else {
        drawCart();
        drawBull();
    }
    Finish(c);
    return c;
}

// Walk and loaded frames take 20 consecutive numbers each, four to a row. Attack frames are packed
// by `attackPerRow`: with 3, row 2 step 1 lands at `attack` + 7. More than 4 attack steps a row
// would leave gaps, as `step` stops at 3. A negative `loaded` or `work` skips that group, and so
// does an `attackPerRow` of 0.
void PutUnitFrames(SpriteSetBuilder& set, const UnitFrames& frames, const UnitPainter& paint) {
    for (int row = 0; row < 5; ++row)
        for (int step = 0; step < 4; ++step) {
            set.Put(frames.walk + 4 * row + step, paint(row, Pose::Walk, step, false));
            if (frames.loaded >= 0) set.Put(frames.loaded + 4 * row + step, paint(row, Pose::Walk, step, true));
            if (frames.attackPerRow > 0 && step < frames.attackPerRow)
                set.Put(frames.attack + frames.attackPerRow * row + step, paint(row, Pose::Attack, step, false));
        }
    // Death and work have no facings: four frames each, painted for row 0.
    for (int step = 0; step < 4; ++step) {
        set.Put(frames.death + step, paint(0, Pose::Death, step, false));
        if (frames.work >= 0) set.Put(frames.work + step, paint(0, Pose::Work, step, false));
    }
}

}  // namespace tools

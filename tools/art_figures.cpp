/*
 * Paints the animation frames of foot figures, riders and bull carts from simple shapes on small
 * canvases, and files them in a sprite set. Positions are fixed point, Fx to the pixel, while
 * shapes are mostly given in quarter pixels through At4 and Q. A row number becomes a Facing,
 * whose forward and right vectors place each part, and the parts are painted from back to front,
 * with the order changing when the figure looks away. Finish comes last and shades and outlines
 * what has been painted. DrawRider seats a DrawFigure picture on a horse, and PutUnitFrames calls
 * a painter for each frame a unit has.
 */
#include "tools/art_figures.h"

#include <array>
#include <cstdlib>

namespace tools {
namespace {

using namespace colour;

// A point or a direction in fixed point, Fx to the pixel. At4(64, 108), for example, is pixel (16,
// 27), on the middle line of a 32 pixel canvas.
struct V {
    int x, y;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
// A unit vector (length Fx) times a length in quarter pixels.
V Q(V unit, int quarters) { return {unit.x * quarters / 4, unit.y * quarters / 4}; }
// A point in quarter pixels.
V At4(int x4, int y4) { return {x4 * Fx / 4, y4 * Fx / 4}; }
Point P(V v) { return {v.x, v.y}; }
// The view looks down at the ground at a slant: distances along the screen's
// y axis show at half their length.
V Slant(V v) { return {v.x, v.y / 2}; }

// An ellipse lying on the ground: `along` and `across` are the unit
// directions of its axes as seen, radii in quarter pixels.
void GroundEllipse(Canvas& c, V centre, V along, V across, int a4, int b4, uint8_t colour) {
    std::array<Point, 32> ring;
    // Each corner is along times the cosine plus across times the sine. Corner 0 lies a4 out along
    // the first axis, and corner 8, a quarter turn on, lies b4 out along the second. The division
    // by Fx rounds each offset to whole quarter pixels.
    for (int i = 0; i < 32; ++i) {
        const Point h = Heading32(i);  // x = -sin, y = cos
        ring[i] = P(centre + Q(along, a4 * h.y / Fx) + Q(across, -b4 * h.x / Fx));
    }
    c.FillPolygon(ring, colour);
}

void Dot(Canvas& c, V p, uint8_t colour) { c.Set(p.x / Fx, p.y / Fx, colour); }

// The direction a figure faces, from which the painters decide both where parts go and which of
// them cover others. A view within a quarter of Fx of level is neither away nor toward, and is
// painted as a side view.
struct Facing {
    V f;  // forward, as a unit vector on the screen
    V r;  // the figure's own right hand side
    bool away() const { return f.y < -Fx / 4; }
    bool toward() const { return f.y > Fx / 4; }
};

// Rows are an eighth of a turn apart. If Heading16 counts as Heading32 does, row 0 looks down the
// screen, row 2 to the left and row 4 up. Turning (x, y) into (-y, x) gives the right hand: a
// figure looking down the screen has it on the screen's left.
Facing FacingOfRow(int row) {
    const Point h = Heading16(2 * row);
    return {{h.x, h.y}, {-h.y, h.x}};
}

// Stride of the legs by walking step: together, left ahead, together, right
// ahead.
int Stride(int step) {
    // Quarter pixels, so 8 is two pixels before the ground's slant. The mask lets a step past 3
    // run on into the next cycle.
    static constexpr std::array<int, 4> s{0, 8, 0, -8};
    return s[step & 3];
}

// The two legs get the stride with opposite signs, so one goes forward as the other goes back.
// Walking straight at the viewer, a stride of 8 is halved by the slant and moves each foot by one
// pixel.
void DrawLegs(Canvas& c, const Facing& fc, int stride4, uint8_t trouser) {
    std::array<std::pair<V, V>, 2> legs;
    for (int i = 0; i < 2; ++i) {
        const int side = i == 0 ? 1 : -1;
        const V lateral = Slant(Q(fc.r, 10 * side));
        const V ahead = Slant(Q(fc.f, stride4 * side));
        // Q scales any vector by quarters, so 3 here means three quarters of the sideways offset:
        // the hips sit closer together than the feet.
        const V hip = At4(64, 84) + Q(lateral, 3);
        const V foot = At4(64, 108) + lateral + ahead;
        legs[i] = {hip, foot};
    }
    // The leg further up the screen stands behind.
    if (legs[0].second.y > legs[1].second.y) std::swap(legs[0], legs[1]);
    for (const auto& [hip, foot] : legs) {
        c.Stroke(P(hip), P(foot), 3 * Fx, trouser);
        GroundEllipse(c, foot + At4(0, 1), {Fx, 0}, {0, Fx}, 7, 4, Grey[10]);
    }
}

void DrawBody(Canvas& c, const Facing& fc, const FigureLook& look, int lift4) {
    // The half width runs from 14 in a pure side view to 18 seen from the front or back, in
    // quarter pixels.
    const int half = 14 + 4 * std::abs(fc.f.y) / Fx;  // side views are narrower
    const int top = 52 + lift4, waist = 84 + lift4;
    // A robe reaches down to 106, nearly to the feet, and flares by 6 on each side, which is why
    // DrawFigure paints no legs under it.
    const int hem = look.robe ? 106 + lift4 : waist;
    const int flare = look.robe ? 6 : 0;
    const std::array<Point, 4> tunic{{P(At4(64 - half, top)), P(At4(64 + half, top)),
                                      P(At4(64 + half - 2 + flare, hem)), P(At4(64 - half + 2 - flare, hem))}};
    c.FillPolygon(tunic, Team[4]);
    // Collar and belt in the nation's trim.
    c.FillRect(14, (top + 2) / 4, 5, 1, look.trim);
    // The belt follows the body's width: a half width of 18 gives nine pixels from x = 12, and 14
    // gives seven from x = 13, both centred on x = 16.
    c.FillRect((64 - half + 2) / 4, (waist - 6) / 4, (2 * half - 4) / 4 + 1, 1, Earth[8]);
    Dot(c, At4(64, waist - 6), look.trim);
}

void DrawHead(Canvas& c, const Facing& fc, Headwear head, int lift4) {
    const V centre = At4(64, 38 + lift4);
    c.FillEllipse(P(centre), 14 * Fx / 4, 14 * Fx / 4, Skin[2]);
    // A bald head still needs a colour for the back of the head seen from behind, so it takes a
    // darker skin tone there.
    const uint8_t hair = head == Headwear::Bald ? Skin[3] : Earth[12];
    if (fc.away()) {
        c.FillEllipse(P(centre - Slant(Q(fc.f, 2))), 14 * Fx / 4, 13 * Fx / 4, hair);
    } else {
        // Eyes look the way the figure faces.
        const V eyes = centre + Q(fc.f, 6) + At4(0, 2);
        // From the front both eyes show, set apart along the right hand vector. From the side
        // there is one eye, a nose at the rim and hair over the back of the head.
        if (fc.toward()) {
            Dot(c, eyes + Q(fc.r, 5), Grey[12]);
            Dot(c, eyes - Q(fc.r, 5), Grey[12]);
        } else {
            Dot(c, eyes, Grey[12]);
            Dot(c, centre + Q(fc.f, 14) + At4(0, 6), Skin[4]);  // nose
            c.FillEllipse(P(centre - Q(fc.f, 5) + At4(0, -3)), 10 * Fx / 4, 9 * Fx / 4, hair);
        }
    }
    // Headwear goes over the finished face, so a large piece must paint again whatever it hides.
    switch (head) {
        case Headwear::StrawHat: {
            const std::array<Point, 5> hat{{P(centre + At4(-30, -2)), P(centre + At4(30, -2)), P(centre + At4(8, -18)),
                                            P(centre + At4(0, -22)), P(centre + At4(-8, -18))}};
            c.FillPolygon(hat, Sand[1]);
            c.FillRect((centre.x / Fx) - 7, centre.y / Fx, 15, 1, Sand[5]);
            break;
        }
        case Headwear::Band:
            c.FillEllipse(P(centre + At4(0, -6)), 14 * Fx / 4, 8 * Fx / 4, hair);
            c.FillRect(centre.x / Fx - 3, centre.y / Fx - 2, 7, 1, Red[5]);
            break;
        case Headwear::Helmet:
            c.FillEllipse(P(centre + At4(0, -7)), 17 * Fx / 4, 11 * Fx / 4, Grey[5]);
            c.FillRect(centre.x / Fx - 5, centre.y / Fx - 1, 11, 1, Grey[9]);
            c.Set(centre.x / Fx, centre.y / Fx - 5, Grey[2]);
            break;
        case Headwear::Crest:
            c.FillEllipse(P(centre + At4(0, -7)), 16 * Fx / 4, 11 * Fx / 4, Stone[7]);
            // The plume runs against the facing direction, so it trails behind the wearer.
            c.Stroke(P(centre + At4(0, -14)), P(centre + At4(0, -14) - Q(fc.f, 12) + At4(0, 4)), 2 * Fx, Red[4]);
            break;
        case Headwear::Bald:
            // Seen from the side, this covers the darker patch laid on above as hair.
            if (!fc.away()) c.FillEllipse(P(centre - Q(fc.f, 5) + At4(0, -3)), 10 * Fx / 4, 9 * Fx / 4, Skin[2]);
            c.Set(centre.x / Fx - 1, centre.y / Fx - 2, Skin[0]);
            break;
        case Headwear::Hood:
            // The hood is larger than the head and hides the face, so the face is painted again
            // inside it, with eyes only in the views toward the viewer.
            c.FillEllipse(P(centre + At4(0, -2)), 18 * Fx / 4, 17 * Fx / 4, Earth[6]);
            if (!fc.away()) c.FillEllipse(P(centre + Slant(Q(fc.f, 6)) + At4(0, 2)), 9 * Fx / 4, 10 * Fx / 4, Skin[2]);
            if (fc.toward()) {
                Dot(c, centre + At4(-4, 2), Grey[12]);
                Dot(c, centre + At4(4, 2), Grey[12]);
            }
            break;
    }
}

// What the weapon hand holds, and where.
void DrawGear(Canvas& c, const Facing& fc, const FigureLook& look, Pose pose, int step, int lift4) {
    // This is the same shoulder as in DrawArms for side 1. The hand leaves out the stride, so a
    // carried thing stays steady while the arm swings.
    const V shoulder = At4(64, 58 + lift4) + Slant(Q(fc.r, 16));
    V hand = shoulder + At4(0, 18) + Slant(Q(fc.f, 6));
    const bool acting = pose == Pose::Attack || pose == Pose::Work;
    switch (look.gear) {
        case Gear::None: break;
        case Gear::Hoe: {
            V blade;
            // Only the Work pose swings the hoe; in the others, Attack included, it is carried
            // upright and leaning back.
            if (pose == Pose::Work) {
                // Height of the blade against the hand, negative being up: raised at step 0, below
                // the hand at step 2, when the earth is thrown up as well.
                static constexpr std::array<int, 4> lift{-34, -14, 14, -14};
                hand = At4(64, 70 + lift4) + Q(fc.f, 10) + Slant(Q(fc.r, 6));
                blade = hand + Q(fc.f, step == 2 ? 22 : 14) + At4(0, lift[step & 3]);
                if (step == 2) GroundEllipse(c, blade + At4(0, 6), {Fx, 0}, {0, Fx}, 12, 5, Earth[4]);
            } else {
                blade = hand + At4(0, -36) - Slant(Q(fc.f, 8));
            }
            c.Stroke(P(hand + At4(0, 10)), P(blade), 2 * Fx, Timber[2]);
            c.Stroke(P(blade), P(blade + Q(fc.f, 10) + At4(0, 4)), 2 * Fx, Grey[4]);
            break;
        }
        case Gear::Bow: {
            // Held upright, bulging the way the archer looks.
            const V centre = acting ? At4(64, 66 + lift4) + Q(fc.f, 16) : hand + At4(0, -6);
            const V top = centre + At4(0, -26), bottom = centre + At4(0, 22);
            const V bulge = centre + Q(fc.f, acting ? 8 : 4) + Q(fc.r, acting ? 0 : 4);
            c.Stroke(P(top), P(bulge), 2 * Fx, Timber[1]);
            c.Stroke(P(bulge), P(bottom), 2 * Fx, Timber[1]);
            // At step 1 the string is pulled 10 quarters back and an arrow lies on it. At the
            // other steps it rests close to the bow and there is no arrow.
            const V pulled = acting && step == 1 ? centre - Q(fc.f, 10) : centre - Q(fc.f, 2);
            c.Line(top.x / Fx, top.y / Fx, pulled.x / Fx, pulled.y / Fx, Grey[1]);
            c.Line(pulled.x / Fx, pulled.y / Fx, bottom.x / Fx, bottom.y / Fx, Grey[1]);
            if (acting && step == 1) c.Stroke(P(pulled), P(centre + Q(fc.f, 20)), 1 * Fx, Grey[3]);
            break;
        }
        case Gear::Gun: {
            if (acting) {
                const V stock = At4(64, 62 + lift4) + Slant(Q(fc.r, 6));
                // The gun points 44 quarters, or 11 pixels, forward from the chest. The flash
                // beyond the muzzle belongs to step 1 alone.
                const V muzzle = stock + Q(fc.f, 44) + At4(0, -4);
                c.Stroke(P(stock), P(muzzle), 2 * Fx, Grey[10]);
                c.Stroke(P(stock), P(stock + Q(fc.f, 10)), 3 * Fx, Timber[3]);
                if (step == 1) c.FillEllipse(P(muzzle + Q(fc.f, 8)), 12 * Fx / 4, 12 * Fx / 4, Fire[1]);
            } else {
                c.Stroke(P(hand + At4(0, 12)), P(hand + At4(0, -38)), 2 * Fx, Grey[10]);
                c.Stroke(P(hand + At4(0, 12)), P(hand), 3 * Fx, Timber[3]);
            }
            break;
        }
        case Gear::Sword: {
            V tip = hand + At4(0, -26);
            if (acting) {
                // For each step: the tip's reach forward from the hand, its height against the
                // hand, and whether the hand is low. Step 0 holds the blade almost upright (4,
                // -30), and step 2 has it stretched out level (28, 4) with the hand lowered.
                static constexpr std::array<std::array<int, 3>, 4> swing{
                    {{4, -30, 0}, {24, -20, 0}, {28, 4, 1}, {12, 20, 1}}};
                const auto& s = swing[step & 3];
                hand = shoulder + At4(0, s[2] ? 8 : -4) + Slant(Q(fc.f, 8));
                tip = hand + Q(fc.f, s[0]) + At4(0, s[1]);
            }
            c.Stroke(P(hand), P(tip), 2 * Fx, Grey[1]);
            c.Stroke(P(hand - Slant(Q(fc.r, 5))), P(hand + Slant(Q(fc.r, 5))), 1 * Fx + Fx / 2, Yellow[6]);
            break;
        }
        case Gear::HealStaff:
        case Gear::WarStaff: {
            const uint8_t orb = look.gear == Gear::HealStaff ? Lime[3] : Red[3];
            const uint8_t aura = look.gear == Gear::HealStaff ? Yellow[0] : Fire[2];
            const V foot = hand + At4(0, 20), top = hand + At4(0, acting ? -48 : -40);
            c.Stroke(P(foot), P(top), 2 * Fx, Timber[2]);
            // The ring grows a pixel with each step, from radius 2 at step 0 to 5 at step 3. The
            // orb is painted after it and keeps the middle.
            if (acting) c.RingCircle(top.x / Fx, top.y / Fx, 2 + step, 1, aura);
            c.FillEllipse(P(top), 9 * Fx / 4, 9 * Fx / 4, orb);
            break;
        }
        case Gear::Banner: {
            const V foot = hand + At4(0, 20), top = hand + At4(0, -54);
            c.Stroke(P(foot), P(top), 2 * Fx, Timber[3]);
            // The cloth streams backward. Seen from the front or back that direction has little or
            // no width on the screen, so 24 quarters sideways are added to keep the flag visible.
            const V back = Slant(Q(fc.f, -28)) + At4(fc.away() || fc.toward() ? 24 : 0, 0);
            const int wave = step & 1 ? 4 : -4;
            const std::array<Point, 4> flag{
                {P(top), P(top + back + At4(0, wave)), P(top + back + At4(0, 22 + wave)), P(top + At4(0, 22))}};
            c.FillPolygon(flag, Team[3]);
            break;
        }
        case Gear::Mine: {
            const V held = At4(64, 76 + lift4) + Slant(Q(fc.f, 14));
            c.FillEllipse(P(held), 14 * Fx / 4, 10 * Fx / 4, Grey[10]);
            Dot(c, held + At4(0, -4), Red[3]);
            break;
        }
    }
    if (look.shield) {
        // The shield goes on the side away from the weapon hand, hence the minus before the right
        // hand vector.
        const V at = At4(64, 72 + lift4) - Slant(Q(fc.r, 18)) + Slant(Q(fc.f, 6));
        c.FillEllipse(P(at), 12 * Fx / 4, 16 * Fx / 4, Team[6]);
        Dot(c, at, Yellow[3]);
    }
}

void DrawArms(Canvas& c, const Facing& fc, int stride4, int lift4) {
    for (int side : {1, -1}) {
        const V shoulder = At4(64, 58 + lift4) + Slant(Q(fc.r, 16 * side));
        // The stride counts against the side here, so an arm swings opposite to the leg below it.
        // With a stride of 8 the offsets are 2 on one side and 10 on the other, before the slant.
        const V hand = shoulder + At4(0, 18) + Slant(Q(fc.f, 6 - stride4 * side / 2));
        c.Stroke(P(shoulder), P(hand), 5 * Fx / 2, Team[6]);
        c.FillEllipse(P(hand), 5 * Fx / 8, 5 * Fx / 8, Skin[3]);
    }
}

// Call this once the shapes are down: the outline goes round what is there at that moment, and it
// comes after the embossing.
void Finish(Canvas& c) {
    c.Emboss(1);
    c.Outline(Grey[12]);
}

// A figure lying on the ground, its head toward Heading32(k).
void DrawFallen(Canvas& c, const FigureLook& look, int k, bool blood, V centre) {
    const Point h32 = Heading32(k);
    const V along{h32.x, h32.y}, across{-h32.y, h32.x};
    // The blood goes down first so that the body lies on top of it.
    if (blood) GroundEllipse(c, centre + At4(0, 6), {Fx, 0}, {0, Fx}, 34, 10, Red[9]);
    for (int side : {1, -1})
        c.Stroke(P(centre - Q(along, 16) + Q(across, 6 * side)), P(centre - Q(along, 40) + Q(across, 7 * side)), 3 * Fx,
                 Earth[9]);
    // The ellipse's angle runs a quarter turn behind the heading: k = 8, head to the left, gives
    // 0, a body stretched level across the screen, and k = 12 gives 4.
    c.FillEllipse(P(centre), 22 * Fx / 4, 13 * Fx / 4, Team[4], (k + 24) % 32);
    const V head = centre + Q(along, 34);
    c.FillEllipse(P(head), 13 * Fx / 4, 13 * Fx / 4, Skin[2]);
    if (look.head == Headwear::Helmet || look.head == Headwear::Crest)
        c.FillEllipse(P(head + Q(along, 6)), 12 * Fx / 4, 12 * Fx / 4,
                      look.head == Headwear::Helmet ? Grey[5] : Stone[7]);
    // Eight steps more than the body's angle is a quarter turn, so the brim lies crosswise to the
    // body.
    if (look.head == Headwear::StrawHat)
        c.FillEllipse(P(head + Q(along, 10)), 24 * Fx / 4, 10 * Fx / 4, Sand[1], (k + 24) % 32 + 8);
    if (look.gear != Gear::None)
        c.Stroke(P(centre + Q(across, 24)), P(centre + Q(across, 24) + Q(along, 30)), 2 * Fx, Timber[2]);
}

}  // namespace

// The order of painting carries the depth. The load is on the back, so it comes last in a view
// from behind and first otherwise, while the gear does the opposite. Except in the first step, a
// dying figure lies the same way whatever its row.
Canvas DrawFigure(const FigureLook& look, int row, Pose pose, int step, bool loaded, bool seated) {
    Canvas c(32, 32);
    const Facing fc = FacingOfRow(row);
    if (pose == Pose::Death) {
        if (step == 0) {
            // Sinking to the knees.
            const Canvas standing = DrawFigure(look, row, Pose::Walk, 0, false);
            // The upper 24 rows drop by 5 and the lower 8 by 1, so they overlap by four rows and
            // the figure looks shorter. The standing picture is already outlined, so this branch
            // returns without Finish.
            c.Paste(standing.Crop(0, 0, 32, 24), 0, 5);
            c.Paste(standing.Crop(0, 24, 32, 8), 0, 25);
            return c;
        }
        // Headings for the head: step 1 has it up and to the left, steps 2 and 3 straight to the
        // left. Only step 3 adds blood.
        static constexpr std::array<int, 4> lean{0, 12, 8, 8};
        DrawFallen(c, look, lean[step & 3], step == 3, At4(70, 94));
        Finish(c);
        return c;
    }
    const int stride = pose == Pose::Walk ? Stride(step) : 0;
    // Two quarters make half a pixel upward, on the odd steps, when the legs are apart.
    const int lift = pose == Pose::Walk && (step & 1) ? -2 : 0;  // a bob while striding
    // A seated figure has no shadow and no feet of its own, since its mount brings both.
    if (!seated) GroundEllipse(c, At4(64, 110), {Fx, 0}, {0, Fx}, 24, 8, Grey[9]);
    const V sack = At4(64, 62 + lift) - Slant(Q(fc.f, 14));
    auto drawSack = [&] {
        c.FillEllipse(P(sack), 20 * Fx / 4, 18 * Fx / 4, Sand[2]);
        Dot(c, sack + At4(0, -14), Earth[6]);
    };
    if (loaded && !fc.away()) drawSack();
    if (fc.away()) DrawGear(c, fc, look, pose, step, lift);
    if (!seated && !look.robe) DrawLegs(c, fc, stride, Earth[9]);
    if (look.quiver && !fc.toward())
        c.Stroke(P(At4(64, 56) - Slant(Q(fc.f, 10))), P(At4(64, 80) - Slant(Q(fc.f, 10))), 3 * Fx, Timber[4]);
    DrawBody(c, fc, look, lift);
    if (look.robe && !seated)
        for (int side : {1, -1})
            GroundEllipse(c, At4(64, 108) + Slant(Q(fc.r, 8 * side)) + Slant(Q(fc.f, stride * side)), {Fx, 0}, {0, Fx},
                          6, 4, Grey[10]);
    DrawArms(c, fc, stride, lift);
    DrawHead(c, fc, look.head, lift);
    if (loaded && fc.away()) drawSack();
    if (!fc.away()) DrawGear(c, fc, look, pose, step, lift);
    Finish(c);
    return c;
}

namespace {

// Paints in two passes. With front false only the head is painted, and only in views from behind,
// where the body must cover it. With front true come legs, tail, body and saddle cloth, then the
// head in the other views.
void DrawHorse(Canvas& c, const Facing& fc, int step, V centre, bool front) {
    // Both axes are slanted, so a horse coming straight at the viewer is foreshortened: its half
    // length of 48 quarters shows as 24, or six pixels.
    const V f = Slant(fc.f), r = Slant(fc.r);
    const V head = centre + Q(f, 50) + At4(0, -20);
    auto drawHead = [&] {
        c.Stroke(P(centre + Q(f, 26) + At4(0, -6)), P(head), 5 * Fx, Earth[6]);
        GroundEllipse(c, head, f, r, 16, 11, Earth[6]);
        Dot(c, head + At4(0, -10), Earth[10]);
    };
    if (!front) {
        if (fc.away()) drawHead();
        return;
    }
    // Four legs, the pairs swapping as the horse walks.
    const int stride = Stride(step) / 2;
    for (int fore : {1, -1})
        for (int side : {1, -1}) {
            // The product of fore and side moves the legs in diagonal pairs: the fore leg of one
            // side goes with the hind leg of the other.
            const V top = centre + Q(f, 26 * fore + stride * fore * side) + Q(r, 10 * side);
            c.Stroke(P(top), P(top + At4(0, 34)), 2 * Fx, Earth[9]);
        }
    c.Stroke(P(centre - Q(f, 42)), P(centre - Q(f, 52) + At4(0, 24)), 2 * Fx, Earth[11]);
    GroundEllipse(c, centre, f, r, 48, 22, Earth[5]);
    GroundEllipse(c, centre - Q(f, 4), f, r, 18, 21, Team[5]);  // the saddle cloth shows the owner
    if (!fc.away()) drawHead();
}

}  // namespace

Canvas DrawRider(const FigureLook& rider, int row, Pose pose, int step) {
    Canvas c(40, 40);
    const Facing fc = FacingOfRow(row);
    if (pose == Pose::Death) {
        GroundEllipse(c, At4(80, 136), {Fx, 0}, {0, Fx}, 44, 16, Earth[5]);
        c.Stroke(P(At4(60, 132)), P(At4(40, 146)), 2 * Fx, Earth[9]);
        c.Stroke(P(At4(100, 132)), P(At4(120, 146)), 2 * Fx, Earth[9]);
        // The fallen rider gets a canvas of his own so that he can be shifted as a whole: at step
        // 0 he is still two pixels to the right and four up, and from step 1 he lies in place.
        Canvas person(40, 40);
        DrawFallen(person, rider, step < 2 ? 12 : 8, step == 3, At4(70, 104));
        c.Paste(person, step == 0 ? 2 : 0, step == 0 ? -4 : 0);
        Finish(c);
        return c;
    }
    const V centre = At4(80, 104);
    GroundEllipse(c, At4(80, 142), {Fx, 0}, {0, Fx}, 40, 10, Grey[9]);
    DrawHorse(c, fc, pose == Pose::Walk ? step : 0, centre, false);
    DrawHorse(c, fc, pose == Pose::Walk ? step : 0, centre, true);
    // Outside an attack the rider sits in the first walking step, whose stride and lift are zero,
    // so only the horse moves.
    const Canvas person = DrawFigure(rider, row, pose == Pose::Attack ? Pose::Attack : Pose::Walk,
                                     pose == Pose::Attack ? step : 0, false, true);
    // Four pixels across centre the 32 pixel figure on the 40 pixel canvas, putting its middle
    // line on x = 20 like the horse's.
    c.Paste(person, 4, -3);
    Finish(c);
    return c;
}

Canvas DrawBullCart(int row, Pose pose, int step, bool loaded, uint8_t trim) {
    Canvas c(40, 40);
    const Facing fc = FacingOfRow(row);
    const V f = Slant(fc.f), r = Slant(fc.r);
    const bool dead = pose == Pose::Death;
    const V centre = At4(80, 96);
    const V cart = centre - Q(f, 24), bull = centre + Q(f, 30);
    GroundEllipse(c, At4(80, 130), {Fx, 0}, {0, Fx}, 56, 12, Grey[9]);
    auto drawCart = [&] {
        // A broken cart lies askew with a wheel off.
        const V along = dead ? Slant(V{Heading16(2 * row + 3).x, Heading16(2 * row + 3).y}) : f;
        // Squared off on the screen, not on the slanted ground, so the wreck does not sit flat
        // like a whole cart.
        const V side = dead ? V{-along.y, along.x} : r;
        const std::array<Point, 4> bed{{P(cart + Q(along, 22) + Q(side, 22)), P(cart + Q(along, 22) - Q(side, 22)),
                                        P(cart - Q(along, 22) - Q(side, 22)), P(cart - Q(along, 22) + Q(side, 22))}};
        for (int s : {1, -1}) {
            // The missing wheel is painted further down, lying beside the cart.
            if (dead && s < 0) continue;
            const V wheel = cart + Q(side, 26 * s) + At4(0, 10);
            GroundEllipse(c, wheel, along, side, 14, 6, Timber[6]);
            // The spoke turns an eighth of a circle per step. It reaches equally far to both sides
            // of the hub, so half a turn looks the same and four steps loop without a jump.
            const Point spoke = Heading32(step * 4 + 2);
            c.Line((wheel.x - spoke.x * 3) / Fx, (wheel.y - spoke.y * 3) / Fx, (wheel.x + spoke.x * 3) / Fx,
                   (wheel.y + spoke.y * 3) / Fx, Timber[1]);
        }
        c.FillPolygon(bed, Timber[3]);
        const std::array<Point, 4> inner{{P(cart + Q(along, 16) + Q(side, 16)), P(cart + Q(along, 16) - Q(side, 16)),
                                          P(cart - Q(along, 16) - Q(side, 16)), P(cart - Q(along, 16) + Q(side, 16))}};
        c.FillPolygon(inner, Timber[5]);
        c.Stroke(P(cart + Q(along, 22) + Q(side, 22)), P(cart + Q(along, 22) - Q(side, 22)), Fx, trim);
        // While working the cart fills up, one sack at step 0 and four at step 3; a loaded cart
        // shows the full four.
        const int sacks = pose == Pose::Work ? step + 1 : loaded ? 4 : 0;
        for (int i = 0; i < sacks; ++i) {
            // The low bit of i picks front or back, the next bit the side, and the second pair
            // sits a pixel higher. Sack 3 is thus in front, on the right and raised.
            const V at = cart + Q(along, i & 1 ? 8 : -8) + Q(side, i & 2 ? 8 : -8) + At4(0, -4 * (i / 2));
            c.FillEllipse(P(at), 9 * Fx / 4, 8 * Fx / 4, Sand[1 + i % 2]);
        }
        if (dead) {
            GroundEllipse(c, cart - Q(side, 40) + At4(0, 12), {Fx, 0}, {0, Fx}, 12, 6, Timber[6]);
        } else {
            // A pennant in the owner's colours on the cart's back corner.
            const V pole = cart - Q(along, 18) + Q(side, 18);
            c.Stroke(P(pole), P(pole + At4(0, -56)), Fx, Timber[6]);
            c.FillRect(pole.x / Fx + 1, pole.y / Fx - 14, 6, 5, Team[3]);
        }
    };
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
                c.Stroke(P(top), P(top + At4(0, 22)), 2 * Fx, Earth[11]);
            }
        GroundEllipse(c, bull, f, r, 26, 18, Earth[10]);
        GroundEllipse(c, bull - Q(f, 4), f, r, 12, 16, Team[5]);
        const V head = bull + Q(f, 26) + At4(0, -8);
        GroundEllipse(c, head, f, r, 10, 10, Earth[11]);
        for (int side : {1, -1})
            c.Stroke(P(head + Q(r, 6 * side)), P(head + Q(r, 14 * side) + At4(0, -10)), Fx + Fx / 2, Sand[0]);
        // The shaft joins the bull's rear to the cart's front. A dead bull has returned before
        // this, so the wreck has none.
        c.Stroke(P(bull - Q(f, 20)), P(cart + Q(f, 20)), Fx + Fx / 2, Timber[2]);
    };
    // The one further up the screen goes first so that the nearer one covers it; seen from behind,
    // that is the bull.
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

// Fills a unit's places in the sprite set: five facings of four walking steps, the same again with
// a load, the attacks, and then one row each for death and work, painted for facing 0. A negative
// start for loaded or work means the unit has no such frames.
void PutUnitFrames(SpriteSetBuilder& set, const UnitFrames& frames, const UnitPainter& paint) {
    for (int row = 0; row < 5; ++row)
        for (int step = 0; step < 4; ++step) {
            // Frames run by facing and then by step, so row 3, step 2 is walk + 14.
            set.Put(frames.walk + 4 * row + step, paint(row, Pose::Walk, step, false));
            if (frames.loaded >= 0) set.Put(frames.loaded + 4 * row + step, paint(row, Pose::Walk, step, true));
            // Attacks are packed by their own count. With three a row, row 2, step 1 is attack + 7
            // and step 3 is left out. Steps end at 3, so a count above four would leave places
            // unfilled.
            if (frames.attackPerRow > 0 && step < frames.attackPerRow)
                set.Put(frames.attack + frames.attackPerRow * row + step, paint(row, Pose::Attack, step, false));
        }
    for (int step = 0; step < 4; ++step) {
        set.Put(frames.death + step, paint(0, Pose::Death, step, false));
        if (frames.work >= 0) set.Put(frames.work + step, paint(0, Pose::Work, step, false));
    }
}

}  // namespace tools

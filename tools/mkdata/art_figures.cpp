// The walking figures drawn from parts: legs, body and the nation's mark, arms, head, what they carry, the fallen.
#include "tools/mkdata/art_figures.h"

#include <array>
#include <cstdlib>

#include "tools/mkdata/art_figure_parts.h"

namespace tools {

using namespace colour;
using namespace figure;

// Paints one 32 x 32 picture of a person by laying parts over each other from far to near.
// DrawFigure first has PoseOf turn row, pose and step into a Posture, and the part painters take
// their facing, lift and hand places from it, so a change there moves body and gear together.
// Nothing has depth except by the order of calls: what is painted later covers what was there.
// Lengths are quarter pixels until Q and At4 turn them into 1/256 pixels. The fallen take a
// separate path, without a Posture.
uint8_t NationMark(int nation) { return nation == 0 ? Grey[0] : Grey[11]; }

namespace figure {

// Multiplies before dividing, so fractions of a pixel survive: a unit vector of 256 times 6
// quarters gives 384, one and a half pixels. The division rounds toward zero, so Q(v, -n) is
// exactly the opposite of Q(v, n) and left and right offsets stay symmetric.
V Q(V unit, int quarters) { return {unit.x * quarters / 4, unit.y * quarters / 4}; }
V At4(int x4, int y4) { return {x4 * Fx / 4, y4 * Fx / 4}; }
// Meant for offsets, not for positions: halving a position would move the part up the picture.
// Heights go through At4 without it, since upright things keep their full length.
V Slant(V v) { return {v.x, v.y / 2}; }

// Walks 32 points round the ring. Point 0 lies a4 out along the first axis and point 8 lies b4 out
// along the second. The radii are used as given, so a caller who wants a flattened shadow passes a
// flat pair such as 26 and 8.
void GroundEllipse(Canvas& c, V centre, V along, V across, int a4, int b4, uint8_t colour) {
    std::array<Point, 32> ring;
    for (int i = 0; i < 32; ++i) {
        const Point h = Heading32(i);  // x = -sin, y = cos
        // The products are cut to whole quarter pixels before Q, so neighbouring points of a very
        // small ellipse may coincide.
        ring[i] = P(centre + Q(along, a4 * h.y / Fx) + Q(across, -b4 * h.x / Fx));
    }
    c.FillPolygon(ring, colour);
}

void Disc(Canvas& c, V centre, int r4, uint8_t colour) { c.FillEllipse(P(centre), r4 * Fx / 4, r4 * Fx / 4, colour); }

void Bar(Canvas& c, V a, V b, int width4, uint8_t colour) { c.Stroke(P(a), P(b), width4 * Fx / 4, colour); }

void Dot(Canvas& c, V p, uint8_t colour) { c.Set(p.x / Fx, p.y / Fx, colour); }

// Rows are an eighth of a turn apart, hence every second of the 16 headings. The right hand side
// is forward turned by a quarter: row 0 faces down with f = (0, 256), which gives r = (-256, 0),
// so the right hand of a figure facing the viewer is on the left of the picture.
Facing FacingOfRow(int row) {
    const Point h = Heading16(2 * row);
    return {{h.x, h.y}, {-h.y, h.x}};
}

// Quarter pixels, so a step reaches two pixels. Masking lets a step count past 3 start over.
int Stride(int step) {
    static constexpr std::array<int, 4> s{0, 8, 0, -8};
    return s[step & 3];
}

// The outline comes last so that its dark pixels are not themselves embossed. Run this once on a
// completed picture; a second pass would shade and outline the outline.
void Finish(Canvas& c) {
    c.Emboss(1);
    c.Outline(Grey[12]);
}

}  // namespace figure

namespace {

// 64 quarters is pixel 16, the middle of the 32 pixel canvas. The head's middle at 31 plus its
// radius of 14 gives 45, exactly the top of the shoulders, so moving one of these three opens a
// gap or sinks the head.
constexpr int CX = 64;      // the figure's middle, quarter pixels
constexpr int Foot4 = 114;  // where the feet stand
constexpr int Waist4 = 79;  // belt line
constexpr int Top4 = 45;    // top of the shoulders
constexpr int Shoulder4 = 49;
constexpr int Head4 = 31;  // middle of the head
constexpr int HeadR4 = 14;

// Where a figure's parts are this picture: facing, the bob of its stride,
// and its two shoulders and hands.
struct Posture {
    Facing fc;
    // Quarter pixels added to heights; negative raises the body.
    int lift = 0;
    // Quarter pixels along the facing, positive for the right leg ahead.
    int stride = 0;
    V shoulder[2];  // [0] right, [1] left
    V hand[2];
    // How near the viewer a side of the body is: below zero behind the
    // body, drawn before it.
    int SideDepth(int side) const { return (side == 0 ? 1 : -1) * fc.r.y; }
};

// The two shoulders are 30 quarters apart along the figure's right hand side, slanted. Facing west
// they share the same x and differ only in height, the right one higher because it is farther
// away.
V ShoulderAt(const Facing& fc, int side, int lift) {
    return At4(CX, Shoulder4 + lift) + Slant(Q(fc.r, side == 0 ? 15 : -15));
}

bool IsRobe(Dress d) { return d == Dress::LightRobe || d == Dress::DarkRobe; }

// Hoe and spear carriers wear light trousers, and DrawLegs gives the same two bare shins. Keep
// both tests in step when adding a gear; DrawFallen takes its leg colour from here too.
uint8_t Trousers(const FigureLook& look) {
    switch (look.gear) {
        case Gear::Hoe:
        case Gear::Spear: return Sand[4];
        default: return Earth[9];
    }
}

// Only the hips follow the lift; the feet stay on the ground line, so the body bobs over planted
// feet. The side factor gives the legs opposite strides: at stride 8 the right foot is two pixels
// ahead and the left two behind, before the slant.
void DrawLegs(Canvas& c, const Posture& p, const FigureLook& look) {
    std::array<std::pair<V, V>, 2> legs;
    for (int i = 0; i < 2; ++i) {
        const int side = i == 0 ? 1 : -1;
        const V lateral = Slant(Q(p.fc.r, 9 * side));
        const V ahead = Slant(Q(p.fc.f, p.stride * side));
        legs[i] = {At4(CX, 82 + p.lift) + lateral, At4(CX, Foot4) + lateral + ahead};
    }
    // A foot lower in the picture is nearer. When both are level the order does not change.
    if (legs[0].second.y > legs[1].second.y) std::swap(legs[0], legs[1]);  // the far leg first
    for (const auto& [hip, foot] : legs) {
        Bar(c, hip, foot, 12, Trousers(look));
        // The bare shin covers the lowest two pixels of the trouser leg, so it has to follow that
        // stroke and precede the shoe.
        if (look.gear == Gear::Hoe || look.gear == Gear::Spear) Bar(c, foot + At4(0, -8), foot, 10, Skin[3]);
        GroundEllipse(c, foot + At4(0, 1) + Slant(Q(p.fc.f, 3)), {Fx, 0}, {0, Fx}, 7, 4, Earth[12]);
    }
}

// The torso in the owner's colour, robes below it; returns its shape so
// that marks drawn on it can be kept to it.
Canvas DrawBody(Canvas& c, const Posture& p, const FigureLook& look) {
    const Facing& fc = p.fc;
    // Half the torso's width in quarters: 18 seen from front or back, 13 from the side, and 13 + 5
    // * 181 / 256 = 16 on the diagonals.
    const int half = 13 + 5 * std::abs(fc.f.y) / Fx;  // side views are narrower
    const int top = Top4 + p.lift, waist = Waist4 + p.lift;
    Canvas torso(c.Width(), c.Height());
    if (IsRobe(look.dress)) {
        const uint8_t robe = look.dress == Dress::LightRobe ? Sand[0] : Earth[11];
        const int hem = Foot4 - 2, flare = 8;
        const std::array<Point, 4> skirt{{P(At4(CX - half + 2, waist - 4)), P(At4(CX + half - 2, waist - 4)),
                                          P(At4(CX + half + flare, hem)), P(At4(CX - half - flare, hem))}};
        // The skirt goes straight onto the picture and not onto the torso canvas, so the returned
        // shape ends at the waist and the sash cannot run down the robe.
        c.FillPolygon(skirt, robe);
        // A broad hem in the nation's mark, seen from every side.
        c.FillRect((CX - half - flare + 4) / 4, hem / 4 - 2, (2 * (half + flare) - 8) / 4 + 1, 2,
                   NationMark(look.nation));
    }
    // A smock hangs 10 quarters below the belt, and the returned shape grows with it.
    const int hem = look.dress == Dress::Smock ? waist + 10 : waist;
    const std::array<Point, 4> shape{
        {P(At4(CX - half, top)), P(At4(CX + half, top)), P(At4(CX + half - 2, hem)), P(At4(CX - half + 2, hem))}};
    torso.FillPolygon(shape, Team[3]);
    // Pasted after the skirt, so the torso covers the skirt's upper edge.
    c.Paste(torso, 0, 0);
    // The belt: brown, or the second nation's black.
    const int beltX = (CX - half + 2) / 4, beltW = (2 * half - 4) / 4 + 1;
    // The black belt is worn over robes as well; the brown one is left off them. Rows are whole
    // pixels: waist 79 and the lifted 77 both give row 18, so the belt does not bob with the step.
    if (look.nation == 1) {
        c.FillRect(beltX, waist / 4 - 1, beltW, 2, NationMark(1));
        Dot(c, At4(CX, waist - 2) + Slant(Q(fc.f, 4)), Grey[2]);
    } else if (!IsRobe(look.dress)) {
        c.FillRect(beltX, waist / 4 - 1, beltW, 1, Earth[8]);
    }
    return torso;
}

// The first nation's white sash, from the right shoulder to the left hip,
// with a dark edge under it so that it shows on the lightest owner colours;
// kept to the torso.
void DrawSash(Canvas& c, const Posture& p, const Canvas& torso) {
    // Drawn on a canvas of its own first, because a slanted stroke with round or square ends would
    // spill past the torso. Only pixels set in both canvases are copied.
    Canvas sash(c.Width(), c.Height());
    const V from = At4(CX, Top4 + 2 + p.lift) + Slant(Q(p.fc.r, 16)),
            to = At4(CX, Waist4 - 2 + p.lift) + Slant(Q(p.fc.r, -16));
    // The dark stroke lies one pixel lower and goes first, so the white one leaves only its lower
    // edge showing.
    Bar(sash, from + At4(0, 4), to + At4(0, 4), 6, Grey[9]);
    Bar(sash, from, to, 8, NationMark(0));
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (sash.At(x, y) != Clear && torso.At(x, y) != Clear) c.Set(x, y, sash.At(x, y));
}

// The second nation's black yoke: a band over both shoulders, squared off
// past the arms.
void DrawYoke(Canvas& c, const Posture& p) {
    // Each end reaches 6 quarters beyond its shoulder. Facing west both ends have the same x and
    // the band between them shrinks to no width; the plates below, three pixels wide whatever the
    // facing, keep the mark visible there.
    const V right = p.shoulder[0] + Slant(Q(p.fc.r, 6)), left = p.shoulder[1] - Slant(Q(p.fc.r, 6));
    const std::array<Point, 4> yoke{
        {P(right + At4(0, -6)), P(left + At4(0, -6)), P(left + At4(0, 5)), P(right + At4(0, 5))}};
    c.FillPolygon(yoke, NationMark(1));
    for (const V& end : {right, left}) {
        const std::array<Point, 4> plate{
            {P(end + At4(-6, -6)), P(end + At4(6, -6)), P(end + At4(6, 7)), P(end + At4(-6, 7))}};
        c.FillPolygon(plate, NationMark(1));
    }
}

void DrawArm(Canvas& c, const Posture& p, const FigureLook& look, int side) {
    // The second nation's sleeves are black: its mark shows in every facing.
    Bar(c, p.shoulder[side], p.hand[side], 10, look.nation == 1 ? NationMark(1) : Team[5]);
    // A smock's sleeve ends halfway down the arm: the skin stroke starts at the midpoint and
    // covers the lower half of the sleeve.
    if (look.dress == Dress::Smock)
        Bar(c, p.shoulder[side] + (p.hand[side] - p.shoulder[side]) / 2, p.hand[side], 8, Skin[3]);
    Disc(c, p.hand[side], 3, Skin[2]);
}

// The facing tests split the rows three ways: 0 and 1 show two eyes, 2 is a profile with one eye
// and a nose, 3 and 4 show only the back of the head. The headwear is painted over the hair and
// face, so a wide hat may hide them.
void DrawHead(Canvas& c, const Posture& p, const FigureLook& look) {
    const Facing& fc = p.fc;
    const V centre = At4(CX, Head4 + p.lift);
    Disc(c, centre, HeadR4, Skin[2]);
    const bool bald = look.head == Headwear::Bald;
    const uint8_t hair = bald ? Skin[3] : Earth[12];
    if (fc.away()) {
        c.FillEllipse(P(centre - Slant(Q(fc.f, 2))), HeadR4 * Fx / 4, 13 * Fx / 4, hair);
    } else {
        // Offsets on the face are not slanted, since a face stands upright; facing the viewer the
        // eyes end up two pixels below the middle.
        const V eyes = centre + Q(fc.f, 6) + At4(0, 2);
        if (fc.toward()) {
            Dot(c, eyes + Q(fc.r, 5), Grey[12]);
            Dot(c, eyes - Q(fc.r, 5), Grey[12]);
        } else {
            Dot(c, eyes, Grey[12]);
            Dot(c, centre + Q(fc.f, 14) + At4(0, 6), Skin[4]);
            if (!bald) c.FillEllipse(P(centre - Q(fc.f, 5) + At4(0, -3)), 10 * Fx / 4, 9 * Fx / 4, hair);
        }
    }
    const uint8_t mark = NationMark(look.nation);
    switch (look.head) {
        case Headwear::StrawCone: {  // wide and low, peaked
            const std::array<Point, 3> hat{
                {P(centre + At4(-30, -2)), P(centre + At4(30, -2)), P(centre + At4(0, -26))}};
            c.FillPolygon(hat, Sand[1]);
            c.FillRect(centre.x / Fx - 7, centre.y / Fx - 1, 15, 1, Sand[5]);
            break;
        }
        case Headwear::StrawFlat: {  // a brim and a tall flat crown
            c.FillEllipse(P(centre + At4(0, -5)), 26 * Fx / 4, 6 * Fx / 4, Sand[2]);
            c.FillRect(centre.x / Fx - 3, centre.y / Fx - 6, 7, 4, Sand[1]);
            c.FillRect(centre.x / Fx - 3, centre.y / Fx - 3, 7, 1, Earth[7]);
            break;
        }
        case Headwear::LampHelmet: {  // a miner's dome with a lamp in front
            c.FillEllipse(P(centre + At4(0, -7)), 17 * Fx / 4, 12 * Fx / 4, Stone[3]);
            c.FillRect(centre.x / Fx - 4, centre.y / Fx - 2, 9, 1, Stone[6]);
            if (!fc.away()) Disc(c, centre + At4(0, -10) + Q(fc.f, 10), 5, Fire[1]);
            break;
        }
        case Headwear::FeatherCap: {  // a soft cap, a long feather raked back
            c.FillEllipse(P(centre + At4(0, -7)), 16 * Fx / 4, 9 * Fx / 4, Earth[6]);
            const V root = centre + At4(0, -10) - Slant(Q(fc.f, 6));
            Bar(c, root, root + At4(4, -18) - Slant(Q(fc.f, 14)), 8, mark);
            break;
        }
        case Headwear::Shako: {  // a tall dark cap with a badge
            c.FillRect(centre.x / Fx - 3, centre.y / Fx - 8, 7, 6, Grey[9]);
            c.FillRect(centre.x / Fx - 4, centre.y / Fx - 2, 9, 1, Grey[10]);
            if (!fc.away()) {
                const V badge = centre + At4(0, -20) + Q(fc.f, 8);
                // The second nation's badge is yellow because its black mark would hardly show on
                // the dark grey cap.
                c.FillRect(badge.x / Fx - 1, badge.y / Fx, 2, 2, look.nation == 0 ? mark : Yellow[2]);
            }
            c.FillRect(centre.x / Fx - 1, centre.y / Fx - 10, 2, 2, mark);  // the plume
            break;
        }
        case Headwear::CrestHelmet: {  // a steel bowl with a tall crest
            c.FillEllipse(P(centre + At4(0, -6)), 17 * Fx / 4, 12 * Fx / 4, Stone[5]);
            c.FillRect(centre.x / Fx - 4, centre.y / Fx - 1, 9, 1, Stone[9]);
            // The crest runs from ahead of the middle to behind it, so it shortens when the figure
            // faces up or down.
            const V front = centre + At4(0, -14) + Slant(Q(fc.f, 10)), back = centre + At4(0, -12) - Slant(Q(fc.f, 14));
            Bar(c, front + At4(0, -6), back + At4(0, -2), 10, mark);
            break;
        }
        case Headwear::Headband: {  // hair, a cloth band, its ends flying
            c.FillEllipse(P(centre + At4(0, -6)), 14 * Fx / 4, 8 * Fx / 4, hair);
            c.FillRect(centre.x / Fx - 3, centre.y / Fx - 3, 7, 2, Sand[0]);
            const V knot = centre + At4(0, -10) - Q(fc.f, 12);
            Bar(c, knot, knot + At4(0, 8) - Slant(Q(fc.f, 10)) + Slant(Q(fc.r, 6)), 6, Sand[0]);
            break;
        }
        case Headwear::Turban: {  // a round white wrap, a jewel in front
            c.FillEllipse(P(centre + At4(0, -8)), 18 * Fx / 4, 13 * Fx / 4, Sand[0]);
            c.FillRect(centre.x / Fx - 4, centre.y / Fx - 4, 9, 1, Sand[3]);
            if (!fc.away()) Disc(c, centre + At4(0, -10) + Q(fc.f, 10), 4, Lime[3]);
            break;
        }
        case Headwear::Bald: c.Set(centre.x / Fx - 1, centre.y / Fx - 2, Skin[0]); break;
        case Headwear::Hood: {  // pointed, dark, the face in its shadow
            // The point leans 12 quarters backward, slanted. The hood covers the face painted
            // above, so the shadowed face and the glowing eyes are painted anew.
            const std::array<Point, 5> hood{{P(centre + At4(-18, 8)), P(centre + At4(18, 8)), P(centre + At4(14, -10)),
                                             P(centre + At4(0, -34) - Slant(Q(fc.f, 12))), P(centre + At4(-14, -10))}};
            c.FillPolygon(hood, Earth[12]);
            if (!fc.away()) {
                c.FillEllipse(P(centre + Slant(Q(fc.f, 8)) + At4(0, 2)), 8 * Fx / 4, 9 * Fx / 4, Skin[4]);
                if (fc.toward()) {
                    Dot(c, centre + At4(-4, 2), Fire[1]);
                    Dot(c, centre + At4(4, 2), Fire[1]);
                }
            }
            break;
        }
    }
}

// What a figure carries on its back: behind the body unless it faces away.
void DrawBack(Canvas& c, const Posture& p, const FigureLook& look, Pose pose) {
    const Facing& fc = p.fc;
    const V back = Slant(Q(fc.f, -12));
    if (look.gear == Gear::MinePack) {
        // A drum of mines, wider than the shoulders and over them.
        const V drum = At4(CX, 50 + p.lift) + back + Slant(Q(fc.f, -6));
        c.FillEllipse(P(drum), 28 * Fx / 4, 21 * Fx / 4, Grey[9]);
        // The division by 4 rounds toward zero, so -10 and 8 become -2 and 2 and the bands lie
        // evenly about the middle.
        for (int band : {-10, 8}) c.FillRect(drum.x / Fx - 6, drum.y / Fx + band / 4, 13, 1, Grey[6]);
        for (int side : {-1, 1}) Disc(c, drum + At4(18 * side, -14), 5, Red[4]);
        // A mine pack takes the whole back: a quiver is not drawn with it.
        return;
    }
    if (look.quiver) {
        const V low = At4(CX, 72 + p.lift) + back + Slant(Q(fc.r, -10)),
                high = At4(CX, 40 + p.lift) + back + Slant(Q(fc.r, 12));
        Bar(c, low, high, 11, Timber[4]);
        Bar(c, high, high + At4(2, -8), 8, Sand[0]);
    }
    // The gun is on the back only while walking. DrawHeld draws it in attack and work, so each
    // pose shows it once.
    if (look.gear == Gear::Gun && pose == Pose::Walk) {
        // Slung across the back, reaching past the body on both sides.
        const V low = At4(CX, 90 + p.lift) + back + Slant(Q(fc.r, -36)),
                high = At4(CX, 14 + p.lift) + back + Slant(Q(fc.r, 38));
        Bar(c, low, low + (high - low) / 3, 12, Timber[3]);
        Bar(c, low + (high - low) / 3, high, 8, Grey[10]);
    }
}

// The right hand's tools and weapons (and the bow in the left).
void DrawHeld(Canvas& c, const Posture& p, const FigureLook& look, Pose pose, int step, int side) {
    const Facing& fc = p.fc;
    const V hand = p.hand[side];
    const bool acting = pose == Pose::Attack || pose == Pose::Work;
    if (side == 1) {
        if (look.gear == Gear::Bow) {
            // Held out at arm's length, upright, bulging away from the body.
            const V out = acting ? fc.f : V{fc.f.x - fc.r.x, fc.f.y - fc.r.y};
            const V top = hand + At4(0, -30), bottom = hand + At4(0, 26);
            const V bulge = hand + Slant(Q(out, 10));
            Bar(c, top, bulge, 8, Timber[1]);
            Bar(c, bulge, bottom, 8, Timber[1]);
            // The string is two lines meeting at this point. At the hand they form a straight
            // string; at step 1 they meet 14 quarters further back and the arrow is drawn.
            const V pulled = acting && step == 1 ? hand - Slant(Q(fc.f, 14)) : hand;
            c.Line(top.x / Fx, top.y / Fx, pulled.x / Fx, pulled.y / Fx, Grey[1]);
            c.Line(pulled.x / Fx, pulled.y / Fx, bottom.x / Fx, bottom.y / Fx, Grey[1]);
            if (acting && step == 1) Bar(c, pulled, hand + Q(fc.f, 22), 4, Grey[2]);
        }
        if (look.shield) {
            const V at = hand + At4(0, -4) + Slant(Q(fc.f, 4));
            c.FillEllipse(P(at), 15 * Fx / 4, 19 * Fx / 4, look.nation == 0 ? Grey[1] : Grey[11]);
            c.FillEllipse(P(at), 6 * Fx / 4, 6 * Fx / 4, Team[4]);
        }
        return;
    }
    switch (look.gear) {
        case Gear::Hoe: {
            V blade;
            V grip = hand;
            if (pose == Pose::Work) {
                // Height of the blade against the grip: raised at step 0, passing down, striking
                // at step 2, coming up again. The earth is thrown up at the strike only, painted
                // before the hoe so that the blade lies over it.
                static constexpr std::array<int, 4> lift{-34, -14, 14, -14};
                grip = At4(CX, 72 + p.lift) + Q(fc.f, 10) + Slant(Q(fc.r, 6));
                blade = grip + Q(fc.f, step == 2 ? 22 : 14) + At4(0, lift[step & 3]);
                if (step == 2) GroundEllipse(c, blade + At4(0, 6), {Fx, 0}, {0, Fx}, 12, 5, Earth[4]);
            } else {
                blade = grip + At4(0, -40) - Slant(Q(fc.f, 14));
            }
            Bar(c, grip + At4(0, 10), blade, 8, Timber[3]);
            Bar(c, blade, blade + Q(fc.f, 14) + At4(0, 8), 10, Grey[2]);
            break;
        }
        case Gear::Gun:
            if (acting) {
                const V stock = At4(CX, 62 + p.lift) + Slant(Q(fc.r, 6));
                // Twelve pixels forward without the slant, so the barrel is as long facing up or
                // down as it is sideways.
                const V muzzle = stock + Q(fc.f, 48) + At4(0, -4);
                Bar(c, stock, muzzle, 8, Grey[10]);
                Bar(c, stock, stock + Q(fc.f, 12), 12, Timber[3]);
                if (step == 1) Disc(c, muzzle + Q(fc.f, 8), 12, Fire[1]);
            }
            break;
        case Gear::Sword: {
            V grip = hand, tip = hand + At4(0, -30) + Slant(Q(fc.f, 10));
            if (acting) {
                // Each step gives forward reach, height and a flag for a low grip. The tip starts
                // 32 quarters up, swings out to 30 ahead and ends 22 below the grip; the flag
                // drops the grip from 4 above the shoulder to 8 below it.
                static constexpr std::array<std::array<int, 3>, 4> swing{
                    {{4, -32, 0}, {26, -22, 0}, {30, 4, 1}, {14, 22, 1}}};
                const auto& s = swing[step & 3];
                grip = p.shoulder[0] + At4(0, s[2] ? 8 : -4) + Slant(Q(fc.f, 8));
                tip = grip + Q(fc.f, s[0]) + At4(0, s[1]);
            }
            Bar(c, grip, tip, 8, Grey[0]);
            Bar(c, grip - Slant(Q(fc.r, 6)), grip + Slant(Q(fc.r, 6)), 6, Yellow[4]);
            break;
        }
        // Neither pose nor step is looked at, so the spear moves only with the hand.
        case Gear::Spear: {
            const V foot = hand + At4(0, 26) + Slant(Q(fc.f, 2)), top = hand + At4(0, -46) + Slant(Q(fc.f, 8));
            Bar(c, foot, top, 8, Timber[1]);
            const std::array<Point, 3> head{{P(top + At4(-4, 4)), P(top + At4(4, 4)), P(top + At4(0, -14))}};
            c.FillPolygon(head, Grey[1]);
            break;
        }
        case Gear::HealStaff: {
            // A staff with rings at its head, a green glow inside.
            const V foot = hand + At4(0, 24), top = hand + At4(0, acting ? -50 : -42);
            Bar(c, foot, top, 8, Timber[1]);
            // Circles take whole pixels while the glow takes quarters: 2 pixels up here and -8
            // quarters below are the same centre.
            c.RingCircle(top.x / Fx, top.y / Fx - 2, 3, 1, Yellow[2]);
            Disc(c, top + At4(0, -8), 4, Lime[2]);
            // The ring widens from 5 to 8 pixels over steps 0 to 3.
            if (acting) c.RingCircle(top.x / Fx, top.y / Fx - 2, 5 + step, 1, Lime[1]);
            break;
        }
        case Gear::WarStaff: {
            // A crooked dark staff with a flame at its head.
            const V foot = hand + At4(0, 24), top = hand + At4(0, acting ? -50 : -42);
            Bar(c, foot, top, 8, Earth[10]);
            Bar(c, top, top + At4(0, -6) + Slant(Q(fc.f, 8)), 8, Earth[10]);
            // The flame flickers between 18 and 22 quarters high in use; its core stays 6 shorter,
            // so the outer colour shows at the tip.
            const int tall = acting ? 18 + 4 * (step & 1) : 14;
            const std::array<Point, 3> flame{{P(top + At4(-7, 0)), P(top + At4(7, 0)), P(top + At4(1, -tall))}};
            c.FillPolygon(flame, Fire[4]);
            const std::array<Point, 3> core{{P(top + At4(-3, 0)), P(top + At4(3, 0)), P(top + At4(0, -tall + 6))}};
            c.FillPolygon(core, Fire[1]);
            if (acting) c.RingCircle(top.x / Fx, top.y / Fx - 3, 4 + step, 1, Fire[3]);
            break;
        }
        case Gear::Banner: {
            const V foot = hand + At4(0, 24), top = hand + At4(0, -52);
            Bar(c, foot, top, 8, Timber[3]);
            // The cloth trails behind. Facing straight up or down that direction has no x part and
            // the flag would be seen edge on, so 26 quarters sideways are added.
            const V back = Slant(Q(fc.f, -30)) + At4(fc.away() || fc.toward() ? 26 : 0, 0);
            const int wave = step & 1 ? 4 : -4;
            const std::array<Point, 4> flag{
                {P(top), P(top + back + At4(0, wave)), P(top + back + At4(0, 22 + wave)), P(top + At4(0, 22))}};
            c.FillPolygon(flag, Team[2]);
            Disc(c, top + back / 2 + At4(0, 12), 5, NationMark(look.nation));
            break;
        }
        case Gear::None:
        case Gear::Bow:
        case Gear::MinePack: break;
    }
}

// Sets the common swing of both hands first, then lets the gear overwrite it. Later tests win: the
// shield comes last and takes the left hand even from a bow or a gun.
Posture PoseOf(const FigureLook& look, int row, Pose pose, int step) {
    Posture p;
    p.fc = FacingOfRow(row);
    p.stride = pose == Pose::Walk ? Stride(step) : 0;
    // Half a pixel up on steps 1 and 3, when the legs are apart.
    p.lift = pose == Pose::Walk && (step & 1) ? -2 : 0;
    const Facing& fc = p.fc;
    for (int side = 0; side < 2; ++side) {
        p.shoulder[side] = ShoulderAt(fc, side, p.lift);
        // Arms swing against the legs: at stride 8 the right leg is ahead, the right hand only 2
        // quarters forward and the left 10.
        const int swing = side == 0 ? p.stride / 2 : -p.stride / 2;
        p.hand[side] = p.shoulder[side] + At4(0, 17) + Slant(Q(fc.f, 6 - swing));
    }
    const bool acting = pose == Pose::Attack || pose == Pose::Work;
    if (look.gear == Gear::Bow)
        p.hand[1] = acting ? At4(CX, 56 + p.lift) + Q(fc.f, 18) + Slant(Q(fc.r, -4))
                           : p.shoulder[1] + At4(0, 12) + Slant(Q(fc.r, -12)) + Slant(Q(fc.f, 6));
    if (look.gear == Gear::Hoe && pose != Pose::Work) p.hand[0] = p.shoulder[0] + At4(0, 8) + Slant(Q(fc.f, 6));
    if (look.gear == Gear::Gun && acting) {
        p.hand[0] = At4(CX, 64 + p.lift) + Q(fc.f, 10) + Slant(Q(fc.r, 6));
        p.hand[1] = At4(CX, 62 + p.lift) + Q(fc.f, 26);
    }
    if (look.gear == Gear::Spear || look.gear == Gear::Banner || look.gear == Gear::HealStaff ||
        look.gear == Gear::WarStaff)
        p.hand[0] = p.shoulder[0] + At4(0, 14) + Slant(Q(fc.r, 4)) + Slant(Q(fc.f, 6));
    if (look.shield) p.hand[1] = p.shoulder[1] + At4(0, 14) + Slant(Q(fc.f, 8)) + Slant(Q(fc.r, -4));
    return p;
}

// A figure lying on the ground, its head toward Heading32(k).
void DrawFallen(Canvas& c, const FigureLook& look, int k, bool blood, V centre) {
    const Point h32 = Heading32(k);
    const V along{h32.x, h32.y}, across{-h32.y, h32.x};
    if (blood) GroundEllipse(c, centre + At4(0, 6), {Fx, 0}, {0, Fx}, 34, 10, Red[9]);
    const uint8_t legs = IsRobe(look.dress) ? (look.dress == Dress::LightRobe ? Sand[0] : Earth[11]) : Trousers(look);
    for (int side : {1, -1})
        Bar(c, centre - Q(along, 16) + Q(across, 6 * side), centre - Q(along, 42) + Q(across, 7 * side), 12, legs);
    // The turn counts from a horizontal ellipse while k counts from south, a quarter turn apart.
    // Adding 24 and wrapping takes away 8 without going below zero: k = 8, head to the left, gives
    // no turn.
    c.FillEllipse(P(centre), 22 * Fx / 4, 14 * Fx / 4, Team[3], (k + 24) % 32);
    if (look.nation == 0) {
        Bar(c, centre + Q(along, 16) + Q(across, 12), centre - Q(along, 14) - Q(across, 12), 10, NationMark(0));
    } else {
        Bar(c, centre + Q(along, 16) + Q(across, 16), centre + Q(along, 16) - Q(across, 16), 10, NationMark(1));
        Bar(c, centre - Q(along, 12) + Q(across, 14), centre - Q(along, 12) - Q(across, 14), 7, NationMark(1));
    }
    const V head = centre + Q(along, 34);
    Disc(c, head, 13, Skin[2]);
    switch (look.head) {
        case Headwear::StrawCone:
        case Headwear::StrawFlat:
            // A further quarter turn lays the brim's long axis across the body.
            c.FillEllipse(P(head + Q(along, 10)), 24 * Fx / 4, 10 * Fx / 4, Sand[1], (k + 24) % 32 + 8);
            break;
        case Headwear::LampHelmet:
        case Headwear::CrestHelmet: Disc(c, head + Q(along, 6), 12, Stone[3]); break;
        case Headwear::Shako: Disc(c, head + Q(along, 8), 11, Grey[9]); break;
        case Headwear::Turban: Disc(c, head + Q(along, 6), 12, Sand[0]); break;
        case Headwear::Hood: Disc(c, head + Q(along, 4), 14, Earth[12]); break;
        case Headwear::FeatherCap: Disc(c, head + Q(along, 6), 11, Earth[6]); break;
        case Headwear::Headband:
        case Headwear::Bald: break;
    }
    // What was carried lies beside the body as one plain stroke, steel for a sword and wood for
    // everything else.
    if (look.gear != Gear::None && look.gear != Gear::MinePack)
        Bar(c, centre + Q(across, 24), centre + Q(across, 24) + Q(along, 34), 8,
            look.gear == Gear::Sword ? Grey[0] : Timber[1]);
    if (look.gear == Gear::MinePack) Disc(c, centre - Q(across, 20), 14, Grey[9]);
}

}  // namespace

// Paints far parts first and ends with one Finish over the whole. A new part has to be placed by
// what it should cover; painted after Finish it would have neither shading nor outline.
Canvas DrawFigure(const FigureLook& look, int row, Pose pose, int step, bool loaded, bool seated) {
    Canvas c(32, 32);
    if (pose == Pose::Death) {
        if (step == 0) {
            // Sinking to the knees.
            const Canvas standing = DrawFigure(look, row, Pose::Walk, 0, false);
            // The upper 24 rows drop by 5 pixels but the lowest 8 by only 1, so the legs look four
            // pixels shorter. The feet are pasted second and win where the two overlap.
            c.Paste(standing.Crop(0, 0, 32, 24), 0, 5);
            c.Paste(standing.Crop(0, 24, 32, 8), 0, 25);
            return c;
        }
        static constexpr std::array<int, 4> lean{0, 12, 8, 8};
        // The body falls through a diagonal, heading 12, to lie with its head to the left, heading
        // 8, and blood appears at the last step. At 8 the head reaches left to 23 quarters and the
        // legs right to about 118, inside the canvas's 128.
        DrawFallen(c, look, lean[step & 3], step == 3, At4(70, 96));
        Finish(c);
        return c;
    }
    const Posture p = PoseOf(look, row, pose, step);
    const Facing& fc = p.fc;
    if (!seated) GroundEllipse(c, At4(CX, 116), {Fx, 0}, {0, Fx}, 26, 8, Grey[9]);
    const V sack = At4(CX, 62 + p.lift) - Slant(Q(fc.f, 16));
    auto drawSack = [&] {
        c.FillEllipse(P(sack), 22 * Fx / 4, 19 * Fx / 4, Sand[2]);
        Dot(c, sack + At4(0, -16), Earth[6]);
    };
    // Facing the viewer, the sack goes down before the back gear; facing away, after it. Either
    // way it is the outermost thing on the back.
    if (loaded && !fc.away()) drawSack();
    if (!fc.away()) DrawBack(c, p, look, pose);
    // The side of the body away from the viewer, then the body, then the
    // near side.
    for (int side = 0; side < 2; ++side)
        if (p.SideDepth(side) < -Fx / 4) DrawArm(c, p, look, side);
    // A robe's skirt takes the place of the legs.
    if (!seated && !IsRobe(look.dress)) DrawLegs(c, p, look);
    const Canvas torso = DrawBody(c, p, look);
    // The sash goes under the near arms, whereas the yoke waits until the arms are done so that it
    // covers the tops of the sleeves.
    if (look.nation == 0) DrawSash(c, p, torso);
    if (fc.away()) DrawBack(c, p, look, pose);
    if (loaded && fc.away()) drawSack();
    for (int side = 0; side < 2; ++side)
        if (p.SideDepth(side) >= -Fx / 4) DrawArm(c, p, look, side);
    if (look.nation == 1) DrawYoke(c, p);
    // What the hands hold shows whichever side it is on: it is what tells
    // the kinds apart. Only the head covers it.
    const bool frontOfHead = !fc.away();
    if (!frontOfHead)
        for (int side = 0; side < 2; ++side) DrawHeld(c, p, look, pose, step, side);
    DrawHead(c, p, look);
    if (frontOfHead)
        for (int side = 0; side < 2; ++side) DrawHeld(c, p, look, pose, step, side);
    Finish(c);
    return c;
}

}  // namespace tools

// How a vehicle shows: its hull as every object's picture, the turret over
// it, and the fire of a damaged one; on the panel, its riders.
#include <array>
#include <cstdint>

#include "kinds/vehicles/vehicles.h"
#include "world/objects/char_draw.h"

namespace {

// Where the carrier's turret sits on its hull, by the hull picture shown
// counted from the first walking picture (walking pictures 0-9, the
// pictures between facings 10-13): the column, the column when the hull is
// mirrored, the row.
struct TurretSeat {
    int dx;
    int mirroredDx;
    int dy;
};
constexpr std::array<TurretSeat, 14> CarrierSeats{{
    {10, 10, 12},
    {10, 10, 12},
    {4, 14, 9},
    {4, 14, 9},
    {2, 16, 6},
    {2, 16, 6},
    {6, 12, 3},
    {6, 12, 3},
    {11, 11, 1},
    {11, 11, 1},
    {6, 12, 14},
    {2, 16, 8},
    {2, 16, 4},
    {4, 14, 0},
}};
constexpr TurretSeat OtherSeat{9, 9, 15};

TurretSeat CarrierSeat(int64_t picture) {
    return picture >= 0 && picture < static_cast<int64_t>(CarrierSeats.size())
               ? CarrierSeats[static_cast<size_t>(picture)]
               : OtherSeat;
}

}  // namespace

int _Tank::Draw() {
    if (_Char::Draw() == 0) return 0;
    int64_t left = screenX;
    int64_t top = screenY;
    bool turretFlipped = turretMirrored == 1;
    // The carrier's gun sits off the middle of its hull and is drawn as it
    // is, whichever way the hull faces.
    if (leaf_.seatedTurret) {
        const TurretSeat seat = CarrierSeat(int64_t{frame} - leaf_.hullFrame);
        left += mirrored == 1 ? seat.mirroredDx : seat.dx;
        top += seat.dy;
        turretFlipped = false;
    }
    DrawOwnedFrame(spriteSet, turretFrame, left, top, PlayerColourTable(owner), turretFlipped, fading == 1, fadeLevel);
    DrawBurning();
    return 1;
}

int _Tank::DrawPanel() {
    _Char::DrawPanel();
    DrawPassengers();
    return 1;
}

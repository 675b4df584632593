// The stage's events, once a frame: the dispatch by stage, the two stages
// whose events fit in a line, and what every stage's events share.
#include "world/script/stage_events.h"

#include "platform/text_table.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"

void ShowMessage(int offset) { SetStatusLine(0, MessageText(offset)); }

void ShowDayMessages(std::span<const DayMessage> messages) {
    for (const DayMessage& m : messages)
        if (IsMoment(m.day, m.step)) ShowMessage(m.offset);
}

void RevealGrids(std::span<const RevealGrid> grids) {
    for (const RevealGrid& g : grids)
        for (int y = g.y1; y <= g.y2; y += g.dy)
            for (int x = g.x1; x <= g.x2; x += g.dx) RevealArea(x, y, g.radius, 1);
}

_Char* GroundObjectAt(int x, int y) {
    const int id = GetGroundChar(x, y);
    return IsCharOnMap(id) ? CharAt(id) : nullptr;
}

namespace {

// The object the factory stored under a fresh id, or nullptr with the id
// left free.
template <typename Make>
_Char* MakeWithFreshId(Make make) {
    const int id = AllocCharId();
    if (id == 0) return nullptr;
    make(id);
    return CharInUse(id);
}

}  // namespace

_Char* MakeUnit(UnitMaker make, int x, int y, int owner) {
    return MakeWithFreshId([&](int id) { make(id, x, y, owner); });
}

_Char* MakeBuilding(BuildingMaker make, int x, int y, int owner) {
    return MakeWithFreshId([&](int id) { make(id, x, y, 100, owner); });
}

_Char* MakeCarrier(UnitMaker carrier, int x, int y, int owner, std::span<const UnitMaker> passengers, int fromX,
                   int fromY) {
    // Passengers of a carrier that is not there would stand off the map,
    // counted but never seen.
    _Char* ship = MakeUnit(carrier, x, y, owner);
    if (ship == nullptr) return nullptr;
    constexpr int BoardingAction = 20;
    constexpr int RidingStep = 130;
    for (const UnitMaker make : passengers) {
        if (ship->passengerCount >= ship->passengerCapacity) break;
        _Char* rider = MakeUnit(make, fromX, fromY, owner);
        if (rider == nullptr) continue;
        ship->AddPassenger(rider->id, 1);
        rider->action = BoardingAction;
        rider->targetId = ship->id;
        rider->SetOnMap(0);
        rider->step = RidingStep;
    }
    return ship;
}

namespace {

// Stage 4: the enemy fortress in the east is shown from the start.
void StageEvent4() {
    if (IsFirstFrame()) RevealArea(97, 28, 5, 1);
}

// Stage 8: the ground round the scouts' camp is known.
void StageEvent8() {
    constexpr RevealGrid Camp[] = {{12, 30, 3, 20, 38, 3, 7}};
    if (IsFirstFrame()) RevealGrids(Camp);
}

}  // namespace

int _Stage::RunEvents() {
    switch (CurStage) {
        case 4: StageEvent4(); break;
        case 6: StageEvent6(); break;
        case 7: StageEvent7(); break;
        case 8: StageEvent8(); break;
        case 9: StageEvent9(); break;
        case 12: StageEvent12(); break;
        case 13: StageEvent13(); break;
        case 14: StageEvent14(); break;
        case 15: StageEvent15(); break;
        case 17: StageEvent17(); break;
        case 19: StageEvent19(); break;
        case 20: StageEvent20(); break;
        default: break;
    }
    return 0;
}

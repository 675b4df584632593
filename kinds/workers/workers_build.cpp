// Building: a Farmer walks to the site, tests it, places the building at 0 %
// and waits inside until it is complete; a site it cannot build on ends the
// order with word to the owner.
#include "kinds/workers/workers.h"
#include "platform/sound.h"
#include "platform/text_table.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

enum BuildStepCode : int32_t {
    BUILD_WALK = 10,
    BUILD_PLACE = 20,
    BUILD_INSIDE = 30,
};

bool IsPlayer(int player) { return player >= 0 && player < PlayerCount; }

}  // namespace

int _Farmer::BuildStep(int code) {
    // The order put the goal on the map; a saved one may lie anywhere.
    if (step != BUILD_INSIDE && !IsOnMap(goalX, goalY)) {
        SetOrderStop(id, SRC_AUTO);
        return 1;
    }
    // The site is the square of the code's side round the goal cell.
    const int side = BuildOrderSide(code);
    const int left = goalX - side / 2;
    const int top = goalY - side / 2;
    switch (step) {
        case BUILD_WALK: {
            const int over = WalkStep();
            const bool onSite = x >= left && x < left + side && y >= top && y < top + side;
            if (busy == 0 && onSite)
                step = BUILD_PLACE;
            else if (over == 1)
                SetOrderStop(id, SRC_AUTO);  // the way there was not found
            break;
        }
        case BUILD_PLACE: {
            const bool fits = code == ORDER_BUILD_SHIPYARD ? IsShoreArea(goalX, goalY, side, side) != 0
                                                           : IsBuildableArea(left, top, side, side) != 0;
            if (!fits) {
                RefuseSite(MSG_CANNOT_BUILD, EF_VOICE_CANNOTMAKETHERE);
                break;
            }
            // From here a refused site leaves no id behind: the one taken
            // stays free.
            const int taken = AllocCharId();
            madeId = 0;
            if (taken == 0) {
                // Said through the status line's own test rather than kept
                // to the local player's worker, so a worker of player 0 is
                // heard of on every machine.
                RefuseSite(MSG_LIMIT, 0, Shown::OwnersLine);
                break;
            }
            // The building pays for itself a percent at a time; here only the
            // first percent must be there.
            const int buildingKind = BuildOrderKind(code);
            if (!IsPlayer(owner) || Stage.players[owner].money < KindTable.Get(buildingKind, nation).cost / 100) {
                RefuseSite(MSG_NO_MONEY, EF_VOICE_OUTOFMONEY);
                break;
            }
            if (World.population[owner] >= World.populationLimit[owner]) {
                RefuseSite(MSG_LIMIT, 0);
                break;
            }
            madeId = taken;
            if (code != ORDER_BUILD_STATIC)
                CreateMember(buildingKind, nation, CharArgs{madeId, goalX, goalY, 0, owner});
            // Nothing made (the code that places nothing, or a class the game
            // lacks): no later object under that id is taken for the site.
            if (CharInUse(madeId) == nullptr) madeId = 0;
            busy = 1;
            SetOnMap(0);  // inside the site, deselected
            step = BUILD_INSIDE;
            break;
        }
        case BUILD_INSIDE: {
            _Char* building = CharAt(madeId);
            if (building == nullptr) {
                // Gone before it was finished: out where it stood.
                busy = 0;
                SetOnMap(1);
                SetOrderStop(id, SRC_AUTO);
                break;
            }
            if (building->buildPercent < 100) break;
            int cellX = x, cellY = y;
            if (building->FindFreeTileAround(cellX, cellY) == 0) break;  // waits for a free cell
            x = cellX;
            y = cellY;
            busy = 0;
            SetOnMap(1);
            SetOrderStop(id, SRC_AUTO);
            break;
        }
        default: break;
    }
    return 1;
}

void _Farmer::RefuseSite(int32_t message, int32_t voice, Shown shown) {
    SetOrderStop(id, SRC_AUTO);
    const bool local = owner == World.localPlayer;
    if (local && voice != 0) PlayEffect(voice, SoundVolume, 0, 0);
    if (local || shown == Shown::OwnersLine) SetStatusLine(owner, MessageText(message));
}

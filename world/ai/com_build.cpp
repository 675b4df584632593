// Putting up buildings: which kind is wanted most, where it goes, and which
// worker builds it.
#include <cstdint>

#include "platform/display.h"
#include "world/ai/com_player.h"
#include "world/ai/com_search.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/objects/orders.h"
#include "world/objects/rules.h"
#include "world/record/random.h"
#include "world/record/saturate.h"
#include "world/record/stage.h"

namespace {

constexpr int32_t Rejected = -65535;
// The site is searched in the square of this half size round the anchor.
constexpr int SiteReach = 7;

// How much a kind is wanted: its quota less the share of the buildings it
// already has. Quotas come from stage files, so the sums are done wide.
int32_t BuildScore(int32_t quota, int32_t have, int32_t total) {
    if (total == 0) return 100;
    const int64_t share = int64_t{have} * 100 / total;
    return Saturate((int64_t{quota} - share) * 100 / quota);
}

using SiteTest = int (*)(int x, int y, int w, int h);

// Steps 50, 60 and 65: an anchor (a random cell, one of the workers, or one
// of the producing buildings), then the first cell round it where the
// building fits; step 70 with the site, or the task's end.
void PlaceSite(_ComPlayer& com, SiteTest fits) {
    // A footprint from a saved record is no bigger than the map.
    if (com.siteW < 0 || com.siteH < 0 || com.siteW > MapMaxSide || com.siteH > MapMaxSide) {
        com.task = TASK_NONE;
        return;
    }
    int anchorX = 0, anchorY = 0;
    bool anchored = false;
    if (com.step == 50) {
        const int w = MapWidth(), h = MapHeight();
        if (w > 0 && h > 0) {
            // Drawn one after the other: the column first.
            anchorX = Random() % w;
            anchorY = Random() % h;
            anchored = true;
        }
    } else if (com.step == 60) {
        for (int id = 1; id < CharCapacity && !anchored; ++id) {
            const _Char* worker = OwnLiveChar(id, com.player);
            if (worker == nullptr || worker->kind != KIND_FARMER || !worker->IsPresent()) continue;
            if (Random() % 3 == 0) {
                anchorX = worker->x;
                anchorY = worker->y;
                anchored = true;
            }
        }
    } else if (com.buildingTotal > 0) {
        for (int id = 1; id < CharCapacity && !anchored; ++id) {
            const _Char* producer = OwnLiveChar(id, com.player);
            if (producer == nullptr || !producer->HasFlag(CF_PRODUCER)) continue;
            if (Random() % com.buildingTotal == 0) {
                anchorX = producer->x;
                anchorY = producer->y;
                anchored = true;
            }
        }
    }
    if (!anchored) {
        com.task = TASK_NONE;
        return;
    }
    for (int dy = -SiteReach; dy <= SiteReach; ++dy)
        for (int dx = -SiteReach; dx <= SiteReach; ++dx)
            if (fits(anchorX + dx, anchorY + dy, com.siteW, com.siteH)) {
                com.siteX = anchorX + dx;
                com.siteY = anchorY + dy;
                com.step = 70;
                return;
            }
    com.task = TASK_NONE;
}

// Step 40: how the anchor is found; a random cell is the rarest.
void ChooseAnchor(_ComPlayer& com, int lastWorkerDraw) {
    const int r = Random() % 15;
    com.step = r == 0 ? 50 : r <= lastWorkerDraw ? 60 : 65;
}

// The worker's build order for a kind, with the site.
void OrderBuild(int worker, int kind, int x, int y) {
    switch (kind) {
        case KIND_HQ: SetOrderBuildHq(worker, x, y, SRC_COMMAND); break;
        case KIND_BARRACK: SetOrderBuildBarrack(worker, x, y, SRC_COMMAND); break;
        case KIND_STATIC: SetOrderBuildStatic(worker, x, y, SRC_COMMAND); break;
        case KIND_STOREHOUSE: SetOrderBuildStorehouse(worker, x, y, SRC_COMMAND); break;
        case KIND_GUARDTOWER: SetOrderBuildGuardTower(worker, x, y, SRC_COMMAND); break;
        case KIND_SHIPYARD: SetOrderBuildShipyard(worker, x, y, SRC_COMMAND); break;
        case KIND_HEAVYMAKER: SetOrderBuildHeavyMaker(worker, x, y, SRC_COMMAND); break;
        case KIND_SPECIALMAKER: SetOrderBuildSpecialMaker(worker, x, y, SRC_COMMAND); break;
        case KIND_AIRMAKER: SetOrderBuildAirMaker(worker, x, y, SRC_COMMAND); break;
        case KIND_TEMPLE: SetOrderBuildTemple(worker, x, y, SRC_COMMAND); break;
        case KIND_FIREHOUSE: SetOrderBuildFireHouse(worker, x, y, SRC_COMMAND); break;
        case KIND_STABLE: SetOrderBuildStable(worker, x, y, SRC_COMMAND); break;
        case KIND_WARTEMPLE: SetOrderBuildWarTemple(worker, x, y, SRC_COMMAND); break;
        case KIND_CANNONTOWER: SetOrderBuildCannonTower(worker, x, y, SRC_COMMAND); break;
        default: ErrorBox(MainWnd.get(), "0001 MakeBuild()"); break;
    }
}

}  // namespace

void _ComPlayer::MakeBuild() {
    switch (step) {
        case 10:
            GetCharNumber();
            step = 30;
            break;
        case 30: {
            // One building goes up at a time.
            if (unfinished != 0) {
                EndTask();
                break;
            }
            const _Player& own = Stage.players[player];
            int best = 0;
            int32_t bestScore = 0;
            for (int kind = KIND_HQ; kind <= KIND_CANNONTOWER; ++kind) {
                const int32_t quota = own.quota[kind];
                const bool wanted =
                    own.money >= KindTable.Get(kind, own.nation).cost && quota > buildings[kind] && quota > 0;
                // Mines need a mine layer of the first nation; shipyards have a
                // task of their own.
                const bool allowed = kind == KIND_MINE ? units[KIND_MINELAYER] != 0 && own.nation == 0
                                                       : kind != KIND_SHIPYARD && kind != KIND_STATIC;
                const int32_t score = wanted && allowed ? BuildScore(quota, buildings[kind], buildingTotal) : Rejected;
                scores[kind] = score;
                // Strictly higher: the lower kind keeps a tie.
                if (score > bestScore) {
                    best = kind;
                    bestScore = score;
                }
            }
            if (best == 0) {
                EndTask();
                break;
            }
            pickKind = best;
            const KindInfo& info = KindTable.Get(best, own.nation);
            siteW = info.width;
            siteH = info.height;
            step = 40;
            break;
        }
        case 40: ChooseAnchor(*this, 5); break;
        case 50:
        case 60:
        case 65: PlaceSite(*this, IsBuildableAreaMargin); break;
        case 70:
            if (pickKind == KIND_MINE) {
                worker = FindNearestOfKind(siteX, siteY, KIND_MINELAYER, player, 1);
                if (worker != 0) SetOrderBuildMine(worker, siteX, siteY, SRC_COMMAND);
            } else {
                worker = FindNearestOfKind(siteX, siteY, KIND_FARMER, player, 1);
                if (worker != 0) OrderBuild(worker, pickKind, siteX, siteY);
            }
            EndTask();
            break;
        default: ErrorBox(MainWnd.get(), "0000 MakeBuild()"); break;
    }
}

void _ComPlayer::MakeBuildShipyard() {
    switch (step) {
        case 10:
            GetCharNumber();
            step = 30;
            break;
        case 30: {
            const _Player& own = Stage.players[player];
            const int32_t quota = own.quota[KIND_SHIPYARD];
            if (buildingTotal == 0 || buildings[KIND_HQ] == 0 || quota < 1) {
                EndTask();
                break;
            }
            scores[0] = BuildScore(quota, buildings[KIND_SHIPYARD], buildingTotal);
            pickKind = KIND_SHIPYARD;
            if (scores[0] < 1) {
                EndTask();
                break;
            }
            const KindInfo& info = KindTable.Get(KIND_SHIPYARD, own.nation);
            siteW = info.width;
            siteH = info.height;
            if (own.money < info.cost) {
                EndTask();
                break;
            }
            step = 40;
            break;
        }
        case 40: ChooseAnchor(*this, 2); break;
        case 50:
        case 60:
        case 65: PlaceSite(*this, IsShoreArea); break;
        case 70:
            worker = FindNearestOfKind(siteX, siteY, KIND_FARMER, player, 1);
            if (worker != 0) SetOrderBuildShipyard(worker, siteX, siteY, SRC_COMMAND);
            EndTask();
            break;
        default: ErrorBox(MainWnd.get(), "0001 MakeBuildShipyard()"); break;
    }
}

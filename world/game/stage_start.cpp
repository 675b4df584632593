// A stage's start: the reset, the stage and map, the computer players, the view, and what stands at the first frame.
#include "world/game/stage_start.h"

#include <algorithm>
#include <array>

#include "platform/display.h"
#include "platform/sprite_set.h"
#include "world/ai/com_player.h"
#include "world/game/reset_game.h"
#include "world/map/deco.h"
#include "world/map/map_layers.h"
#include "world/map/minimap.h"
#include "world/map/stage_load.h"
#include "world/map/terrain.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/record/game_setup.h"
#include "world/record/record_state.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

constexpr int32_t CampaignUnitLimit = 600;
constexpr int32_t SetupUnitLimitCap = 150;

bool IsPlayer(int p) { return p >= 0 && p < PlayerCount; }

void PlaceCampaignObjects() {
    for (int32_t& limit : World.populationLimit) limit = CampaignUnitLimit;
    const int count = std::clamp(Stage.placeCount, 0, PlaceCapacity);
    for (int i = 0; i < count; ++i) {
        const CharPlace& place = Stage.places[i];
        // The id is taken, and the free ids age, even for a placement that is
        // skipped.
        const int id = AllocCharId();
        SetPlaceCell(i, place.x, place.y);
        if (!IsPlayer(place.player) || Stage.players[place.player].controller == PT_NONE) continue;
        // Buildings stand complete from the start.
        if (place.kind >= KIND_HQ && place.kind <= KIND_TORPEDOSHIP)
            CreateByKind(place.kind, {id, place.x, place.y, 100, place.player});
        else
            ErrorBoxF("Game::SetChar()", "kind:%d x:%d y:%d", place.kind, place.x, place.y);
    }
}

int32_t StartingMoney(int level) {
    switch (level) {
        case 0: return 50000;
        case 1: return 30000;
        default: return 10000;
    }
}

// The seat's player number; set-up records from a peer can hold anything.
int SeatPlayer(int seat) {
    const int p = GameSetup.seats[seat].colour;
    return IsPlayer(p) ? p : 0;
}

void GiveStartingBase(int player, int x, int y) {
    CreateHq(AllocCharId(), x, y, 100, player);
    for (int dx = -1; dx <= 1; ++dx) CreateFarmer(AllocCharId(), x + dx, y + 2, player);
}

void SetUpSeats() {
    // A record with no players would divide by zero: it counts as one.
    const int players = std::max(GameSetup.humanCount + GameSetup.comCount, 1);
    for (int32_t& limit : World.populationLimit) limit = std::min(CampaignUnitLimit / players, SetupUnitLimitCap);
    for (int s = 0; s < SetupSlotCount; ++s) {
        _Player& p = Stage.players[SeatPlayer(s)];
        p.nation = GameSetup.seats[s].nation;
        p.money = StartingMoney(GameSetup.moneyLevel);
        for (int t = 0; t < SetupSlotCount; ++t)
            if (GetAllyBit(s, t)) p.allyMask |= int32_t{1} << SeatPlayer(t);
    }
    if (GameSetup.comAllied == 1) {
        int32_t computers = 0;
        for (int s = 0; s < SetupSlotCount; ++s)
            if (Stage.players[SeatPlayer(s)].controller == PT_COM) computers |= int32_t{1} << SeatPlayer(s);
        for (int s = 0; s < SetupSlotCount; ++s)
            if (Stage.players[SeatPlayer(s)].controller == PT_COM) Stage.players[SeatPlayer(s)].allyMask |= computers;
    }
    std::array<StartPoint, StartPointCount> kept{};
    std::copy(std::begin(Stage.starts), std::end(Stage.starts), kept.begin());
    int computersLeft = GameSetup.comCount;
    for (int s = 0; s < SetupSlotCount; ++s) {
        const int k = std::clamp<int>(GameSetup.startPoint[s], 0, StartPointCount - 1);
        const int player = SeatPlayer(s);
        const int x = Stage.starts[k].x, y = Stage.starts[k].y;
        if (GameSetup.dpid[s] != 0) {
            Stage.starts[player].viewX = kept[k].viewX;
            Stage.starts[player].viewY = kept[k].viewY;
            GiveStartingBase(player, x, y);
        } else if (computersLeft > 0) {
            --computersLeft;
            GiveStartingBase(player, x, y);
        }
    }
}

}  // namespace

int GameSetChar() {
    for (_Player& p : Stage.players) std::fill(std::begin(p.count), std::end(p.count), 0);
    Stage.SetChar();
    CreateStageDecos();
    if (CurStage != 0)
        PlaceCampaignObjects();
    else
        SetUpSeats();
    return 1;
}

int CampaignNationOf(int stage) {
    if (stage >= 1 && stage <= 13) return 1;
    if (stage >= 14 && stage <= 20) return 2;
    return 0;
}

namespace {

// The computer players as the player set-up decides them: every record
// thinks but the local player's and, in a set-up game, those of the other
// network players' seats. The set-up lives below the computer player, so
// the stage start does this for it, right after it.
void InitComPlayers() {
    for (int p = 0; p < ComPlayerCount; ++p) ComPlayers[p].Init(1, p);
    if (CurStage == 0)
        for (int s = 0; s < SetupSlotCount; ++s) {
            const int p = GameSetup.seats[s].colour;
            if (p >= 1 && p < PlayerCount && s != WorldRecord.ownSlot && GameSetup.dpid[s] != 0)
                ComPlayers[p].Init(0, p);
        }
    if (IsPlayer(World.localPlayer)) ComPlayers[World.localPlayer].Init(0, World.localPlayer);
}

// The view round the local player's start point; the far edges are held
// here and the near ones by the first logic frame.
void CentreViewOnStart() {
    const int local = std::clamp(World.localPlayer, 0, StartPointCount - 1);
    const StartPoint& start = Stage.starts[local];
    World.viewX = start.viewX - ViewWidth / 2;
    World.viewY = start.viewY - ViewHeight / 2;
    if (World.viewX + ViewWidth >= MapWidth()) World.viewX = MapWidth() - ViewWidth;
    if (World.viewY + ViewHeight >= MapHeight()) World.viewY = MapHeight() - ViewHeight;
}

}  // namespace

int StartStage() {
    ResetGame();
    // The reset clears the world record, the campaign's nation with it.
    World.campaignNation = CampaignNationOf(CurStage);
    if (!LoadStage()) return 0;
    SetPlayers();
    InitComPlayers();
    if (!MapSet()) return 0;
    LoadMapTile();
    BuildCellAttr();
    InitMiniMap();
    LoadAllSprites();
    GameSetChar();
    CentreViewOnStart();
    return 1;
}

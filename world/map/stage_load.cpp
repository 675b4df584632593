// Reading and checking a stage file, the custom maps' quotas, and the player records filled from stage and set-up.
#include "world/map/stage_load.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

#include "os/data_file.h"
#include "os/message_box.h"
#include "platform/paths.h"
#include "platform/text_table.h"
#include "world/map/map_validate.h"
#include "world/record/game_setup.h"
#include "world/record/record_state.h"
#include "world/record/world.h"

// A stage file is the record's image as it lies in memory.
static_assert(std::endian::native == std::endian::little);

void SetCustomMapQuota(_Player& player) {
    for (int kind = FirstQuotaKind; kind <= LastQuotaKind; ++kind) player.quota[kind] = CustomMapQuota[kind];
}

namespace {

constexpr int LastCampaignStage = 20;

void SetCustomMapQuotas() {
    for (_Player& player : Stage.players) SetCustomMapQuota(player);
}

// The file's own bits and colours are never used.
void RepairPlayers() {
    for (int p = 0; p < PlayerCount; ++p) {
        Stage.players[p].ownBit = 1 << p;
        Stage.players[p].colour = DefaultPlayerColour[p];
    }
}

// The result screen reads the names as C strings: keep a terminator even
// when a source fills its whole field.
void SetStatsName(int player, std::string_view name) {
    char* field = World.gameStats.name[player];
    constexpr size_t size = sizeof World.gameStats.name[player];
    std::memset(field, 0, size);
    std::memcpy(field, name.data(), std::min(name.size(), size - 1));
}

void SetStatsPlayer(int player, std::string_view name) {
    SetStatsName(player, name);
    World.gameStats.colour[player] = static_cast<uint8_t>(DefaultPlayerColour[player]);
}

// The player a set-up slot plays, or -1: the record may come from another
// machine, and its colour indexes the player records.
int SeatPlayer(int slot) {
    if (slot < 0 || slot >= SetupSlotCount) return -1;
    const int colour = GameSetup.seats[slot].colour;
    return colour >= 1 && colour < PlayerCount ? colour : -1;
}

// Every set-up slot's player is the computer's, but for the other network
// players' seats; gives the local player or -1.
int SetSetupPlayers(std::string_view comName) {
    const int local = SeatPlayer(WorldRecord.ownSlot);
    if (local < 0) return -1;
    for (int slot = 0; slot < SetupSlotCount; ++slot) {
        const int p = SeatPlayer(slot);
        if (p < 0) continue;
        Stage.players[p].controller = PT_COM;
        SetStatsPlayer(p, comName);
    }
    for (int slot = 0; slot < SetupSlotCount; ++slot) {
        const int p = SeatPlayer(slot);
        if (p < 0 || slot == WorldRecord.ownSlot || GameSetup.dpid[slot] == 0) continue;
        Stage.players[p].controller = PT_HUMAN;
        SetStatsName(p, NetworkName(slot));
    }
    SetStatsName(local, NetworkName(WorldRecord.ownSlot));
    return local;
}

}  // namespace

bool ParseStage(std::span<const uint8_t> bytes, _Stage& out, std::string* why) {
    auto refuse = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (bytes.size() != sizeof(_Stage))
        return refuse(std::to_string(bytes.size()) + " bytes where a stage holds " + std::to_string(sizeof(_Stage)));
    _Stage next;
    std::memcpy(static_cast<void*>(&next), bytes.data(), sizeof next);
    if (auto bad = ValidateStage(next)) return refuse(std::move(*bad));
    out = next;  // only a good stage replaces the old one
    return true;
}

int ReadStage(std::string_view path, std::string* why) {
    os::FileHandle file = os::OpenDataFile(path, "rb");
    if (!file) {
        if (why) *why = "cannot be opened";
        return 0;
    }
    // One byte more than a stage, so that a longer file is noticed.
    std::vector<uint8_t> bytes(sizeof(_Stage) + 1);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (got > sizeof(_Stage)) {
        if (why) *why = "longer than the " + std::to_string(sizeof(_Stage)) + " bytes of a stage";
        return 0;
    }
    return ParseStage(std::span(bytes).first(got), Stage, why) ? 1 : 0;
}

int LoadStage() {
    const bool campaign = CurStage != 0;
    const char* text = campaign ? "LoadStage()" : "0001 LoadStage()";
    const char* caption = campaign ? "90785" : "4376";
    std::string path;
    std::string why;
    if (campaign) {
        if (CurStage >= 1 && CurStage <= LastCampaignStage)
            path = DataFile("map\\stg" + std::to_string(CurStage) + ".stg");
        else
            why = "stage " + std::to_string(CurStage) + " is no campaign stage";
    } else if (auto bad = ValidateCustomMapName(GameSetup.mapFile)) {
        why = std::move(*bad);
    } else {
        path = DataFile("cusmap\\" + std::string(GameSetup.mapFile));
    }
    if (!why.empty() || !ReadStage(path, &why)) {
        // The box keeps its fixed text; what was wrong goes to the log.
        std::fprintf(stderr, "LoadStage: %s: %s\n", path.empty() ? "no path" : path.c_str(), why.c_str());
        os::MessageBox(text, caption);
        return 0;
    }
    if (!campaign) SetCustomMapQuotas();
    RepairPlayers();
    return 1;
}

int SetPlayers() {
    const std::string_view comName = ResultNameText(0);  // the computer players' name
    int local = 1;
    if (CurStage != 0) {
        for (int p = 1; p < PlayerCount; ++p) SetStatsPlayer(p, comName);
        SetStatsName(local, ResultNameText(1));  // the local player's name
    } else {
        local = SetSetupPlayers(comName);
        if (local < 0) return 0;
    }
    World.localPlayer = local;
    Stage.players[local].controller = PT_HUMAN;
    Stage.players[local].colour = LocalPlayerColour;
    return 1;
}

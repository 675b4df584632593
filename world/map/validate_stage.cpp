// The checks on a stage image from outside. Every count and index in a stage
// file becomes a loop bound or a table index somewhere in the game, and the
// names become paths and formatted texts, so a stage is refused unless each
// of them is usable as it stands.
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "world/map/map_validate.h"
#include "world/record/map_size.h"
#include "world/record/stage.h"

namespace {

constexpr int32_t LastPlayer = 7;
constexpr int32_t FirstPlacedKind = 1;
constexpr int32_t LastPlacedKind = 39;
// Decorations and start points are a few cells round the map at most; their
// users add and subtract small offsets, which must not overflow.
constexpr int32_t FirstNearCell = -8;
constexpr int32_t LastNearCell = MapMaxSide + 8;
// The map size is not known here: a zone rectangle may reach one cell past
// the largest map, anything beyond is no rectangle a map can mean.
constexpr int32_t FirstRectBound = -1;
constexpr int32_t LastRectBound = MapMaxSide;

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

std::string Outside(std::string field, int32_t value, int32_t low, int32_t high) {
    return field + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." + std::to_string(high);
}

std::string Item(const char* array, int index, const char* field = nullptr) {
    std::string name = std::string(array) + "[" + std::to_string(index) + "]";
    if (field) name.append(".").append(field);
    return name;
}

std::optional<std::string> CheckCount(const char* field, int32_t value, int32_t capacity) {
    if (InRange(value, 0, capacity)) return std::nullopt;
    return Outside(field, value, 0, capacity);
}

// The text of a fixed char field, or nothing when no zero ends it in the field.
std::optional<std::string_view> Terminated(std::span<const char> field) {
    const void* zero = std::memchr(field.data(), 0, field.size());
    if (!zero) return std::nullopt;
    return std::string_view(field.data(), static_cast<size_t>(static_cast<const char*>(zero) - field.data()));
}

std::string NotTerminated(const char* field, size_t size) {
    return std::string(field) + " is not terminated within " + std::to_string(size) + " bytes";
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool HasParentComponent(std::string_view path) {
    while (!path.empty()) {
        size_t end = 0;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        if (path.substr(0, end) == "..") return true;
        path.remove_prefix(end < path.size() ? end + 1 : end);
    }
    return false;
}

// The terrain file name is joined to the data folder: it must stay below it.
std::optional<std::string> CheckTerrainFile(const _Stage& s) {
    const auto name = Terminated(s.terrainFile);
    if (!name) return NotTerminated("terrainFile", sizeof s.terrainFile);
    const std::string quoted = "terrainFile \"" + std::string(*name) + "\"";
    if (name->empty()) return "terrainFile is empty";
    if (IsSeparator(name->front())) return quoted + " is an absolute path";
    if (name->find(':') != std::string_view::npos) return quoted + " contains ':'";
    if (HasParentComponent(*name)) return quoted + " has a '..' component";
    return std::nullopt;
}

std::optional<std::string> CheckPlayers(const _Stage& s) {
    for (int p = 0; p < 8; ++p) {
        const _Player& player = s.players[p];
        if (!InRange(player.nation, 0, 1)) return Outside(Item("players", p, "nation"), player.nation, 0, 1);
        // 0 is allowed: the controller is only ever compared, and a player no
        // seat takes (the neutral one) may well hold it.
        const int32_t c = player.controller;
        if (c != 0 && c != PT_HUMAN && c != PT_COM && c != PT_NONE)
            return Item("players", p, "controller") + " " + std::to_string(c) + " is not 0, 1, 3 or 4";
    }
    return std::nullopt;
}

std::optional<std::string> CheckPlacements(const _Stage& s) {
    for (int i = 0; i < s.placeCount; ++i) {
        const CharPlace& place = s.places[i];
        if (!InRange(place.player, 0, LastPlayer))
            return Outside(Item("places", i, "player"), place.player, 0, LastPlayer);
        if (!InRange(place.kind, FirstPlacedKind, LastPlacedKind))
            return Outside(Item("places", i, "kind"), place.kind, FirstPlacedKind, LastPlacedKind);
    }
    return std::nullopt;
}

std::optional<std::string> CheckNearCells(const _Stage& s) {
    for (int i = 0; i < s.decoCount; ++i) {
        if (!InRange(s.decoX[i], FirstNearCell, LastNearCell))
            return Outside(Item("decoX", i), s.decoX[i], FirstNearCell, LastNearCell);
        if (!InRange(s.decoY[i], FirstNearCell, LastNearCell))
            return Outside(Item("decoY", i), s.decoY[i], FirstNearCell, LastNearCell);
    }
    for (int p = 0; p < StartPointCount; ++p) {
        const StartPoint& start = s.starts[p];
        const std::pair<const char*, int32_t> cells[] = {
            {"x", start.x}, {"y", start.y}, {"viewX", start.viewX}, {"viewY", start.viewY}};
        for (auto [field, value] : cells)
            if (!InRange(value, FirstNearCell, LastNearCell))
                return Outside(Item("starts", p, field), value, FirstNearCell, LastNearCell);
    }
    return std::nullopt;
}

std::optional<std::string> CheckZones(const _Stage& s) {
    for (int i = 0; i < s.moveBlockCount; ++i) {
        const _MoveBlock& zone = s.moveBlocks[i];
        if (auto bad = CheckCount(Item("moveBlocks", i, "blockNumber").c_str(), zone.blockNumber, SubBlockCapacity))
            return bad;
        if (auto bad = CheckCount(Item("moveBlocks", i, "subBlockCount").c_str(), zone.subBlockCount, SubBlockCapacity))
            return bad;
        for (int j = 0; j < zone.blockNumber; ++j) {
            const BlockRect& r = zone.subBlock[j];
            const std::pair<const char*, int32_t> bounds[] = {{"x1", r.x1}, {"y1", r.y1}, {"x2", r.x2}, {"y2", r.y2}};
            for (auto [field, value] : bounds)
                if (!InRange(value, FirstRectBound, LastRectBound))
                    return Outside(Item("moveBlocks", i) + "." + Item("subBlock", j, field), value, FirstRectBound,
                                   LastRectBound);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ValidateStage(const _Stage& s) {
    if (auto bad = CheckCount("placeCount", s.placeCount, PlaceCapacity)) return bad;
    if (auto bad = CheckCount("shipPointCount", s.shipPointCount, ShipPointCapacity)) return bad;
    if (auto bad = CheckCount("decoCount", s.decoCount, DecoCapacity)) return bad;
    if (auto bad = CheckCount("moveBlockCount", s.moveBlockCount, MoveBlockCapacity)) return bad;
    if (auto bad = CheckCount("landingCount", s.landingCount, LandingCapacity)) return bad;
    if (auto bad = CheckPlayers(s)) return bad;
    if (auto bad = CheckPlacements(s)) return bad;
    if (auto bad = CheckZones(s)) return bad;
    if (auto bad = CheckNearCells(s)) return bad;
    if (auto bad = CheckTerrainFile(s)) return bad;
    if (!Terminated(s.mapTitle)) return NotTerminated("mapTitle", sizeof s.mapTitle);
    return std::nullopt;
}

std::optional<std::string> ValidateCustomMapName(std::span<const char> field) {
    const auto name = Terminated(field);
    if (!name) return NotTerminated("map name", field.size());
    if (name->empty()) return "map name is empty";
    if (name->find_first_of("/\\:") != std::string_view::npos || name->find("..") != std::string_view::npos)
        return "map name \"" + std::string(*name) + "\" is not a plain file name";
    return std::nullopt;
}

// The stage record of a demo map: its players, zones and the lists of
// what was put on it.
#include <algorithm>
#include <array>
#include <cstring>
#include <deque>

#include "tools/mkdata/map_model.h"
#include "world/map/stage_load.h"

namespace tools::maps {

// The campaign's computer players start from the custom-map quotas too.
void DefaultQuotas(_Player& player) { SetCustomMapQuota(player); }

void MapModel::SetPlayer(int player, PlayerPlan plan) {
    if (player < 0 || player >= PlayerCount || plan.nation < 0 || plan.nation > 1) Fail("bad player");
    players_[player] = plan;
    // Without this flag FillPlayers gives the player no controller and no money.
    playerSet_[player] = true;
}

// Entered on both sides, so an alliance is always mutual. A player's own bit is not stored here;
// FillPlayers adds it.
void MapModel::Ally(int a, int b) {
    allies_[a] |= 1 << b;
    allies_[b] |= 1 << a;
}

void MapModel::SplitZone(int index, MapRect r) { splits_.push_back({index, r}); }

void MapModel::ShipGroup(std::initializer_list<ShipTarget> targets) { shipGroups_.emplace_back(targets); }

void MapModel::FillPlayers(_Stage& stage) const {
    for (int p = 0; p < PlayerCount; ++p) {
        _Player& player = stage.players[p];
        const PlayerPlan& plan = players_[p];
        player.colour = DefaultPlayerColour[p];
        player.ownBit = 1 << p;
        // Player 1 allied with player 2 gets 2 | 4 = 6.
        player.allyMask = player.ownBit | allies_[p];
        player.nation = plan.nation;
        player.controller = playerSet_[p] ? plan.controller : PT_NONE;
        player.money = playerSet_[p] ? plan.money : 0;
        if (player.controller == PT_COM) DefaultQuotas(player);
        // Set after the quotas, so it holds whatever that call wrote.
        player.techCap = 8;
    }
}

// Zones are the land masses, the largest first and covering the whole map
// under the others; a split takes its index over a part of its mass. Each
// zone's cells must stay connected among themselves, or workers and the
// computer players would be sent where they cannot walk.
void MapModel::BuildZones(_Stage& stage) const {
    const size_t cells = use_.size();
    // The number of the land mass each cell belongs to, with -1 for cells not yet visited or not
    // walkable.
    std::vector<int> mass(cells, -1);
    std::vector<std::pair<int, int>> sizes;  // size, first cell
    std::vector<MapRect> bounds;
    // Decorations divide land as water does, while buildings and units do not. Finish uses the
    // same test for its walkable map, and the two must agree.
    auto walk = [&](int x, int y) { return TerrainWalkable(x, y) && use_[At(x, y)] != Use::Deco; };
    static constexpr Point Steps[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // Any walkable cell without a number starts a new mass, and the flood below numbers
            // all of it before the scan goes on.
            if (!walk(x, y) || mass[At(x, y)] >= 0) continue;
            const int id = static_cast<int>(sizes.size());
            MapRect box{x, y, x, y};
            int size = 0;
            std::deque<Point> queue{{x, y}};
            mass[At(x, y)] = id;
            while (!queue.empty()) {
                const Point c = queue.front();
                queue.pop_front();
                ++size;
                // The box grows with each cell taken out and ends as the bounds of the mass, which
                // become its zone rectangle.
                box = {std::min(box.x1, c.x), std::min(box.y1, c.y), std::max(box.x2, c.x), std::max(box.y2, c.y)};
                for (const Point d : Steps) {
                    const int nx = c.x + d.x, ny = c.y + d.y;
                    if (walk(nx, ny) && mass[At(nx, ny)] < 0) {
                        mass[At(nx, ny)] = id;
                        queue.push_back({nx, ny});
                    }
                }
            }
            sizes.push_back({size, static_cast<int>(At(x, y))});
            bounds.push_back(box);
        }
    std::vector<int> order(sizes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Largest first; masses of equal size stay in the order the scan met them, which keeps zone
    // numbers repeatable.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return sizes[a].first > sizes[b].first; });

    std::vector<std::vector<MapRect>> zones;
    // Grows the list up to index, which may leave empty zones between. The reference is good only
    // until the next call, since growing can move the zones.
    auto zoneAt = [&](int index) -> std::vector<MapRect>& {
        if (index >= MoveBlockCapacity) Fail("more than 10 zones");
        if (static_cast<int>(zones.size()) <= index) zones.resize(static_cast<size_t>(index) + 1);
        return zones[static_cast<size_t>(index)];
    };
    auto isSplit = [&](int index) {
        return std::any_of(splits_.begin(), splits_.end(), [&](const auto& s) { return s.first == index; });
    };
    int next = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        while (isSplit(next)) ++next;
        // The largest mass takes the whole map, so cells that no other rectangle covers, water
        // included, fall to its zone.
        const MapRect r = k == 0 ? MapRect{0, 0, width_ - 1, height_ - 1} : bounds[static_cast<size_t>(order[k])];
        zoneAt(next++).push_back(r);
    }
    // Several splits with the same index join into one zone of several rectangles.
    for (const auto& [index, r] : splits_) zoneAt(index).push_back(r);

    // Later zones paint over earlier ones, so a cell covered by zones 0 and 2 belongs to 2. A
    // split has an effect only where no higher zone covers it.
    std::vector<int> painted(cells, -1);
    for (size_t z = 0; z < zones.size(); ++z) {
        if (zones[z].size() > SubBlockCapacity) Fail("a zone of more than 5 rectangles");
        for (const MapRect& r : zones[z])
            for (int y = std::max(r.y1, 0); y <= std::min(r.y2, height_ - 1); ++y)
                for (int x = std::max(r.x1, 0); x <= std::min(r.x2, width_ - 1); ++x)
                    painted[At(x, y)] = static_cast<int>(z);
    }
    for (size_t z = 0; z < zones.size(); ++z) {
        // Counts the walkable cells of the zone and floods from the first of them. Differing
        // totals mean the zone is in pieces, often because a bounding box cut into a neighbouring
        // mass.
        int total = 0, first = -1;
        for (size_t i = 0; i < cells; ++i)
            if (painted[i] == static_cast<int>(z) && walk(static_cast<int>(i) % width_, static_cast<int>(i) / width_)) {
                ++total;
                if (first < 0) first = static_cast<int>(i);
            }
        // A zone with no walkable cell has nothing to connect and passes.
        if (total == 0) continue;
        std::vector<uint8_t> seen(cells, 0);
        std::deque<Point> queue{{first % width_, first / width_}};
        seen[static_cast<size_t>(first)] = 1;
        int found = 0;
        while (!queue.empty()) {
            const Point c = queue.front();
            queue.pop_front();
            ++found;
            for (const Point d : Steps) {
                const int nx = c.x + d.x, ny = c.y + d.y;
                if (!walk(nx, ny) || seen[At(nx, ny)] || painted[At(nx, ny)] != static_cast<int>(z)) continue;
                seen[At(nx, ny)] = 1;
                queue.push_back({nx, ny});
            }
        }
        if (found != total)
            Fail("zone " + std::to_string(z) + " falls apart: " + std::to_string(found) + " of " +
                 std::to_string(total) + " cells from (" + std::to_string(first % width_) + ", " +
                 std::to_string(first / width_) + ")");
    }
    stage.moveBlockCount = static_cast<int32_t>(zones.size());
    for (size_t z = 0; z < zones.size(); ++z) {
        _MoveBlock& block = stage.moveBlocks[z];
        block.blockNumber = static_cast<int32_t>(zones[z].size());
        block.subBlockCount = block.blockNumber;
        for (size_t j = 0; j < zones[z].size(); ++j) {
            const MapRect& r = zones[z][j];
            block.subBlock[j] = {r.x1, r.y1, r.x2, r.y2};
        }
    }
}

GeneratedMap MapModel::Finish(int index, int seats, const std::string& title) {
    // The flags must stand before the walkable map and the zones are made, because their feet
    // block cells, and before the decorations are copied to the stage.
    Seal();
    // Every headquarters flies its nation's flag.
    for (const MapBase& b : bases_)
        if (b.hq) DecoNear(players_[b.player].nation == 0 ? 59 : 60, b.x, b.y, 7);
    const std::string terrainFile = MapTerrainFile(index);
    GeneratedMap map;
    // Campaign stages count from 1, so index 0 becomes stage 1; other maps carry 0.
    map.stageNumber = index < CampaignStageCount ? index + 1 : 0;
    map.seats = seats;
    map.header.width = width_;
    map.header.height = height_;
    map.header.terrainSet = set_;
    map.cells = code_;
    map.walkable.resize(use_.size());
    map.water.resize(use_.size());
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            map.walkable[At(x, y)] = TerrainWalkable(x, y) && use_[At(x, y)] != Use::Deco;
            map.water[At(x, y)] = IsWater(x, y);
        }

    _Stage& s = map.stage;
    std::memset(static_cast<void*>(&s), 0, sizeof s);  // no byte the game does not read is left unset
    FillPlayers(s);
    s.placeCount = static_cast<int32_t>(places_.size());
    std::copy(places_.begin(), places_.end(), s.places);
    if (shipPoints_.size() > ShipPointCapacity) Fail("too many ship points");
    s.shipPointCount = static_cast<int32_t>(shipPoints_.size());
    for (size_t i = 0; i < shipPoints_.size(); ++i) s.shipPoints[i] = {shipPoints_[i].x, shipPoints_[i].y};
    // Walked backwards so that a player's first base is written last and wins as the starting view
    // when there are several.
    for (auto it = bases_.rbegin(); it != bases_.rend(); ++it)
        s.starts[it->player] = {0, 0, it->x, it->y, it->x, it->y};
    // The names are copied without a terminator. Being shorter than the array, they leave at least
    // one of the zero bytes from the memset to end them.
    if (terrainFile.size() >= StageNameSize || title.size() >= StageNameSize) Fail("a name longer than 19 characters");
    std::memcpy(s.terrainFile, terrainFile.data(), terrainFile.size());
    std::memcpy(s.mapTitle, title.data(), title.size());
    s.decoCount = static_cast<int32_t>(decos_.size());
    for (size_t i = 0; i < decos_.size(); ++i) {
        s.decoKind[i] = decos_[i].first;
        s.decoX[i] = decos_[i].second.x;
        s.decoY[i] = decos_[i].second.y;
    }
    BuildZones(s);
    s.landingCount = static_cast<int32_t>(landings_.size());
    for (size_t i = 0; i < landings_.size(); ++i) {
        // Landing has refused coordinates above 255, so the cast loses nothing.
        s.landingX[i] = static_cast<uint8_t>(landings_[i].x);
        s.landingY[i] = static_cast<uint8_t>(landings_[i].y);
    }
    map.stageFile = MapStageFile(index);
    map.terrainFile = terrainFile;
    map.bases = bases_;
    map.shipGroups = shipGroups_;
    return map;
}

}  // namespace tools::maps

#pragma once
// The fog of war: each player's FogMap layer holds -1 for an unexplored cell,
// 0 for an explored one, and for an explored cell next to unexplored ones the
// edge bits below, one per unexplored neighbour. Only the local player's edge
// bits are kept up to date; they are for drawing alone.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "world/record/map_size.h"
#include "world/record/world.h"

constexpr int16_t FogUnexplored = -1;

// The edge bit naming a neighbour, by its direction from the cell.
constexpr int FOG_SOUTH = 1;
constexpr int FOG_NORTH = 2;
constexpr int FOG_EAST = 4;
constexpr int FOG_WEST = 8;
constexpr int FOG_NORTH_EAST = 16;
constexpr int FOG_NORTH_WEST = 32;
constexpr int FOG_SOUTH_EAST = 64;
constexpr int FOG_SOUTH_WEST = 128;

// The bit naming the neighbour at (x + dx, y + dy), rows growing southward;
// 0 unless dx and dy are -1, 0 or 1 and not both 0.
int FogEdgeBit(int dx, int dy);

// Which cells each player's layer may hold explored, a bit a cell in rows
// of MapMaxSide. Every write that explores a cell sets its bit, so a clear
// bit means unexplored: the minimap's upkeep, asked for every object every
// frame, looks here before it reads the layer. Derived and never saved; a
// bit may stay set on a cell unexplored again, and after the layers were
// replaced whole RebuildLayerBits (map_layers.h) makes them again.
struct ExploredBits {
    static constexpr int WordsPerRow = (MapMaxSide + 63) / 64;
    std::array<std::array<uint64_t, MapMaxSide * WordsPerRow>, PlayerCount> layers{};
    // Counts up whenever a clear bit is set, and when the bits are made
    // again: what was seen to be clear is clear while it stays the same.
    uint64_t generation = 0;

    // For a cell on the map: x and y are not negative.
    static size_t Word(int x, int y) { return static_cast<size_t>(y) * WordsPerRow + static_cast<size_t>(x) / 64; }
    static uint64_t Bit(int x) { return uint64_t{1} << (static_cast<unsigned>(x) % 64); }
    // The bits of columns first..last, all in the word of `first`.
    static uint64_t Bits(int first, int last) {
        const int count = last - first + 1;
        return (count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1) << (static_cast<unsigned>(first) % 64);
    }
    // Visits (word, bits) for the columns first..last of row y, all on the map.
    template <typename Visit>
    static void ForEachWord(int first, int last, int y, Visit&& visit) {
        while (first <= last) {
            const int end = std::min(last, first | 63);
            visit(Word(first, y), Bits(first, end));
            first = end + 1;
        }
    }
    // Cells first..last of row y, all on the map, of one player's layer.
    void MarkRun(int player, int first, int last, int y) {
        auto& layer = layers[static_cast<size_t>(player)];
        ForEachWord(first, last, y, [&](size_t word, uint64_t bits) {
            if ((layer[word] & bits) == bits) return;
            layer[word] |= bits;
            ++generation;
        });
    }
    void Rebuild();
};
extern ExploredBits MaybeExplored;

// Whether the player's layer may hold a cell from (x1, y1) to (x2, y2)
// explored; false when surely none, or none of them is on the map.
inline bool MaybeExploredIn(int player, int x1, int y1, int x2, int y2) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min({x2, MapWidth() - 1, MapMaxSide - 1});
    y2 = std::min({y2, MapHeight() - 1, MapMaxSide - 1});
    if (x1 > x2 || y1 > y2) return false;
    const auto& maybe = MaybeExplored.layers[static_cast<size_t>(player)];
    uint64_t any = 0;
    if ((x1 ^ x2) < 64) {
        // A building's rows nearly always lie in one word each.
        size_t word = ExploredBits::Word(x1, y1);
        for (int y = y1; y <= y2; ++y, word += ExploredBits::WordsPerRow) any |= maybe[word];
        return (any & ExploredBits::Bits(x1, x2)) != 0;
    }
    for (int y = y1; y <= y2; ++y)
        ExploredBits::ForEachWord(x1, x2, y, [&](size_t word, uint64_t bits) { any |= maybe[word] & bits; });
    return any != 0;
}

// Whether the player's layer may hold the map cell (x, y) explored.
inline bool MaybeExploredAt(int player, int x, int y) {
    return (MaybeExplored.layers[static_cast<size_t>(player)][ExploredBits::Word(x, y)] & ExploredBits::Bit(x)) != 0;
}

// The local player's layer, or nothing while World.localPlayer is not a
// player 0-7.
inline int16_t* LocalFogLayer() {
    const int local = World.localPlayer;
    return local >= 0 && local < PlayerCount ? World.FogMap[local] : nullptr;
}

// Explores the cell for every human player 1-7 that `player` counts as a
// friend; when `player` is a friend of the local player, shows the cell on
// the minimap and brings the local edge bits round it up to date. 0 off the
// map, else 1.
int RevealCell(int x, int y, int player);
// After the local player's cell (x, y) became unexplored again: every
// explored neighbour gains the bit that names (x, y).
void MarkFogEdges(int x, int y);

// The half-size of the sight octagon for a sight radius: 2 up to 2, the
// radius itself from 3 to 6, and 7 for every other value.
int RevealReach(int radius);
// RevealCell for every cell of the octagon |dx|, |dy| <= R, |dx| + |dy| <=
// R + 1 around (x, y), R = RevealReach(radius): from the southern row to the
// northern, each row west to east.
void RevealArea(int x, int y, int radius, int player);
// Every cell of the map explored in all eight layers, and shown on the
// minimap.
void RevealMap();

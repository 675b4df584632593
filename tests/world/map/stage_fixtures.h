/*
 * Builds a complete stage record in memory and gives tests its raw bytes and a byte-for-byte
 * comparison. A test can take the record from MakeValidStage, change a field or pass it through
 * code that copies it, and then check the outcome with SameStage.
 */
#pragma once
// A small good stage made in code, and its file bytes.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "world/record/stage.h"

namespace testing_support {

// The text must be shorter than the field: it is copied without a terminator, and the zeros
// written first supply one and clear old bytes.
inline void SetStageName(char (&field)[StageNameSize], std::string_view text) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), text.size());
}

// Three placements, two patrol points, three decorations, two zones on a
// 40 x 30 map, two landing points; the unread words hold a pattern so that
// a copy that skips them shows.
inline _Stage MakeValidStage() {
    _Stage s;
    for (int p = 0; p < 8; ++p) {
        _Player& player = s.players[p];
        player.unused = 1000 + p;
        player.colour = DefaultPlayerColour[p];
        // Each player's mask holds only its own bit, so nobody is allied with another.
        player.allyMask = 1 << p;
        player.nation = p % 2;
        player.controller = p == 0 ? 0 : p == 1 ? PT_HUMAN : p < 4 ? PT_COM : PT_NONE;
        player.money = 5000 + 100 * p;
        for (int k = 0; k < KindSlots; ++k) player.quota[k] = (k + p) % 7;
        player.techLevel = 1;
    }
    const CharPlace places[] = {{5, 5, 1, 1, 77}, {10, 7, 16, 2, 0}, {20, 20, 39, 0, 0}};
    for (const CharPlace& place : places) s.places[s.placeCount++] = place;
    s.shipPoints[0] = {30, 2};
    s.shipPoints[1] = {35, 4};
    s.shipPointCount = 2;
    // Every player gets different numbers, so swapped entries show; player 2 has {7, 0, 8, 6, 9,
    // 8}.
    for (int p = 0; p < StartPointCount; ++p) s.starts[p] = {7, 0, 4 * p, 3 * p, 4 * p + 1, 3 * p + 2};
    SetStageName(s.terrainFile, "map\\t01.trn");
    SetStageName(s.mapTitle, "Two Rivers");
    // The second decoration lies left of and below the 40 x 30 map, while the third sits on its
    // last cell.
    const int32_t decos[][3] = {{50, 12, 3}, {60, -2, 31}, {74, 39, 29}};
    for (const auto& d : decos) {
        s.decoKind[s.decoCount] = d[0];
        s.decoX[s.decoCount] = d[1];
        s.decoY[s.decoCount] = d[2];
        ++s.decoCount;
    }
    // The two zones share the map without overlap: zone 1 has columns 0 to 19, and zone 2 has 20
    // to 39, split into rows 0 to 14 and 15 to 29.
    s.moveBlockCount = 2;
    s.moveBlocks[0].blockNumber = 1;
    s.moveBlocks[0].subBlockCount = 1;
    s.moveBlocks[0].subBlock[0] = {0, 0, 19, 29};
    s.moveBlocks[1].blockNumber = 2;
    s.moveBlocks[1].subBlockCount = 2;
    s.moveBlocks[1].subBlock[0] = {20, 0, 39, 14};
    s.moveBlocks[1].subBlock[1] = {20, 15, 39, 29};
    s.landingCount = 2;
    s.landingX[0] = 18;
    s.landingY[0] = 10;
    s.landingX[1] = 21;
    s.landingY[1] = 12;
    for (int i = 0; i < 76; ++i) s.reserved[i] = static_cast<uint8_t>(i + 1);
    return s;
}

inline std::vector<uint8_t> StageBytes(const _Stage& s) {
    std::vector<uint8_t> bytes(sizeof s);
    std::memcpy(bytes.data(), &s, sizeof s);
    return bytes;
}

// Compares every byte, the unread and reserved ones included, so equal visible fields alone are
// not enough.
inline bool SameStage(const _Stage& a, const _Stage& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace testing_support

#pragma once
// Craters: a picture left on the ground by rocket and bomb impacts for 400
// frames. Nothing in the game reads them; the frame ages and draws them and
// saved games keep them, so the record is a file layout.
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

struct Crater {
    int32_t x;  // map pixel of the centre
    int32_t y;
    int32_t spriteSet;
    int32_t frame;
    int32_t type;  // 1 or 2
    int32_t lifetime;
    int32_t age;
    int32_t visible;

    // Ages it by a frame; 0 once it has run out.
    int Tick();
    void Draw() const;
};
static_assert(std::is_standard_layout_v<Crater>);
static_assert(std::has_unique_object_representations_v<Crater>);
static_assert(sizeof(Crater) == 32);
static_assert(offsetof(Crater, lifetime) == 20);

constexpr int CraterSlotCount = 50;  // slot 0 is never used

struct CraterPoolRecord {
    std::array<Crater, CraterSlotCount> crater{};
    std::array<int32_t, CraterSlotCount> used{};
};
extern CraterPoolRecord CraterPool;

// The first free slot 1-49, 0 when all are taken.
int FindFreeCrater();
// Fills a record for a crater at a map pixel.
void SetCrates(Crater& crater, int x, int y, int type);
void FreeCrater(int slot);
// The draw phase: every crater, right after the terrain.
void DrawCraters();

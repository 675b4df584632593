#pragma once
// Inside the decorations: the geometry of each kind and the one place a
// decoration is made. Other folders use world/map/deco.h.
#include <memory>

#include "world/map/deco.h"

// A block of cells placed relative to the decoration's placement cell.
struct DecoCells {
    int dx;
    int dy;
    int w;  // 0 for none
    int h;
};

// The frames an animated picture steps through: count frames from its
// first one, `step` apart. A count of 0 keeps it still.
struct DecoFrames {
    int count;
    int step;
};

// Blocks the whole body rather than a run of the foot row.
constexpr int DecoBlocksBody = 0;

struct DecoKind {
    int kind;
    const char* factory;  // named in the out-of-memory box
    DecoCells body;
    int bodyFirstFrame;
    DecoCells shadow;
    int shadowFirstFrame;
    int shadowSpriteSet;
    // Cells of the foot row blocked from the placement cell rightwards, or
    // DecoBlocksBody.
    int footCells;
    DecoFrames bodyFrames;
    DecoFrames shadowFrames;
};

// Nothing for a kind outside 50-74.
const DecoKind* FindDecoKind(int kind);

// Builds the object of a kind. The real one allocates, so it may throw
// std::bad_alloc.
using DecoMaker = std::unique_ptr<_Deco> (*)(const DecoKind& kind, int slot, int x, int y);
std::unique_ptr<_Deco> NewDeco(const DecoKind& kind, int slot, int x, int y);

// CreateDeco with the maker given.
int MakeDeco(int kind, int slot, int x, int y, DecoMaker make);

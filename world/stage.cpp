/*
 * Holds the one global stage, gives it its defaults and marks its movement zones on the map's
 * cells. A zone is built by SetBlockNumber, which states its number of rectangles and empties it,
 * then by one AddSubBlock for each. SetChar paints the zones through PaintMoveBlocks, which goes
 * by the stated number and not by how many were added, so the two must agree.
 */
#include "world/stage.h"

#include <algorithm>
#include <cstring>

#include "platform/display.h"
#include "world/map_layers.h"

_Stage Stage;
int CurStage = 0;

_Stage::_Stage() {
    // Zeroing has to come first, since it would wipe the defaults set below.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    unused1 = 1;
    unused2 = 2;
    for (int p = 0; p < 8; ++p) {
        players[p].ownBit = 1 << p;
        players[p].techCap = 8;
    }
}

void BlockRect::Set(int left, int top, int right, int bottom) {
    x1 = left;
    y1 = top;
    x2 = right;
    y2 = bottom;
}

void _MoveBlock::SetBlockNumber(int n) {
    if (n < 0 || n > 4) ErrorBox(nullptr, "0000 MoveBlock::SetBlockNumber()");
    blockNumber = n;
    subBlockCount = 0;
}

int _MoveBlock::AddSubBlock(int left, int top, int right, int bottom) {
    if (subBlockCount < 0 || subBlockCount >= SubBlockCapacity) {
        ErrorBox(nullptr, "0000 _MoveBlock::AddSubBlock()");
        return 0;
    }
    subBlock[subBlockCount++].Set(left, top, right, bottom);
    return 1;
}

void _Stage::SetChar() {
    if (CurStage < 0 || CurStage > 20) {
        moveBlockCount = 1;
        moveBlocks[0].SetBlockNumber(1);
        moveBlocks[0].AddSubBlock(0, 0, 10, 10);
        ErrorBox(nullptr, "_Stage::SetChar()");
    }
    PaintMoveBlocks();
}

// Counts and rectangles come from a file: loops stay inside the arrays and
// the map whatever they hold.
void _Stage::PaintMoveBlocks() {
    const int zones = std::clamp(moveBlockCount, 0, MoveBlockCapacity);
    const int width = std::clamp(MapWidth(), 0, MapMaxSide), height = std::clamp(MapHeight(), 0, MapMaxSide);
    for (int i = 0; i < zones; ++i) {
        const _MoveBlock& zone = moveBlocks[i];
        const int rects = std::clamp(zone.blockNumber, 0, SubBlockCapacity);
        for (int j = 0; j < rects; ++j) {
            const BlockRect& r = zone.subBlock[j];
            // Both corners are inclusive: (0, 0, 10, 10) covers 11 by 11 cells. On a map 8 cells
            // wide x2 becomes 7, and a reversed rectangle paints nothing.
            const int x1 = std::max(r.x1, 0), y1 = std::max(r.y1, 0);
            const int x2 = std::min(r.x2, width - 1), y2 = std::min(r.y2, height - 1);
            for (int y = y1; y <= y2; ++y)
                for (int x = x1; x <= x2; ++x) SetCellBlock(i, x, y);
        }
    }
}

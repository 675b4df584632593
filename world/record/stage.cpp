// The stage record and its movement zones' rectangles.
#include "world/record/stage.h"

#include <algorithm>
#include <cstring>

#include "platform/display.h"

_Stage Stage;
int CurStage = 0;

_Stage::_Stage() {
    // This clears the whole record, so it has to come before the non-zero defaults below.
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
    // Adding starts again at the first rectangle, so call this before AddSubBlock; the old
    // rectangles stay in place until overwritten.
    subBlockCount = 0;
}

int _MoveBlock::AddSubBlock(int left, int top, int right, int bottom) {
    // The lower bound matters because the count is part of the stage file's layout and may be
    // negative.
    if (subBlockCount < 0 || subBlockCount >= SubBlockCapacity) {
        ErrorBox(nullptr, "0000 _MoveBlock::AddSubBlock()");
        return 0;
    }
    subBlock[subBlockCount++].Set(left, top, right, bottom);
    return 1;
}

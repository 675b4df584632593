// The stage's movement zones painted into the map's block layer; a stage number out of range gets a stand-in zone.
#include <algorithm>

#include "platform/display.h"
#include "world/map/map_layers.h"
#include "world/record/stage.h"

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
            const int x1 = std::max(r.x1, 0), y1 = std::max(r.y1, 0);
            const int x2 = std::min(r.x2, width - 1), y2 = std::min(r.y2, height - 1);
            for (int y = y1; y <= y2; ++y)
                for (int x = x1; x <= x2; ++x) SetCellBlock(i, x, y);
        }
    }
}

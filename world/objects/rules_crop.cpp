// The work progress mark in a crop cell's high byte, and the worker's task for a crop state.
#include <cstdint>

#include "platform/display.h"
#include "world/map/map_layers.h"
#include "world/objects/rules.h"

int SetCropMark(int x, int y, int value) {
    if (!IsOnMap(x, y)) return 0;
    int16_t& word = World.CropMap[CellIndex(x, y)];
    const int state = word & 0xff;
    word = static_cast<int16_t>(static_cast<uint16_t>(((value & 0xff) << 8) | state));
    return 1;
}

int GetCropMark(int x, int y) {
    if (!IsOnMap(x, y)) return 0;
    return (static_cast<uint16_t>(World.CropMap[CellIndex(x, y)]) >> 8) & 0xff;
}

int DecideCropWork(int cropState) {
    switch (cropState) {
        case 10: return 140;
        case 11: return 160;
        case 12: return 170;
        case 13: return 150;
        default: ErrorBox(MainWnd.get(), "0000 DecideCropWork()"); return 0;
    }
}

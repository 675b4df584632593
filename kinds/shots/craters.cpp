// The crater pool: where a crater may be left, its 400 frames of age, and drawing them over the terrain.
#include "kinds/shots/craters.h"

#include "platform/display.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/record/map_size.h"
#include "world/record/random.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

CraterPoolRecord CraterPool;

namespace {

constexpr int32_t CraterLife = 400;
// Water, blocked ground, a unit on the cell or crossing it, and deep water.
constexpr int32_t NoCraterMask = 2 + 4 + 8 + 16 + 256 + 512;

// Pixels below 0 belong to no cell: off the map like any other.
int CellOf(int pixel) { return pixel >= 0 ? pixel / CellPixels : -1; }

}  // namespace

int Crater::Tick() {
    if (age >= lifetime) return 0;
    ++age;
    return 1;
}

void Crater::Draw() const {
    const auto f = GetFrame(spriteSet, frame);
    if (!f) return;
    DrawSpriteClip(x - 16 - World.viewX * CellPixels + ViewPixelX, y - 16 - World.viewY * CellPixels + ViewPixelY,
                   f->width, f->height, f->bytes);
}

int FindFreeCrater() {
    for (int slot = 1; slot < CraterSlotCount; ++slot)
        if (CraterPool.used[slot] == 0) return slot;
    return 0;
}

void SetCrates(Crater& crater, int x, int y, int type) {
    crater = Crater{};
    crater.x = x;
    crater.y = y;
    crater.type = type;
    crater.spriteSet = SPR_DEFAULT1;
    crater.visible = 1;
    switch (type) {
        case 1:
            crater.frame = 160 + FrameRandom % 3;
            crater.lifetime = CraterLife;
            break;
        case 2:
            crater.frame = 140 + FrameRandom % 3;
            crater.lifetime = CraterLife;
            break;
        default: ErrorBox(nullptr, "0000 SetCrates()"); break;
    }
}

int AddCrater(int x, int y, int type) {
    if (TestCellAttr(CellOf(x), CellOf(y), NoCraterMask) != 0) return 0;
    const int slot = FindFreeCrater();
    if (slot == 0) return 0;
    SetCrates(CraterPool.crater[slot], x, y, type);
    CraterPool.used[slot] = 1;
    return 1;
}

void FreeCrater(int slot) {
    if (slot >= 0 && slot < CraterSlotCount) CraterPool.used[slot] = 0;
}

void TickCraters() {
    for (int slot = 1; slot < CraterSlotCount; ++slot)
        if (CraterPool.used[slot] != 0 && CraterPool.crater[slot].Tick() == 0) FreeCrater(slot);
}

void DrawCraters() {
    for (int slot = 1; slot < CraterSlotCount; ++slot)
        if (CraterPool.used[slot] != 0) CraterPool.crater[slot].Draw();
}

// The decoration table: a decoration drawn cell by cell and aged, its slot, the cell lookup, the stage's decorations.
#include "world/map/deco.h"

#include <algorithm>
#include <cstdint>

#include "platform/colour_tables.h"
#include "platform/display.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "world/map/deco_kinds.h"
#include "world/map/map_layers.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"

DecoTableRecord DecoTable{};

namespace {

// Each cell of a w x h block at (left, top) that is in view and explored by
// `player`, with frame first + column + 20 x row of `set`. The block comes
// from a saved image too, so only the part inside the view is walked and the
// sums are taken wide.
template <class Blit>
void DrawCells(int player, int set, int left, int top, int w, int h, int first, Blit blit) {
    const int64_t x0 = std::max<int64_t>(left, World.viewX);
    const int64_t y0 = std::max<int64_t>(top, World.viewY);
    const int64_t x1 = std::min<int64_t>(int64_t{left} + w, int64_t{World.viewX} + ViewWidth);
    const int64_t y1 = std::min<int64_t>(int64_t{top} + h, int64_t{World.viewY} + ViewHeight);
    for (int64_t cy = y0; cy < y1; ++cy)
        for (int64_t cx = x0; cx < x1; ++cx) {
            const int x = static_cast<int>(cx), y = static_cast<int>(cy);
            if (!IsCellInView(x, y) || World.FogMap[player][CellIndex(x, y)] == -1) continue;
            const int64_t frame = first + (cx - left) + 20 * (cy - top);
            if (frame < 0 || frame >= SpriteFrameCount) continue;
            const auto f = GetFrame(set, static_cast<int>(frame));
            if (!f) continue;
            blit(ViewPixelX + CellPixels * (x - World.viewX), ViewPixelY + CellPixels * (y - World.viewY), f->width,
                 f->height, f->bytes);
        }
}

}  // namespace

_Deco::_Deco(int atSlot, int cellX, int cellY) : DecoWords{}, shadowSpriteSet(SPR_TREE) {
    slot = atSlot;
    x = cellX;
    y = cellY;
    animationCounter = 0;
}

void _Deco::Draw() {
    if (drawn == 1) return;
    drawn = 1;
    const int player = World.localPlayer;
    if (player < 0 || player >= PlayerCount) return;
    DrawCells(player, spriteSet, bodyX, bodyY, bodyW, bodyH, bodyFirstFrame,
              [](int px, int py, int w, int h, std::span<const uint8_t> frame) { DrawSprite(px, py, w, h, frame); });
    DrawCells(player, shadowSpriteSet, shadowX, shadowY, shadowW, shadowH, shadowFirstFrame,
              [](int px, int py, int w, int h, std::span<const uint8_t> frame) {
                  DrawShadow(px, py, w, h, frame, ShadeTable);
              });
}

int _Deco::EndFrame() {
    drawn = 0;
    return 1;
}

int GetFreeDecoSlot() {
    for (int slot = 1; slot < DecoSlotCount; ++slot)
        if (DecoTable.used[slot] == 0) return slot;
    return 0;
}

void DeleteDeco(int slot) {
    if (slot < 1 || slot >= DecoSlotCount || DecoTable.used[slot] == 0) return;
    DecoTable.used[slot] = 0;
    DecoTable.deco[slot].reset();
}

void DeleteAllDecos() {
    for (int slot = 1; slot < DecoSlotCount; ++slot) DeleteDeco(slot);
    for (auto& deco : DecoTable.deco) deco.reset();
}

void ClearDecoFlags() { DecoTable.used.fill(0); }

_Deco* DecoAtCell(int x, int y) {
    const int slot = GetDecoCell(x, y);
    if (slot < 1 || slot >= DecoSlotCount || DecoTable.used[slot] == 0) return nullptr;
    return DecoTable.deco[slot].get();
}

void EndDecoFrames() {
    for (int slot = 1; slot < DecoSlotCount; ++slot)
        if (DecoTable.used[slot] != 0 && DecoTable.deco[slot]) DecoTable.deco[slot]->EndFrame();
}

void CreateStageDecos() {
    const int count = std::clamp(Stage.decoCount, 0, DecoCapacity);
    for (int i = 0; i < count; ++i) {
        const int kind = Stage.decoKind[i];
        if (!FindDecoKind(kind)) {
            Stage.decoKind[i] = 0;
            continue;
        }
        const int slot = GetFreeDecoSlot();
        if (slot == 0) {
            // Nothing frees a slot here, so the rest would fail alike.
            ErrorBoxF("90847", "0854332");
            return;
        }
        CreateDeco(kind, slot, Stage.decoX[i], Stage.decoY[i]);
    }
}

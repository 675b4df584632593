// The building a worker is about to place: its site tested cell by cell at the hover cell, and drawn with its marks.
#include "ui/building_ghost.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "ui/command_buttons.h"
#include "ui/ui_state.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/objects/char_draw.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/record/map_size.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

namespace {

// Works out where the armed building would stand, tests each cell of that site and draws the
// building with a good or bad mark per cell. FindGhostSite does the whole calculation from the
// selection, footprint, hover cell and placement mode. PlacementAllowed and DrawBuildingGhost each
// call it afresh and keep no result between them, so the click test and the marks follow the same
// rules. Drawing also records the builder and picture in World.
constexpr int GoodMark = 220;  // SPR_MOUSE
constexpr int BadMark = 221;
// The picture's cells lie 20 frames apart from row to row: with base 83, column 1 of row 2 is 83 +
// 1 + 40 = 124.
constexpr int FramesPerRow = 20;
constexpr int ShoreMode = 2;

struct GhostPicture {
    int spriteSet;
    int baseFrame;
};

// The complete picture of the building a code places, for a nation.
GhostPicture PictureOf(int code, int n) {
    // The two nations' own sets follow each other, so n must be 0 or 1. Pictures in SPR_BUILD5
    // share one set and differ by frame instead, and the mine looks the same for both.
    const int own = SPR_BUILD2 + n;
    switch (code) {
        case ORDER_BUILD_BARRACK: return {own, 83};
        case ORDER_BUILD_STOREHOUSE: return {own, 12};
        case ORDER_BUILD_GUARDTOWER: return {own, 142};
        case ORDER_BUILD_HEAVYMAKER: return {own, 183};
        case ORDER_BUILD_SHIPYARD: return {own, 192};
        case ORDER_BUILD_SPECIALMAKER: return {SPR_BUILD5, n == 1 ? 12 : 3};
        case ORDER_BUILD_MINE: return {SPR_BUILD1, 200};
        case ORDER_BUILD_AIRMAKER: return {own, 243};
        case ORDER_BUILD_TEMPLE: return {own, 252};
        case ORDER_BUILD_FIREHOUSE: return {own, 92};
        case ORDER_BUILD_STABLE: return {SPR_BUILD5, n == 1 ? 72 : 63};
        case ORDER_BUILD_WARTEMPLE: return {SPR_BUILD5, n == 1 ? 192 : 183};
        case ORDER_BUILD_CANNONTOWER: return {own, 148};
        default: return {own, 3};  // the headquarters, and the static building
    }
}

bool Explored(int x, int y) {
    const int16_t* fog = LocalFogLayer();
    // The map test must come before the index. Without a fog layer, or off the map, a cell counts
    // as unexplored.
    return fog != nullptr && IsOnMap(x, y) && fog[CellIndex(x, y)] != FogUnexplored;
}

int ArmedCode() { return ButtonCode(World.armedCommandButton); }

const _Char* Builder() {
    // Searches backwards, passing over entries with no object or one that is not on the map.
    for (int i = static_cast<int>(std::size(World.Selection)) - 1; i >= 0; --i)
        if (const _Char* object = CharAt(World.Selection[i]); object != nullptr && object->onMap == 1) return object;
    return nullptr;
}

}  // namespace

GhostSite FindGhostSite() {
    GhostSite site;
    const _Char* builder = Builder();
    // The default site has builder 0 and is not allowed, so nothing is drawn and a click is
    // refused.
    if (builder == nullptr) return site;
    site.builder = builder->id;
    const GhostPicture picture = PictureOf(ArmedCode(), builder->nation == 1 ? 1 : 0);
    site.spriteSet = picture.spriteSet;
    site.baseFrame = picture.baseFrame;
    site.width = World.PlacementFootprint[0];
    site.height = World.PlacementFootprint[1];
    // The footprint is a saved word: a size no building has places nothing.
    if (site.width < 1 || site.height < 1 || site.width > GhostMaxSide || site.height > GhostMaxSide) {
        // Marks holds 4 x 4 entries, so a larger size would write past it. With both sides zero
        // the drawing loops do nothing, and allowed stays false.
        site.width = site.height = 0;
        return site;
    }
    // The hover cell is the middle of an odd side; an even one reaches further left and up. At
    // hover column 10, width 3 covers 9 to 11 and width 4 covers 8 to 11.
    site.left = Ui.hoverCellX - site.width / 2;
    site.top = Ui.hoverCellY - site.height / 2;
    const bool shore = Ui.placementMode == ShoreMode;
    bool all = true, allInView = true, water = false, land = false;
    for (int r = 0; r < site.height; ++r)
        for (int c = 0; c < site.width; ++c) {
            const int x = site.left + c, y = site.top + r;
            // The builder stands on the site itself: its own cell counts.
            bool ok = GetCropCell(x, y) == 0 && x == builder->x && y == builder->y;
            if (!shore) {
                ok = ok || (IsBuildableCell(x, y) && Explored(x, y));
            } else if (Explored(x, y)) {
                // Land and water are noted across the whole site, because a shore building needs
                // some of each. Unexplored cells add to neither.
                const int32_t surface = GetFreeSurface(x, y);
                if (surface == ATTR_LAND) land = true;
                if (surface == ATTR_WATER || surface == ATTR_WATER2) water = true;
                ok = ok || surface == ATTR_LAND || surface == ATTR_WATER || surface == ATTR_WATER2;
            }
            site.marks[r * site.width + c] = ok ? 1 : 0;
            all = all && ok;
            if (IsCellInView(x, y)) allInView = allInView && ok;
        }
    // Off the shore every cell must pass, including those outside the view. A shore site with both
    // surfaces is judged by its cells in view alone.
    if (!shore) {
        site.allowed = all;
    } else if (water && land) {
        site.allowed = allInView;
    } else {
        site.allowed = false;
        // Without both surfaces no cell is acceptable, so good marks set in the loop are cleared
        // and the whole site shows as bad.
        std::fill(std::begin(site.marks), std::end(site.marks), 0);
    }
    return site;
}

int PlacementAllowed() { return FindGhostSite().allowed ? 1 : 0; }

void DrawBuildingGhost() {
    const GhostSite site = FindGhostSite();
    // Leaves before the World fields are written, so they keep the values of the last ghost.
    if (site.builder == 0) return;
    World.ghostBuilder = site.builder;
    World.ghostSpriteSet = site.spriteSet;
    World.ghostBaseFrame = site.baseFrame;
    const ColourMap colours = PlayerColourTable(World.localPlayer);
    for (int r = 0; r < site.height; ++r)
        for (int c = 0; c < site.width; ++c) {
            const int x = site.left + c, y = site.top + r;
            if (!IsCellInView(x, y)) continue;
            const int px = (x - World.viewX) * CellPixels + ViewPixelX;
            const int py = (y - World.viewY) * CellPixels + ViewPixelY;
            // Picture and mark are fetched separately, so a missing picture frame still leaves the
            // mark. The mark is drawn second to lie on top, and without the player's colours.
            if (const std::optional<SpriteFrame> f = GetFrame(site.spriteSet, site.baseFrame + c + FramesPerRow * r))
                DrawSpriteRemapClip(px, py, f->width, f->height, f->bytes, colours);
            if (const std::optional<SpriteFrame> mark =
                    GetFrame(SPR_MOUSE, site.marks[r * site.width + c] == 1 ? GoodMark : BadMark))
                DrawSpriteClip(px, py, mark->width, mark->height, mark->bytes);
        }
}

// The drawing phase of a frame: the world, layer by layer, into the
// off-screen surface.
#include "app/game_frame.h"
#include "app/main.h"
#include "kinds/shots/craters.h"
#include "kinds/shots/effects.h"
#include "kinds/shots/projectiles.h"
#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/fst_image.h"
#include "world/game/view_draw.h"
#include "world/map/terrain.h"
#include "world/map/weather.h"
#include "world/record/map_size.h"
#include "world/record/screen_layout.h"

int GameDraw() {
    // The health bars show for every object while Ctrl is held.
    if (InGameMenuOpen) return 0;
    os::Surface* off = lpDDSOff2.get();
    if (DrawSkip == 0) {
        if (LockSurface(off)) {
            DrawTerrain();
            UnlockSurface(off);
        }
        PollCursor();
    }
    if (DrawSkip == 1 || !LockSurface(off)) return 0;
    if (ScreenLayout == 2 && !PanelImage.pixels.empty())
        PutImageFast(0, 0, PanelWidth, ScreenHeight, PanelImage.pixels);
    // 600 rows are not a whole number of cells: the strip below the view.
    if (VideoMode == 2)
        FillRectangle(ScreenLayout == 2 ? PanelWidth : 0, ViewHeight * CellPixels, ScreenWidth - 1, ScreenHeight - 1,
                      0);
    // The craters lie under everything; the area strike and the whirlpools
    // come next.
    DrawCraters();
    DrawAreaStrike();
    DrawWhirlpools();
    DrawTreasures();
    DrawGroundLayer();
    DrawGroundProjectiles();
    DrawEffects();
    DrawAirLayer();
    DrawAirProjectiles();
    DrawFog();
    UnlockSurface(off);
    return 0;
}

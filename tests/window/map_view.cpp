// Shows one custom map as a game's first frame would: the terrain, the
// decorations and the fog of the view, and the minimap in the panel, with a
// band of the view explored. Waits for Esc or a click.
//   map_view DATA MAP VIEWX VIEWY COLUMNS
#include <cstdio>
#include <cstdlib>

#include "app/demo_window.h"
#include "os/message_box.h"
#include "os/window.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "tests/support/map_preview.h"
#include "world/game/view_draw.h"

namespace {

void DrawView() {
    if (!LockSurface(lpDDSOff2.get())) return;
    SetClipRect(0, 0, ScreenWidth - 1, ScreenHeight - 1);
    FillScreen(0);
    DrawTerrain();
    DrawGroundLayer();
    DrawFog();
    DrawMiniMap();
    DrawMiniMapView();
    UnlockSurface(lpDDSOff2.get());
    lpDDSPrimary->BltFast(0, 0, *lpDDSOff2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: map_view DATA MAP VIEWX VIEWY COLUMNS\n");
        return 2;
    }
    if (!demo_window::OpenDemoScreen("map_view")) return 1;
    DataPath = std::string(argv[1]) + "/";
    LoadInterfaceSprites();
    LoadAllSprites();
    if (!LoadPalette(DataFile("fnt1\\knight.pal").c_str(), GamePalette)) return 1;
    BuildColorTables();
    BuildShadeTable();
    lpDDPal = SetSurfacePalette(lpDD.get(), lpDDSPrimary.get(), GamePalette);
    if (!map_preview::LoadMap(argv[1], argv[2])) {
        std::fprintf(stderr, "map_view: %s did not load\n", argv[2]);
        return 1;
    }
    SetScreenLayout(2);
    map_preview::RevealBand(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    os::ShowCursor(false);
    DrawView();

    const int code = demo_window::RunUntilDismissed(*MainWnd);
    DeleteAllDecos();
    FreeAllSprites();
    ReleaseDirectDraw();
    MainWnd.reset();
    return code;
}

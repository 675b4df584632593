// Checks screenshots of the road into a campaign against the game's own data:
//   briefing_shot_check DATA briefing STAGE AFTER PX PY SHOT.rgb
//     the briefing of STAGE: the briefing picture through the title palette,
//     the stage's title from the text table, and the stage's briefing text,
//     drawn in the game's font, standing where some step of the scroll puts
//     it, a later step than AFTER and with text in the band; prints
//     "step N";
//   briefing_shot_check DATA stage STAGE PX PY SHOT.rgb
//     the first frames of campaign stage STAGE: the command panel of the
//     local player's nation, and the local player's buildings on the opening
//     view exactly as their picture frames are.
// PX, PY: where the pointer is, whose cursor is left out of the checks.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/device_context.h"
#include "platform/paths.h"
#include "tests/window/shot_check.h"
#include "ui/briefing.h"
#include "ui/ui_state.h"
#include "world/objects/build.h"
#include "world/objects/char_table.h"

namespace {

using namespace shot;

// --- the briefing ----------------------------------------------------------

// The screen as the briefing draws it before its text: the picture, and the
// title in black and then yellow, drawn through the title palette.
std::vector<uint8_t> BriefingBackground(const FstImage& picture, int stage) {
    std::copy(picture.pixels.begin(), picture.pixels.begin() + ShotW * ShotH, lpDDSOff2->Pixels().begin());
    SurfaceDC dc(lpDDSOff2.get());
    dc.SelectFont(GameFont::Bold14);
    dc.SetTextColor(os::Rgb(0, 0, 0));
    dc.TextOut(152, 82, StageTitleText(stage));
    dc.SetTextColor(os::Rgb(255, 255, 0));
    dc.TextOut(150, 80, StageTitleText(stage));
    const auto pixels = lpDDSOff2->Pixels();
    return {pixels.begin(), pixels.begin() + ShotW * ShotH};
}

int CheckBriefing(const Shot& shot, int stage, int after, const Area& cursor) {
    FstImage picture;
    if (!LoadPicture(picture, stage <= 13 ? "fst\\brief1.fst" : "fst\\brief2.fst", TitlePalette, "fst\\title.pal"))
        return 1;
    for (int i = 0; i < 256; ++i)
        PalEntries[i] = {static_cast<uint8_t>(TitlePalette[3 * i] * 4),
                         static_cast<uint8_t>(TitlePalette[3 * i + 1] * 4),
                         static_cast<uint8_t>(TitlePalette[3 * i + 2] * 4), 0};
    CurStage = stage;
    const std::vector<uint8_t> background = BriefingBackground(picture, stage);
    SetBriefing();
    const BriefingState start = Ui.briefing;
    const int column = BriefingColumnX(stage);
    const Area band{column, BriefingBandTop, ShotW - 1, BriefingBandBottom - 1};
    const Area button{ShotW - 250, ShotH - 70, ShotW - 250 + 135, ShotH - 70 + 40};

    // Outside the band: the picture and the title, all but the OK button.
    int outside = 0;
    for (int y = 0; y < ShotH; ++y)
        for (int x = 0; x < ShotW; ++x) {
            if (band.Holds(x, y) || button.Holds(x, y) || cursor.Holds(x, y)) continue;
            if (!(shot.At(x, y) == PaletteRgb(TitlePalette, background[static_cast<size_t>(y) * ShotW + x])) &&
                ++outside <= 5)
                std::fprintf(stderr, "pixel (%d, %d) is not the briefing picture or title\n", x, y);
        }
    if (outside != 0) return Faults(outside, "the briefing around its text");

    // The band: the text where one of the scroll's steps puts it.
    BriefingState s = start;
    for (int step = 1; step <= BriefingBandRows + ShotH; ++step) {
        const int top = StepBriefingScroll(s);
        if (step <= after) continue;
        int faults = 0, ink = 0;
        for (int y = band.y1; y <= band.y2 && faults == 0; ++y)
            for (int x = band.x1; x <= band.x2; ++x) {
                if (cursor.Holds(x, y)) continue;
                const int row = s.firstRow + (y - top);
                uint8_t want = background[static_cast<size_t>(y) * ShotW + x];
                if (y >= top && row < s.revealed) {
                    const uint8_t text = s.textImage[static_cast<size_t>(row) * s.imageWidth + (x - column)];
                    if (text != 1) {
                        want = text;
                        ++ink;
                    }
                }
                if (!(shot.At(x, y) == PaletteRgb(TitlePalette, want))) {
                    ++faults;
                    break;
                }
            }
        if (faults == 0 && ink > 200) {
            std::printf("step %d: %d text pixels in the band\n", step, ink);
            return 0;
        }
    }
    std::fprintf(stderr, "the band shows no step of the briefing's text after step %d\n", after);
    return 1;
}

// --- the stage ----------------------------------------------------------------

// The panel picture, but for the money at its top and the day's sun and
// moon at its foot.
int PanelFaults(const Shot& shot, int nation, const Area& cursor) {
    FstImage panel;
    const std::string name = "fst\\pannel" + std::to_string(nation + 1) + "1.fst";
    if (!LoadFst(&panel, DataFile(name).c_str())) return 1;
    const Area money{0, 0, PanelWidth - 1, 47};
    const Area dayArc{0, ShotH - 70, PanelWidth - 1, ShotH - 1};
    return PictureFaults(shot, panel, GamePalette, {0, 0, PanelWidth - 1, ShotH - 1}, {money, dayArc, cursor});
}

int CheckStage(const Shot& shot, const Area& cursor) {
    const int local = World.localPlayer;
    const int vx = ClampViewOrigin(World.viewX, ViewWidth, MapWidth());
    const int vy = ClampViewOrigin(World.viewY, ViewHeight, MapHeight());
    // The canvases below reset the display's globals, so the layout is taken
    // now.
    const int viewW = ViewWidth, viewH = ViewHeight, viewLeft = ViewPixelX, viewTop = ViewPixelY;
    int faults = PanelFaults(shot, Stage.players[local].nation, cursor);
    int exact = 0, objects = 0;
    for (int id = 1; id < CharCapacity; ++id) {
        const _Char* object = CharAt(id);
        if (object == nullptr || object->owner != local) continue;
        if (object->x >= vx && object->x < vx + viewW && object->y >= vy && object->y < vy + viewH) ++objects;
        const auto* building = dynamic_cast<const _Build*>(object);
        if (building == nullptr) continue;
        const ColourMap colours = PlayerColourTable(local);
        Match m;
        for (int i = 0; i < building->footH; ++i)
            for (int j = 0; j < building->footW; ++j) {
                const int cx = building->FootLeft() + j, cy = building->FootTop() + i;
                if (cx < vx || cx >= vx + viewW || cy < vy || cy >= vy + viewH) continue;
                const Match cell =
                    Compare(shot, DecodeFrame(building->spriteSet, building->frame + j + 20 * i, colours),
                            viewLeft + 32 * (cx - vx), viewTop + 32 * (cy - vy), {cursor});
                m.faults += cell.faults;
                m.compared += cell.compared;
            }
        if (m.compared == 0) continue;
        std::printf("building %d (kind %d) at (%d, %d): %d of %d pixels differ\n", id, object->kind, object->x,
                    object->y, m.faults, m.compared);
        if (m.Exact(1000)) ++exact;
    }
    std::printf("%d of the local player's objects on the opening view, %d buildings exactly drawn\n", objects, exact);
    if (exact == 0) ++faults;
    return Faults(faults, "the stage's first frames");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: briefing_shot_check DATA briefing|stage STAGE ...\n");
        return 2;
    }
    DataPath = std::string(argv[1]) + "/";
    const std::string mode = argv[2];
    const int stage = std::atoi(argv[3]);
    Shot shot;
    if (!shot.Load(argv[argc - 1])) return 1;
    if (stage < 1 || stage > 20) return 2;
    testing_support::OpenMemoryScreen();
    LoadLanguage();
    if (mode == "briefing" && argc == 8) {
        if (!CreateGameFonts()) return 1;
        return CheckBriefing(shot, stage, std::atoi(argv[4]), CursorArea(std::atoi(argv[5]), std::atoi(argv[6])));
    }
    if (mode != "stage" || argc != 7) return 2;
    if (!LoadPalette(DataFile("fnt1\\knight.pal").c_str(), GamePalette)) return 1;
    LoadAllSprites();
    InitKindTable();
    SetScreenLayout(2);
    CurStage = stage;
    if (StartStage() != 1) {
        std::fprintf(stderr, "stage %d did not start\n", stage);
        return 1;
    }
    SetScreenLayout(2);
    return CheckStage(shot, CursorArea(std::atoi(argv[4]), std::atoi(argv[5])));
}

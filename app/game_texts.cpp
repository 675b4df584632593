// The texts over the game picture: the objective, the message and chat lines, the player list, tooltip and clock.
#include "app/game_texts.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "app/main.h"
#include "os/message_box.h"
#include "platform/device_context.h"
#include "platform/display.h"
#include "platform/mouse_queue.h"
#include "platform/palette.h"
#include "platform/sound.h"
#include "platform/text_table.h"
#include "ui/chat_line.h"
#include "ui/command_panel.h"
#include "ui/ui_state.h"
#include "world/map/map_layers.h"
#include "world/record/game_options.h"
#include "world/record/game_setup.h"
#include "world/record/record_state.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

// The objective shows for the first 100 frames of every 3,000.
constexpr uint32_t TitleFrames = 100;
// Frames 0 to 99 fall in block 0 of 30 and show the objective, frames 100 to 2999 do not, and
// frame 3000 starts the cycle again.
constexpr uint32_t TitlePeriods = 30;

// Each seat's player in the seat's colour, seat by seat; the list goes off
// when its time is up, after this last showing.
void DrawPlayerList(SurfaceDC& dc) {
    if (!PlayerListOn) return;
    // The count drops before the test, so a list with 1 frame left is still drawn below and is off
    // from the next call on.
    if (--WorldRecord.playerListFrames <= 0) PlayerListOn = 0;
    int row = 0;
    for (int seat = 0; seat < SetupSlotCount; ++seat) {
        // An empty seat leaves no gap: row advances only for a drawn player, while seat keeps
        // indexing the colour and the name.
        if (GameSetup.dpid[seat] == 0) continue;
        // The clamp keeps the three reads inside 256 three-byte entries: the highest index is 255
        // * 3 + 2 = 767.
        const size_t colour = static_cast<size_t>(std::clamp<int>(GameSetup.seats[seat].colour, 0, 255)) * 3;
        // Palette components are 6-bit, so 63 becomes 252 on the 8-bit scale that Rgb takes.
        dc.SetTextColor(os::Rgb(static_cast<uint8_t>(GamePalette[colour] * 4),
                                static_cast<uint8_t>(GamePalette[colour + 1] * 4),
                                static_cast<uint8_t>(GamePalette[colour + 2] * 4)));
        dc.TextOut(ViewPixelX + 10, ViewPixelY + 10 + 25 * row, NetworkName(seat));
        ++row;
    }
}

}  // namespace

// Drawing also runs the timers of the message line and the player list and uses up the tooltip
// request, so an extra call per frame would shorten their time on screen.
void DrawGameTexts() {
    SurfaceDC dc(lpDDSOff2.get());
    if (!dc.Valid()) {
        ErrorBox(nullptr, "0001 Game()");
        return;
    }
    dc.SelectFont(GameFont::Bold15);
    dc.SetTextColor(GameTextColour);
    const os::ColorRef lineColour = MapHeader.terrainSet == GameSnowTerrain ? GameGreenText : GameTextColour;
    if (CurStage != 0 && (World.frame / TitleFrames) % TitlePeriods == 0) {
        // Within the block shown this matches one frame value, so the sound goes with frames 3,
        // 3003 and so on, not with the whole showing.
        if (World.frame % TitleFrames == 3) PlayEffect(EF_MISSION, SoundVolume, 0, 0);
        dc.TextOut(160, 10, StageObjectiveText(CurStage));
    }
    if (StatusLine.framesLeft > 0) {
        --StatusLine.framesLeft;
        dc.SetTextColor(lineColour);
        dc.TextOut(StatusLine.x, StatusLine.y, FieldText(StatusLine.text));
    }
    if (ChatActive) {
        dc.SetTextColor(lineColour);
        dc.TextOut(170, 50, ChatShownText());
    }
    DrawPlayerList(dc);
    if (TooltipOn && Ui.tooltipShown == 1) {
        // The request lasts for one drawing; the tooltip stays visible only while something sets
        // it again.
        Ui.tooltipShown = 0;
        dc.SelectFont(GameFont::Normal13);
        dc.SetTextColor(MapHeader.terrainSet == GameSnowTerrain ? GameGreenText : GameTooltipColour);
        dc.TextOut(MouseX + 16, MouseY - 16, ShownTooltip());
    }
}

void DrawGameClock() {
    if (ClockOn != 1) return;
    SurfaceDC dc(lpDDSOff2.get());
    if (!dc.Valid()) {
        os::MessageBox("31234r123d", "error");
        return;
    }
    // 7325 seconds give 2 hours and (7325 - 7200) / 60 = 2 minutes, shown as "2 : 2 " without
    // leading zeros.
    const int seconds = World.clockSeconds;
    const int hours = seconds / 3600;
    char text[32];
    std::snprintf(text, sizeof text, "%d : %d ", hours, (seconds - 3600 * hours) / 60);
    dc.SelectFont(GameFont::Bold14);
    dc.SetTextColor(GameClockColour);
    dc.TextOut(ScreenWidth - 80, ScreenHeight - 25, text);
}

// The save and load slot screen: the seven headers read, the rows and their texts drawn, a row chosen with OK.
#include "ui/save_slot_menu.h"

#include <cstring>
#include <string>
#include <vector>

#include "os/save_file.h"
#include "platform/cursor.h"
#include "platform/device_context.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/fst_image.h"
#include "platform/mouse_queue.h"
#include "platform/sound.h"
#include "platform/text_table.h"
#include "ui/in_game_menu.h"
#include "ui/menu.h"
#include "ui/ui_state.h"
#include "world/game/save_game.h"

namespace {

// Shows the save slots from the headers in SaveHeaders and lets the mouse pick one.
// ReadSaveHeaders has to fill them beforehand, and again after a file changes, because
// SaveSlotMenu reads no files. Each pass updates the chosen row, draws panel and texts off-screen,
// runs the menu and copies the result to the primary surface. A click on a row only moves the
// choice kept in Ui.saveSlotRow; OK is what returns it.
constexpr int PanelWidth = 520;
constexpr int PanelHeight = 400;
constexpr int RowHeight = 48;
constexpr int RowLeft = 166;
constexpr int RowRight = 486;
// Row 0 spans 42 to 72 below the panel's top and row 6 spans 330 to 360, with 18 pixels between
// rows that belong to none.
constexpr int RowTop = 42;
constexpr int RowBox = 30;
constexpr uint8_t RowOutline = 50;

SaveHeader EmptyHeader() {
    SaveHeader header{};
    // DrawTexts recognises an empty slot by this -1, not by the dashes in the text.
    header.nation = -1;
    std::strcpy(header.text, "---------");
    return header;
}

void ChooseRow(int a, int b) {
    if (!MouseDown) return;
    for (int row = 0; row < SaveSlotCount; ++row) {
        const int top = b + RowTop + RowHeight * row;
        const bool inside = MouseX > a + RowLeft && MouseX < a + RowRight && MouseY > top && MouseY < top + RowBox;
        // The button may stay down over many passes; the sound plays only when the row changes.
        if (inside && row != Ui.saveSlotRow) {
            Ui.saveSlotRow = row;
            PlayEffect(EF_TITLEBUTTON, SoundVolume, 0, 0);
        }
    }
}

void DrawPanel(int a, int b) {
    if (!LockSurface(lpDDSOff2.get())) return;
    PutImageFast(0, 0, ScreenWidth, ScreenHeight, ScreenSave);
    if (!SaveImage.pixels.empty())
        PutImageFast(a, b, SaveImage.header.width, SaveImage.header.height, SaveImage.pixels);
    const int top = b + RowTop + RowHeight * Ui.saveSlotRow;
    DrawRectangle(a + RowLeft, top, a + RowRight, top + RowBox, RowOutline);
    UnlockSurface(lpDDSOff2.get());
}

// The stage within its campaign and the campaign's name; false when the
// surface gives no device context.
bool DrawTexts(int a, int b) {
    SurfaceDC dc(lpDDSOff2.get());
    if (!dc.Valid()) return false;
    dc.SelectFont(GameFont::Bold14);
    dc.SetTextColor(os::Rgb(0xFF, 0xFF, 0xFF));
    for (int row = 0; row < SaveSlotCount; ++row) {
        const SaveHeader& header = SaveHeaders[row];
        const int y = b + 49 + RowHeight * row;
        dc.TextOut(a + 176, y, std::to_string(row + 1) + ".");
        if (header.nation == -1) {
            dc.TextOut(a + 196, y, LabelText(1532));
            continue;
        }
        const int stage = header.stage;
        // Stages 1 to 13 are shown as they are under label 1528. From 14 on the count restarts
        // under label 1529, so stage 20 shows as 7.
        dc.TextOut(a + 196, y, std::to_string(stage >= 14 ? stage - 13 : stage));
        if (stage <= 0) {
            dc.TextOut(a + 216, y, "----");
        } else {
            dc.TextOut(a + 216, y, LabelText(stage <= 13 ? 1528 : 1529));
        }
        // The search is bounded by the field, so a text without a terminator is not read past its
        // end.
        const void* end = std::memchr(header.text, 0, sizeof header.text);
        const size_t length =
            end ? static_cast<size_t>(static_cast<const char*>(end) - header.text) : sizeof header.text;
        dc.TextOut(a + 296, y, std::string_view(header.text, length));
    }
    return true;
}

}  // namespace

void ReadSaveHeaders() {
    for (int slot = 0; slot < SaveSlotCount; ++slot) {
        // What a save killed halfway left beside its slot goes now; a folder
        // of that name stays, and a save into the slot names it.
        os::RemoveStaleTemporary(SaveFilePath(slot));
        const std::vector<uint8_t> bytes = os::ReadFileStart(SaveFilePath(slot), SaveHeaderBytes);
        SaveHeader header = EmptyHeader();
        // Only a complete header replaces the empty one; a short read leaves the slot empty.
        if (bytes.size() == SaveHeaderBytes) std::memcpy(&header, bytes.data(), SaveHeaderBytes);
        header.text[sizeof header.text - 1] = 0;
        SaveHeaders[slot] = header;
    }
}

int ChosenSaveSlot() { return Ui.saveSlotRow; }

int SaveSlotMenu() {
    SetCursorShape(0);
    const int a = (ScreenWidth - PanelWidth) / 2;
    const int b = (ScreenHeight - PanelHeight) / 2;
    MenuItems.count = 0;
    AddMenuItem(0, a + 20, b + 200, 0, LabelText(1531), 1);
    AddMenuItem(1, a + 20, b + 250, 1, LabelText(1530), 1);
    // Before DrawPanel, so the outline is on the new row in the same pass.
    ChooseRow(a, b);
    DrawPanel(a, b);
    // Without a device context the pass ends here: no menu, no copy to the screen, and the caller
    // simply tries again.
    if (!DrawTexts(a, b)) return -1;
    const int clicked = ShowMenu(2);
    // An empty row is returned like a filled one, so a caller that loads has to check the slot
    // itself.
    if (clicked == 0) return Ui.saveSlotRow;
    if (clicked == 1) return -2;
    if (LockSurface(lpDDSOff2.get())) {
        DrawCursor(0);
        UnlockSurface(lpDDSOff2.get());
    }
    if (lpDDSPrimary && lpDDSOff2) lpDDSPrimary->BltFast(0, 0, *lpDDSOff2);
    return -1;
}

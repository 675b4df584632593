// Menu buttons drawn, hit-tested and clicked, the front-end screens built from them, and the title menu.
#include "ui/menu.h"

#include <algorithm>
#include <cstring>

#include "os/message_box.h"
#include "os/window.h"
#include "platform/cursor.h"
#include "platform/device_context.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/fst_image.h"
#include "platform/mouse_queue.h"
#include "platform/sound.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "platform/text_table.h"
#include "platform/title_anim.h"
#include "ui/ui_state.h"

// Draws the buttons in MenuItems, follows the mouse over them, and builds the front screens on top
// of that. A screen sets the count to 0, fills the list with AddMenuItem, paints its background
// and calls ShowMenu once a pass, then maps the index it returns to a result of its own. A press
// is held in Ui between passes, so a click takes at least two of them: one with the button down on
// an item, a later one with it up there.
MenuItemList MenuItems{};

namespace {

// Where a label of at most `room` bytes ends without splitting a character:
// bytes with the high bit set come in pairs.
size_t CutLabel(std::string_view text, size_t room) {
    size_t end = 0;
    while (end < text.size() && text[end] != '\0') {
        size_t width = static_cast<uint8_t>(text[end]) & 0x80 ? 2 : 1;
        // With room for 19 bytes, nine pairs reach 18 and a tenth would need 20, so the cut falls
        // at 18; half a pair at the end of the text is dropped too.
        if (end + width > room || end + width > text.size()) break;
        end += width;
    }
    return end;
}

bool OnItem(const MenuItem& item) {
    // The edges do not count: an item at x 10 is hit from 11 to 137.
    return item.x < MouseX && MouseX < item.x + MenuButtonWidth && item.y < MouseY &&
           MouseY < item.y + MenuButtonHeight;
}

void DrawButton(const MenuItem& item, int style, int shift) {
    constexpr int w = MenuButtonWidth, h = MenuButtonHeight, d = MenuButtonShadow;
    // The shadow ignores `shift`, so a pressed face slides toward a shadow that stays put.
    FillRectangle(item.x + d, item.y + h, item.x + w + d - 1, item.y + h + d, 0);
    FillRectangle(item.x + w, item.y + d, item.x + w + d - 1, item.y + h + d, 0);
    int first = style == 1 ? 44 : 40;
    for (int part = 0; part < 4; ++part) {
        std::optional<SpriteFrame> f = GetFrame(SPR_DEFAULT1, first + part);
        if (!f) continue;
        // Raw pixel blocks, not run-length frames.
        PutImageFast(item.x + 32 * part + shift, item.y + shift, f->width, f->height, f->bytes);
    }
}

void DrawDisabled(const MenuItem& item, int shift) {
    std::optional<SpriteFrame> f = GetFrame(SPR_DEFAULT1, 25);
    if (!f) return;
    for (int part = 0; part < 4; ++part)
        DrawSprite(item.x + 32 * part + shift, item.y + shift, f->width, f->height, f->bytes);
}

void DrawLabel(SurfaceDC& dc, const MenuItem& item, int shift) {
    const std::string_view label = FieldText(item.label);
    dc.SelectFont(GameFont::Bold15);
    os::TextSize size = dc.TextExtent(label);
    int x = item.x + (MenuButtonWidth - size.cx) / 2 + shift;
    int y = item.y + (MenuButtonHeight - size.cy) / 2 + shift;
    dc.SetTextColor(os::Rgb(0, 0, 0));
    dc.TextOut(x + 3, y + 3, label);
    dc.SetTextColor(os::Rgb(0xC8, 0xC8, 0xC8));
    dc.TextOut(x, y, label);
}

}  // namespace

void DrawScreenImage() {
    const FstImage& image = ScreenImage;
    int w = std::min<int>(image.header.width, ScreenWidth);
    int h = std::min<int>(image.header.height, ScreenHeight);
    if (image.pixels.empty() || w <= 0 || h <= 0) return;
    // Rows lie header.width bytes apart. When the whole width fits, one block copy will do; a
    // 1024-wide picture on an 800-wide screen needs each row taken alone, row 2 starting at byte
    // 2048.
    if (w == image.header.width) {
        PutImageFast(0, 0, w, h, image.pixels);
        return;
    }
    for (int row = 0; row < h; ++row)
        PutImageFast(0, row, w, 1, std::span(image.pixels).subspan(static_cast<size_t>(row) * image.header.width));
}

void AddMenuItem(int index, int x, int y, int id, std::string_view label, int enabled) {
    if (index < 0 || index >= MenuItemCapacity) return;
    MenuItem& item = MenuItems.items[index];
    // The empty label initialiser zeroes all 20 bytes, so a cut of at most 19 leaves the text
    // terminated.
    item = MenuItem{x, y, id, enabled, {}};
    std::memcpy(item.label, label.data(), CutLabel(label, sizeof item.label - 1));
    MenuItems.count = std::max(MenuItems.count, index + 1);
}

void ResetMenuPress() {
    Ui.pressedItem = -1;
    Ui.released = false;
}

int ShowMenu(int style) {
    int count = std::clamp(MenuItems.count, 0, MenuItemCapacity);
    for (int i = 0; i < count; ++i) {
        const MenuItem& item = MenuItems.items[i];
        bool pressed = false;
        if (item.enabled) {
            if (OnItem(item)) {
                // Sliding onto an item with the button held presses it as well, wherever the
                // button went down.
                if (MouseDown) {
                    Ui.pressedItem = i;
                    Ui.released = false;
                    pressed = true;
                } else if (Ui.pressedItem == i) {
                    Ui.released = true;
                }
            } else if (Ui.pressedItem == i) {
                // Sliding off forgets the press, so letting go elsewhere clicks nothing.
                Ui.pressedItem = -1;
            }
        }
        int shift = pressed ? MenuButtonPressShift : 0;
        // DirectDraw gives out no DC while a surface is locked, so the face, the text and the
        // disabled overlay each take the surface in turn.
        if (LockSurface(lpDDSOff2.get())) {
            DrawButton(item, style, shift);
            UnlockSurface(lpDDSOff2.get());
        } else {
            ErrorBox(MainWnd.get(), "0000 SHowMEnu()");
        }
        {
            SurfaceDC dc(lpDDSOff2.get());
            if (dc.Valid())
                DrawLabel(dc, item, shift);
            else
                ErrorBoxF("ShowMenu()", "%s", "lpDDSOff2에서 dc를 구할 수 없습니다.");
        }
        // Last, so that the overlay goes over the label too.
        if (!item.enabled && LockSurface(lpDDSOff2.get())) {
            DrawDisabled(item, shift);
            UnlockSurface(lpDDSOff2.get());
        }
    }
    if (!Ui.released || Ui.pressedItem < 0) return -1;
    int clicked = Ui.pressedItem;
    PlayEffect(EF_TITLEBUTTON, SoundVolume, 0, 0);
    // Without this the next pass could still find the item released and report the same click
    // again.
    ResetMenuPress();
    return clicked;
}

void DrawTitleAnim() {
    const TitleAnim& anim = TitleAnimation;
    if (anim.header.frameCount < 1 || anim.index.empty()) return;
    DrawTitleAnimFrame(anim, Ui.titleAnimFrame, 0, 80);
    // One step a call, so the speed follows the pass rate; with 30 frames, 29 is followed by 0.
    Ui.titleAnimFrame = (Ui.titleAnimFrame + 1) % anim.header.frameCount;
}

int FrontScreen(std::span<const int> labels, const FrontScreenBoxes& boxes, void (*overlay)()) {
    SetCursorShape(1);
    MenuItems.count = 0;
    const int count = std::min(static_cast<int>(labels.size()), MenuItemCapacity);
    for (int i = 0; i < count; ++i) AddMenuItem(i, 10, 290 + 36 * i, i, LabelText(labels[i]), 1);

    if (LockSurface(lpDDSOff2.get())) {
        DrawScreenImage();
        UnlockSurface(lpDDSOff2.get());
    } else {
        os::MessageBox(boxes.picture, "Error");
    }
    os::GetCursorPos(MouseX, MouseY);
    if (LockSurface(lpDDSOff2.get())) {
        DrawTitleAnim();
        UnlockSurface(lpDDSOff2.get());
    } else {
        os::MessageBox(boxes.animation, "Error");
    }
    const int clicked = ShowMenu(1);
    // Runs with the surface unlocked, as DrawVersionText needs for its DC, and before the cursor,
    // which stays on top.
    if (overlay) overlay();
    if (LockSurface(lpDDSOff2.get())) {
        DrawCursor(0);
        UnlockSurface(lpDDSOff2.get());
    }
    if (lpDDSPrimary && lpDDSOff2) lpDDSPrimary->BltFast(0, 0, *lpDDSOff2);
    return clicked;
}

int TitleMenuChoice(int clicked) {
    // In the order of TitleMenu's labels: index 1, label 1518, gives 35, while a ShowMenu result
    // of -1 ends as 255.
    static constexpr std::array<int, 5> results{12, 35, 20, 30, 25};
    return clicked >= 0 && clicked < static_cast<int>(results.size()) ? results[static_cast<size_t>(clicked)] : 255;
}

namespace {

void DrawVersionText() {
    SurfaceDC dc(lpDDSOff2.get());
    if (!dc.Valid()) return;
    dc.SelectFont(GameFont::Bold14);
    dc.SetTextColor(os::Rgb(255, 255, 0));
    dc.TextOut(ScreenWidth - 100, 5, "V1.0E");
}

}  // namespace

int TitleMenu() {
    static constexpr std::array<int, 5> labels{1516, 1518, 1519, 1520, 1521};
    return TitleMenuChoice(FrontScreen(labels, {"15486", "175486"}, DrawVersionText));
}

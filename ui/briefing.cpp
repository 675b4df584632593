// The briefing screen: the text wrapped and drawn once, the title, and the text rising through the band until OK.
#include "ui/briefing.h"

#include <algorithm>
#include <new>

#include "os/clock.h"
#include "os/message_box.h"
#include "os/window.h"
#include "platform/cursor.h"
#include "platform/device_context.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/mouse_queue.h"
#include "platform/text_table.h"
#include "ui/menu.h"
#include "ui/ui_state.h"
#include "world/record/stage.h"

namespace {

// Prepares the briefing text once as an image in memory, then copies a moving slice of it over the
// picture on each scroll step. SetBriefing must run first: it wraps the text, draws it on
// lpDDSOff2 and reads the pixels back into Ui.briefing. ShowBriefing is then called repeatedly; it
// redraws the picture, title and button on that same surface, checks for the end and, when a step
// is due, advances the scroll and shows the result. FreeBriefing releases the image afterwards.
constexpr int OkLabelCell = 1531;
constexpr uint8_t TextKey = 1;  // the text image's background, left out when it is drawn

// The end of the whole characters from `start` that fit in `room` bytes
// (bytes with the high bit set come in pairs); at least one character, so
// that a line always moves the text on.
size_t WholeCharactersEnd(std::string_view text, size_t start, size_t room) {
    size_t end = start;
    while (end < text.size()) {
        const size_t width = static_cast<uint8_t>(text[end]) & 0x80 ? 2 : 1;
        // With room for 53 bytes, a pair starting after 52 would need 54, so the line ends at 52
        // and the pair moves on whole.
        if (end + width - start > room) {
            // Even the first character is too wide: it is taken anyway, capped at the text's end
            // in case a lead byte has no partner.
            if (end == start) end = std::min(text.size(), start + width);
            break;
        }
        end += width;
    }
    return end;
}

void DrawLines(const std::vector<std::string>& lines, int imageHeight) {
    SurfaceDC dc(lpDDSOff2.get());
    if (!dc.Valid()) {
        os::MessageBox("5432908", "23197");
        return;
    }
    dc.SelectFont(GameFont::Bold14);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int y = BriefingLineTop + BriefingLineHeight * static_cast<int>(i);
        // Lines start at rows 10, 35, 60 and so on; those starting below the image are dropped.
        if (y >= imageHeight) break;
        // The shadow goes first, one pixel right and down, so that the text covers it where they
        // overlap.
        dc.SetTextColor(BriefingShadowColour);
        dc.TextOut(1, y + 1, lines[i]);
        dc.SetTextColor(BriefingTextColour);
        dc.TextOut(0, y, lines[i]);
    }
}

// Needed on every pass, because ShowBriefing repaints the whole picture and wipes the previous
// title.
void DrawTitle() {
    SurfaceDC dc(lpDDSOff2.get());
    if (!dc.Valid()) {
        os::MessageBox("12740", "54378");
        return;
    }
    const std::string_view title = StageTitleText(CurStage);
    dc.SelectFont(GameFont::Bold14);
    dc.SetTextColor(BriefingShadowColour);
    dc.TextOut(BriefingTitleX + 2, BriefingTitleY + 2, title);
    dc.SetTextColor(BriefingTitleColour);
    dc.TextOut(BriefingTitleX, BriefingTitleY, title);
}

void DrawText(const BriefingState& s, int top) {
    const int rows = s.revealed - s.firstRow;
    const int x = BriefingColumnX(CurStage);
    // There are no rows once the text has left the band, and no image if its allocation failed.
    if (rows <= 0 || s.textImage.empty()) return;
    PutImageKeyed(0, s.firstRow, s.imageWidth - x, rows, s.imageWidth, x, top, s.textImage);
}

}  // namespace

int StepBriefingScroll(BriefingState& s) {
    // Tested before the row counter moves, so the step that completes the band does not scroll
    // yet. The first step reveals 1 row at 379; the 270th reveals the last at 380 - 270 = 110, the
    // band's top. From the next step on, both counters advance together and 270 rows stay shown.
    const bool bandFull = s.revealed >= BriefingBandRows;
    // Once the text has left the band nothing is drawn, so the first row
    // stops where the revealed rows end.
    if (bandFull) s.firstRow = std::min(s.firstRow + 1, s.revealed);
    // When this stops, firstRow keeps advancing, so the slice shrinks at the top of the band until
    // nothing is left.
    if (s.revealed < s.imageHeight - 1) ++s.revealed;
    return bandFull ? BriefingBandTop : BriefingBandBottom - (s.revealed - s.firstRow);
}

std::vector<std::string> WrapBriefingText(std::string_view text, int pixelsPerChar) {
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    const int step = std::max(1, pixelsPerChar);
    // With 10 pixels a byte this is 530 / 10 = 53 bytes.
    const size_t room = static_cast<size_t>(std::max(1, BriefingColumnPixels / step));
    std::vector<std::string> lines;
    size_t lineStart = 0;
    size_t lastSpace = std::string_view::npos;
    int width = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') lastSpace = i;
        width += step;
        ++i;
        // Passed on the 54th byte, at 540 pixels. If a space follows that byte, the line keeps all
        // 54; otherwise it goes back to an earlier break.
        if (width <= BriefingColumnPixels) continue;
        size_t next;
        if (i < text.size() && text[i] == ' ')
            next = i;
        else if (lastSpace != std::string_view::npos && lastSpace > lineStart)
            next = lastSpace;  // the space starts the next line
        else
            next = WholeCharactersEnd(text, lineStart, room);  // a word wider than the column
        lines.emplace_back(text.substr(lineStart, next - lineStart));
        // Scanning restarts at the break, so bytes already read past it are counted again for the
        // new line. A carried space sits at lineStart, and the test above ignores it as a break;
        // using it would give an empty line and no progress.
        lineStart = i = next;
        lastSpace = std::string_view::npos;
        width = 0;
    }
    // The rest is added even when empty, so an empty text still gives one line.
    lines.emplace_back(text.substr(lineStart));
    return lines;
}

void SetBriefing() {
    BriefingState& s = Ui.briefing;
    s = BriefingState{};
    s.imageWidth = ScreenWidth;
    s.imageHeight = ScreenHeight;
    try {
        s.textImage.assign(static_cast<size_t>(s.imageWidth) * s.imageHeight, TextKey);
    } catch (const std::bad_alloc&) {
        os::MessageBox("out of memory:TextImageBuffer", "Error");
    }
    // The surface gets the key colour first, so that the pixels the text leaves untouched are
    // skipped when the image is drawn. It is unlocked again before DrawLines takes a device
    // context on it.
    if (LockSurface(lpDDSOff2.get())) {
        FillScreen(TextKey);
        UnlockSurface(lpDDSOff2.get());
    }
    s.lines = WrapBriefingText(BriefingText(CurStage), BriefingCharPixels);
    DrawLines(s.lines, s.imageHeight);
    if (!s.textImage.empty() && LockSurface(lpDDSOff2.get())) {
        GetImage(0, 0, s.imageWidth, s.imageHeight, s.textImage);
        UnlockSurface(lpDDSOff2.get());
    }
}

int ShowBriefing() {
    BriefingState& s = Ui.briefing;
    SetCursorShape(1);
    MenuItems.count = 0;
    AddMenuItem(0, ScreenWidth - BriefingOkFromRight, ScreenHeight - BriefingOkFromBottom, 0, LabelText(OkLabelCell),
                1);
    if (LockSurface(lpDDSOff2.get())) {
        DrawScreenImage();
        UnlockSurface(lpDDSOff2.get());
    }
    DrawTitle();
    const int clicked = ShowMenu(1);
    const int result = clicked == 0 || os::GetAsyncKeyState(os::vk::Return) ? 1 : -1;

    const uint32_t now = os::TimeGetTime();
    // Between steps the pass ends here without presenting, but a click or Enter has already been
    // read. The unsigned difference stays right when the clock wraps. A late pass still moves the
    // text by one row only.
    if (s.stepped && now - s.lastStep < static_cast<uint32_t>(BriefingStepMs)) return result;
    s.stepped = true;
    s.lastStep = now;
    const int top = StepBriefingScroll(s);
    os::GetCursorPos(MouseX, MouseY);
    if (LockSurface(lpDDSOff2.get())) {
        DrawText(s, top);
        DrawCursor(0);
        UnlockSurface(lpDDSOff2.get());
    }
    if (lpDDSPrimary && lpDDSOff2) lpDDSPrimary->BltFast(0, 0, *lpDDSOff2);
    return result;
}

void FreeBriefing() {
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(Ui.briefing.textImage);
    Ui.briefing.lines.clear();
}

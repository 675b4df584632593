// The staff roll: its lines, rising over the staff picture one pixel every 30 ms, kept to the clock.
#include "ui/staff_roll.h"

#include <algorithm>

#include "os/clock.h"
#include "os/gdi_text.h"
#include "os/window.h"
#include "platform/cursor.h"
#include "platform/device_context.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/mouse_queue.h"
#include "ui/menu.h"
#include "ui/ui_state.h"

const std::array<std::string_view, 34> StaffRollLines{
    "토반",
    "두 나라의 전쟁",
    "",
    "만든 사람들",
    "",
    "총괄",
    "토반 제작팀",
    "",
    "기획과 작전 설계",
    "토반 제작팀 기획부",
    "",
    "프로그램",
    "토반 제작팀 개발부",
    "",
    "그림과 움직임",
    "토반 제작팀 미술부",
    "",
    "소리와 음악",
    "토반 제작팀 음향부",
    "",
    "지도",
    "토반 제작팀 지도부",
    "",
    "시험과 균형",
    "토반 제작팀 시험부",
    "",
    "도와주신 분들",
    "함께 싸워 주신 모든 장군님",
    "",
    "",
    "끝까지 함께해 주셔서 고맙습니다.",
    "",
    "",
    "*",
};

namespace {

constexpr int TextX = 50;

// Far enough up that every line has left the screen.
int LowestTop(size_t lines) { return -StaffRollLineHeight * static_cast<int>(lines + 1); }

// A pixel each time more than 30 ms have passed since the last one, counted
// from when it was due, so the roll keeps its pace however often the screen
// is drawn.
void Move(StaffRollState& s, uint32_t now) {
    if (!s.stepped) {
        s.stepped = true;
        s.lastStep = now;
        return;
    }
    const uint32_t passed = now - s.lastStep;
    if (passed <= static_cast<uint32_t>(StaffRollStepMs)) return;
    const uint32_t steps = (passed - 1) / StaffRollStepMs;
    s.lastStep += steps * StaffRollStepMs;
    const int64_t top = int64_t{s.top} - steps;
    s.top = static_cast<int>(std::max<int64_t>(top, LowestTop(s.lines.size())));
}

void DrawLines(const StaffRollState& s) {
    SurfaceDC dc(lpDDSOff2.get());
    if (!dc.Valid()) return;
    dc.SelectFont(GameFont::Bold14);
    for (size_t k = 0; k < s.lines.size(); ++k) {
        const int y = s.top + StaffRollLineHeight * static_cast<int>(k);
        if (y < -StaffRollLineHeight || y >= ScreenHeight) continue;
        dc.SetTextColor(os::Rgb(0, 0, 0));
        dc.TextOut(TextX + 3, y + 2, s.lines[k]);
        dc.SetTextColor(os::Rgb(255, 255, 0));
        dc.TextOut(TextX, y, s.lines[k]);
    }
}

}  // namespace

void InitStaffRoll() {
    StaffRollState& s = Ui.staffRoll;
    s = StaffRollState{};
    for (std::string_view line : StaffRollLines) {
        if (line == "*") break;
        s.lines.push_back(os::Utf8ToCp949(line));
    }
}

int StaffRoll() {
    StaffRollState& s = Ui.staffRoll;
    SetCursorShape(0);
    Move(s, os::TimeGetTime());
    if (LockSurface(lpDDSOff2.get())) {
        DrawScreenImage();
        UnlockSurface(lpDDSOff2.get());
    }
    DrawLines(s);
    os::GetCursorPos(MouseX, MouseY);
    if (LockSurface(lpDDSOff2.get())) {
        DrawCursor(0);
        UnlockSurface(lpDDSOff2.get());
    }
    if (lpDDSPrimary && lpDDSOff2) lpDDSPrimary->BltFast(0, 0, *lpDDSOff2);
    return os::GetAsyncKeyState(os::vk::Return) ? 1 : 0;
}

// The result screen: players sorted by score, their numbers and bars counting up, its music and closing sound.
#include "ui/result_screen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "os/message_box.h"
#include "os/window.h"
#include "platform/cursor.h"
#include "platform/device_context.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/fst_image.h"
#include "platform/mouse_queue.h"
#include "platform/palette.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/text_table.h"
#include "ui/menu.h"
#include "ui/ui_state.h"

namespace {

// Builds each frame in the off-screen surface: picture, texts, menu, bars, cursor, then a copy to
// the primary surface. InitResult must run on entry, since it loads the picture and sounds and
// clears Ui.result. The first ShowResult pass then sorts the statistics and copies them into the
// columns, and later passes work from those copies alone. Texts are drawn before the counters
// advance, so the numbers trail the bars by one pass. Leaving releases the sounds and the picture,
// so another visit has to start with InitResult again.
constexpr std::array<int, ResultRows> NumberRows = {133, 201, 269, 337, 405};
constexpr std::array<int, ResultRows> BarBottoms = {130, 198, 266, 334, 402};
constexpr int BarHeight = 50;
constexpr int CountedRows = 4;  // the score does not hold the closing sound back
constexpr int OkLabelCell = 1531;

// The middle of a column: the bar of column 0 runs from 186 to 206, its centre is 196.
int ColumnX(int c) { return 196 + 64 * c; }

// A slot of 0 means no sound. A failed load leaves it at 0, so the screen goes on silently after
// the message.
void LoadSound(int& slot, const char* file, const char* failure, int play, int loop) {
    slot = LoadWave(DataFile(std::string("effect\\") + file));
    if (slot == 0) {
        os::MessageBox(failure, "Error");
        return;
    }
    if (play) PlayWave(slot, loop);
}

// Zeroing the slot makes a repeated call do nothing; the counting sound is released when counting
// ends and again on leaving.
void Release(int& slot) {
    if (slot == 0) return;
    StopWave(slot);
    ReleaseWave(slot);
    slot = 0;
}

// Players 1-7 by score, best first; equal scores keep their order, and
// everything of a player moves with its score.
void SortByScore(GameStats& stats, std::array<int64_t, 8>& score) {
    // Six passes over the six neighbouring pairs are enough for seven entries. Index 0 takes no
    // part.
    for (int pass = 1; pass < 7; ++pass)
        for (int i = 1; i < 7; ++i) {
            if (score[i] >= score[i + 1]) continue;
            std::swap(score[i], score[i + 1]);
            std::swap(stats.name[i], stats.name[i + 1]);
            std::swap(stats.colour[i], stats.colour[i + 1]);
            std::swap(stats.produced[i], stats.produced[i + 1]);
            std::swap(stats.lost[i], stats.lost[i + 1]);
            std::swap(stats.kills[i], stats.kills[i + 1]);
            std::swap(stats.harvested[i], stats.harvested[i + 1]);
        }
}

// Runs once per visit because it reorders `stats` in place. The scores have to be worked out
// first, as they are the sort key.
void FirstPass(GameStats& stats) {
    ResultScreenState& s = Ui.result;
    std::array<int64_t, 8> score{};
    for (int p = 0; p < 8; ++p)
        score[p] = ResultScore(stats.produced[p], stats.lost[p], stats.kills[p], stats.harvested[p]);
    for (int p = 0; p < 8; ++p) {
        const std::array<int64_t, ResultRows> values = {stats.produced[p], stats.lost[p], stats.kills[p],
                                                        stats.harvested[p], score[p]};
        // Player 0 counts towards the maxima though it gets no column, so the longest bar shown
        // can stay below full height.
        for (int r = 0; r < ResultRows; ++r) s.maximum[r] = p == 0 ? values[r] : std::max(s.maximum[r], values[r]);
    }
    SortByScore(stats, score);
    for (int c = 0; c < ResultColumns; ++c) {
        const int p = c + 1;
        ResultScreenState::Column& column = s.columns[c];
        // The source name must not be longer than the column's 32 characters; the last one is
        // overwritten with the terminator.
        std::copy(std::begin(stats.name[p]), std::end(stats.name[p]), column.name.begin());
        column.name.back() = '\0';
        column.colour = stats.colour[p];
        column.target = {stats.produced[p], stats.lost[p], stats.kills[p], stats.harvested[p], score[p]};
        // Only a player who made anything is shown.
        column.shown = column.name[0] != '\0' && stats.produced[p] > 0;
    }
    s.firstPassDone = true;
}

void DrawCentred(SurfaceDC& dc, int x, int y, std::string_view text) {
    dc.TextOut(x - dc.TextExtent(text).cx / 2, y, text);
}

void DrawTexts() {
    SurfaceDC dc(lpDDSOff2.get());
    if (!dc.Valid()) return;
    dc.SelectFont(GameFont::Bold14);
    // The dark layer goes down first for all columns, then the light one over it; names are
    // shifted by two pixels between the layers.
    for (int layer = 0; layer < 2; ++layer) {
        for (int c = 0; c < ResultColumns; ++c) {
            const ResultScreenState::Column& column = Ui.result.columns[c];
            if (!column.shown) continue;
            // Set again for each column, because the score row of the column before leaves yellow
            // selected.
            dc.SetTextColor(layer == 0 ? os::Rgb(0x0A, 0x0A, 0x0A) : os::Rgb(0xE6, 0xE6, 0xE6));
            DrawCentred(dc, ColumnX(c) + 2, layer == 0 ? 62 : 60, FieldText(column.name));
            for (int r = 0; r < ResultRows; ++r) {
                if (layer == 1 && r == ResultRows - 1) dc.SetTextColor(os::Rgb(0xE6, 0xE6, 0x00));
                DrawCentred(dc, ColumnX(c), NumberRows[r], std::to_string(column.shownValue[r]));
            }
        }
    }
}

// One pass of counting and the bars. Counting stops at the target, and a
// quantity is done when every shown player has reached it.
void CountAndDrawBars() {
    ResultScreenState& s = Ui.result;
    for (int r = 0; r < ResultRows; ++r) {
        const int64_t max = s.maximum[r];
        // One step serves all columns, so smaller values finish earlier. A maximum of 1234 gives
        // step 24 and 52 passes; below 50 the step is 1, as the division would give 0 and counting
        // would never end.
        const int64_t step = max >= 50 ? max / 50 : 1;
        bool all = true;
        for (int c = 0; c < ResultColumns; ++c) {
            ResultScreenState::Column& column = s.columns[c];
            if (!column.shown) continue;
            int64_t& shown = column.shownValue[r];
            if (shown < column.target[r]) shown = std::min(shown + step, column.target[r]);
            // Hidden columns are skipped, so with none shown the row is done at once. A target of
            // zero or less also counts as reached, and the number stays at 0.
            all = all && shown >= column.target[r];
            int64_t height = 0;
            // With a maximum of 1234, a count of 617 gives 617 * 50 / 1234 = 25 pixels, while 24
            // rounds down to 0 and draws no bar.
            if (max > 0) height = shown >= max ? BarHeight : std::min<int64_t>(shown * BarHeight / max, BarHeight);
            const int left = 186 + 64 * c, right = 206 + 64 * c, bottom = BarBottoms[r];
            if (height > 0) FillRectangle(left, bottom - static_cast<int>(height), right, bottom, column.colour);
            DrawRectangle(left, bottom - 51, right, bottom, 19);
        }
        s.done[r] = all;
    }
}

bool LeaveKeyDown() {
    return os::GetAsyncKeyState(os::vk::Space) || os::GetAsyncKeyState(os::vk::Return) ||
           os::GetAsyncKeyState(os::vk::Escape);
}

}  // namespace

// Harvested 2550, 3 kills and 10 produced with none lost give 25 + 30 + 1000 = 1055. One loss
// makes 9 / 10 = 0, leaving 55. Losses can exceed production: 25 lost of 10 gives -15 / 10 = -1,
// which takes 1000 off.
int64_t ResultScore(int32_t produced, int32_t lost, int32_t kills, int32_t harvested) {
    int64_t score = int64_t{harvested} / 100 + 10 * int64_t{kills};
    if (produced != 0) score += 1000 * ((int64_t{produced} - lost) / produced);
    return score;
}

void InitResult() {
    SetGamePalette();
    if (!LoadFst(&ScreenImage, DataFile("fst\\Result.fst").c_str())) os::MessageBox("main:02051", "Error");
    ResultScreenState& s = Ui.result;
    if (s.countWave != 0) os::MessageBox("effect Not load:resultEffect", "Error");
    if (s.musicWave != 0) os::MessageBox("effect Not load:resultSound", "Error");
    // The sounds must be released before the state is reset, since the reset zeroes the slots and
    // their handles would be lost.
    Release(s.musicWave);
    Release(s.countWave);
    Release(s.closingWave);
    s = ResultScreenState{};
    LoadSound(s.musicWave, "resultmusic.wav", "effect load error:resultmusic", 1, 0);
    LoadSound(s.countWave, "result.wav", "effect load error:result", 1, 1);
    // Only loaded here; ShowResult starts it when counting is over.
    LoadSound(s.closingWave, "resulte.wav", "effect load error:resultEffecteE", 0, 0);
}

int ShowResult(GameStats& stats) {
    SetCursorShape(0);
    MenuItems.count = 0;
    AddMenuItem(0, 500, 430, 0, LabelText(OkLabelCell), 1);
    if (LockSurface(lpDDSOff2.get())) {
        const FstImage& picture = ScreenImage;
        // A missing or too small picture is skipped, and the rest of the pass still runs.
        if (!picture.pixels.empty() && picture.header.width >= 640 && picture.header.height >= 480)
            PutImageFast(0, 0, 640, 480, picture.pixels);
        UnlockSurface(lpDDSOff2.get());
    } else {
        os::MessageBox("15486", "Error");
    }
    if (!Ui.result.firstPassDone) FirstPass(stats);
    DrawTexts();
    const int clicked = ShowMenu(2);
    if (LockSurface(lpDDSOff2.get())) {
        CountAndDrawBars();
        UnlockSurface(lpDDSOff2.get());
    }
    const int result = clicked == 0 || LeaveKeyDown() ? 0 : -1;
    os::GetCursorPos(MouseX, MouseY);
    if (LockSurface(lpDDSOff2.get())) {
        DrawCursor(0);
        UnlockSurface(lpDDSOff2.get());
    }
    if (lpDDSPrimary && lpDDSOff2) lpDDSPrimary->BltFast(0, 0, *lpDDSOff2);

    ResultScreenState& s = Ui.result;
    const bool counted = std::all_of(s.done.begin(), s.done.begin() + CountedRows, [](bool d) { return d; });
    // closingPlayed is set even when the closing sound failed to load, so this step happens once
    // per visit.
    if (counted && !s.closingPlayed) {
        Release(s.countWave);
        if (s.closingWave != 0) PlayWave(s.closingWave, 0);
        s.closingPlayed = true;
    }
    if (result == 0) {
        Release(s.musicWave);
        Release(s.countWave);
        Release(s.closingWave);
        FreeFst(&ScreenImage);
    }
    return result;
}

// The options dialog: gauges and check boxes over working copies, OK making them the settings, Cancel dropping them.
#include "ui/options_dialog.h"

#include <cstdlib>

#include "os/clock.h"
#include "os/message_box.h"
#include "os/messages.h"
#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/fst_image.h"
#include "platform/mouse_queue.h"
#include "platform/music.h"
#include "platform/paths.h"
#include "platform/screenshot.h"
#include "platform/sound.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "platform/text_table.h"
#include "ui/in_game_menu.h"
#include "ui/menu.h"
#include "ui/ui_state.h"
#include "world/record/game_options.h"
#include "world/record/net_game.h"

namespace {

// Runs the options dialog one pass at a time on the copies in Ui.options, which it expects to be
// filled beforehand. A pass draws the saved picture and the panel, builds short-lived gauges and
// check boxes from the copies, lets them react to the mouse and draw themselves, and stores their
// values back. ShowMenu then handles the two buttons: item 0 commits the copies to the settings,
// item 1 leaves the settings alone, and both end the dialog. CurrentOptionValues is the reverse of
// Commit, turning settings into copies.
constexpr int GaugeColour = 136;
constexpr int CheckSize = 32;
constexpr int TickFrame = 162;
constexpr int SpeedMax = 10;
constexpr int VolumeMax = 10;
constexpr int VolumeStep = 10;
constexpr int FastScroll = 2;

bool Inside(int x1, int y1, int x2, int y2) { return x1 < MouseX && MouseX < x2 && y1 < MouseY && MouseY < y2; }

// The left button is down and the last accepted click of a held control lies
// far enough back; both clocks wrap, so the distance is taken both ways.
bool ClickDue(uint32_t now) {
    // A last click at 0xFFFFFFF0 and a `now` of 0x000000C0 differ by 0xD0, 208 ms, so a click just
    // after the wrap still counts.
    return MouseDown != 0 &&
           static_cast<uint32_t>(std::abs(static_cast<int32_t>(now - Ui.lastClickTime))) > OptionRepeatMs;
}

void AcceptClick(uint32_t now) {
    // One stamp serves all the held controls; with the button kept down, a gauge moves just under
    // five steps a second at most.
    Ui.lastClickTime = now;
    PlayEffect(EF_MENUSELECT, SoundVolume, 0, 0);
}

void StartGameMusic() {
    PlayGameMusic();
    // This flag also stands for "the music is playing": Commit and CurrentOptionValues both read
    // it that way.
    SkipCdNotify = 0;
}

void StopGameMusic() {
    StopCdAudio();
    SkipCdNotify = 1;  // the notice of this stop must not start the track again
}

void Commit(const OptionValues& v) {
    GameSpeed = v.gameSpeed;
    // Hidden in a network game: every machine keeps the one setting.
    if (NetGame != 1) AutoAttackBuildings = v.autoAttack;
    // 7 boxes are stored as 70; CurrentOptionValues divides back, so a setting of 75 would open as
    // 7.
    SoundVolume = v.volume * VolumeStep;
    TooltipOn = v.tooltip;
    // Compared with what plays now, so an OK with the switch untouched does not start the track
    // afresh.
    const bool playing = SkipCdNotify == 0;
    if (v.cdMusic == 1 && !playing) StartGameMusic();
    if (v.cdMusic == 0 && playing) StopGameMusic();
    // Kept, so that music switched off stays off at the next stage start.
    CdMusicOn = v.cdMusic;
    ScrollSpeed = v.scrollSpeed;
}

void DrawBackground(int a, int b) {
    if (!LockSurface(lpDDSOff2.get())) return;
    // Gauges and check boxes draw only their filled state, so this redraw is what makes a removed
    // box or tick vanish.
    PutImageFast(0, 0, ScreenWidth, ScreenHeight, ScreenSave);
    const FstImage& panel = Ui.optionImage;
    if (!panel.pixels.empty()) PutImageFast(a, b, panel.header.width, panel.header.height, panel.pixels);
    UnlockSurface(lpDDSOff2.get());
}

// The widgets built from the working copies, each updated, and the copies
// taken back from them.
void UpdateWidgets(int a, int b) {
    OptionValues& v = Ui.options;
    _Gauge speed(a + 185, b + 70, SpeedMax);
    speed.value = v.gameSpeed;
    speed.Update();
    v.gameSpeed = speed.value;

    _Gauge volume(a + 185, b + 113, VolumeMax);
    volume.value = v.volume;
    volume.Update();
    v.volume = volume.value;

    if (NetGame != 1) {
        _CheckBox autoAttack(a + 155, b + 144);
        autoAttack.checked = v.autoAttack;
        autoAttack.Update();
        v.autoAttack = autoAttack.checked;
    }
    _CheckBox tooltip(a + 279, b + 144);
    tooltip.checked = v.tooltip;
    tooltip.Update();
    v.tooltip = tooltip.checked;

    _CheckBox cdMusic(a + 155, b + 178);
    cdMusic.checked = v.cdMusic;
    cdMusic.Update();
    v.cdMusic = cdMusic.checked;

    _CheckBox scroll(a + 279, b + 178);
    // The check box toggles between 0 and 1 while the setting is 1 or 2, so it is translated on
    // the way in and out.
    scroll.checked = v.scrollSpeed == FastScroll;
    scroll.Update();
    v.scrollSpeed = scroll.checked ? FastScroll : 1;

    // Heard at once, whether OK or Cancel follows.
    SetAllWaveVolume(v.volume * VolumeStep);
}

void Present() {
    if (os::GetAsyncKeyState(os::vk::PrintScreen)) SaveScreenshot();
    if (LockSurface(lpDDSOff2.get())) {
        DrawCursor(0);
        UnlockSurface(lpDDSOff2.get());
    }
    if (lpDDSPrimary && lpDDSOff2) lpDDSPrimary->BltFast(0, 0, *lpDDSOff2);
}

}  // namespace

OptionValues CurrentOptionValues() {
    OptionValues v;
    v.gameSpeed = GameSpeed;
    v.autoAttack = AutoAttackBuildings;
    v.volume = SoundVolume / VolumeStep;
    v.tooltip = TooltipOn;
    v.cdMusic = SkipCdNotify == 0 ? 1 : 0;
    v.scrollSpeed = ScrollSpeed;
    return v;
}

_Gauge::_Gauge(int atX, int atY, int boxes) : x(atX), y(atY), max(boxes) {}

void _Gauge::Update() {
    const uint32_t now = os::TimeGetTime();
    if (ClickDue(now)) {
        // Each box takes 12 + 3 pixels, so ten of them put the plus button 150 pixels right of
        // `x`.
        const int plusX = x + (boxWidth + gap) * max;
        // At a limit the click is not accepted: no sound, no time stamp, and a `value` that began
        // within 0 to `max` stays there.
        if (Inside(x - buttonWidth, y, x - 1, y + boxHeight) && value > 0) {
            AcceptClick(now);
            --value;
        } else if (Inside(plusX, y, plusX + buttonWidth, y + boxHeight) && value < max) {
            AcceptClick(now);
            ++value;
        }
    }
    if (!LockSurface(lpDDSOff2.get())) return;
    // The second test keeps a value above `max` from filling past the row.
    for (int i = 0; i < value && i < max; ++i) {
        const int left = x + (boxWidth + gap) * i;
        FillRectangle(left + 1, y + 1, left + boxWidth - 1, y + boxHeight - 1, GaugeColour);
    }
    UnlockSurface(lpDDSOff2.get());
}

_CheckBox::_CheckBox(int atX, int atY) : x(atX), y(atY) {}

void _CheckBox::Update() {
    const uint32_t now = os::TimeGetTime();
    if (ClickDue(now) && Inside(x, y, x + CheckSize, y + CheckSize)) {
        AcceptClick(now);
        checked = checked ? 0 : 1;
    }
    if (checked == 0) return;
    const auto tick = GetFrame(SPR_MOUSE, TickFrame);
    if (!tick || !LockSurface(lpDDSOff2.get())) return;
    DrawSprite(x, y, tick->width, tick->height, tick->bytes);
    UnlockSurface(lpDDSOff2.get());
}

void LoadOptionImage() {
    // A picture already held is kept even if NetGame has changed since it was loaded.
    if (!Ui.optionImage.pixels.empty()) return;
    const char* file = NetGame == 1 ? "fst\\option2.fst" : "fst\\option1.fst";
    if (!LoadFst(&Ui.optionImage, DataFile(file).c_str())) os::MessageBox("05424", "422455");
}

void FreeOptionImage() { FreeFst(&Ui.optionImage); }

int OptionDialog() {
    SetCursorShape(0);
    const FstImage& panel = Ui.optionImage;
    // Without the picture the size counts as 0, and the controls are placed from the centre of the
    // screen.
    const int width = panel.pixels.empty() ? 0 : panel.header.width;
    const int height = panel.pixels.empty() ? 0 : panel.header.height;
    const int a = (ScreenWidth - width) / 2;
    const int b = (ScreenHeight - height) / 2;
    MenuItems.count = 0;
    AddMenuItem(0, a + 60, b + 230, 0, LabelText(1531), 1);
    AddMenuItem(1, a + 210, b + 230, 1, LabelText(1530), 1);

    DrawBackground(a, b);
    UpdateCursor();
    // Comes before ShowMenu, so that a change made in this pass is already in the copies if OK
    // commits them below.
    UpdateWidgets(a, b);
    int result = -1;
    switch (ShowMenu(2)) {
        case 0:
            Commit(Ui.options);
            result = 0;
            break;
        case 1: result = 0; break;  // the settings stay as they were
        default: break;
    }
    Present();
    return result;
}

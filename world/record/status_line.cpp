// The in-game message line: a text shown for 100 frames to everyone or the local player, and its reset.
#include "world/record/status_line.h"

#include <algorithm>

#include "platform/display.h"
#include "platform/sound.h"
#include "world/record/record_state.h"
#include "world/record/world.h"

StatusLineState StatusLine;
int PlayerListOn = 0;

namespace {
constexpr int StatusLineFrames = 100;
}

void SetStatusLine(int player, std::string_view text) {
    if (player != 0 && player != World.localPlayer) return;
    const size_t n = std::min(text.size(), StatusLine.text.size() - 1);
    std::copy_n(text.begin(), n, StatusLine.text.begin());
    StatusLine.text[n] = '\0';
    StatusLine.framesLeft = StatusLineFrames;
    PlayEffect(EF_MESSAGE, SoundVolume, 0, 0);
}

void ResetStatusLine() {
    StatusLine = StatusLineState{};
    StatusLine.y = ScreenHeight - 100;
    PlayerListOn = 0;
    WorldRecord.playerListFrames = 0;
}

#include <charconv>
#include <optional>

#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "world/objects/rules.h"

namespace {

constexpr int FirstCharacterFrame = 212;  // + the character code: '0' is frame 260
constexpr int DigitAdvance = 17;
constexpr int DigitSide = 32;

}  // namespace

void DrawNumber(int x, int y, int value) {
    char text[16];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error != std::errc{}) return;
    for (const char* c = text; c != end; ++c, x += DigitAdvance)
        if (std::optional<SpriteFrame> frame = GetFrame(SPR_MOUSE, FirstCharacterFrame + *c))
            DrawSprite(x, y, DigitSide, DigitSide, frame->bytes);
}

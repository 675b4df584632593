// A number drawn for the panels in the digits of the mouse sprites.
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
        if (std::optional<SpriteFrame> frame = GetFrame(SPR_MOUSE, FirstCharacterFrame + *c)) {
            // Digits are drawn 32 x 32 whatever the set says; a frame of
            // another size keeps no stretches for that and is read from its
            // bytes.
            frame->width = frame->height = DigitSide;
            DrawSprite(x, y, *frame);
        }
}

#pragma once
// What the drawing of objects shares with the panels and the kinds that draw
// more than one picture: the owners' colour tables, a picture in them, the
// frame size of a sprite set, and the progress bar under a pinned
// production button.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"

// The remap every picture, portrait and passenger icon of a player's objects
// is drawn through: the sixteen player-colour indexes 176-191 take the
// player's own range, every other index stays. Players 0 and 1 share the
// unchanged colours; an owner outside 0-7 (a bad saved word) draws as 0.
ColourMap PlayerColourTable(int player);
// The first palette index of the player-colour range.
constexpr int PlayerColourFirst = 176;
constexpr int PlayerColourCount = 16;

// A frame of a set with its top-left corner at a screen point, in an
// owner's colours, mirrored or not, translucent at a fade level or solid,
// cut to the clip rectangle; nothing far off every screen.
void DrawOwnedFrame(int set, int frame, int64_t left, int64_t top, ColourMap colours, bool mirrored, bool fading,
                    int fadeLevel);

// The frame size of a set as its header gives it, held to what a frame may
// be; 0 x 0 for a set number outside the table.
struct SetFrameSize {
    int width;
    int height;
};
// Inline: every object asks once a tick for its screen position.
inline SetFrameSize FrameSizeOf(int spriteSet) {
    if (spriteSet < 0 || spriteSet >= SpriteSetCount) return {0, 0};
    const SpriteHeader& header = SpriteSets[static_cast<size_t>(spriteSet)].header;
    return {std::clamp(header.width, 0, SpriteFrameSizeCap), std::clamp(header.height, 0, SpriteFrameSizeCap)};
}

// The hit-point bars show over every object while Ctrl is held.
int HpBarsShown();

// The marker colour of a player's boxes; 0 for an owner outside 0-7.
int OwnerColour(int player);

// The progress bar of pinned button i: a 30 x 5 outline at the bottom of
// the button, filled percent x 28 / 100 pixels.
void DrawBuildProgress(int i, int percent);

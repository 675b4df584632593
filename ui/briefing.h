#pragma once
// The briefing before a campaign stage: the stage's title over the briefing
// picture and its text rising through a band of the screen, ten pixel rows
// a second, until the player clicks OK or holds Enter.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "os/gdi_text.h"

// The band the text moves through, rows 110 to 379, and where each
// campaign's text column starts.
constexpr int BriefingBandTop = 110;
constexpr int BriefingBandBottom = 380;
constexpr int BriefingBandRows = BriefingBandBottom - BriefingBandTop;
constexpr int BriefingStepMs = 100;
// Every byte counts this many pixels, whatever its glyph, and a line breaks
// once it passes the column.
constexpr int BriefingCharPixels = 10;
constexpr int BriefingColumnPixels = 530;
constexpr int BriefingLineTop = 10;
constexpr int BriefingLineHeight = 25;
// The title in yellow over the picture, 28 rows above the band, and the
// text in light grey; both over a black shadow.
constexpr int BriefingTitleX = 150;
constexpr int BriefingTitleY = 80;
constexpr os::ColorRef BriefingTitleColour = os::Rgb(255, 255, 0);
constexpr os::ColorRef BriefingTextColour = os::Rgb(0xC8, 0xC8, 0xC8);
constexpr os::ColorRef BriefingShadowColour = os::Rgb(0, 0, 0);

// The left edge of a stage's text column on the screen: the second
// campaign, from stage 14, writes across the picture.
constexpr int BriefingColumnX(int stage) { return stage < 14 ? 280 : 60; }
// The OK button's top left, this far from the screen's right and bottom.
constexpr int BriefingOkFromRight = 250;
constexpr int BriefingOkFromBottom = 70;

// What the screen keeps while it is shown (Ui.briefing).
struct BriefingState {
    std::vector<std::string> lines;
    // The text drawn once on colour 1, screen width by height, row after row.
    std::vector<uint8_t> textImage;
    int imageWidth = 0;
    int imageHeight = 0;
    // The first image row shown and how many rows have risen into the band.
    int firstRow = 0;
    int revealed = 0;
    bool stepped = false;  // false until the first pass, which steps at once
    uint32_t lastStep = 0;
};

// The briefing's lines: a line breaks at its last space once it passes the
// column, the space starting the next line; a line with no space of its own
// breaks at the last whole character inside the column.
std::vector<std::string> WrapBriefingText(std::string_view text, int pixelsPerChar);

// One step of the scroll: the text rises from the band's bottom until it
// fills the band, then moves up through its top. The screen row at which the
// first shown image row is drawn.
int StepBriefingScroll(BriefingState& s);

// Draws CurStage's briefing into the text image (through lpDDSOff2) and puts
// the text below the band.
void SetBriefing();
// One pass: 1 when the player is done (OK clicked or Enter held), else -1.
int ShowBriefing();
// Lets the text image go.
void FreeBriefing();

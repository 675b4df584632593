// The information panel of the one selected object: portrait, gauges, the
// progress number, goods and passengers, each at its fixed place on the
// screen (over the map too when the panel picture is hidden). The command
// panel draws the object's buttons into the grid just before.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/draw.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "world/objects/char.h"
#include "world/objects/char_draw.h"
#include "world/objects/char_table.h"
#include "world/objects/rules.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

namespace {

constexpr int PortraitX = 18;
constexpr int PortraitY = 200;
constexpr int PortraitBackdrop = 95;
constexpr int GaugeX = 40;
constexpr int HpGaugeY = 255;
constexpr int ArmourGaugeY = 268;
constexpr int PowerGaugeY = 281;
constexpr int GaugeHeight = 10;
constexpr int Outline = 1;
constexpr int Full = 136;
constexpr int HpIconFrame = 224;      // SPR_MOUSE, beside the hit-point gauge
constexpr int GaugeLabelFrame = 244;  // SPR_MOUSE, its top 13 rows
constexpr int GaugeLabelRows = 13;
constexpr int ProgressX = 78;
constexpr int ProgressY = 310;
constexpr int GoodsX = 88;
constexpr int GoodsY = 200;
constexpr int PassengerX = 10;
constexpr int PassengerY = 385;
constexpr int PassengerPitch = 28;
constexpr int PassengerRows = 28;  // an icon shows its top 28 rows
constexpr int SellAction = 17;
constexpr int ProgressBarRow = 33;  // the bottom 5 rows of the 38-pixel button
constexpr int ProgressBarLength = 28;

int HpColour(int32_t hp, int32_t maxHp) {
    if (hp > 7 * (maxHp / 10)) return 136;
    if (hp > 3 * (maxHp / 10)) return 50;
    return 70;
}

void DrawMouseFrame(int frame, int x, int y, int rows = 0) {
    if (const std::optional<SpriteFrame> f = GetFrame(SPR_MOUSE, frame))
        DrawSprite(x, y, f->width, rows > 0 ? std::min(rows, f->height) : f->height, f->bytes);
}

// A gauge: the outline as long as the maximum, filled as far as the value.
void DrawGauge(int y, int64_t outlineLength, int64_t fillLength, int colour, bool filled) {
    // A maximum from a bad saved word would reach past any screen.
    if (outlineLength < 0 || outlineLength > 2048) return;
    DrawRectangle(GaugeX, y, static_cast<int>(GaugeX + outlineLength), y + GaugeHeight, Outline);
    if (filled)
        FillRectangle(GaugeX + 1, y + 1,
                      static_cast<int>(GaugeX + 1 + std::clamp<int64_t>(fillLength, 0, outlineLength)),
                      y + GaugeHeight - 1, colour);
}

}  // namespace

int _Char::DrawPanel() {
    DrawPortrait();
    DrawHpGauge();
    DrawArmourGauge();
    DrawPowerGauge();
    if (scripted == 1 || owner != World.localPlayer) return 1;
    if (buttonCount == ProgressButtonCount && action != SellAction) DrawProgress();
    return 1;
}

void _Char::DrawPortrait() {
    if (const std::optional<SpriteFrame> back = GetFrame(SPR_PORTRAIT, PortraitBackdrop))
        PutImageFast(PortraitX, PortraitY, back->width, back->height, back->bytes);
    if (const std::optional<SpriteFrame> face = GetFrame(SPR_PORTRAIT, portrait))
        DrawSpriteRemap(PortraitX, PortraitY, face->width, face->height, face->bytes, PlayerColourTable(owner));
}

void _Char::DrawHpGauge() {
    if (maxHp < 10) return;
    DrawGauge(HpGaugeY, maxHp / 10 + 2, hp / 10, HpColour(hp, maxHp), hp > 0);
    DrawMouseFrame(HpIconFrame, 20, 252);
    DrawMouseFrame(GaugeLabelFrame, 20, 280, GaugeLabelRows);
}

void _Char::DrawArmourGauge() {
    if (maxArmour != 0) DrawGauge(ArmourGaugeY, int64_t{maxArmour} + 2, armour, Full, true);
}

void _Char::DrawPowerGauge() {
    if (maxPower != 0) DrawGauge(PowerGaugeY, int64_t{maxPower} + 2, power, Full, true);
}

void _Char::DrawProgress() { DrawNumber(ProgressX, ProgressY, buttons[0]); }

void _Char::DrawGoodsIcon() {
    if (goods > 0) DrawMouseFrame(goods > 200 ? 2 : 1, GoodsX, GoodsY);
}

void _Char::DrawPassengers() {
    if (owner != World.localPlayer) return;
    const int aboard = std::clamp(passengerCount, 0, CharPassengerSlots);
    for (int i = 0; i < aboard; ++i) {
        const _Char* passenger = CharAt(passengers[i]);
        if (passenger == nullptr) continue;
        if (const std::optional<SpriteFrame> icon = GetFrame(SPR_DEFAULT1, passenger->passengerIcon))
            DrawSpriteRemap(PassengerX + PassengerPitch * i, PassengerY, icon->width,
                            std::min(icon->height, PassengerRows), icon->bytes, PlayerColourTable(passenger->owner));
    }
}

void DrawBuildProgress(int i, int percent) {
    const int x = PinnedBarX + 45 * i;
    const int y = PinnedBarY + ProgressBarRow;
    DrawRectangle(x, y, x + 30, y + 5, Outline);
    FillRectangle(x + 1, y + 1, x + 1 + std::clamp(percent, 0, 100) * ProgressBarLength / 100, y + 4, Full);
}

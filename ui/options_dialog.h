#pragma once
// The options dialog over the in-game menu: the game speed and the sound
// volume on two gauges, and four switches (automatic attacks on buildings,
// tooltips, CD music, fast scrolling) as check boxes. It works on copies of
// the settings; OK makes them the settings, Cancel drops them.
#include <cstdint>

// The dialog's working copies, one per setting.
struct OptionValues {
    int32_t gameSpeed = 5;
    int32_t autoAttack = 0;
    int32_t volume = 10;  // tenths of SoundVolume
    int32_t tooltip = 1;
    int32_t cdMusic = 1;      // the CD music plays
    int32_t scrollSpeed = 1;  // 1 or 2 cells a frame
};

// The settings as the dialog opens on them. The CD music counts as on while
// it plays, that is while no stop is waiting for its notice (SkipCdNotify 0).
OptionValues CurrentOptionValues();

// Hit tests leave the edges out; a press counts more than 200 ms after the
// last accepted click of any held control, then stamps the time and clicks.
constexpr uint32_t OptionRepeatMs = 200;

// A row of `max` value boxes with a minus button before it and a plus button
// after it.
class _Gauge {
  public:
    _Gauge(int x, int y, int max);
    // The buttons while the left button is down, then the first `value`
    // boxes filled, on lpDDSOff2.
    void Update();

    int32_t x;
    int32_t y;  // the first box's top-left
    int32_t max;
    int32_t unused = 0;
    int32_t boxWidth = 12;
    int32_t boxHeight = 20;
    int32_t gap = 3;
    int32_t buttonWidth = 20;
    int32_t value = 0;
};

// A 32 x 32 square that a click toggles; the tick shows while checked.
class _CheckBox {
  public:
    _CheckBox(int x, int y);
    void Update();

    int32_t x;
    int32_t y;
    int32_t checked = 0;
};

// The options picture ("fst\option2.fst" in a network game, else
// "fst\option1.fst"), unless it is loaded already; its failure box otherwise.
void LoadOptionImage();
void FreeOptionImage();

// One pass of the dialog over the saved game picture, on Ui.options: 0 when
// OK or Cancel closes it, -1 while it stays open. The volume is heard at once
// while it changes; OK makes every value the setting and starts or stops the
// CD music when that switch changed.
int OptionDialog();

#pragma once
// Menu buttons and the front-end screens built from them.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

struct MenuItem {
    int32_t x;
    int32_t y;
    int32_t id;
    int32_t enabled;
    char label[20];
};
static_assert(sizeof(MenuItem) == 36);

constexpr int MenuItemCapacity = 10;
struct MenuItemList {
    std::array<MenuItem, MenuItemCapacity> items;
    int32_t count;
};
extern MenuItemList MenuItems;

constexpr int MenuButtonWidth = 128;
constexpr int MenuButtonHeight = 32;
// A button casts a shadow this far right and down, and moves this far
// while it is pressed.
constexpr int MenuButtonShadow = 4;
constexpr int MenuButtonPressShift = 2;

// Fills item `index` (0 to 9) and makes the list at least that long. The label
// is a CP949 text cut to the 19 bytes the item holds, never inside a
// two-byte character.
void AddMenuItem(int index, int x, int y, int id, std::string_view label, int enabled);

// Draws every item into lpDDSOff2 and hit-tests them; the index of the item
// clicked (pressed and released on it) or -1. Style 1 is the title look, 2
// the in-game look.
int ShowMenu(int style);
// Forgets a press in progress (a screen change).
void ResetMenuPress();

// ScreenImage at (0, 0) on the locked surface, as much of it as the picture
// and the screen both have: the background of the front and set-up screens.
void DrawScreenImage();

// Draws the current title-animation frame at (0, 80) on the locked surface
// and moves on to the next.
void DrawTitleAnim();

// The texts of the boxes a front screen shows when it cannot lock the
// surface, before the picture and before the animation.
struct FrontScreenBoxes {
    const char* picture;
    const char* animation;
};
// One pass of a front screen (title, campaign, game type): the menu pointer,
// one button a label cell from (10, 290) down, 36 pixels apart, over the
// title picture and its animation, then `overlay` (may be null), the cursor,
// and the frame shown. The index of the item clicked, or -1.
int FrontScreen(std::span<const int> labels, const FrontScreenBoxes& boxes, void (*overlay)());

// One pass of the title menu: 12 load, 35 campaign, 20 multiplayer, 30
// opening movie, 25 quit, 255 nothing.
int TitleMenu();
// What a click on item `clicked` of the title menu (-1: none) gives.
int TitleMenuChoice(int clicked);

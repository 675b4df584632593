// The command panel: the grid for one object or a group, the pinned production buttons, hit tests and tooltips.
#include "ui/command_panel.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <optional>

#include "platform/colour_tables.h"
#include "platform/draw.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "platform/text_table.h"
#include "ui/command_buttons.h"
#include "ui/ui_state.h"
#include "world/objects/char_draw.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

// Chooses, draws and hit-tests the selection's button grid and the bar of pinned buttons.
// UpdateCommandPanel builds a grid from one object's list or from the orders a group can share,
// leaves it in World.PanelButtons and draws it; HitCommandButton tests the places of that stored
// list, so clicks match the last grid built. Pins live in three parallel World arrays that
// PinCommandButton fills and DropStalePins clears. Hover and press fields in World decide how a
// button looks, and drawing a hovered one also sets the tooltip.
constexpr int GridPitchX = 43;
constexpr int GridPitchY = 41;
// StoreGrid may copy this many entries into World.PanelButtons, which must have the room.
// PanelButton in ui/game_mouse.cpp clamps to its own literal 10, so both must change together.
constexpr int GridPlaces = 10;
constexpr int PinLabelFrame = 227;  // + the pin, in SPR_MOUSE
constexpr int CancelButton = 0;
constexpr int SellAction = 17;
// animTick goes from 0 to 11 over eleven draws; the twelfth finds it no longer below 11, steps the
// icon and resets it to 0.
constexpr int AnimationTicks = 11;  // draws before a pinned icon steps on

enum ButtonState { Normal, Hovered, Pressed };

// Null stands for both an index outside the table and an empty entry, so callers can hand in
// button numbers from object lists and pins unchecked.
const CommandButton* ButtonAt(int b) {
    if (b < 0 || b >= CommandButtonCount || CommandButtons[b].code == 0) return nullptr;
    return &CommandButtons[b];
}

int LocalNation() {
    const int p = World.localPlayer;
    return p >= 0 && p < PlayerCount && Stage.players[p].nation == 1 ? 1 : 0;
}

// The button's text and, for production, its price.
void ShowButtonTooltip(const CommandButton& button) {
    char text[64];
    const std::string_view name = TextCell(button.textOffset, 32);
    size_t length = std::min(name.size(), sizeof text - 1);
    std::memcpy(text, name.data(), length);
    // Needs room for the space and at least one digit. With a six-letter name and a cost of 250
    // the length goes from 6 to 7 for the space and to 10 after the digits; to_chars adds no
    // ending zero, so the length alone marks the end.
    if (button.cost != 0 && length + 1 < sizeof text) {
        text[length++] = ' ';
        length = static_cast<size_t>(std::to_chars(text + length, text + sizeof text - 1, button.cost).ptr - text);
    }
    SetTooltip({text, length});
}

// The shadow, then the icon, one pixel down and right while pressed.
void DrawButton(int x, int y, ButtonState state, int spriteSet, int frame, int remap) {
    FillRectangle(x + 32, y + 2, x + 33, y + 32, 0);
    FillRectangle(x + 2, y + 32, x + 32, y + 33, 0);
    const int shift = state == Pressed ? 1 : 0;
    DrawButtonIcon(x + shift, y + shift, spriteSet, frame, remap);
}

ButtonState StateOf(int place, int hovered, int32_t pressArmed) {
    if (place != hovered) return Normal;
    return pressArmed != 0 ? Pressed : Hovered;
}

// The grid's buttons, at most ten.
struct Grid {
    // Only the first count entries are set; the rest are uninitialised, which is why Has and
    // StoreGrid stop at count.
    int32_t buttons[GridPlaces];
    int count = 0;
    void Add(int b) {
        if (count < GridPlaces && b >= 0 && b < CommandButtonCount) buttons[count++] = b;
    }
    bool Has(int b) const { return std::find(buttons, buttons + count, b) != buttons + count; }
    void AddOnce(int b) {
        if (!Has(b)) Add(b);
    }
};

// The last non-empty selection slot.
int LastSelected() {
    for (int i = static_cast<int>(std::size(World.Selection)) - 1; i >= 0; --i)
        if (World.Selection[i] != 0) return World.Selection[i];
    return 0;
}

// One object: its own list when it is the local player's and no script
// drives it; while busy only the cancel button, and nothing while sold.
Grid SingleGrid(const _Char& object) {
    Grid grid;
    const bool commandable = object.scripted != 1 && object.owner == World.localPlayer;
    if (!commandable) return grid;
    // A busy object keeps ProgressButtonCount here as a mark instead of a list length, and its
    // first button slot then feeds DrawBuildProgress. The test must therefore precede the clamp,
    // or progress data would be read as button numbers.
    if (object.buttonCount == ProgressButtonCount) {
        if (object.action != SellAction) grid.Add(CancelButton);
        return grid;
    }
    const int shown = std::clamp(object.buttonCount, 0, CharButtonSlots);
    // Empty or unknown entries are skipped, so later buttons move up and a grid place need not
    // equal the object's slot.
    for (int i = 0; i < shown; ++i)
        if (ButtonAt(object.buttons[i]) != nullptr) grid.Add(object.buttons[i]);
    return grid;
}

// Several objects: stop and move, then what any of them offers that works
// for a group, each once, in the order met; one harvest button in all.
Grid GroupGrid() {
    // The grid cannot fill up here: stop, move, one harvest button and five other orders make
    // eight at most.
    Grid grid;
    const int nation = LocalNation();
    grid.Add(nation == 0 ? 2 : 4);
    grid.Add(nation == 0 ? 3 : 5);
    bool harvest = false;
    for (int32_t id : World.Selection) {
        const _Char* object = CharAt(id);
        if (object == nullptr || object->buttonCount < 1 || object->buttonCount > 99) continue;
        const int shown = std::min(object->buttonCount, CharButtonSlots);
        for (int i = 0; i < shown; ++i) {
            const CommandButton* button = ButtonAt(object->buttons[i]);
            if (button == nullptr) continue;
            // Going by order code to a fixed button merges objects that list different buttons for
            // one order.
            switch (button->code) {
                case ORDER_ATTACK: grid.AddOnce(7); break;
                case ORDER_HARVEST2:
                    // AddOnce would not do for harvesting, since buttons 8, 9 and 10 are different
                    // numbers; the shared flag lets the first one met block the others.
                    if (!harvest) grid.Add(8);
                    harvest = true;
                    break;
                case ORDER_HARVEST:
                    if (!harvest) grid.Add(nation == 0 ? 9 : 10);
                    harvest = true;
                    break;
                case ORDER_MASSHEAL: grid.AddOnce(20); break;
                case ORDER_REPAIR: grid.AddOnce(11); break;
                case ORDER_RIDEOUT: grid.AddOnce(16); break;
                case ORDER_NUCLEAR: grid.AddOnce(25); break;
                default: break;
            }
        }
    }
    return grid;
}

void StoreGrid(const Grid& grid) {
    World.panelButtonCount = grid.count;
    std::copy(grid.buttons, grid.buttons + grid.count, World.PanelButtons);
}

int PanelCount() { return std::clamp(World.panelButtonCount, 0, GridPlaces); }

bool Inside(int x, int y, int left, int top) {
    // The edges do not count: grid place 0 at 18, 300 takes x from 19 to 57 and y from 301 to 337.
    return left < x && x < left + ButtonWidth && top < y && y < top + ButtonHeight;
}

}  // namespace

// Places run row by row: place 4 is column 1, row 1, at x 18 + 43 = 61 and y 300 + 41 = 341.
int GridButtonX(int i) { return GridX + GridPitchX * (i % GridColumns); }
int GridButtonY(int i) { return GridY + GridPitchY * (i / GridColumns); }

void DrawButtonIcon(int x, int y, int spriteSet, int frame, int remap) {
    const std::optional<SpriteFrame> f = GetFrame(spriteSet, frame);
    if (!f) return;
    DrawSpriteRemap(x, y, *f, remap == 1 ? PlayerColourTable(World.localPlayer) : ColourMap(ShadeTable));
}

void DrawCommandButton(int i, int b) {
    const CommandButton* button = ButtonAt(b);
    if (button == nullptr || i < 0) return;
    const ButtonState state = StateOf(i, World.hoveredCommandButton, World.gridPressArmed);
    if (state != Normal) ShowButtonTooltip(*button);
    DrawButton(GridButtonX(i), GridButtonY(i), state, button->spriteSet, button->iconFrame, 1);
}

void DrawPinnedButton(int i, int b, int remap) {
    if (ButtonAt(b) == nullptr || i < 0 || i >= PinnedButtonCount) return;
    CommandButton& button = CommandButtons[b];
    const ButtonState state = StateOf(i, World.hoveredPinnedButton, World.pinnedPressArmed);
    if (state != Normal) ShowButtonTooltip(button);
    // The icon steps on every 12 draws.
    if (button.animTick < AnimationTicks) {
        ++button.animTick;
    } else {
        // The test on frameCount keeps the remainder from dividing by zero.
        button.animFrame = button.frameCount > 0 ? (button.animFrame + 1) % button.frameCount : 0;
        button.animTick = 0;
    }
    const int x = PinnedBarX + PinnedPitch * i, y = PinnedBarY;
    DrawButton(x, y, state, button.spriteSet, button.iconFrame + button.animFrame, remap);
    const int shift = state == Pressed ? 1 : 0;
    if (const std::optional<SpriteFrame> label = GetFrame(SPR_MOUSE, PinLabelFrame + i))
        DrawSprite(x + shift, y + shift, label->width, label->height, label->bytes);
}

void DrawPinnedButtons() {
    for (int j = 0; j < PinnedButtonCount; ++j) {
        if (World.pinnedUsed[j] != 1) continue;
        const _Char* building = CharAt(World.pinnedBuilding[j]);
        // The pin is only passed over here; DropStalePins is what frees it.
        if (building == nullptr) continue;
        const int b = World.pinnedButton[j];
        DrawPinnedButton(j, b, building->action == ACTION_IDLE ? 1 : 0);
        const CommandButton* button = ButtonAt(b);
        // Progress belongs to the pin whose order the building is carrying out; other pins of the
        // same building are only darkened.
        if (button != nullptr && building->buttonCount == ProgressButtonCount && building->action == button->code)
            DrawBuildProgress(j, building->buttons[0]);
    }
}

void UpdateCommandPanel() {
    // Cleared first so that each early return leaves an empty grid for the hit test.
    World.panelButtonCount = 0;
    if (World.selectionCount <= 0) return;
    if (World.selectionCount == 1) {
        _Char* object = CharAt(LastSelected());
        if (object == nullptr) return;
        const Grid grid = SingleGrid(*object);
        StoreGrid(grid);
        for (int i = 0; i < grid.count; ++i) DrawCommandButton(i, grid.buttons[i]);
        object->DrawPanel();
        return;
    }
    const Grid grid = GroupGrid();
    StoreGrid(grid);
    for (int i = 0; i < grid.count; ++i) DrawCommandButton(i, grid.buttons[i]);
}

int HitCommandButton(int x, int y) {
    if (World.selectionCount <= 0) return -1;
    const int count = PanelCount();
    for (int i = 0; i < count; ++i)
        if (Inside(x, y, GridButtonX(i), GridButtonY(i))) {
            Ui.cursorContext = CTX_GROUND;
            return i;
        }
    return -1;
}

int HitPinnedButton(int x, int y, PinKeys keys) {
    int found = -1;
    Ui.pinPressedByKey = 0;
    for (int j = 0; j < PinnedButtonCount; ++j) {
        if (World.pinnedUsed[j] != 1) continue;
        if (keys[j] != 0) {
            found = j;
            Ui.pinPressedByKey = 1;
        } else if (World.pinnedPressArmed != 0 && j == World.hoveredPinnedButton) {
            // Keeps a pin found for the pass in which its key or the mouse button is released. F3
            // held gives pin 2 and arms it; on the next pass with the key up this branch still
            // finds pin 2, now with the key flag 0, and PinnedButtonEvent takes that as the
            // release.
            found = j;
            Ui.pinPressedByKey = 0;
        }
    }
    if (found < 0)
        for (int j = 0; j < PinnedButtonCount; ++j)
            if (World.pinnedUsed[j] == 1 && Inside(x, y, PinnedBarX + PinnedPitch * j, PinnedBarY)) found = j;
    if (found >= 0) Ui.cursorContext = CTX_GROUND;
    return found;
}

int PinCommandButton(int b) {
    if (ButtonAt(b) == nullptr) return 0;
    int building = 0;
    for (int32_t id : World.Selection)
        if (id != 0 && IsCharAlive(id)) {
            building = id;
            break;
        }
    if (building == 0) return 0;
    for (int j = 0; j < PinnedButtonCount; ++j)
        if (World.pinnedUsed[j] == 1 && World.pinnedButton[j] == b && World.pinnedBuilding[j] == building) return 0;
    for (int j = 0; j < PinnedButtonCount; ++j)
        if (World.pinnedUsed[j] != 1) {
            World.pinnedButton[j] = b;
            World.pinnedBuilding[j] = building;
            World.pinnedUsed[j] = 1;
            return 1;
        }
    return 0;
}

void DropStalePins() {
    for (int j = 0; j < PinnedButtonCount; ++j) {
        if (World.pinnedUsed[j] != 1) continue;
        const _Char* building = CharAt(World.pinnedBuilding[j]);
        if (building != nullptr && building->onMap == 1 && building->owner == World.localPlayer &&
            building->buildPercent == 100)
            continue;
        // All three words are cleared but the other pins stay where they are, so each keeps its
        // function key.
        World.pinnedButton[j] = 0;
        World.pinnedBuilding[j] = 0;
        World.pinnedUsed[j] = 0;
    }
}

void SetTooltip(std::string_view text) {
    const size_t length = std::min(text.size(), Ui.tooltip.size() - 1);
    std::memcpy(Ui.tooltip.data(), text.data(), length);
    Ui.tooltip[length] = '\0';
    Ui.tooltipShown = 1;
}

std::string_view ShownTooltip() { return FieldText(Ui.tooltip); }

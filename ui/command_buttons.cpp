// The command button table: a row per order with its icon, tooltip cell and priced kind, filled once at start-up.
#include "ui/command_buttons.h"

#include "platform/sprite_set.h"
#include "world/objects/kind_table.h"
#include "world/objects/order_codes.h"

// Maps a button index to the order it issues, its icon, its tooltip cell and its price.
// InitCommandButtons empties the table and walks Rows; for each row PricedKind turns the order
// into a kind, KindTable gives that kind's cost for the row's nation, and SetCommandButton stores
// the entry. The panel and mouse code then use the index as a button's identity, looking up the
// entry directly or its order through ButtonCode. An entry whose code is 0 counts as no button.
std::array<CommandButton, CommandButtonCount> CommandButtons{};

void SetCommandButton(int index, int code, int spriteSet, int iconFrame, int frameCount, int textOffset, int cost) {
    if (index < 0 || index >= CommandButtonCount) return;
    // The values follow the field order of CommandButton, not the parameter order: the text offset
    // comes second, and the two zeros are animFrame and animTick. The fields share one integer
    // type, so a swap would still compile.
    CommandButtons[index] = {code, textOffset, spriteSet, iconFrame, frameCount, 0, 0, cost};
}

// The mouse code may pass -1 from PanelButton for a place without a button; the range test turns
// that into order 0 instead of an index before the table.
int ButtonCode(int index) { return index >= 0 && index < CommandButtonCount ? CommandButtons[index].code : 0; }

namespace {

// Each row names its index, so gaps and the order of rows do no harm; of two rows with one index
// the later would win. Sprite set and frame count are the same for the whole table and are given
// in InitCommandButtons.
struct ButtonRow {
    int index;
    int code;
    int iconFrame;
    // Cells are 32 bytes apart, so 29248 is cell 914 and 29280 is cell 915.
    int textOffset;
    int nation;  // whose price a production button shows
};

// Where a command exists for both nations the nation-0 button comes first;
// the two differ in icon and text. Index 47 is never used.
constexpr ButtonRow Rows[] = {
    {0, ORDER_CANCEL, 183, 29248, 0},
    {1, ORDER_MENU_MAIN, 183, 29248, 0},
    {2, ORDER_STOP, 184, 29280, 0},
    {3, ORDER_MOVE, 185, 29312, 0},
    {4, ORDER_STOP, 206, 29280, 0},
    {5, ORDER_MOVE, 207, 29312, 0},
    {6, ORDER_RALLY, 209, 29344, 0},
    {7, ORDER_ATTACK, 186, 29376, 0},
    {8, ORDER_HARVEST2, 187, 29408, 0},
    {9, ORDER_HARVEST, 187, 29408, 0},
    {10, ORDER_HARVEST, 208, 29408, 0},
    {11, ORDER_REPAIR, 188, 29440, 0},
    {12, ORDER_SELL, 189, 29472, 0},
    {13, ORDER_CONQUER, 190, 29504, 0},
    {14, ORDER_CONCEAL, 191, 29536, 0},
    {15, ORDER_MINEDETECT, 205, 29568, 0},
    {16, ORDER_RIDEOUT, 192, 29696, 0},
    {17, ORDER_BUILD_MENU1, 193, 29728, 0},
    {18, ORDER_BUILD_MENU2, 194, 29760, 0},
    {19, ORDER_HEAL_AT, 195, 29792, 0},
    {20, ORDER_MASSHEAL, 196, 29824, 0},
    {21, ORDER_THUNDER, 197, 29856, 0},
    {22, ORDER_EARTH, 198, 29888, 0},
    {23, ORDER_TRANSFORM, 199, 29920, 0},
    {24, ORDER_BETRAY, 200, 29952, 0},
    {25, ORDER_NUCLEAR, 246, 29984, 0},
    {26, ORDER_TRAIN_FARMER, 212, 30016, 0},
    {27, ORDER_TRAIN_FARMER, 213, 30048, 1},
    {28, ORDER_TRAIN_ARCHER, 214, 30080, 0},
    {29, ORDER_TRAIN_ARCHER, 215, 30112, 1},
    {30, ORDER_TRAIN_GUNNER, 216, 30144, 0},
    {31, ORDER_TRAIN_GUNNER, 217, 30176, 1},
    {32, ORDER_TRAIN_FOOTMAN, 218, 30208, 0},
    {33, ORDER_TRAIN_FOOTMAN, 219, 30240, 1},
    {34, ORDER_TRAIN_TANK, 220, 30272, 0},
    {35, ORDER_TRAIN_TANK, 221, 30304, 1},
    {36, ORDER_TRAIN_HEAVYWARSHIP, 222, 30336, 0},
    {37, ORDER_TRAIN_HEAVYWARSHIP, 227, 30368, 1},
    {38, ORDER_TRAIN_TRANSPORTSHIP, 224, 30400, 0},
    {39, ORDER_TRAIN_TRANSPORTSHIP, 225, 30432, 1},
    {40, ORDER_TRAIN_LIGHTWARSHIP, 226, 30464, 0},
    {41, ORDER_TRAIN_LIGHTWARSHIP, 251, 30496, 1},
    {42, ORDER_TRAIN_ROCKETSHIP, 223, 31232, 1},
    {43, ORDER_TRAIN_TORPEDOSHIP, 249, 31264, 0},
    {44, ORDER_TRAIN_TORPEDO, 228, 30528, 1},
    {45, ORDER_TRAIN_CONQUEROR, 229, 30560, 0},
    {46, ORDER_TRAIN_CONQUEROR, 230, 30592, 1},
    {48, ORDER_TRAIN_MINELAYER, 231, 30624, 0},
    {49, ORDER_TRAIN_AIRTRANSPORT, 232, 30656, 0},
    {50, ORDER_TRAIN_AIRTRANSPORT, 233, 30688, 1},
    {51, ORDER_TRAIN_BOMBER, 234, 30752, 1},
    {52, ORDER_TRAIN_ROCKETFLYER, 235, 30784, 0},
    {53, ORDER_TRAIN_ROCKETFLYER, 236, 30816, 1},
    {54, ORDER_TRAIN_HEALBUDA, 237, 30848, 0},
    {55, ORDER_TRAIN_HEALBUDA, 238, 30880, 1},
    {56, ORDER_TRAIN_WARBUDA, 239, 30912, 0},
    {57, ORDER_TRAIN_WARBUDA, 240, 30944, 1},
    {58, ORDER_TRAIN_CANNONTANK, 241, 30976, 0},
    {59, ORDER_TRAIN_CANNONTANK, 248, 31008, 1},
    {60, ORDER_TRAIN_HORSEMAN, 242, 31040, 0},
    {61, ORDER_TRAIN_HORSEMAN, 243, 31072, 1},
    {62, ORDER_TRAIN_BULLCART, 244, 31104, 0},
    {63, ORDER_TRAIN_BULLCART, 245, 31136, 1},
    {64, ORDER_TRAIN_SAMTANK, 247, 31168, 0},
    {65, ORDER_TRAIN_NUCLEARBOMBER, 250, 31200, 1},
    {66, ORDER_BUILD_HQ, 260, 31296, 0},
    {67, ORDER_BUILD_HQ, 261, 31328, 1},
    {68, ORDER_BUILD_BARRACK, 262, 31360, 0},
    {69, ORDER_BUILD_BARRACK, 263, 31392, 1},
    {70, ORDER_BUILD_STOREHOUSE, 264, 31424, 0},
    {71, ORDER_BUILD_STOREHOUSE, 265, 31456, 1},
    {72, ORDER_BUILD_GUARDTOWER, 270, 31616, 0},
    {73, ORDER_BUILD_GUARDTOWER, 271, 31648, 1},
    {74, ORDER_BUILD_HEAVYMAKER, 268, 31552, 0},
    {75, ORDER_BUILD_HEAVYMAKER, 269, 31584, 1},
    {76, ORDER_BUILD_SHIPYARD, 266, 31488, 0},
    {77, ORDER_BUILD_SHIPYARD, 267, 31520, 1},
    {78, ORDER_BUILD_SPECIALMAKER, 274, 31744, 0},
    {79, ORDER_BUILD_SPECIALMAKER, 275, 31776, 1},
    {80, ORDER_BUILD_MINE, 276, 31808, 0},
    {81, ORDER_MINEPATTERN1, 201, 29600, 0},
    {82, ORDER_MINEPATTERN2, 202, 29632, 0},
    {83, ORDER_MINEPATTERN3, 203, 29664, 0},
    {84, ORDER_BUILD_AIRMAKER, 272, 31680, 0},
    {85, ORDER_BUILD_AIRMAKER, 273, 31712, 1},
    {86, ORDER_BUILD_TEMPLE, 277, 31840, 0},
    {87, ORDER_BUILD_TEMPLE, 278, 31872, 1},
    {88, ORDER_BUILD_FIREHOUSE, 279, 31904, 0},
    {89, ORDER_BUILD_FIREHOUSE, 280, 31936, 1},
    {90, ORDER_BUILD_STABLE, 281, 31968, 0},
    {91, ORDER_BUILD_STABLE, 282, 32000, 1},
    // The war temple's build buttons carry the names of the fighter it
    // trains, as the training buttons 56 and 57 do.
    {92, ORDER_BUILD_WARTEMPLE, 283, 30912, 0},
    {93, ORDER_BUILD_WARTEMPLE, 284, 30944, 1},
    {94, ORDER_BUILD_CANNONTOWER, 285, 32032, 0},
    {95, ORDER_BUILD_CANNONTOWER, 286, 32064, 1},
};

// The kind whose price the button shows; 0 for a button that costs nothing.
int PricedKind(int code) {
    // An order that neither trains nor builds falls through to 0, and InitCommandButtons then
    // stores a cost of 0 without asking KindTable.
    if (IsTrainOrder(code)) return TrainOrderKind(code);
    if (IsBuildOrder(code)) return BuildOrderKind(code);
    return 0;
}

}  // namespace

void InitCommandButtons() {
    // Index 47 has no row, so it keeps code 0 from this fill and ButtonAt treats it as empty.
    CommandButtons.fill({});
    for (const ButtonRow& row : Rows) {
        const int kind = PricedKind(row.code);
        // Rows 26 and 27 share one training order and so one kind; only the nation passed here, 0
        // or 1, lets their prices differ.
        const int cost = kind ? KindTable.Get(kind, row.nation).cost : 0;
        // With a frame count of 1 the step in DrawPinnedButton gives (0 + 1) % 1 = 0, so a pinned
        // icon stays on its first frame.
        SetCommandButton(row.index, row.code, SPR_FIRE, row.iconFrame, 1, row.textOffset, cost);
    }
}

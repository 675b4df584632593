// The kind table's rows: each buildable kind's footprint, price and name cell by nation, and looking them up.
#include "world/objects/kind_table.h"

#include "platform/text_table.h"

KindTableRecord KindTable;

namespace {

constexpr KindInfo EmptyKind{};
constexpr int NameCellWidth = 32;

// One row per kind; a cost of 0 means the nation has no entry.
struct KindRow {
    int kind;
    int width;
    int height;
    int cost0;
    int cost1;
    int nameCell0;
    int nameCell1;
};

// clang-format off
constexpr KindRow KindRows[] = {
    {1, 3, 3, 2000, 2000, 978, 979},    // Hq
    {2, 3, 3, 1000, 1000, 980, 981},    // Barrack
    {4, 3, 3, 900, 900, 982, 983},      // Storehouse
    {5, 2, 2, 800, 800, 988, 989},      // GuardTower
    {6, 3, 3, 900, 900, 984, 985},      // Shipyard
    {7, 3, 3, 1000, 1000, 986, 987},    // HeavyMaker
    {8, 3, 3, 1000, 1000, 992, 993},    // SpecialMaker
    {9, 1, 1, 200, 100, 994, 994},      // Mine
    {10, 3, 3, 1500, 1500, 990, 991},   // AirMaker
    {11, 3, 3, 1000, 1000, 995, 996},   // Temple
    {12, 3, 3, 1100, 1100, 997, 998},   // FireHouse
    {13, 3, 3, 1400, 1400, 999, 1000},  // Stable
    {14, 3, 3, 1300, 1300, 1003, 1004}, // WarTemple
    {15, 2, 2, 1100, 1100, 1001, 1002}, // CannonTower
    {16, 1, 1, 700, 700, 938, 939},     // Farmer
    {17, 1, 1, 400, 400, 940, 941},     // Archer
    {18, 1, 1, 700, 700, 942, 943},     // Gunner
    {19, 1, 1, 400, 400, 944, 945},     // Footman
    {20, 1, 1, 1200, 1300, 946, 947},   // Tank
    {21, 2, 2, 2500, 2000, 948, 949},   // HeavyWarShip
    {22, 2, 2, 1500, 1500, 950, 951},   // TransportShip
    {23, 2, 2, 1800, 1200, 952, 953},   // LightWarShip
    {24, 1, 1, 800, 800, 955, 956},     // Conqueror
    {25, 1, 1, 800, 600, 957, 957},     // MineLayer
    {26, 2, 2, 1500, 1600, 958, 959},   // AirTransport
    {27, 2, 2, 2000, 2200, 962, 963},   // RocketFlyer
    {28, 2, 2, 1700, 1700, 961, 961},   // Bomber
    {29, 1, 1, 900, 900, 964, 965},     // HealBuda
    {30, 1, 1, 800, 800, 966, 967},     // WarBuda
    {31, 1, 1, 500, 500, 954, 954},     // Torpedo
    {32, 1, 1, 1400, 1600, 968, 969},   // CannonTank
    {33, 1, 1, 1500, 1300, 970, 971},   // Horseman
    {34, 1, 1, 1400, 1400, 972, 973},   // BullCart
    {35, 1, 1, 2000, 2000, 960, 960},   // Recruit
    {36, 1, 1, 2000, 2000, 974, 974},   // SamTank
    {37, 1, 1, 4000, 4000, 975, 975},   // NuclearBomber
    {38, 2, 2, 0, 3500, 0, 976},        // RocketShip
    {39, 2, 2, 2500, 0, 977, 0},        // TorpedoShip
};
// clang-format on

bool InTable(int kind, int nation) {
    return kind >= 0 && kind < KindTableKinds && nation >= 0 && nation < KindTableNations;
}

}  // namespace

const KindInfo& KindTableRecord::Get(int kind, int nation) const {
    if (!InTable(kind, nation)) return EmptyKind;
    return entries[kind * KindTableNations + nation];
}

int SetKindInfo(int kind, int nation, int width, int height, int cost, int nameCell) {
    if (!InTable(kind, nation)) return 0;
    KindTable.entries[kind * KindTableNations + nation] = {width, height, cost, nameCell};
    return 1;
}

void InitKindTable() {
    KindTable.entries.fill(EmptyKind);
    for (const KindRow& row : KindRows) {
        if (row.cost0 != 0) SetKindInfo(row.kind, 0, row.width, row.height, row.cost0, row.nameCell0);
        if (row.cost1 != 0) SetKindInfo(row.kind, 1, row.width, row.height, row.cost1, row.nameCell1);
    }
}

std::string_view KindName(int kind, int nation) {
    const KindInfo& info = KindTable.Get(kind, nation);
    if (!info.HasName() || info.nameCell < 0 || info.nameCell >= TextTableSize / NameCellWidth) return {};
    return TextCell(info.nameCell * NameCellWidth, NameCellWidth);
}

#pragma once
// For every buildable unit and building kind and each of the two nations:
// the cells it covers, its price and where its name is in the text table.
// Filled once at start-up and constant afterwards.
#include <array>
#include <cstdint>
#include <string_view>

constexpr int KindTableKinds = 40;   // kinds 0-39
constexpr int KindTableNations = 2;  // nations 0 and 1

struct KindInfo {
    int32_t width;   // footprint in cells
    int32_t height;  // footprint in cells
    int32_t cost;    // price in money; building and producing charge a hundredth per step
    // The 32-byte text-table cell of the name, 0 for none. A cell number and
    // not a text: the table is filled before the texts are read.
    int32_t nameCell;

    bool HasName() const { return nameCell != 0; }
    bool operator==(const KindInfo&) const = default;
};

// Stores one entry and gives 1; 0 and nothing stored for a kind outside
// 0-39 or a nation outside 0-1.
int SetKindInfo(int kind, int nation, int width, int height, int cost, int nameCell);
// Fills the whole table; entries it does not name stay empty (0 x 0, cost 0,
// no name): kinds 0 and 3, kind 38 for nation 0, kind 39 for nation 1.
void InitKindTable();

class KindTableRecord {
  public:
    // The entry of a kind and nation. Kinds and nations come from stage,
    // save and placement data, and the tooltip asks about any object under
    // the mouse, loot crates included: outside kinds 0-39 and nations 0-1
    // the answer is the empty entry.
    const KindInfo& Get(int kind, int nation) const;

  private:
    friend int SetKindInfo(int, int, int, int, int, int);
    friend void InitKindTable();
    std::array<KindInfo, KindTableKinds * KindTableNations> entries{};  // kind x 2 + nation
};

extern KindTableRecord KindTable;

// The name text of a kind and nation (CP949 bytes, at most 32); empty when
// the entry has no name, in which case no name is shown.
std::string_view KindName(int kind, int nation);

#pragma once
// Every text the game shows: "language.gtf" read whole, fixed-width CP949
// cells at fixed byte offsets, each meant to end in a zero within its width.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

constexpr int TextTableSize = 36960;
extern std::array<char, TextTableSize> TextTable;

// A run of equal cells.
struct TextRegion {
    int offset;
    int width;
    int cells;
    constexpr int End() const { return offset + width * cells; }
};

constexpr TextRegion StageTitleCells{128, 64, 21};        // briefing screen, by stage
constexpr TextRegion StageObjectiveCells{1472, 128, 21};  // in the game, by stage
constexpr TextRegion BriefingCells{4160, 1024, 21};       // by stage
constexpr TextRegion ResultNameCells{29184, 32, 2};       // result screen columns
constexpr TextRegion TooltipCells{29248, 32, 24};         // by command
constexpr TextRegion KindNameCells{30016, 32, 67};        // by kind and nation
constexpr TextRegion MessageCells{32480, 64, 41};         // the message line
constexpr TextRegion LabelCells{36384, 24, 24};           // labels 1516-1539

constexpr int LabelWidth = 24;
constexpr int FirstLabel = 1516;
constexpr int LastLabel = 1539;
static_assert(LabelCells.offset == FirstLabel * LabelWidth && LabelCells.End() == TextTableSize);
static_assert(BriefingCells.End() <= ResultNameCells.offset && KindNameCells.End() <= MessageCells.offset);

// Message cells the game shares, by offset.
constexpr int MSG_NO_MONEY = 32480;
constexpr int MSG_CANNOT_BUILD = 32544;
constexpr int MSG_NO_ROOM = 32608;
constexpr int MSG_LIMIT = 32672;
constexpr int MSG_LOW_POWER = 32736;
constexpr int MSG_TORPEDO_HIT = 32800;
constexpr int MSG_NO_CROP = 32864;
constexpr int MSG_CONVERTED = 33312;
constexpr int MSG_MINE_HIT = 33568;
constexpr int MSG_TAKEN_OVER = 34400;

// A zero-terminated text in a fixed field of a record: up to its first zero,
// the whole field when a file or a peer filled it without one.
inline std::string_view FieldText(std::span<const char> field) {
    return {field.data(), strnlen(field.data(), field.size())};
}

// Reads DataPath + "language.gtf". A missing file raises one box and leaves
// the table as it was.
void LoadLanguage();
// The file's bytes into the table: at most its size, the rest zeroed.
void SetTextTable(std::span<const uint8_t> bytes);

// The text of the cell of `width` bytes at `offset`: up to its first zero,
// never past the cell nor the table; empty when the cell is outside the table.
std::string_view TextCell(int offset, int width);
// Cell `index` of a region; empty for an index outside it.
std::string_view RegionText(const TextRegion& region, int index);

std::string_view StageTitleText(int stage);      // briefing screen
std::string_view StageObjectiveText(int stage);  // in the game
std::string_view BriefingText(int stage);
std::string_view ResultNameText(int index);
std::string_view TooltipText(int command);
std::string_view KindNameText(int index);
// A message cell by its offset (MSG_*); empty unless it starts a cell of the
// message region.
std::string_view MessageText(int offset);
// A label by number, 1516 to 1539.
std::string_view LabelText(int number);

#pragma once
// The custom maps of the data folder's "cusmap" directory, as the set-up
// screen lists them.
#include <array>
#include <cstdint>
#include <string_view>

constexpr int CustomMapCapacity = 300;
constexpr int CustomMapNameSize = 15;  // 14 characters and the zero
constexpr int CustomMapTextSize = 32;

struct CustomMapList {
    int32_t count = 0;
    std::array<std::array<char, CustomMapNameSize>, CustomMapCapacity> names{};
    // The map's title and its size in cells: "title WxH".
    std::array<std::array<char, CustomMapTextSize>, CustomMapCapacity> texts{};
};
extern CustomMapList CustomMaps;

// Every "*.stg" file of DataPath + "cusmap", sorted by name, into
// CustomMaps (texts empty); the count. A name longer than 14 characters or
// not a plain file name, and any map past the 300th, is left out and logged.
int ListCustomMaps();

// The list text of each listed map from its stage file and the header of the
// terrain file the stage names. A map whose stage or terrain header cannot be
// read could never start: it leaves the list, logged. The count after.
int ReadCustomMapTexts();

// The list text of a map: its title, a space and the size as "%dX%d", cut
// to the field.
std::array<char, CustomMapTextSize> CustomMapText(std::string_view title, int32_t width, int32_t height);

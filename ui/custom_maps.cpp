// The custom maps of the cusmap folder: the stage files that fit a set-up record, and each one's list text.
#include "ui/custom_maps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "os/data_file.h"
#include "os/message_box.h"
#include "platform/paths.h"
#include "platform/text_table.h"
#include "world/map/map_validate.h"
#include "world/map/stage_load.h"
#include "world/record/map_size.h"
#include "world/record/stage.h"

// Builds the list of playable custom maps in two passes. ListCustomMaps must run first: it takes
// file names from the folder, drops the unfit ones, sorts and stores them. ReadCustomMapTexts then
// opens each listed stage and its terrain file for the list text and closes the gaps left by maps
// it cannot read. Names and texts share one slot number, and both passes set the count. Stage
// files left out are logged through Skip.
CustomMapList CustomMaps{};

namespace {

constexpr std::string_view MapFolder = "cusmap";
constexpr std::string_view StageExtension = ".stg";

bool IsStageFileName(std::string_view name) {
    if (name.size() <= StageExtension.size()) return false;
    const std::string_view ext = name.substr(name.size() - StageExtension.size());
    return std::equal(ext.begin(), ext.end(), StageExtension.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

void Skip(std::string_view name, std::string_view why) {
    os::LogMessage(std::string(MapFolder) + "\\" + std::string(name) + ": " + std::string(why), "ListCustomMaps()");
}

// The map's name as the set-up record carries it, when it fits and is a
// plain file name.
bool FitsAsMapName(const std::string& name) {
    // The extension counts: a stem of ten letters plus .stg makes 14 and fits, eleven makes 15 and
    // does not.
    if (name.size() >= CustomMapNameSize) {
        Skip(name, "name longer than " + std::to_string(CustomMapNameSize - 1) + " characters");
        return false;
    }
    std::array<char, CustomMapNameSize> field{};
    std::memcpy(field.data(), name.data(), name.size());
    if (auto bad = ValidateCustomMapName(field)) {
        Skip(name, *bad);
        return false;
    }
    return true;
}

// The stage's title and the terrain header's size, when both can be read.
bool ReadMapText(std::string_view name, std::array<char, CustomMapTextSize>& text) {
    const std::string path = DataFile(std::string(MapFolder) + "\\" + std::string(name));
    const auto bytes = os::ReadDataFile(path, sizeof(_Stage));
    auto stage = std::make_unique<_Stage>();
    std::string why;
    if (!bytes) {
        why = "the stage file cannot be read";
    } else if (!ParseStage(*bytes, *stage, &why)) {
        why = "not a stage: " + why;
    }
    // The text doubles as the failure mark; the fixed prefix keeps it non-empty even if ParseStage
    // gives no reason.
    if (!why.empty()) {
        Skip(name, why);
        return false;
    }
    TerrainHeader header{};
    const os::FileHandle terrain = os::OpenDataFile(DataFile(FieldText(stage->terrainFile)), "rb");
    if (!terrain || std::fread(&header, sizeof header, 1, terrain.get()) != 1) {
        Skip(name, "its terrain file " + std::string(FieldText(stage->terrainFile)) + " cannot be read");
        return false;
    }
    text = CustomMapText(FieldText(stage->mapTitle), header.width, header.height);
    return true;
}

}  // namespace

std::array<char, CustomMapTextSize> CustomMapText(std::string_view title, int32_t width, int32_t height) {
    std::array<char, CustomMapTextSize> text{};
    // The precision is needed because a string_view has no promised ending zero. Isle with 64 by
    // 64 cells gives Isle 64X64; snprintf cuts at 31 characters, so a long title can push the size
    // out.
    std::snprintf(text.data(), text.size(), "%.*s %dX%d", static_cast<int>(title.size()), title.data(), width, height);
    return text;
}

int ListCustomMaps() {
    CustomMaps = CustomMapList{};
    const std::filesystem::path folder = os::ResolveDataPath(DataFile(MapFolder));
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate code, because the loop stops on ec: an entry whose type cannot be read is
        // passed over without ending the listing.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (IsStageFileName(name) && FitsAsMapName(name)) names.push_back(std::move(name));
    }
    // Directory order is unspecified; sorting before the cap makes the names decide which 300
    // stay.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (CustomMaps.count == CustomMapCapacity) {
            Skip(name, "more than " + std::to_string(CustomMapCapacity) + " maps");
            continue;
        }
        // No zero is copied: the list was cleared above and names have at most 14 characters, so
        // the fifteenth byte stays zero.
        std::memcpy(CustomMaps.names[static_cast<size_t>(CustomMaps.count++)].data(), name.data(), name.size());
    }
    return CustomMaps.count;
}

int ReadCustomMapTexts() {
    int kept = 0;
    for (int i = 0; i < CustomMaps.count; ++i) {
        const auto slot = static_cast<size_t>(i);
        std::array<char, CustomMapTextSize> text{};
        if (!ReadMapText(FieldText(CustomMaps.names[slot]), text)) continue;
        // kept never passes i, so nothing unread is overwritten. If the second of three maps
        // fails, the third moves to slot 1 and slot 2 is cleared below.
        CustomMaps.names[static_cast<size_t>(kept)] = CustomMaps.names[slot];
        CustomMaps.texts[static_cast<size_t>(kept)] = text;
        ++kept;
    }
    for (int i = kept; i < CustomMaps.count; ++i) {
        CustomMaps.names[static_cast<size_t>(i)] = {};
        CustomMaps.texts[static_cast<size_t>(i)] = {};
    }
    CustomMaps.count = kept;
    return kept;
}

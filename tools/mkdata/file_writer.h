#pragma once
// Writing the data set's files.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace tools {

// Writes `bytes` to `dir` / `name`, where the name is written as the game opens
// it ("fnt1\knight.pal"): backslashes become folders, which are made as
// needed. False, with a message on stderr, when the file cannot be written.
bool WriteDataFile(const std::filesystem::path& dir, std::string_view name, std::span<const uint8_t> bytes);

}  // namespace tools

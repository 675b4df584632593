#pragma once
// The demo data set's pictures: palettes, sprite sets, terrain sheets,
// full-screen images, command panels and the title animation, and the maps.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// Every picture file, as the game names it ("fnt1\default1.spr"), in a
// fixed order.
std::vector<std::string> DemoDataNames();

// The bytes of one of them; the same on every call. Throws
// std::invalid_argument for a name not in the list, or when a picture
// breaks a rule of its file format.
std::vector<uint8_t> DemoDataFile(const std::string& name);

// Writes every file of DemoDataNames() below `dir`, making folders as
// needed; false, with the reason on stderr, when one cannot be made or
// written.
bool WriteDemoData(const std::filesystem::path& dir);

}  // namespace tools

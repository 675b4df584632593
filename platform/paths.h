#pragma once
// Where the game's files are: the install and CD directories from the
// registry, each a plain prefix carrying its own final separator.
#include <string>
#include <string_view>

extern std::string DataPath;
extern std::string CdPath;

// The registry key the two directories are read from.
constexpr std::string_view RegistryKeyPath = "SOFTWARE\\Norvik\\QEL Ostrevane\\1.0";

// 1 only when both "TOVAN5 PATH" and "CDROM PATH" were found.
int ReadRegistryPaths(std::string& cdPath, std::string& dataPath);

// Start-up: DataPath and CdPath from the registry, both empty (the current
// directory) unless both values are there.
void ReadDataPaths();

// DataPath followed by a game file name such as "fnt1\knight.pal".
std::string DataFile(std::string_view name);
std::string CdFile(std::string_view name);

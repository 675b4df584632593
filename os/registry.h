#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// The registry is an INI file: a section per key path, "name=value" lines.
//   [SOFTWARE\Norvik\QEL Ostrevane\1.0]
//   TOVAN5 PATH=/usr/share/games/tovan/
struct RegistryValue {
    std::string name;
    std::string data;
};

// $TOVAN_REGISTRY, else $XDG_CONFIG_HOME/tovan/registry.ini, else
// ~/.config/tovan/registry.ini.
std::string RegistryFilePath();

// The values of section `key` in file order, or nothing when the text has no
// such section (the key cannot be opened).
std::optional<std::vector<RegistryValue>> ParseRegistryText(std::string_view text, std::string_view key);

// Reads the registry file; nothing when the file or the key is missing.
std::optional<std::vector<RegistryValue>> ReadRegistryKey(std::string_view key);

}  // namespace os

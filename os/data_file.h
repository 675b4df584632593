#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The path a game file name stands for: backslashes become '/', and where the
// name does not exist as written each component is matched without regard to
// letter case. A component that matches nothing is kept as written, so the
// result also names files about to be created.
std::string ResolveDataPath(std::string_view name);

// fopen of the resolved path; `mode` as for fopen (always binary here).
FileHandle OpenDataFile(std::string_view name, const char* mode);

// The whole file, or nothing when it cannot be opened or is larger than
// `maxBytes`.
std::optional<std::vector<uint8_t>> ReadDataFile(std::string_view name, size_t maxBytes);

}  // namespace os

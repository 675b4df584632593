// Game file names as paths: backslashes turned, components matched without regard to case; opening and reading.
#include "os/data_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace os {
namespace {

namespace fs = std::filesystem;

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// An entry counts even when it is a dangling link: it still takes the name.
bool EntryExists(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    return !ec && fs::exists(status);
}

// The name in `dir` equal to `component` but for letter case; the smallest in
// byte order when there are several, so every run picks the same one.
std::optional<std::string> FindIgnoringCase(const fs::path& dir, std::string_view component) {
    std::optional<std::string> best;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (SameIgnoringCase(name, component) && (!best || name < *best)) best = std::move(name);
    }
    return best;
}

}  // namespace

std::string ResolveDataPath(std::string_view name) {
    std::string written(name);
    std::replace(written.begin(), written.end(), '\\', '/');
    // The system cannot see past a NUL, so such a name is left alone rather
    // than probed as a shorter one.
    if (written.empty() || written.find('\0') != std::string::npos || EntryExists(written)) return written;

    const bool absolute = written.front() == '/';
    const bool trailingSlash = written.back() == '/';
    std::string result = absolute ? "/" : "";
    fs::path dir = absolute ? fs::path("/") : fs::path(".");
    bool matching = true;  // false once a component matched nothing

    std::string_view rest = written;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view component = rest.substr(0, slash);
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
        if (component.empty()) continue;

        std::string chosen(component);
        if (matching && component != "." && component != ".." && !EntryExists(dir / chosen)) {
            if (auto found = FindIgnoringCase(dir, component)) {
                chosen = std::move(*found);
            } else {
                matching = false;  // nothing below a missing name can exist
            }
        }
        if (!result.empty() && result.back() != '/') result += '/';
        result += chosen;
        dir /= chosen;
    }
    if (trailingSlash && !result.empty() && result.back() != '/') result += '/';
    return result;
}

FileHandle OpenDataFile(std::string_view name, const char* mode) {
    if (!mode) return nullptr;
    const std::string path = ResolveDataPath(name);
    if (path.empty() || path.find('\0') != std::string::npos) return nullptr;
    return FileHandle(std::fopen(path.c_str(), mode));
}

std::optional<std::vector<uint8_t>> ReadDataFile(std::string_view name, size_t maxBytes) {
    FileHandle file = OpenDataFile(name, "rb");
    if (!file) return std::nullopt;
    struct stat info {};
    if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    if (info.st_size < 0 || static_cast<uintmax_t>(info.st_size) > maxBytes) return std::nullopt;

    // The size is only a hint: the file may grow while it is read, so the cap
    // is checked against what actually arrives.
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t chunk[64 * 1024];
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        if (got > maxBytes - bytes.size()) return std::nullopt;
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk) break;
    }
    if (std::ferror(file.get())) return std::nullopt;
    return bytes;
}

}  // namespace os

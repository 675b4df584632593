// The registry as an INI file: where the file lies, and the values of one key's section read from it.
#include "os/registry.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace os {
namespace {

// Larger than any registry file a person writes; refusing bigger ones keeps a
// stray path (a device, a huge log) from being read whole.
constexpr size_t kMaxRegistryBytes = size_t{1} << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Registry key names ignore case; only ASCII letters fold, so bytes of other
// encodings compare exactly.
bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

std::string RegistryFilePath() {
    if (const char* path = NonEmptyEnv("TOVAN_REGISTRY")) return path;
    if (const char* config = NonEmptyEnv("XDG_CONFIG_HOME")) return std::string(config) + "/tovan/registry.ini";
    std::string home;
    if (const char* env = NonEmptyEnv("HOME")) {
        home = env;
    } else if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) {
        home = entry->pw_dir;
    } else {
        return {};  // no home: there is no registry file, so every key is missing
    }
    return home + "/.config/tovan/registry.ini";
}

std::optional<std::vector<RegistryValue>> ParseRegistryText(std::string_view text, std::string_view key) {
    std::optional<std::vector<RegistryValue>> values;
    bool inKey = false;  // lines before the first section belong to no key
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            // A header without its closing bracket is ignored rather than
            // guessed at; the section before it carries on.
            if (line.back() != ']' || line.size() < 2) continue;
            inKey = SameKey(Trim(line.substr(1, line.size() - 2)), key);
            if (inKey && !values) values.emplace();  // a repeated section adds to the first
            continue;
        }
        const size_t equals = line.find('=');
        if (!inKey || equals == std::string_view::npos) continue;
        values->push_back({std::string(Trim(line.substr(0, equals))), std::string(Trim(line.substr(equals + 1)))});
    }
    return values;
}

std::optional<std::vector<RegistryValue>> ReadRegistryKey(std::string_view key) {
    const std::string path = RegistryFilePath();
    if (path.empty()) return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    // One byte past the cap tells a file of exactly the cap from a bigger one.
    std::string text(kMaxRegistryBytes + 1, '\0');
    const size_t got = std::fread(text.data(), 1, text.size(), file);
    const bool failed = std::ferror(file) != 0;  // e.g. the path is a directory
    std::fclose(file);
    if (failed || got > kMaxRegistryBytes) return std::nullopt;
    text.resize(got);
    return ParseRegistryText(text, key);
}

}  // namespace os

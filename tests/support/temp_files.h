#pragma once
// A fresh directory per test for loader fixtures, removed afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace testing_support {

class TempDir {
  public:
    TempDir() {
        char pattern[] = "/tmp/tovan_files_XXXXXX";
        if (mkdtemp(pattern)) root_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool Ok() const { return !root_.empty(); }
    // The directory with a final '/', as DataPath holds it.
    std::string Prefix() const { return root_ + "/"; }
    // `name` as the game writes it ("fnt1\tree.spr"), below the directory.
    std::string PathOf(std::string name) const {
        std::replace(name.begin(), name.end(), '\\', '/');
        return Prefix() + name;
    }
    // Writes `bytes` to `name`, making folders as needed; answers the path.
    std::string Write(const std::string& name, std::span<const uint8_t> bytes) const {
        const std::filesystem::path path = PathOf(name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        return Write(name, std::span<const uint8_t>(bytes));
    }

  private:
    std::string root_;
};

inline std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Orders byte strings, for sets of them. The default order compares vectors
// with <=>, whose memcmp GCC 12 at -O3 wrongly reports as reading too far.
struct BytesLess {
    bool operator()(std::span<const uint8_t> a, std::span<const uint8_t> b) const {
        return std::ranges::lexicographical_compare(a, b);
    }
};

// Appends bytes to a file being built. Grown, then copied: once an optimising
// GCC 12 knows a vector's size it wrongly reports an overflow in the tail move
// of vector::insert, so test files are built with this instead.
inline void AppendBytes(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) {
    const size_t at = out.size();
    out.resize(at + bytes.size());
    std::ranges::copy(bytes, out.data() + at);
}

// A record that lies in memory as its bytes do in a file; not a run of bytes.
template <class T>
concept PlainRecord = std::is_trivially_copyable_v<T> && !std::is_convertible_v<const T&, std::span<const uint8_t>>;

// Appends the bytes of a plain record as it lies in memory.
template <PlainRecord T>
void AppendBytes(std::vector<uint8_t>& out, const T& value) {
    AppendBytes(out, std::span(reinterpret_cast<const uint8_t*>(&value), sizeof value));
}

}  // namespace testing_support

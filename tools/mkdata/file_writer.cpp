// Writing one data file below the data folder, its backslashes turned into folders made as needed.
#include "tools/mkdata/file_writer.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace tools {

bool WriteDataFile(const std::filesystem::path& dir, std::string_view name, std::span<const uint8_t> bytes) {
    std::string relative(name);
    for (char& c : relative)
        if (c == '\\') c = '/';
    std::filesystem::path path = dir / relative;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "mkdata: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace tools

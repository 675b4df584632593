// The install and CD directories read from the registry, and game file names joined to them.
#include "platform/paths.h"

#include "os/registry.h"

std::string DataPath;
std::string CdPath;

namespace {

// The values are looked at by index, ten at the most, each name and datum in a
// 256-byte buffer: a longer one does not fit and is passed over.
constexpr size_t ValuesLookedAt = 10;
constexpr size_t BufferBytes = 256;

}  // namespace

int ReadRegistryPaths(std::string& cdPath, std::string& dataPath) {
    auto values = os::ReadRegistryKey(RegistryKeyPath);
    if (!values) return 0;
    bool foundData = false;
    bool foundCd = false;
    for (size_t i = 0; i < values->size() && i < ValuesLookedAt; ++i) {
        const os::RegistryValue& v = (*values)[i];
        if (v.name.size() >= BufferBytes || v.data.size() >= BufferBytes) continue;
        if (v.name == "TOVAN5 PATH") {
            dataPath = v.data;
            foundData = true;
        } else if (v.name == "CDROM PATH") {
            cdPath = v.data;
            foundCd = true;
        }
    }
    return foundData && foundCd ? 1 : 0;
}

void ReadDataPaths() {
    if (ReadRegistryPaths(CdPath, DataPath)) return;
    CdPath.clear();
    DataPath.clear();
}

std::string DataFile(std::string_view name) { return DataPath + std::string(name); }

std::string CdFile(std::string_view name) { return CdPath + std::string(name); }

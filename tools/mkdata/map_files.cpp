// The demo maps as files: every map made once on first use, and the bytes
// of its terrain and stage files.
#include <array>
#include <bit>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "tools/mkdata/map_data.h"
#include "tools/mkdata/map_model.h"

// A stage file is the record's image as it lies in memory.
static_assert(std::endian::native == std::endian::little);

namespace tools::maps {

namespace {

// In the order of the cases in CustomMap, since both are picked by index less CampaignStageCount:
// index 22 is Cross4 and its files are named cross4. A new map needs its name at the same place
// here.
constexpr std::array<const char*, CustomMapCount> CustomNames = {"multi1", "duel2", "cross4", "delta4"};

// Index 12 is stage 13, the last from KingdomStage; 13 to 19 give stages 14 to 20, and 20 to 23
// give custom maps 0 to 3.
GeneratedMap MakeMap(int index) {
    if (index < 13) return KingdomStage(index + 1);
    if (index < CampaignStageCount) return EmpireStage(index + 1);
    return CustomMap(index - CampaignStageCount);
}

// Low byte first, so 300 goes out as 2C 01 00 00. The shifts work on the unsigned value, which
// keeps the bits of a negative word as they are.
void PutInt32(std::vector<uint8_t>& out, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace

std::string MapStageFile(int index) {
    if (index < CampaignStageCount) return "map\\stg" + std::to_string(index + 1) + ".stg";
    return "cusmap\\" + std::string(CustomNames[static_cast<size_t>(index - CampaignStageCount)]) + ".stg";
}

// Here the stage number is padded to two digits, in the stage file's name it is not: index 6 has
// map\stg07.trn and map\stg7.stg.
std::string MapTerrainFile(int index) {
    if (index < CampaignStageCount) {
        const int n = index + 1;
        return std::string("map\\stg") + (n < 10 ? "0" : "") + std::to_string(n) + ".trn";
    }
    return "cusmap\\" + std::string(CustomNames[static_cast<size_t>(index - CampaignStageCount)]) + ".trn";
}

int MapCount() { return CampaignStageCount + CustomMapCount; }

const GeneratedMap& MapAt(int index) {
    if (index < 0 || index >= MapCount()) throw std::invalid_argument("no map " + std::to_string(index));
    // Each map is made by the first thread that asks for it; mkdata asks
    // for several at once.
    static std::array<std::once_flag, CampaignStageCount + CustomMapCount> once;
    static std::array<std::optional<GeneratedMap>, CampaignStageCount + CustomMapCount> maps;
    const size_t i = static_cast<size_t>(index);
    // If MakeMap throws, the flag stays unset and the next call tries again. Threads after the
    // same map wait for it, while other maps go on under their own flags. A filled slot is not
    // written again, so the returned reference stays good.
    std::call_once(once[i], [&] { maps[i] = MakeMap(index); });
    return *maps[i];
}

const GeneratedMap& CampaignMap(int stage) {
    // Checked here as well as in MapAt, which would take stage 21 as index 20, the first custom
    // map.
    if (stage < 1 || stage > CampaignStageCount) throw std::invalid_argument("no stage " + std::to_string(stage));
    return MapAt(stage - 1);
}

std::vector<std::string> MapFileNames() {
    std::vector<std::string> names;
    for (int i = 0; i < MapCount(); ++i) {
        names.push_back(MapTerrainFile(i));
        names.push_back(MapStageFile(i));
    }
    return names;
}

std::vector<uint8_t> MapFileBytes(const std::string& name) {
    // Names are worked out from the index alone, so the search makes no map but the one whose name
    // matches.
    for (int i = 0; i < MapCount(); ++i) {
        if (name == MapTerrainFile(i)) {
            const GeneratedMap& map = MapAt(i);
            return TerrainFileBytes(map.header, map.cells);
        }
        if (name == MapStageFile(i)) return StageFileBytes(MapAt(i).stage);
    }
    throw std::invalid_argument("no map file " + name);
}

// The cells must be width x height codes, as a reader has only the header to go by. A 128 x 112
// map comes to 52 + 4 x 14336 = 57396 bytes.
std::vector<uint8_t> TerrainFileBytes(const TerrainHeader& header, std::span<const int32_t> cells) {
    std::vector<uint8_t> out;
    out.reserve(sizeof header + cells.size() * sizeof(int32_t));
    PutInt32(out, header.width);
    PutInt32(out, header.height);
    PutInt32(out, header.unused);
    PutInt32(out, header.terrainSet);
    for (const int32_t word : header.reserved) PutInt32(out, word);
    for (const int32_t code : cells) PutInt32(out, code);
    return out;
}

std::vector<uint8_t> StageFileBytes(const _Stage& stage) {
    std::vector<uint8_t> out(sizeof stage);
    // The copy needs a _Stage of plain values: a pointer or string in it would put a memory
    // address into the file.
    std::memcpy(out.data(), &stage, sizeof stage);
    return out;
}

}  // namespace tools::maps

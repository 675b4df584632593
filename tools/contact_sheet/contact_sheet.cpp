// Building a contact sheet: the sets read from the data, each frame drawn in its owner's colours on its ground.
#include "tools/contact_sheet/contact_sheet.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "platform/colour_tables.h"
#include "platform/palette.h"
#include "platform/sprite_set.h"
#include "tools/mkdata/terrain_tiles.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

constexpr uint8_t Ink = 255;  // white in every palette the game builds
constexpr uint8_t Paper = 0;
constexpr int Ruler = 16;  // the frame numbers left of each row
constexpr int TitleHeight = 9;
constexpr int SheetWidth = 640;

fs::path OnDisk(const fs::path& data, std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return data / name;
}

std::optional<SpriteSet> ReadSet(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SpriteSet set;
    if (ParseSprite(bytes, set) != 1 || set.header.width < 1 || set.header.height < 1 ||
        set.header.width > SpriteFrameSizeCap || set.header.height > SpriteFrameSizeCap)
        return std::nullopt;
    return set;
}

// A frame's pixels, 1 where nothing is drawn: run-length coded as the sets
// are, or a raw block when the bytes read as nothing else.
std::optional<std::vector<uint8_t>> FramePixels(const SpriteSet& set, int frame) {
    const int w = set.header.width, h = set.header.height;
    const int32_t offset = set.header.offsets[frame], size = set.header.sizes[frame];
    if (size <= 0 || offset < 0 || static_cast<size_t>(offset) + static_cast<size_t>(size) > set.data.size())
        return std::nullopt;
    const std::span<const uint8_t> bytes(set.data.data() + offset, static_cast<size_t>(size));
    std::vector<uint8_t> out(static_cast<size_t>(w) * h, 1);
    size_t at = 0;
    bool coded = true;
    for (int y = 0; y < h && coded; ++y)
        for (int x = 0; x < w && coded;) {
            if (at >= bytes.size()) {
                coded = false;
                break;
            }
            const uint8_t v = bytes[at++];
            if (v == 1) {
                if (at >= bytes.size()) {
                    coded = false;
                    break;
                }
                x += bytes[at++];
                continue;
            }
            out[static_cast<size_t>(y) * w + x++] = v;
        }
    if (coded && at == bytes.size()) return out;
    if (bytes.size() == out.size()) return std::vector<uint8_t>(bytes.begin(), bytes.end());
    return std::nullopt;
}

// A set name for the title: "fnt1\farmer.spr" reads "FARMER".
std::string Title(int id, int owner) {
    std::string name = SpriteFileName(id);
    name = name.substr(name.find_last_of('\\') + 1);
    name = name.substr(0, name.find('.'));
    for (char& ch : name) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    return std::to_string(id) + " " + name + " OWNER " + std::to_string(owner);
}

bool HasShadowCodes(int id) { return id >= SPR_SHIP1 && id <= SPR_TORPEDO; }

struct Ground {
    std::optional<std::vector<uint8_t>> tile;  // 32 x 32
    uint8_t At(int x, int y) const { return tile ? (*tile)[static_cast<size_t>(y & 31) * 32 + (x & 31)] : Paper; }
};

Ground GroundOf(const fs::path& data, const SheetOptions& options) {
    if (options.ground == SheetOptions::Ground::Black) return {};
    const std::optional<SpriteSet> sheet = ReadSet(OnDisk(data, terrain::TerrainSheetName(options.terrainSet, 0)));
    if (!sheet || sheet->header.width != 32 || sheet->header.height != 32) return {};
    const int tile = options.ground == SheetOptions::Ground::Water ? terrain::DeepFirst : terrain::PlainFirst;
    return {FramePixels(*sheet, tile)};
}

// Draws frame `f` of set `id` with its top left at (left, top).
void DrawFrame(Canvas& c, int id, const SpriteSet& set, int f, int left, int top, int owner,
               const SheetOptions& options) {
    const std::optional<std::vector<uint8_t>> pixels = FramePixels(set, f);
    if (!pixels) return;
    const int w = set.header.width, h = set.header.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t v = (*pixels)[static_cast<size_t>(y) * w + x];
            const int sx = left + x, sy = top + y;
            if (v == 1) continue;
            const uint8_t under = c.At(sx, sy);
            if (v == 2 && HasShadowCodes(id)) {
                c.Set(sx, sy, ShadeTable[under]);
                continue;
            }
            const uint8_t mapped = v >= 176 && v <= 191 ? OwnerColour(owner, v - 176) : v;
            c.Set(sx, sy, options.translucent ? BlendPixel(under, mapped, -1) : mapped);
        }
}

void LayGround(Canvas& c, const Ground& ground, int left, int top, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c.Set(left + x, top + y, ground.At(x, y));
}

// One set's part of the sheet, for one owner.
Canvas SetSheet(int id, const SpriteSet& set, int owner, const Ground& ground, const SheetOptions& options) {
    const int w = set.header.width, h = set.header.height, per = std::max(1, SheetWidth / w);
    std::vector<int> rows;
    for (int f = options.firstFrame; f <= options.lastFrame && f < SpriteFrameCount; ++f)
        if (set.header.sizes[f] > 0 && (rows.empty() || rows.back() != f / per)) rows.push_back(f / per);
    Canvas c(Ruler + per * w, TitleHeight + static_cast<int>(rows.size()) * h, Paper);
    c.Text(Title(id, owner), 2, 2, Ink);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int top = TitleHeight + static_cast<int>(i) * h, first = rows[i] * per;
        c.Text(std::to_string(first), Ruler - 1 - Canvas::TextWidth(std::to_string(first)), top + 1, Ink);
        LayGround(c, ground, Ruler, top, per * w, h);
        for (int col = 0; col < per; ++col) {
            const int f = first + col;
            if (f < options.firstFrame || f > options.lastFrame || f >= SpriteFrameCount) continue;
            DrawFrame(c, id, set, f, Ruler + col * w, top, owner, options);
        }
    }
    return c;
}

// The picked frames side by side, each on its own patch of ground under
// its "set:frame" label.
Canvas PickSheet(const std::vector<std::pair<int, SpriteSet>>& sets, int owner, const Ground& ground,
                 const SheetOptions& options) {
    constexpr int Gap = 2, Label = 7;
    int width = 0, height = 0;
    for (const auto& [id, set] : sets) {
        width += std::max(set.header.width, Canvas::TextWidth("00:000")) + Gap;
        height = std::max(height, set.header.height);
    }
    Canvas c(std::max(1, width), TitleHeight + Label + height, Paper);
    c.Text("OWNER " + std::to_string(owner), 2, 2, Ink);
    int x = 0;
    for (size_t i = 0; i < sets.size(); ++i) {
        const auto& [id, set] = sets[i];
        const int frame = options.picks[i].second;
        c.Text(std::to_string(id) + ":" + std::to_string(frame), x, TitleHeight, Ink);
        LayGround(c, ground, x, TitleHeight + Label, set.header.width, set.header.height);
        if (frame >= 0 && frame < SpriteFrameCount)
            DrawFrame(c, id, set, frame, x, TitleHeight + Label, owner, options);
        x += std::max(set.header.width, Canvas::TextWidth("00:000")) + Gap;
    }
    return c;
}

}  // namespace

uint8_t OwnerColour(int player, int i) {
    static constexpr std::array<uint8_t, 16> Yellows{48, 48, 49, 49, 50, 50, 51, 52, 53, 54, 55, 56, 57, 57, 58, 58};
    i = std::clamp(i, 0, 15);
    switch (player) {
        case 2: return static_cast<uint8_t>(64 + i);
        case 3: return static_cast<uint8_t>(16 + i);
        case 4: return static_cast<uint8_t>(32 + i);
        case 5: return static_cast<uint8_t>(160 + i);
        case 6: return Yellows[i];
        case 7: return static_cast<uint8_t>(96 + i);
        default: return static_cast<uint8_t>(176 + i);
    }
}

std::optional<std::vector<uint8_t>> DataPalette(const fs::path& data) {
    std::array<uint8_t, 768> p{};
    if (LoadPalette(OnDisk(data, "fnt1\\knight.pal").string().c_str(), p) != 1) return std::nullopt;
    return std::vector<uint8_t>(p.begin(), p.end());
}

std::optional<Canvas> BuildContactSheet(const fs::path& data, const SheetOptions& options, std::string& error) {
    const std::optional<std::vector<uint8_t>> palette = DataPalette(data);
    if (!palette) {
        error = "no game palette (fnt1/knight.pal) in " + data.string();
        return std::nullopt;
    }
    // The shadow and blend tables the game builds from its palette.
    std::copy(palette->begin(), palette->end(), GamePalette.begin());
    BuildColorTables();
    BuildShadeTable();
    BuildBlendTables();
    std::vector<int> ids = options.sets;
    if (!options.picks.empty()) {
        ids.clear();
        for (const auto& [id, frame] : options.picks) ids.push_back(id);
    } else if (ids.empty()) {
        for (int id = SPR_DEFAULT1; id < SpriteSetCount; ++id) ids.push_back(id);
    }
    const Ground ground = GroundOf(data, options);
    std::vector<std::pair<int, SpriteSet>> sets;
    for (int id : ids) {
        if (id < SPR_DEFAULT1 || id >= SpriteSetCount) {
            error = "no sprite set " + std::to_string(id);
            return std::nullopt;
        }
        std::optional<SpriteSet> set = ReadSet(OnDisk(data, SpriteFileName(id)));
        if (!set) {
            error = std::string("cannot read ") + SpriteFileName(id);
            return std::nullopt;
        }
        sets.emplace_back(id, std::move(*set));
    }
    std::vector<Canvas> parts;
    for (int owner : options.owners) {
        if (!options.picks.empty()) {
            parts.push_back(PickSheet(sets, owner, ground, options));
            continue;
        }
        for (const auto& [id, set] : sets) parts.push_back(SetSheet(id, set, owner, ground, options));
    }
    int width = 1, height = 0;
    for (const Canvas& p : parts) {
        width = std::max(width, p.Width());
        height += p.Height() + 2;
    }
    Canvas sheet(width, std::max(1, height), Paper);
    int y = 0;
    for (const Canvas& p : parts) {
        sheet.Paste(p, 0, y);
        y += p.Height() + 2;
    }
    const int scale = std::clamp(options.scale, 1, 8);
    if (scale > 1) sheet = sheet.Scaled(sheet.Width() * scale, sheet.Height() * scale);
    return sheet;
}

}  // namespace tools

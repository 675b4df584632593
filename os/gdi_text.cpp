// Game text on 8-bit surfaces: a face covering Hangul found by fontconfig, CP949 through iconv, one-bit drawing.
#include "os/gdi_text.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>

namespace os {
namespace {

// ---- SDL_ttf lifetime ----

// FreeType stays up while any font lives and goes with the last one.
class TtfLibrary {
  public:
    static std::shared_ptr<TtfLibrary> Acquire() {
        static std::mutex mutex;
        static std::weak_ptr<TtfLibrary> current;
        std::lock_guard lock(mutex);
        if (auto library = current.lock()) return library;
        if (TTF_Init() != 0) return nullptr;
        auto library = std::shared_ptr<TtfLibrary>(new TtfLibrary);
        current = library;
        return library;
    }
    ~TtfLibrary() { TTF_Quit(); }
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;

  private:
    TtfLibrary() = default;
};

struct TtfFontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using TtfFontHandle = std::unique_ptr<TTF_Font, TtfFontDeleter>;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// ---- Finding a face ----

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternHandle = std::unique_ptr<FcPattern, PatternDeleter>;

struct FaceFile {
    std::string path;
    int index = 0;
    bool bold = false;
};

constexpr FcChar32 kHangulProbe = 0xD55C;  // '한'

// fontconfig answers every query with something; a face without Hangul would
// draw the game's texts as boxes, so such an answer counts as none.
std::optional<FaceFile> MatchFace(const char* family, bool bold) {
    PatternHandle pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    if (family) FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ko"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternHandle match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match) return std::nullopt;

    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &charset) != FcResultMatch ||
        !FcCharSetHasChar(charset, kHangulProbe))
        return std::nullopt;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;

    FaceFile face{reinterpret_cast<const char*>(file)};
    // CJK faces often come as collections, so the index inside the file matters.
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &face.index);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
    face.bold = weight >= FC_WEIGHT_DEMIBOLD;
    return face;
}

// A font height here is the cell height, ascent plus descent, while SDL_ttf
// sizes by the em; the largest size whose cell fits is the nearest GDI font.
bool FitPixelHeight(TTF_Font* font, int pixelHeight) {
    for (int size = pixelHeight; size >= 1; --size) {
        if (TTF_SetFontSize(font, size) != 0) return false;
        if (TTF_FontHeight(font) <= pixelHeight) return true;
    }
    return true;  // the smallest size is the best there is
}

// ---- iconv ----

struct IconvHandle {
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    IconvHandle(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (Valid()) iconv_close(cd);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool Valid() const { return cd != reinterpret_cast<iconv_t>(-1); }
};

// A byte that does not start a convertible character is dropped and the rest
// still converts, so one bad byte in a name costs one character, not the name.
std::string Convert(IconvHandle& converter, std::string_view text) {
    std::string out;
    if (!converter.Valid() || text.empty()) return out;
    iconv(converter.cd, nullptr, nullptr, nullptr, nullptr);
    char buffer[256];
    // glibc's iconv never writes through its input pointer.
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char* to = buffer;
        size_t toLeft = sizeof buffer;
        size_t done = iconv(converter.cd, &in, &inLeft, &to, &toLeft);
        out.append(buffer, static_cast<size_t>(to - buffer));
        if (done != static_cast<size_t>(-1) || errno == E2BIG) continue;
        // EILSEQ or EINVAL (a character cut off at the end).
        ++in;
        --inLeft;
        iconv(converter.cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

int64_t Square(int v) { return int64_t{v} * v; }

}  // namespace

// ---- Font ----

struct Font::Impl {
    std::shared_ptr<TtfLibrary> library;  // declared first so it outlives the font
    TtfFontHandle font;
};

Font::Font(std::unique_ptr<Impl> impl, int pixelHeight, bool bold)
    : impl_(std::move(impl)), pixelHeight_(pixelHeight), bold_(bold) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::Create(int pixelHeight, bool bold) {
    if (pixelHeight <= 0) return nullptr;
    auto face = MatchFace("Arial", bold);
    if (!face) face = MatchFace(nullptr, bold);
    if (!face) {
        std::fprintf(stderr, "tovan: no installed font covers Hangul\n");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->library = TtfLibrary::Acquire();
    if (!impl->library) return nullptr;
    impl->font.reset(TTF_OpenFontIndex(face->path.c_str(), pixelHeight, face->index));
    if (!impl->font) {
        std::fprintf(stderr, "tovan: cannot open font %s: %s\n", face->path.c_str(), TTF_GetError());
        return nullptr;
    }
    if (!FitPixelHeight(impl->font.get(), pixelHeight)) return nullptr;
    // Hinting for one-bit output keeps stems whole at these small sizes.
    TTF_SetFontHinting(impl->font.get(), TTF_HINTING_MONO);
    if (bold && !face->bold) TTF_SetFontStyle(impl->font.get(), TTF_STYLE_BOLD);
    return std::unique_ptr<Font>(new Font(std::move(impl), pixelHeight, bold));
}

// ---- Conversion ----

std::string Cp949ToUtf8(std::string_view cp949) {
    thread_local IconvHandle converter("UTF-8", "CP949");
    return Convert(converter, cp949);
}

std::string Utf8ToCp949(std::string_view utf8) {
    thread_local IconvHandle converter("CP949", "UTF-8");
    return Convert(converter, utf8);
}

// ---- Drawing ----

TextSize GetTextExtent(const Font& font, std::string_view cp949) {
    TTF_Font* ttf = font.impl_->font.get();
    TextSize size{0, TTF_FontHeight(ttf)};
    std::string utf8 = Cp949ToUtf8(cp949);
    if (utf8.empty()) return size;
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(ttf, utf8.c_str(), &w, &h) == 0) size.cx = w;
    return size;
}

void TextOut(SurfaceView target, const Font& font, int x, int y, std::string_view cp949, uint8_t colour) {
    if (!target.bits || target.width <= 0 || target.height <= 0) return;
    std::string utf8 = Cp949ToUtf8(cp949);
    if (utf8.empty()) return;
    // Solid rendering is one bit deep: index 0 is the background, any other is ink.
    SurfaceHandle glyphs(TTF_RenderUTF8_Solid(font.impl_->font.get(), utf8.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!glyphs || glyphs->format->BytesPerPixel != 1) return;

    // In 64 bits so that far-off positions cannot overflow.
    int64_t left = std::max<int64_t>(0, x);
    int64_t top = std::max<int64_t>(0, y);
    int64_t right = std::min<int64_t>(target.width, int64_t{x} + glyphs->w);
    int64_t bottom = std::min<int64_t>(target.height, int64_t{y} + glyphs->h);
    if (left >= right || top >= bottom) return;

    if (SDL_LockSurface(glyphs.get()) != 0) return;
    const auto* source = static_cast<const uint8_t*>(glyphs->pixels);
    for (int64_t ty = top; ty < bottom; ++ty) {
        const uint8_t* from = source + (ty - y) * glyphs->pitch;
        uint8_t* to = target.bits + ty * target.pitch;
        for (int64_t tx = left; tx < right; ++tx)
            if (from[tx - x]) to[tx] = colour;
    }
    SDL_UnlockSurface(glyphs.get());
}

uint8_t NearestPaletteIndex(std::span<const PaletteEntry, 256> palette, ColorRef colour) {
    int r = static_cast<int>(colour & 0xFF);
    int g = static_cast<int>((colour >> 8) & 0xFF);
    int b = static_cast<int>((colour >> 16) & 0xFF);
    size_t best = 0;
    int64_t bestDistance = INT64_MAX;
    for (size_t i = 0; i < palette.size(); ++i) {
        const PaletteEntry& e = palette[i];
        int64_t distance = Square(e.red - r) + Square(e.green - g) + Square(e.blue - b);
        if (distance < bestDistance) {  // strictly less: the lowest index keeps a tie
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

}  // namespace os

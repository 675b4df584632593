// The demo movies: the logo, opening, endings and the player's two, drawn and scored with integers alone.
#include "tools/mkdata/movie_data.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "os/movie_writer.h"

namespace tools {
namespace {

// Samples per second; Score uses it to turn milliseconds and frame counts into sample positions.
constexpr int SoundRate = 22050;

// ---- Pictures ----

constexpr uint32_t Rgb(int r, int g, int b) {
    // Alpha is always full. Each part is masked and not clamped, so 256 would wrap to 0; callers
    // must stay within 0 to 255.
    return 0xFF000000u | (static_cast<uint32_t>(r & 255) << 16) | (static_cast<uint32_t>(g & 255) << 8) |
           static_cast<uint32_t>(b & 255);
}

// `t` of 256 parts of `b`, the rest of `a`.
uint32_t Blend(uint32_t a, uint32_t b, int t) {
    // Clamped so that fades may overshoot: 0 gives exactly a and 256 exactly b.
    t = std::clamp(t, 0, 256);
    auto part = [&](int shift) {
        const int x = static_cast<int>((a >> shift) & 255), y = static_cast<int>((b >> shift) & 255);
        return (x * (256 - t) + y * t) >> 8;
    };
    return Rgb(part(16), part(8), part(0));
}

// A sine on a 1024-step circle scaled to +-32767, from Bhaskara's
// approximation: integers only, so the data set is the same on every machine.
int Sine(uint32_t step) {
    // The low nine bits are the place within a half circle and the next bit gives the sign. At
    // step 256 q is 65536 and the divisor 1048576, so the value is the full 32767. The product
    // needs 64 bits.
    const int64_t p = step & 511;
    const int64_t q = p * (512 - p);
    const int value = static_cast<int>(32767 * 16 * q / (1310720 - 4 * q));
    return (step & 512) ? -value : value;
}

// 5 x 7 block letters for the titles.
struct Glyph {
    char c;
    // Top row first, five characters to a row; each '#' becomes one square cell.
    std::array<const char*, 7> rows;
};
// Holds just the characters the titles below use. A new title with other letters needs them added
// here, or Text leaves gaps.
constexpr std::array<Glyph, 10> Font{{
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
}};

// Draws into pixels it does not own, row after row without padding. The buffer must hold width
// times height pixels and outlive the painter. Shapes may reach past the edges, because each one
// is clipped.
class FramePainter {
  public:
    FramePainter(std::span<uint32_t> pixels, int width, int height) : px_(pixels), w_(width), h_(height) {}
    int Width() const { return w_; }
    int Height() const { return h_; }

    // Right and bottom exclusive, clipped.
    void Fill(int x0, int y0, int x1, int y1, uint32_t colour) {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, w_);
        y1 = std::min(y1, h_);
        // A shape wholly off one side has a negative width here, which would turn into a huge size
        // in the cast below. An empty height needs no test, as the loop then does not run.
        if (x1 <= x0) return;
        for (int y = y0; y < y1; ++y) {
            auto row = px_.subspan(Index(x0, y), static_cast<size_t>(x1 - x0));
            std::fill(row.begin(), row.end(), colour);
        }
    }

    void Gradient(uint32_t top, uint32_t bottom, int y0, int y1) {
        // The shade is measured from the unclipped y0, so clipping does not shift the colours. Row
        // 239 of 240 gets 254 parts of the bottom colour, and max avoids a division by zero.
        for (int y = std::max(y0, 0); y < std::min(y1, h_); ++y)
            Fill(0, y, w_, y + 1, Blend(top, bottom, (y - y0) * 256 / std::max(y1 - y0, 1)));
    }

    // Pixels between the two radii of a circle; inner 0 fills it.
    void Ring(int cx, int cy, int outer, int inner, uint32_t colour) {
        for (int y = std::max(cy - outer, 0); y <= std::min(cy + outer, h_ - 1); ++y)
            for (int x = std::max(cx - outer, 0); x <= std::min(cx + outer, w_ - 1); ++x) {
                // Squared distances are compared with squared radii, so no root or floating point
                // is needed.
                const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d <= outer * outer && d >= inner * inner) px_[Index(x, y)] = colour;
            }
    }

    // A triangle standing on its base from x0 to x1 at `base`, apex at (ax, ay).
    void Peak(int x0, int x1, int base, int ax, int ay, uint32_t colour) {
        for (int y = std::max(ay, 0); y < std::min(base, h_); ++y) {
            // t runs from 0 at the apex towards 256 at the base, and both edges move out with it.
            // For a sail 26 high and 24 wide, 13 rows down t is 128 and the edges lie 6 to each
            // side.
            const int t = (y - ay) * 256 / std::max(base - ay, 1);
            Fill(ax + (x0 - ax) * t / 256, y, ax + (x1 - ax) * t / 256 + 1, y + 1, colour);
        }
    }

    // Each letter takes five cells and a gap of one, less the gap after the last: "END" at cell 2
    // is 3 * 12 - 2 = 34 wide.
    static int TextWidth(std::string_view text, int cell) { return static_cast<int>(text.size()) * 6 * cell - cell; }

    void Text(std::string_view text, int x, int y, int cell, uint32_t colour) {
        for (char c : text) {
            auto glyph = std::find_if(Font.begin(), Font.end(), [c](const Glyph& g) { return g.c == c; });
            if (glyph != Font.end())
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (glyph->rows[row][col] == '#')
                            Fill(x + col * cell, y + row * cell, x + (col + 1) * cell, y + (row + 1) * cell, colour);
            // Moves on even for a character without a glyph, which keeps the width in step with
            // TextWidth.
            x += 6 * cell;
        }
    }

    void CentredText(std::string_view text, int y, int cell, uint32_t colour) {
        Text(text, (w_ - TextWidth(text, cell)) / 2, y, cell, colour);
    }

  private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * w_ + x; }
    std::span<uint32_t> px_;
    int w_;
    int h_;
};

// ---- Sound ----

enum class Voice { Pluck, Pad, Drum };

// Mixes notes into one track. Note adds to a 32-bit sum, so voices may overlap in any order, and
// only Samples brings the result down to 16 bits.
class Score {
  public:
    // The length follows from the number of frames, so sound and picture end together.
    explicit Score(int frames) : mix_(static_cast<size_t>(frames) * SoundRate / MovieFps) {}

    void Note(int startMs, int lengthMs, int hz, int volume, Voice voice) {
        const int64_t first = int64_t{startMs} * SoundRate / 1000;
        const int64_t count = int64_t{lengthMs} * SoundRate / 1000;
        // The phase is a 32-bit fraction of a cycle that wraps by itself. At 441 Hz each sample
        // moves it by a fiftieth of a cycle.
        const uint32_t stepPerSample = static_cast<uint32_t>((int64_t{hz} << 32) / SoundRate);
        uint32_t phase = 0;
        // Seeding with the start time makes drum beats differ from one another yet come out the
        // same on each run.
        uint32_t noise = 0x1234u + static_cast<uint32_t>(startMs);
        // A note running past the end of the track is cut off. One of zero length never enters the
        // loop, so the divisions by count hold.
        for (int64_t i = 0; i < count && first + i < static_cast<int64_t>(mix_.size()); ++i, phase += stepPerSample) {
            int64_t env = 256;  // of 256
            // 110 samples, about 5 ms: a short rise that avoids a click at the start of plucked
            // notes and drums.
            const int64_t attack = SoundRate / 200;
            if (voice == Voice::Pad)
                env = std::min({int64_t{256}, i * 1024 / count, (count - i) * 1024 / count});
            else
                env = std::min(int64_t{256}, i * 256 / attack) * (count - i) / count;
            // The top ten bits of the phase are the place on Sine's circle of 1024 steps.
            int wave = Sine(phase >> 22);
            if (voice == Voice::Drum) {
                noise = noise * 1103515245u + 12345u;
                // The noise is centred on zero and averaged with the tone, which keeps the sum in
                // the range of one wave.
                wave = (wave + static_cast<int>((noise >> 16) & 0xFFFF) - 32768) / 2;
                // A second fall on top of the first makes drums die away faster: halfway through,
                // 64 parts of 256 remain where a plucked note has 128.
                env = env * (count - i) / count;
            }
            // volume is a percentage of full scale: 20 gives a peak of about 6553.
            mix_[static_cast<size_t>(first + i)] += static_cast<int32_t>(wave * volume / 100 * env / 256);
        }
    }

    std::vector<int16_t> Samples() const {
        // Loud passages are clamped rather than left to wrap round, which would be heard as a
        // crack.
        std::vector<int16_t> out(mix_.size());
        std::transform(mix_.begin(), mix_.end(), out.begin(),
                       [](int32_t v) { return static_cast<int16_t>(std::clamp(v, -32767, 32767)); });
        return out;
    }

  private:
    std::vector<int32_t> mix_;
};

// ---- The movies ----

// How far frame f is from `from` to `to`, as 0 to 256: fades and slides.
int Progress(int f, int from, int to) { return std::clamp((f - from) * 256 / std::max(to - from, 1), 0, 256); }

void DrawLogo(FramePainter& c, int f) {
    c.Gradient(Rgb(10, 20, 70), Rgb(0, 0, 10), 0, c.Height());
    const int cx = c.Width() / 2, cy = c.Height() / 2 - 20;
    // The ring grows from nothing to a radius of 70 over the first 20 frames, and the stones below
    // move outwards with it.
    const int r = 70 * Progress(f, 0, 20) / 256;
    c.Ring(cx, cy, r, r - 8, Rgb(230, 180, 40));
    for (int k = 0; k < 4; ++k) {  // four stones circling the ring
        // The stones are a quarter circle of 256 steps apart and move 24 steps a frame, a full
        // turn in about 43 frames.
        const uint32_t step = static_cast<uint32_t>(f * 24 + k * 256);
        // A lead of 256 steps turns the sine into a cosine.
        const int x = cx + Sine(step + 256) * r / 32767, y = cy + Sine(step) * r / 32767;
        c.Fill(x - 5, y - 5, x + 5, y + 5, Rgb(250, 240, 200));
    }
    const int cell = 6;
    // The title slides in from just past the left edge to the middle. It is 174 wide, so on a
    // frame of 320 x goes from -174 to -174 + 247 = 73.
    const int x = -FramePainter::TextWidth("TOVAN", cell) +
                  (c.Width() + FramePainter::TextWidth("TOVAN", cell)) / 2 * Progress(f, 15, 30) / 256;
    c.Text("TOVAN", x, cy + 84, cell, Blend(Rgb(120, 80, 10), Rgb(255, 230, 120), Progress(f, 25, 40)));
}

void DrawOpening(FramePainter& c, int f) {
    const int sea = c.Height() - 60;
    c.Gradient(Rgb(60, 20, 90), Rgb(250, 140, 60), 0, sea);
    // The sun starts hidden below the horizon and climbs two pixels a frame. The sea must be
    // painted after it to cover the part still under the line.
    c.Ring(c.Width() / 2, sea + 30 - f * 2, 28, 0, Rgb(255, 220, 120));
    c.Fill(0, sea, c.Width(), c.Height(), Rgb(10, 40, 100));
    for (int row = sea + 4; row < c.Height(); row += 8) {  // waves drifting
        // Each row sways by up to 15 pixels, and the row number shifts its phase so that the rows
        // do not move as one. Starting at -32 below keeps the left edge covered.
        const int shift = Sine(static_cast<uint32_t>(row * 37 + f * 20)) / 2048;
        for (int x = -32 + shift; x < c.Width(); x += 32) c.Fill(x, row, x + 14, row + 2, Rgb(80, 140, 200));
    }
    for (int k = 0; k < 3; ++k) {  // ships crossing
        // The ships move 2, 3 and 4 pixels a frame and wrap round. From -40 a hull 36 wide is
        // still out of sight, so the jump does not show.
        const int x = (k * 110 + f * (2 + k)) % (c.Width() + 60) - 40, y = sea + 10 + k * 14;
        c.Fill(x, y, x + 36, y + 6, Rgb(60, 30, 10));
        c.Peak(x + 6, x + 30, y, x + 18, y - 26, Rgb(240, 235, 220));
    }
    if (f >= 40) {
        const uint32_t band = Blend(Rgb(0, 0, 0), Rgb(20, 10, 30), Progress(f, 40, 50));
        c.Fill(0, 50, c.Width(), 110, band);
        // The letters fade in from the band's own colour, so they seem to rise out of it.
        c.CentredText("TOVAN", 60, 6, Blend(band, Rgb(255, 255, 255), Progress(f, 40, 52)));
    }
}

// Both endings share this picture: the colours and the choice between hanging banners and
// spreading rings set them apart.
void DrawEnding(FramePainter& c, int f, uint32_t deep, uint32_t light, uint32_t accent, bool banners) {
    c.Gradient(deep, Blend(deep, light, 96), 0, c.Height());
    for (int k = 0; k < 6; ++k) {
        // A sway of up to 7 pixels. The lag of 170 steps, about a sixth of the circle, sends it
        // along the row like a wave.
        const int x = 20 + k * 52 + Sine(static_cast<uint32_t>(f * 30 + k * 170)) / 4096;
        if (banners) {
            c.Fill(x, 0, x + 20, 70 + k % 2 * 20, accent);
            c.Fill(x + 4, 70 + k % 2 * 20, x + 16, 80 + k % 2 * 20, accent);
        } else {
            // The radius runs from 0 to 39 and starts again, with an offset for each ring. The
            // colour nears the background as it grows, 234 parts of 256 at the widest, so the
            // restart is hardly noticed.
            const int r = (f * 3 + k * 17) % 40;
            c.Ring(x + 10, 40 + k % 3 * 30, r, std::max(r - 3, 0), Blend(accent, deep, r * 6));
        }
    }
    // The letters grow from 1 to 8 pixels a cell, while the line below keeps their feet 20 pixels
    // above the bottom edge.
    const int cell = 1 + 7 * Progress(f, 5, 30) / 256;
    c.CentredText("END", c.Height() - 20 - 7 * cell, cell, light);
}

void DrawPlayerIntro(FramePainter& c, int f) {
    c.Fill(0, 0, c.Width(), c.Height(), Rgb(0, 0, 8));
    // The same seed for each frame gives the same 80 stars; only f moves them. A seed that changed
    // with f would make them flicker.
    uint32_t seed = 7;
    for (int k = 0; k < 80; ++k) {  // stars flying out from the middle
        seed = seed * 1103515245u + 12345u;
        // Angle, speed and starting distance come from different bits of one number: 1024
        // directions, speeds 1 to 4 and distances 0 to 63.
        const uint32_t angle = seed >> 22;
        const int speed = 1 + static_cast<int>((seed >> 8) & 3);
        // Past 200 a star begins again in the middle, so the stream does not run dry.
        const int d = (static_cast<int>((seed >> 12) & 63) + f * speed * 3) % 200;
        const int x = c.Width() / 2 + Sine(angle + 256) * d / 32767, y = c.Height() / 2 + Sine(angle) * d / 32767;
        const int size = 1 + d / 70;
        // Stars brighten and grow on their way out: at distance 199 the mix is 255 of 256 and the
        // size 3.
        c.Fill(x, y, x + size, y + size, Blend(Rgb(60, 60, 90), Rgb(255, 255, 255), d + 56));
    }
    c.CentredText("TOVAN 2", 70, 5, Blend(Rgb(0, 0, 8), Rgb(120, 200, 255), Progress(f, 10, 30)));
}

void DrawEast(FramePainter& c, int f) {
    const int ground = c.Height() - 50;
    c.Gradient(Rgb(255, 200, 150), Rgb(200, 80, 60), 0, ground);
    // The sun rises one pixel a frame. The peaks and the ground are painted over it, so it comes
    // up from behind them.
    c.Ring(c.Width() / 2, ground - 10 - f, 34, 0, Rgb(220, 30, 30));
    c.Peak(-40, 140, ground, 50, ground - 90, Rgb(70, 50, 80));
    c.Peak(100, 330, ground, 230, ground - 120, Rgb(50, 35, 60));
    c.Fill(0, ground, c.Width(), c.Height(), Rgb(30, 20, 30));
    c.CentredText("EAST", ground + 8, 4, Blend(Rgb(30, 20, 30), Rgb(250, 230, 200), Progress(f, 15, 35)));
}

// One note as Score::Note takes it: times in milliseconds, pitch in Hz, volume in percent.
struct Tune {
    int startMs, lengthMs, hz, volume;
    Voice voice;
};

// Several notes of one voice, one after another.
void Melody(std::vector<Tune>& out, int startMs, int stepMs, std::initializer_list<int> hz, int volume, Voice voice) {
    for (int h : hz) {
        // A pitch of zero or less is a rest: time moves on but no note is added. Each note lasts
        // two steps, so it rings on under the next.
        if (h > 0) out.push_back({startMs, stepMs * 2, h, volume, voice});
        startMs += stepMs;
    }
}

std::vector<int16_t> Sound(std::vector<Tune> tune, int frames) {
    Score score(frames);
    for (const Tune& t : tune) score.Note(t.startMs, t.lengthMs, t.hz, t.volume, t.voice);
    return score.Samples();
}

// One entry of the list: the name, size and length of the file, the painter of a single frame, and
// the maker of a soundtrack for a given number of frames. draw has to work from the frame number
// alone, as nothing is carried over between calls.
struct Movie {
    MovieFile file;
    std::function<void(FramePainter&, int)> draw;
    std::function<std::vector<int16_t>(int frames)> sound;
};

// Built at the first call and kept for the whole run, so MovieFiles and WriteMovieData work from
// the same list.
const std::vector<Movie>& Movies() {
    static const std::vector<Movie> movies = [] {
        std::vector<Movie> m;
        m.push_back({{"ani\\logo2.avi", 320, 240, 45}, DrawLogo, [](int n) {
                         std::vector<Tune> t{{0, 3000, 131, 20, Voice::Pad},
                                             {0, 3000, 196, 15, Voice::Pad},
                                             {300, 2700, 330, 12, Voice::Pad}};
                         Melody(t, 2000, 150, {523, 659, 784, 1047}, 18, Voice::Pluck);
                         return Sound(t, n);
                     }});
        m.push_back({{"cdani\\open.avi", 320, 190, 60}, DrawOpening, [](int n) {
                         std::vector<Tune> t;
                         for (int ms = 0; ms < 4000; ms += 500) t.push_back({ms, 250, 65, 30, Voice::Drum});
                         Melody(t, 250, 420, {440, 523, 587, 659, 784, 659, 587, 523, 440}, 16, Voice::Pluck);
                         t.push_back({2600, 1400, 262, 14, Voice::Pad});
                         return Sound(t, n);
                     }});
        m.push_back({{"cdani\\kend.avi", 320, 190, 45},
                     [](FramePainter& c, int f) {
                         DrawEnding(c, f, Rgb(90, 10, 10), Rgb(255, 210, 90), Rgb(200, 40, 30), true);
                     },
                     [](int n) {
                         std::vector<Tune> t;
                         Melody(t, 0, 300, {262, 330, 392, 523}, 20, Voice::Pluck);
                         // The chord sets in at 1200 ms, just as the four steps of 300 ms before
                         // it are over, and holds the same four pitches.
                         for (int hz : {262, 330, 392, 523}) t.push_back({1200, 1800, hz, 9, Voice::Pad});
                         return Sound(t, n);
                     }});
        m.push_back({{"cdani\\jend.avi", 320, 190, 45},
                     [](FramePainter& c, int f) {
                         DrawEnding(c, f, Rgb(10, 30, 70), Rgb(170, 240, 210), Rgb(60, 160, 200), false);
                     },
                     [](int n) {
                         std::vector<Tune> t;
                         Melody(t, 0, 300, {220, 262, 330, 440}, 20, Voice::Pluck);
                         for (int hz : {220, 262, 330, 440}) t.push_back({1200, 1800, hz, 9, Voice::Pad});
                         return Sound(t, n);
                     }});
        m.push_back({{"tovan2.avi", 320, 200, 45}, DrawPlayerIntro, [](int n) {
                         std::vector<Tune> t{{0, 3000, 98, 22, Voice::Pad}};
                         Melody(t, 0, 125, {392, 523, 659, 784, 659, 523, 392, 523, 659, 784, 1047, 784, 659, 523}, 12,
                                Voice::Pluck);
                         // Takes over where the first phrase stops: 14 notes of 125 ms make 1750
                         // ms.
                         Melody(t, 1750, 125, {392, 440, 523, 587, 659, 784, 880, 1047}, 12, Voice::Pluck);
                         return Sound(t, n);
                     }});
        m.push_back({{"east.avi", 320, 200, 45}, DrawEast, [](int n) {
                         std::vector<Tune> t{{0, 3000, 73, 25, Voice::Pad}, {0, 3000, 110, 14, Voice::Pad}};
                         Melody(t, 200, 330, {294, 330, 392, 440, 392, 330, 294, 220}, 16, Voice::Pluck);
                         for (int ms = 0; ms < 3000; ms += 1000) t.push_back({ms, 400, 55, 30, Voice::Drum});
                         return Sound(t, n);
                     }});
        return m;
    }();
    return movies;
}

}  // namespace

std::span<const MovieFile> MovieFiles() {
    // The span returned points into this vector, which is static so that callers can keep the
    // span.
    static const std::vector<MovieFile> files = [] {
        std::vector<MovieFile> out;
        for (const Movie& m : Movies()) out.push_back(m.file);
        return out;
    }();
    return files;
}

bool WriteMovieData(const std::filesystem::path& dir) {
    for (const Movie& movie : Movies()) {
        std::string relative(movie.file.name);
        // The names in the list use backslashes; they are turned into slashes so that the folders
        // come out as real directories.
        std::replace(relative.begin(), relative.end(), '\\', '/');
        const std::filesystem::path path = dir / relative;
        std::error_code ec;
        // ec only keeps this call from throwing. Whether the movie could be written is decided by
        // the result of WriteMovie.
        std::filesystem::create_directories(path.parent_path(), ec);
        const MovieFile& f = movie.file;
        const std::vector<int16_t> sound = movie.sound(f.frames);
        const bool written = os::WriteMovie(
            path.string(), f.width, f.height, MovieFps, f.frames,
            [&](int frame, std::span<uint32_t> argb) {
                // The painter is made anew for each frame round the pixels the writer hands over,
                // so it must not be kept after the call.
                FramePainter canvas(argb, f.width, f.height);
                movie.draw(canvas, frame);
            },
            sound);
        if (!written) {
            std::fprintf(stderr, "mkdata: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace tools

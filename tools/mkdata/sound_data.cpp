// The demo sounds synthesised from a fixed noise: tones, hiss, vowel-shaped voices, music, effects, WAV bytes.
#include "tools/mkdata/sound_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/music.h"
#include "platform/sound.h"
#include "platform/wave.h"
#include "tools/mkdata/file_writer.h"

namespace tools {
namespace {

// Each sound is built as a mono track of doubles, then scaled to 16-bit samples and wrapped as a
// WAV file. SoundDataFile seeds a Noise from the file's name and hands it to Effect or Music,
// which choose a recipe by that name. A recipe allocates a silent Track of its full length and
// mixes tones, hiss, syllables or notes into it. One Noise runs through the whole recipe by
// reference, so the order of draws is part of the result: adding or moving a draw changes the
// later noise of that file, but not of other files.
constexpr double Pi = 3.14159265358979323846;
constexpr double Rate = SoundDataRate;
constexpr double Nyquist = Rate / 2;

using Track = std::vector<double>;

// A fixed generator of our own, seeded by the file name, so every run writes
// the same bytes and no two files share their noise.
class Noise {
  public:
    // A zero seed is replaced because shifts and xors of zero stay zero, which would make the
    // generator return 0 forever.
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    // A 32-bit xorshift step. Each of the three lines can be undone, so a state that isn't zero
    // never becomes zero. Changing a shift or their order changes the noise in the files that use
    // it.
    uint32_t Bits() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double Next() { return Bits() / 2147483648.0 - 1.0; }  // -1 to 1
    double Unit() { return Bits() / 4294967296.0; }        // 0 to 1

  private:
    uint32_t state_;
};

// The 32-bit FNV-1a hash; the multiplication wraps on purpose. The cast to uint8_t gives the same
// hash whether char is signed or not. Renaming a file therefore also changes its noise.
uint32_t Seed(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// The length is cut down to whole samples. The Add functions mix into this buffer but never
// lengthen it, so it must be made long enough at the start.
Track Silence(double seconds) { return Track(static_cast<size_t>(seconds * Rate), 0.0); }

// Negative times become 0, since converting a negative double to size_t is undefined.
size_t At(double seconds) { return static_cast<size_t>(std::max(0.0, seconds) * Rate); }

// Equal temperament around note 69 at 440 Hz: 12 semitones double the pitch, so 81 gives 880 Hz
// and 57 gives 220 Hz.
double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// A quick rise, then an exponential fall; the last 10 ms always fade out so
// nothing clicks where a sound is cut.
double Envelope(double t, double length, double attack, double decay) {
    if (t < 0 || t >= length) return 0;
    // The test for a positive attack avoids dividing by zero and lets a sound start at full level.
    const double rise = attack > 0 && t < attack ? t / attack : 1.0;
    // The fall is timed from the end of the attack, so the level joins at 1. `decay` is a time
    // constant, not a length: that many seconds after the attack the level is down to about 37%.
    const double fall = t < attack ? 1.0 : std::exp(-(t - attack) / decay);
    // With a length of 0.2 s, the factor at 0.195 s is 0.005 / 0.01 = 0.5.
    const double tail = std::min(1.0, (length - t) / 0.01);
    return rise * fall * tail;
}

// Callers fill this by position, so the order of the fields matters. Both frequencies must be
// above zero, because AddTone raises their ratio to a power.
struct Tone {
    double f0 = 440;  // Hz at the start
    double f1 = 440;  // at the end, reached exponentially
    double amp = 0.5;
    double attack = 0.005;
    double decay = 0.2;
    int harmonics = 1;  // 1 a sine; more a softened sawtooth
    double vibratoHz = 0;
    double vibratoDepth = 0;  // fraction of the pitch
};

// Adds to what is already in `out`, so tones may overlap. The phase is accumulated sample by
// sample rather than computed from t, which keeps the wave unbroken while glide and vibrato change
// the pitch.
void AddTone(Track& out, double start, double length, const Tone& tone) {
    double phase = 0;
    const size_t first = At(start);
    // Clips the tone to the track. The inner min keeps the unsigned subtraction from wrapping: a
    // start past the end gives 0 samples instead of a huge count.
    const size_t n = std::min(out.size() - std::min(out.size(), first), At(length));
    // The glide is a fixed ratio per sample.
    const double glide = std::pow(tone.f1 / tone.f0, 1.0 / (length * Rate));
    // `base` carries only the glide. Vibrato is applied to the copy `f`, so its swings don't build
    // up in the pitch.
    double base = tone.f0;
    for (size_t i = 0; i < n; ++i, base *= glide) {
        const double t = static_cast<double>(i) / Rate;
        double f = base;
        if (tone.vibratoDepth > 0) f *= 1.0 + tone.vibratoDepth * std::sin(2 * Pi * tone.vibratoHz * t);
        phase += 2 * Pi * f / Rate;
        // Keeps the phase small for precision; one subtraction is enough while f stays below the
        // sample rate.
        if (phase > 2 * Pi) phase -= 2 * Pi;
        // sin(k x) from the two before it, rather than one sine per harmonic.
        const double s1 = std::sin(phase);
        // Uses sin((k+1)x) = 2 cos(x) sin(kx) - sin((k-1)x), started with sin(0) = 0 and sin(x).
        const double c2 = 2 * std::cos(phase);
        double previous = 0;
        double current = s1;
        double v = 0;
        double norm = 0;
        // Harmonics at or above half the sample rate would fold back as false lower pitches, so
        // the sum stops before them.
        for (int k = 1; k <= tone.harmonics && k * f < Nyquist; ++k) {
            v += current / k;
            norm += 1.0 / k;
            const double next = c2 * current - previous;
            previous = current;
            current = next;
        }
        // Dividing by the sum of the weights keeps the level alike for any number of harmonics:
        // three give 1 + 1/2 + 1/3 = 1.83. The sum is 0 when even the first harmonic is too high,
        // and the sample is then left as it was.
        if (norm > 0) out[first + i] += tone.amp * Envelope(t, length, tone.attack, tone.decay) * v / norm;
    }
}

// Noise between two cut-offs (one-pole filters), the upper one gliding.
struct Hiss {
    // 0 means no lower cut-off: the low-pass part is then not subtracted.
    double lowHz = 0;
    double highHz = 4000;
    double highEndHz = 4000;
    double amp = 0.5;
    double attack = 0.002;
    double decay = 0.1;
};

// Two one-pole low-pass filters follow the same noise, and subtracting the lower from the upper
// leaves the band between them. One value is drawn per sample written, so a longer or less clipped
// hiss also shifts the draws that come after it.
void AddNoise(Track& out, Noise& noise, double start, double length, const Hiss& hiss) {
    double low = 0;
    double high = 0;
    const double aLow = 1 - std::exp(-2 * Pi * hiss.lowHz / Rate);
    const size_t first = At(start);
    const size_t n = std::min(out.size() - std::min(out.size(), first), At(length));
    double aHigh = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Rate;
        // The cut-off moves slowly enough to be worked out every few samples.
        if (i % 32 == 0) {
            // The cut-off glides by ratio, so halfway from 5000 to 800 Hz it is 2000 Hz. Both ends
            // must be above zero. The cap holds it below half the sample rate.
            const double cut =
                std::min(hiss.highHz * std::pow(hiss.highEndHz / hiss.highHz, t / length), Nyquist * 0.9);
            aHigh = 1 - std::exp(-2 * Pi * cut / Rate);
        }
        const double x = noise.Next();
        high += aHigh * (x - high);
        low += aLow * (x - low);
        out[first + i] += hiss.amp * Envelope(t, length, hiss.attack, hiss.decay) * (high - (hiss.lowHz > 0 ? low : 0));
    }
}

// --- voices: a buzzing source through three vowel resonances -------------------

struct Vowel {
    // Centre frequencies in Hz of the three resonances.
    double f1, f2, f3;
};
// The order is tied to the indices VowelOf returns, and VoiceLine also picks from it by digit.
constexpr std::array<Vowel, 5> Vowels = {{
    {730, 1090, 2440},  // a
    {530, 1840, 2480},  // e
    {300, 2200, 2900},  // i
    {570, 840, 2410},   // o
    {320, 900, 2240},   // u
}};

// A two-pole filter that rings at `hz`. The bandwidth sets the pole radius r, which is below 1 for
// a positive bandwidth, so the ringing dies away; a narrower band rings longer. y1 and y2 are the
// last two outputs, so each resonance of a syllable needs its own object.
struct Resonator {
    double b1, b2, gain;
    double y1 = 0, y2 = 0;
    Resonator(double hz, double bandwidth) {
        const double r = std::exp(-Pi * bandwidth / Rate);
        b1 = 2 * r * std::cos(2 * Pi * hz / Rate);
        b2 = -r * r;
        // A narrow band has r near 1 and resonates strongly; the smaller input gain offsets that.
        gain = 1 - r;
    }
    double Step(double x) {
        const double y = gain * x + b1 * y1 + b2 * y2;
        // y1 must move to y2 before it is overwritten, or both would hold the newest output.
        y2 = y1;
        y1 = y;
        return y;
    }
};

// A sawtooth glides in a straight line from pitch0 to pitch1 and feeds three resonators side by
// side, the higher ones mixed in more quietly. The filters start from rest for each syllable, so
// nothing rings over from the one before.
void AddSyllable(Track& out, Noise& noise, double start, double length, double pitch0, double pitch1,
                 const Vowel& vowel, double amp) {
    Resonator r1(vowel.f1, 90);
    Resonator r2(vowel.f2, 120);
    Resonator r3(vowel.f3, 160);
    double phase = 0;
    const size_t first = At(start);
    const size_t n = std::min(out.size() - std::min(out.size(), first), At(length));
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double f = pitch0 + (pitch1 - pitch0) * t / length;
        // Phase is counted in cycles here, not radians: 0 to 1 becomes a ramp from -1 to 1.
        phase += f / Rate;
        phase -= std::floor(phase);
        double x = 2 * phase - 1;
        // A breathy onset stands in for a consonant.
        if (t < 0.02) x = 0.3 * x + 0.7 * noise.Next();
        const double y = r1.Step(x) + 0.7 * r2.Step(x) + 0.35 * r3.Step(x);
        out[first + i] += amp * Envelope(t, length, 0.015, length * 0.8) * y;
    }
}

// Returns an index into Vowels, or 5, its size, for anything else; callers must test for that
// before indexing. Capital letters count as no vowel.
size_t VowelOf(char c) {
    switch (c) {
        case 'a': return 0;
        case 'e': return 1;
        case 'i':
        case 'y': return 2;
        case 'o': return 3;
        case 'u': return 4;
        default: return 5;
    }
}

// A few syllables whose vowels follow the written name: "vmove" has two, a
// group number adds one. Not speech, but each order has its own shape.
Track VoiceLine(std::string_view words, double pitch, double maxSeconds, Noise& noise) {
    std::vector<size_t> vowels;
    bool inVowel = false;
    for (char c : words) {
        const size_t v = VowelOf(c);
        // Adjoining vowels make one syllable, named by the first. "yes01" gives i for "ye", then a
        // and e for the digits: three syllables.
        if (v < Vowels.size() && !inVowel) vowels.push_back(v);
        // Every digit adds a syllable of its own, wrapped to the five vowels: '7' gives 7 % 5 = 2,
        // an i.
        if (c >= '0' && c <= '9') vowels.push_back(static_cast<size_t>(c - '0') % Vowels.size());
        inVowel = v < Vowels.size();
    }
    // Words without a vowel or digit still get one syllable, which also keeps the divisions by the
    // count below from dividing by zero.
    if (vowels.empty()) vowels.push_back(0);
    // Long words are squeezed to fit: with 0.8 s allowed, four syllables take 0.2 s each and five
    // take 0.16 s.
    const double step = std::min(0.2, maxSeconds / static_cast<double>(vowels.size()));
    Track out = Silence(step * static_cast<double>(vowels.size()) + 0.05);
    for (size_t i = 0; i < vowels.size(); ++i) {
        // The line falls toward its end, each syllable a little on its own.
        const double p = pitch * (1.15 - 0.25 * static_cast<double>(i) / static_cast<double>(vowels.size()));
        // Up to 6% either way, drawn before the syllable draws its own breath noise.
        const double wobble = 1.0 + 0.06 * noise.Next();
        // Sounding for 85% of the step leaves a short gap between syllables.
        AddSyllable(out, noise, static_cast<double>(i) * step, step * 0.85, p * wobble, p * 0.93, Vowels[vowels[i]],
                    0.9);
    }
    return out;
}

// --- music -----------------------------------------------------------------------

struct Instrument {
    int harmonics;
    double attack;
    double decay;
    double amp;
    double vibrato = 0;
};

// Start and end pitch are equal, so the note doesn't glide. The 5 Hz vibrato has no effect when
// the instrument's depth is 0.
void AddNote(Track& out, double start, double length, int midi, const Instrument& in) {
    const double f = MidiHz(midi);
    AddTone(out, start, length, {f, f, in.amp, in.attack, in.decay, in.harmonics, 5.0, in.vibrato});
}

void AddKick(Track& out, double start) { AddTone(out, start, 0.25, {130, 45, 0.9, 0.002, 0.09}); }
void AddSnare(Track& out, Noise& noise, double start) {
    AddNoise(out, noise, start, 0.2, {1200, 7000, 5000, 0.5, 0.001, 0.05});
    AddTone(out, start, 0.1, {190, 160, 0.3, 0.001, 0.04});
}
void AddHat(Track& out, Noise& noise, double start) {
    AddNoise(out, noise, start, 0.05, {6000, 9500, 9500, 0.18, 0.001, 0.015});
}

struct Piece {
    int bpm;
    int root;  // MIDI note of the key
    bool minor;
    // Counted from 0, the key note; the number of entries sets the length of the piece in bars.
    std::vector<int> chords;  // the scale degree of each bar's chord
    bool drums;
    double arp;  // levels of the parts, 0 for none
    double lead;
};

// Turns a scale degree, which may lie outside one octave, into a MIDI note. In a major key degree
// 9 is one octave and index 2, so root + 12 + 4.
int Degree(const Piece& p, int degree) {
    static constexpr std::array<int, 7> major = {0, 2, 4, 5, 7, 9, 11};
    static constexpr std::array<int, 7> minor = {0, 2, 3, 5, 7, 8, 10};
    const auto& scale = p.minor ? minor : major;
    // Rounds down for negative degrees, where plain division would round toward zero: -1 gives
    // octave -1 and index 6, the note just below the root in major. The index thus stays within 0
    // to 6.
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    const int index = degree - 7 * octave;
    return p.root + 12 * octave + scale[static_cast<size_t>(index)];
}

// Whole bars, so that a looped piece joins up in time.
Track RenderPiece(const Piece& p, Noise& noise) {
    const double beat = 60.0 / p.bpm;
    const double bar = 4 * beat;
    Track out = Silence(bar * static_cast<double>(p.chords.size()));
    const Instrument pad{3, 0.25, 3.0, 0.16};
    const Instrument bass{4, 0.01, 0.4, 0.35};
    const Instrument pluck{5, 0.004, 0.15, p.arp};
    const Instrument lead{3, 0.02, 0.6, p.lead, 0.008};
    // Kept across bars, so the lead moves on from where the previous bar left it.
    int melody = 7;  // scale degree of the last lead note
    for (size_t b = 0; b < p.chords.size(); ++b) {
        const double t0 = bar * static_cast<double>(b);
        const int c = p.chords[b];
        // Every other degree of the scale, so chords turn major or minor by their place in the
        // key.
        const std::array<int, 3> triad = {c, c + 2, c + 4};
        for (int d : triad) AddNote(out, t0, bar * 0.98, Degree(p, d) + 12, pad);
        AddNote(out, t0, beat * 1.8, Degree(p, c) - 12, bass);
        AddNote(out, t0 + 2 * beat, beat * 1.8, Degree(p, c) - 12, bass);
        if (p.arp > 0) {
            // Indices into the triad, one for each half beat of the bar.
            static constexpr std::array<int, 8> pattern = {0, 1, 2, 1, 0, 2, 1, 2};
            for (size_t e = 0; e < pattern.size(); ++e)
                AddNote(out, t0 + beat * 0.5 * static_cast<double>(e), beat * 0.45,
                        Degree(p, triad[static_cast<size_t>(pattern[e])]) + 12, pluck);
        }
        if (p.lead > 0) {
            for (int q = 0; q < 4; ++q) {
                if (q % 2 == 0) {
                    // Strong beats land on a chord tone near the last note.
                    int best = triad[0] + 7;
                    // Tries each chord tone one and two octaves up and keeps the nearest; a tie
                    // keeps the earlier one. From melody 7, a chord on degree 3 offers 10, 12 and
                    // 14 and their octaves, so 10 wins.
                    for (int d : triad)
                        for (int oct : {7, 14})
                            if (std::abs(d + oct - melody) < std::abs(best - melody)) best = d + oct;
                    melody = best;
                } else {
                    // A rest leaves `melody` unchanged and takes one draw; a played weak beat
                    // takes a second one to choose a step up or down.
                    if (noise.Unit() < 0.25) continue;  // a rest
                    melody += noise.Unit() < 0.5 ? 1 : -1;
                }
                // Keeps the random steps from wandering out of range, and the next search starts
                // from the limited value.
                melody = std::clamp(melody, 5, 15);
                AddNote(out, t0 + beat * q, beat * 0.9, Degree(p, melody) + 12, lead);
            }
        }
        if (p.drums) {
            for (int q = 0; q < 4; ++q) {
                const double t = t0 + beat * q;
                if (q % 2 == 0)
                    AddKick(out, t);
                else
                    AddSnare(out, noise, t);
                AddHat(out, noise, t);
                AddHat(out, noise, t + beat / 2);
            }
        }
    }
    return out;
}

// A short figure of notes, each {beat, beats, MIDI note}, over a held chord.
struct Note {
    double beat;
    double beats;
    int midi;
};

// Holds the chord for the whole length and lays the notes over it. totalBeats sets the track
// length, so notes running past it are clipped: at 200 bpm, 2.8 beats are 0.84 s.
Track Figure(int bpm, double totalBeats, std::span<const Note> notes, std::span<const int> chord, int harmonics) {
    const double beat = 60.0 / bpm;
    Track out = Silence(totalBeats * beat);
    for (int m : chord) AddNote(out, 0, totalBeats * beat, m, {3, 0.2, 2.0, 0.12});
    for (const Note& n : notes) AddNote(out, n.beat * beat, n.beats * beat, n.midi, {harmonics, 0.01, 0.5, 0.45});
    return out;
}

// --- the effects -----------------------------------------------------------------

int VariantOf(std::string_view file) {
    // The first digit from 1 to 9, counted from 0: "sword3" gives 2. A '0' is passed over, and a
    // name without such a digit gives 0.
    for (char c : file)
        if (c >= '1' && c <= '9') return c - '1';
    return 0;
}

Track Sword(int v, Noise& noise) {
    Track out = Silence(0.45);
    const double f = 1700 + 260 * v;
    // Partials at ratios that aren't whole numbers ring like metal. AddTone leaves out one that
    // reaches half the sample rate.
    for (auto [ratio, amp] : std::to_array<std::pair<double, double>>({{1, 0.5}, {2.76, 0.3}, {5.4, 0.18}}))
        AddTone(out, 0, 0.45, {f * ratio, f * ratio * 0.995, amp, 0.001, 0.12 + 0.03 * v});
    AddNoise(out, noise, 0, 0.03, {2000, 9000, 9000, 0.6, 0.0005, 0.01});
    return out;
}

// Higher variants sound duller and last longer. The starting cut-off, 5000 - 1200 v, must stay
// above zero for AddNoise's glide, which holds for v up to 4.
Track Gun(int v, Noise& noise) {
    Track out = Silence(0.35);
    AddNoise(out, noise, 0, 0.35, {0, 5000.0 - 1200 * v, 800, 1.0, 0.001, 0.06 + 0.02 * v});
    AddTone(out, 0, 0.12, {110.0 - 15 * v, 50, 0.6, 0.001, 0.04});
    return out;
}

// A thump dropping from 2.2 times `low` to `low`, under noise whose cut-off closes from 2500 to
// 200 Hz.
Track Boom(double seconds, double low, double decay, Noise& noise) {
    Track out = Silence(seconds);
    AddTone(out, 0, seconds * 0.8, {low * 2.2, low, 0.9, 0.003, decay * 0.6});
    AddNoise(out, noise, 0, seconds, {0, 2500, 200, 0.9, 0.002, decay});
    return out;
}

// Takes the track by value and returns it, so callers move theirs in. `from` and `to` bound the
// start times; each bubble lasts 0.05 s more, so `to` should end that far before the track does.
Track Bubbles(Track out, Noise& noise, double from, double to, int count) {
    for (int i = 0; i < count; ++i) {
        const double t = from + (to - from) * noise.Unit();
        const double f = 300 + 700 * noise.Unit();
        AddTone(out, t, 0.05, {f, f * 1.6, 0.15, 0.002, 0.02});
    }
    return out;
}

// Tests the stem against each recipe in turn. A name matching none falls through to the voice line
// at the end, so a new effect needs its branch before that.
Track Effect(std::string_view file, Noise& noise) {
    const std::string_view stem = file.substr(0, file.find('.'));
    const int v = VariantOf(stem);
    if (stem.starts_with("sword")) return Sword(v, noise);
    if (stem.starts_with("gun")) return Gun(v, noise);
    if (stem.starts_with("cannon")) return Boom(0.6, 60.0 + 12 * v, 0.18 + 0.04 * v, noise);
    if (stem == "tank1") {
        Track out = Boom(0.8, 40, 0.3, noise);
        AddTone(out, 0.05, 0.2, {900, 850, 0.2, 0.001, 0.05, 3});
        return out;
    }
    if (stem == "exp1") return Boom(0.9, 35, 0.35, noise);
    if (stem == "bomb") {
        Track out = Silence(0.85);
        // A decay of 5 s over 0.6 s keeps the falling whistle nearly level until the blast at 0.6
        // s.
        AddTone(out, 0, 0.6, {1800, 500, 0.35, 0.02, 5.0});
        AddTone(out, 0.6, 0.25, {90, 40, 0.8, 0.002, 0.08});
        AddNoise(out, noise, 0.6, 0.25, {0, 2000, 300, 0.7, 0.002, 0.08});
        return out;
    }
    if (stem == "arrow1") {
        Track out = Silence(0.45);
        AddNoise(out, noise, 0, 0.35, {800, 3000, 6000, 0.6, 0.08, 0.1});
        AddTone(out, 0.32, 0.12, {200, 150, 0.5, 0.001, 0.03});
        return out;
    }
    if (stem == "success1") {
        Track out = Silence(0.75);
        for (int i = 0; i < 4; ++i) {
            const double f = MidiHz(72 + std::array{0, 4, 7, 12}[static_cast<size_t>(i)]);
            // Each note starts 0.1 s after the last but all end together at 0.75 s, so the
            // arpeggio builds into a chord.
            AddTone(out, 0.1 * i, 0.75 - 0.1 * i, {f, f, 0.3, 0.005, 0.25, 2, 7, 0.01});
        }
        return out;
    }
    if (stem == "failure1") {
        Track out = Silence(0.6);
        AddTone(out, 0, 0.3, {400, 380, 0.4, 0.005, 0.3, 5});
        AddTone(out, 0.3, 0.3, {300, 200, 0.4, 0.005, 0.3, 5});
        return out;
    }
    if (stem == "buda1") {
        Track out = Silence(0.95);
        // The decay is divided by the ratio, so higher partials fade sooner: 0.5 s for the first,
        // about 0.12 s at 4.2.
        for (auto [ratio, amp] :
             std::to_array<std::pair<double, double>>({{1, 0.5}, {2.0, 0.25}, {3.01, 0.15}, {4.2, 0.1}}))
            AddTone(out, 0, 0.95, {520 * ratio, 520 * ratio, amp, 0.002, 0.5 / ratio});
        return out;
    }
    if (stem == "destroy1") {
        Track out = Silence(0.95);
        AddNoise(out, noise, 0, 0.95, {0, 900, 200, 0.8, 0.01, 0.5});
        for (int i = 0; i < 4; ++i)
            AddNoise(out, noise, 0.15 * i + 0.1 * noise.Unit(), 0.2, {300, 4000, 1500, 0.4, 0.001, 0.05});
        return out;
    }
    if (stem == "rain1") {
        Track out = Silence(0.95);
        // The decay of 100 s is far longer than the sound, which makes the hiss a steady bed for
        // the drops.
        AddNoise(out, noise, 0, 0.95, {400, 6000, 6000, 0.25, 0.1, 100.0});
        for (int i = 0; i < 25; ++i)
            AddTone(out, 0.9 * noise.Unit(), 0.03, {2500 + 2000 * noise.Unit(), 1500, 0.12, 0.001, 0.008});
        return out;
    }
    if (stem == "thunder1") {
        Track out = Silence(0.95);
        AddNoise(out, noise, 0, 0.95, {0, 3000, 150, 1.0, 0.005, 0.4});
        AddNoise(out, noise, 0.25, 0.7, {0, 600, 120, 0.6, 0.08, 0.3});
        return out;
    }
    if (stem.starts_with("scream") || stem == "wscream1") {
        // Only "wscream1" gets here with a leading 'w'; the other names start with "scream".
        const bool woman = stem.front() == 'w';
        const double top = (woman ? 1300.0 : 800.0) + 90 * v;
        Track out = Silence(0.6);
        AddSyllable(out, noise, 0, 0.58, top, top * 0.45, Vowels[0], 1.0);
        return out;
    }
    if (stem == "hen") {
        Track out = Silence(0.6);
        for (int i = 0; i < 3; ++i) AddTone(out, 0.17 * i, 0.09, {900, 1500, 0.4, 0.005, 0.05, 4});
        return out;
    }
    if (stem == "owl") {
        Track out = Silence(0.9);
        AddTone(out, 0.0, 0.3, {390, 370, 0.5, 0.06, 0.2, 1, 6, 0.01});
        AddTone(out, 0.45, 0.4, {380, 350, 0.5, 0.08, 0.25, 1, 6, 0.01});
        return out;
    }
    if (stem == "sink") {
        Track out = Silence(0.95);
        AddTone(out, 0, 0.95, {600, 120, 0.3, 0.01, 0.5, 2});
        return Bubbles(std::move(out), noise, 0.1, 0.85, 14);
    }
    if (stem == "torpedo") {
        Track out = Silence(0.8);
        AddNoise(out, noise, 0, 0.8, {100, 900, 600, 0.6, 0.1, 0.5});
        return Bubbles(std::move(out), noise, 0.05, 0.7, 10);
    }
    if (stem == "sam") {
        Track out = Silence(0.7);
        AddNoise(out, noise, 0, 0.7, {300, 1500, 7000, 0.7, 0.02, 0.4});
        AddTone(out, 0, 0.7, {300, 900, 0.2, 0.02, 0.4, 3});
        return out;
    }
    if (stem == "fire") {
        Track out = Silence(0.8);
        AddNoise(out, noise, 0, 0.8, {200, 1500, 1500, 0.25, 0.05, 10.0});
        // The latest crackle starts before 0.78 s and lasts 0.012 s, so all fit within the 0.8 s
        // track.
        for (int i = 0; i < 30; ++i)
            AddNoise(out, noise, 0.78 * noise.Unit(), 0.012, {1000, 8000, 8000, 0.5, 0.0005, 0.003});
        return out;
    }
    if (stem == "menu" || stem == "titlebutton") {
        const double f = stem == "menu" ? 880 : 520;
        Track out = Silence(0.2);
        AddTone(out, 0, 0.08, {f, f, 0.5, 0.001, 0.04, 3});
        AddTone(out, 0.06, 0.12, {f * 1.5, f * 1.5, 0.35, 0.001, 0.05, 2});
        return out;
    }
    if (stem == "message") {
        Track out = Silence(0.55);
        AddTone(out, 0, 0.3, {660, 660, 0.4, 0.003, 0.15, 2});
        AddTone(out, 0.15, 0.4, {990, 990, 0.4, 0.003, 0.2, 2});
        return out;
    }
    if (stem == "mission") {
        static constexpr std::array<Note, 4> notes = {{{0, 0.5, 67}, {0.5, 0.5, 72}, {1, 0.5, 76}, {1.5, 1.0, 79}}};
        static constexpr std::array<int, 3> chord = {60, 64, 67};
        return Figure(200, 2.8, notes, chord, 6);
    }
    // The spoken orders and reports: "vwyes01" is a woman's voice.
    const bool woman = stem.starts_with("vw");
    // Drops the "vw" or one leading letter, then lets the rest choose the syllables. An empty stem
    // would make substr throw.
    return VoiceLine(stem.substr(woman ? 2 : 1), woman ? 230 : 125, 0.8, noise);
}

// --- the music files ---------------------------------------------------------------

Track Music(std::string_view name, Noise& noise) {
    // The braces fill Piece in order: bpm, root, minor, chords, drums, arp, lead. Four bars at 112
    // bpm last about 8.6 s.
    if (name == MenuMusicFile) return RenderPiece({112, 57, true, {0, 5, 3, 4}, false, 0.22, 0.3}, noise);
    if (name == BriefingMusicFile) return RenderPiece({92, 50, true, {0, 3, 5, 4}, false, 0, 0.22}, noise);
    if (name == TeamSongFile) return RenderPiece({126, 60, false, {0, 4, 5, 3, 0, 4, 3, 4}, true, 0.18, 0.32}, noise);
    if (name == ResultMusicFile) return RenderPiece({132, 62, false, {0, 3, 4, 0}, true, 0.2, 0.3}, noise);
    // Shares tempo, root and scale with the result music above, but has two bars and neither lead
    // nor drums.
    if (name == ResultLoopFile) return RenderPiece({132, 62, false, {0, 4}, false, 0.25, 0}, noise);
    if (name == "cdaudio\\track03.wav")
        return RenderPiece({138, 52, true, {0, 0, 5, 6, 0, 0, 3, 4}, true, 0.2, 0.3}, noise);
    if (name == WinSoundFile) {
        static constexpr std::array<Note, 5> notes = {{{0, 1, 60}, {1, 1, 64}, {2, 1, 67}, {3, 1, 72}, {4, 3, 76}}};
        static constexpr std::array<int, 3> chord = {48, 55, 64};
        return Figure(150, 7.5, notes, chord, 6);
    }
    if (name == LoseSoundFile) {
        static constexpr std::array<Note, 4> notes = {{{0, 1.5, 64}, {1.5, 1.5, 62}, {3, 1.5, 60}, {4.5, 2.5, 59}}};
        static constexpr std::array<int, 3> chord = {45, 52, 57};
        return Figure(100, 7.5, notes, chord, 3);
    }
    if (name == ResultEndFile) {
        static constexpr std::array<Note, 2> notes = {{{0, 0.5, 72}, {0.5, 1.0, 79}}};
        static constexpr std::array<int, 3> chord = {60, 64, 67};
        return Figure(180, 3.6, notes, chord, 5);
    }
    // The briefing voices: the first nation's k, the second's j, told on
    // different pitches.
    const std::string_view file = name.substr(name.rfind('\\') + 1);
    // A name without a backslash is used whole, since npos + 1 wraps to 0. Any name not matched
    // above arrives here.
    const double pitch = file.front() == 'j' ? 150 : 118;
    // Reads the two digits before a four-character extension: "k07.wav" gives 7. The name must
    // have that form, as nothing here checks it.
    const int number = (file[file.size() - 6] - '0') * 10 + (file[file.size() - 5] - '0');
    std::string words;
    for (int i = 0; i < 12; ++i) {
        // Alternates consonant and vowel for twelve syllables; number 7 starts "tinako". Numbers
        // five apart get the same vowels and differ only by noise and pitch. At 2.4 s, each
        // syllable gets the full 0.2 s.
        words += "tnkm"[i % 4];
        words += "aeiou"[(i * 3 + number) % 5];
    }
    return VoiceLine(words, pitch, 2.4, noise);
}

// Scales the loudest sample to 80% of full range, about 26214, so a recipe's amplitudes matter
// only relative to each other. A silent track gets scale 0 instead of a division by zero.
std::vector<int16_t> ToSamples(Track track) {
    double peak = 0;
    for (double v : track) peak = std::max(peak, std::abs(v));
    const double scale = peak > 0 ? 0.8 * 32767 / peak : 0;
    std::vector<int16_t> out(track.size());
    for (size_t i = 0; i < track.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(track[i] * scale, -32767.0, 32767.0)));
    return out;
}

constexpr std::string_view EffectFolder = "effect\\";

bool IsEffect(std::string_view name) {
    if (!name.starts_with(EffectFolder)) return false;
    const std::string_view file = name.substr(EffectFolder.size());
    // Entry 0 is skipped here and in SoundDataNames, so the two must agree. A name in the folder
    // but not in the table goes to Music.
    return std::any_of(EffectFiles.begin() + 1, EffectFiles.end(), [&](const EffectFile& e) { return e.file == file; });
}

}  // namespace

std::vector<uint8_t> EncodeWave(std::span<const int16_t> samples, int rate) {
    WaveHeader h{};
    const int32_t dataBytes = static_cast<int32_t>(samples.size() * sizeof(int16_t));
    std::memcpy(h.riffTag, "RIFF", 4);
    // The RIFF size leaves out its own tag and size field: a 44-byte header less 8 is 36, plus the
    // samples.
    h.riffSize = 36 + dataBytes;
    std::memcpy(h.waveTag, "WAVE", 4);
    std::memcpy(h.fmtTag, "fmt ", 4);
    h.fmtSize = 16;
    h.formatTag = 1;  // PCM
    h.channels = 1;
    h.sampleRate = rate;
    // One channel of two bytes per sample, which is also why blockAlign is 2.
    h.bytesPerSecond = rate * 2;
    h.blockAlign = 2;
    h.bitsPerSample = 16;
    std::memcpy(h.dataTag, "data", 4);
    h.dataSize = dataBytes;
    std::vector<uint8_t> out(sizeof h + static_cast<size_t>(dataBytes));
    std::memcpy(out.data(), &h, sizeof h);
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    // The samples are copied as they lie in memory, so the little-endian order of WAV comes from
    // the host.
    if (!samples.empty()) std::memcpy(out.data() + sizeof h, samples.data(), static_cast<size_t>(dataBytes));
    return out;
}

// These names serve both as output paths and as noise seeds, and Effect and Music must recognise
// each of them.
std::vector<std::string> SoundDataNames() {
    std::vector<std::string> names;
    for (size_t e = 1; e < EffectFiles.size(); ++e)
        names.push_back(std::string(EffectFolder) + std::string(EffectFiles[e].file));
    for (std::string_view music : {MenuMusicFile, BriefingMusicFile, WinSoundFile, LoseSoundFile, ResultMusicFile,
                                   ResultLoopFile, ResultEndFile, TeamSongFile})
        names.emplace_back(music);
    // The last stage is included.
    for (int stage = 0; stage <= LastCampaignStage; ++stage) names.push_back(BriefingVoiceFile(stage));
    names.emplace_back("cdaudio\\track03.wav");
    return names;
}

// A new generator for each call makes the bytes depend on the name alone, so files can be made
// singly or in any order.
std::vector<uint8_t> SoundDataFile(const std::string& name) {
    Noise noise(Seed(name));
    Track track =
        IsEffect(name) ? Effect(std::string_view(name).substr(EffectFolder.size()), noise) : Music(name, noise);
    return EncodeWave(ToSamples(std::move(track)));
}

bool WriteSoundData(const std::filesystem::path& dir) {
    bool ok = true;
    // The write stands before `&& ok`, so after one failure the remaining files are still written
    // and the result stays false.
    for (const std::string& name : SoundDataNames()) ok = WriteDataFile(dir, name, SoundDataFile(name)) && ok;
    return ok;
}

}  // namespace tools

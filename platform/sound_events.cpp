// The sound events: the request queue and the table that turns an event into
// an effect slot played once per main-loop pass.
#include <algorithm>
#include <cstdlib>

#include "platform/platform_state.h"
#include "platform/sound.h"

// Collects sound requests from game code and plays at most one of them per call of
// PlaySoundEvents. PlayEffect passes a request to QueueSoundEvent, which drops it when the queue
// is full or already holds that event. PlaySoundEvents takes the oldest request out, and Play
// looks up its row, applies the frame limit, picks a variant and finds the slot through
// EffectWaves. The last frame of each limited event is kept in Platform, outside the queue.
SoundRequestQueue SoundRequests;

namespace {

// A zero in effects[1] marks an event with a single sound, so an event with variants needs all
// three entries filled.
struct SoundEventRow {
    std::array<int8_t, 3> effects;  // EffectWaves entries; three when the event has variants
    bool positional;
    int32_t limit;  // frames that must lie between two plays, 0 for none
};

constexpr SoundEventRow Plain(int8_t effect) { return {{effect, 0, 0}, false, 0}; }
constexpr SoundEventRow Placed(int8_t effect, int32_t limit = 0) { return {{effect, 0, 0}, true, limit}; }
constexpr SoundEventRow Variants(int8_t a, int8_t b, int8_t c, int32_t limit) { return {{a, b, c}, true, limit}; }

// The loud battle sounds are rate-limited, so a battle does not start dozens.
constexpr std::array<SoundEventRow, SoundEventCount + 1> Rows = [] {
    // Row 0 belongs to no event; Play rejects event 0 before looking here.
    std::array<SoundEventRow, SoundEventCount + 1> t{};
    t[EF_GUN] = Variants(5, 6, 7, 15);
    t[EF_ARROW] = Placed(4, 15);
    t[EF_TANK] = Placed(8, 15);
    t[EF_CANNONFIRE] = Variants(14, 15, 16, 15);
    t[EF_RAIN] = Plain(17);
    t[EF_THUNDER] = Placed(18);
    t[EF_SWORD] = Variants(1, 2, 3, 15);
    t[EF_EXPLODE] = Placed(13, 30);
    t[EF_BUDA] = Placed(11, 15);
    t[EF_COLLAPSE] = Placed(12, 30);
    t[EF_MAGICSUCCESS] = Placed(9, 15);
    t[EF_MAGICFAILURE] = Placed(10);
    t[EF_SCREAM] = Variants(19, 20, 21, 30);
    t[EF_WSCREAM] = Placed(22);
    t[EF_HEN] = Plain(23);
    t[EF_OWL] = Plain(24);
    t[EF_SINK] = Placed(25);
    t[EF_MENUSELECT] = Plain(26);
    t[EF_BOMBDROP] = Placed(27);
    t[EF_FIRE] = Placed(28);
    t[EF_MESSAGE] = Placed(29);
    t[EF_SAM] = Placed(30, 15);
    t[EF_TORPEDO] = Placed(31);
    t[EF_MISSION] = Plain(32);
    t[EF_TITLEBUTTON] = Plain(33);
    t[EF_VOICE_MOVE] = Plain(34);
    t[EF_VOICE_ATTACK] = Plain(35);
    t[EF_VOICE_REPAIR] = Plain(38);
    t[EF_VOICE_STOP] = Plain(36);
    t[EF_VOICE_HARVEST] = Plain(37);
    t[EF_VOICE_SELL] = Plain(39);
    t[EF_VOICE_HEAL] = Plain(40);
    t[EF_VOICE_RIDEOUT] = Plain(41);
    t[EF_VOICE_CANCEL] = Plain(42);
    t[EF_VOICE_BETRAY] = Plain(49);
    t[EF_VOICE_THUNDER] = Plain(50);
    t[EF_VOICE_EARTH] = Plain(51);
    t[EF_VOICE_MASSHEAL] = Plain(52);
    // Relies on the four events being consecutive in SoundEvent and their files in EffectFiles:
    // EF_VOICE_WYES1 is i = 3 and gets entry 46.
    for (int i = 0; i < 4; ++i) t[EF_VOICE_YES1 + i] = Plain(static_cast<int8_t>(43 + i));
    t[EF_VOICE_MAKE] = Plain(47);
    t[EF_VOICE_CONQUER] = Plain(48);
    for (int i = 0; i < 10; ++i) t[EF_VOICE_GROUP0 + i] = Plain(static_cast<int8_t>(54 + i));
    // Covers thirteen events, from entry 64 for EF_VOICE_SAVEDONE to 64 + 12 = 76 for
    // EF_VOICE_BUILD. An event added between them in the enum needs its file at the same place in
    // EffectFiles.
    for (int i = 0; i <= EF_VOICE_BUILD - EF_VOICE_SAVEDONE; ++i)
        t[EF_VOICE_SAVEDONE + i] = Plain(static_cast<int8_t>(64 + i));
    t[EF_VOICE_MINEDETECT] = Plain(53);
    t[EF_VOICE_TRAINSPOT] = Plain(78);
    t[EF_VOICE_NUCLEAR] = Plain(77);
    return t;
}();

void Play(const SoundRequest& request, const SoundContext& context) {
    // The event arrives as a plain integer and indexes two arrays below, so anything outside 1 to
    // 70 is dropped here.
    if (request.event < 1 || request.event > SoundEventCount) return;
    const SoundEventRow& row = Rows[static_cast<size_t>(request.event)];
    if (row.limit > 0) {
        int32_t& last = Platform.soundEventLastFrame[static_cast<size_t>(request.event)];
        // With a limit of 15 and a last play at frame 100, frames 85 to 115 are refused and 116
        // plays. The absolute difference lets sounds play again when the frame number jumps far
        // back, say from 5000 to 10. The subtraction is done in 64 bits so that it cannot
        // overflow.
        if (std::llabs(int64_t{last} - context.frame) <= row.limit) return;
        // Noted before the slot is played, so the wait starts even if the slot is still busy or
        // empty. The variants of an event share this one frame.
        last = context.frame;
    }
    int entry = row.effects[0];
    if (row.effects[1] != 0) {
        // FrameRandom comes from Random, which never gives a negative number;
        // a negative remainder would pick none of the three.
        const int32_t variant = context.frameRandom % 3;
        if (variant < 0) return;
        // A frameRandom of 7 leaves 1, which for EF_GUN is entry 6.
        entry = row.effects[static_cast<size_t>(variant)];
    }
    const int slot = EffectWaves[static_cast<size_t>(entry)];
    if (row.positional) {
        const SoundPosition p = SoundEventPosition(request.x, request.y, context);
        PlayWave3D(slot, p.x, p.y, p.z, 0);
    } else {
        PlayWave(slot, 0);
    }
}

}  // namespace

// A repeated event keeps its first place and first position; the new coordinates are discarded.
void QueueSoundEvent(int32_t event, int32_t x, int32_t y) {
    SoundRequestQueue& q = SoundRequests;
    if (q.count < 0 || q.count >= static_cast<int32_t>(q.items.size())) return;
    for (int32_t i = 0; i < q.count; ++i)
        if (q.items[static_cast<size_t>(i)].event == event) return;
    q.items[static_cast<size_t>(q.count++)] = {event, x, y};
}

void PlayEffect(int32_t event, int32_t, int32_t x, int32_t y) { QueueSoundEvent(event, x, y); }

SoundPosition SoundEventPosition(int32_t x, int32_t y, const SoundContext& context) {
    // Wide integers: the cell numbers are only trusted to be numbers.
    const int64_t px = (10 * (int64_t{x} - context.viewCentreX)) / 100;
    // The subtraction is reversed because map rows grow downward while +y is up: with the centre
    // at 40, row 20 gives 200 / 100 = 2 and row 31 gives 90 / 100 = 0.
    const int64_t py = (10 * (int64_t{context.viewCentreY} - y)) / 100;
    return {static_cast<float>(px), static_cast<float>(py), 0.0f};
}

void PlaySoundEvents(const SoundContext& context) {
    SoundRequestQueue& q = SoundRequests;
    if (q.count <= 0) return;
    // Copied and removed before Play runs, so a request refused by the frame limit is lost rather
    // than tried again.
    const SoundRequest oldest = q.items[0];
    q.items[0] = q.items[1];
    q.items[1] = {};
    // The cap keeps a count above 2 from surviving: 5 becomes 1, just as 2 does.
    q.count = std::min<int32_t>(q.count, 2) - 1;
    Play(oldest, context);
}

#pragma once
// Sound slots, the effect files and the sound events. Without a sound device
// every call does nothing and shows nothing, and every load gives slot 1.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "os/sound.h"
#include "os/window.h"

// Slots 1 to 99; 0 is never handed out and means failure.
constexpr int SoundSlotCount = 100;
constexpr int EffectCount = 78;

// 0 to 100; applied to every slot by SetAllWaveVolume and to each new one by
// LoadWave.
extern int SoundVolume;

// The slot of each effect file, entries 1 to 78; the others stay 0.
extern std::array<int32_t, 100> EffectWaves;

// Opens the sound device; 1 when positioned sound works too. A device open
// already is released first.
int InitDirectSound(os::Window* window);
// Every slot and the device; the next LoadWave needs InitDirectSound again.
void ReleaseDirectSound();
// The first free slot, loaded from a WAV file; 0 when there is none free or
// the file cannot be read or played.
int LoadWave(std::string_view path);
// From the start, at (x, y, z) around the listener, looping when `loop` is 1.
// A slot already playing is left alone. 0 when the slot is not 1 to 99.
int PlayWave3D(int slot, float x, float y, float z, int loop);
int PlayWave(int slot, int loop);
void StopWave(int slot);
void StopAllWaves();
void ReleaseWave(int slot);
// Volume 0 to 100, in the steps of WaveVolumeCentibels; a volume outside that
// changes nothing and gives 0.
int SetWaveVolume(int slot, int volume);
int SetAllWaveVolume(int volume);
std::optional<int32_t> WaveVolumeCentibels(int volume);

struct EffectFile {
    std::string_view file;       // in "effect\"
    std::string_view errorName;  // shown when it does not load
};
// Indexed by EffectWaves entry; entry 0 is unused.
extern const std::array<EffectFile, EffectCount + 1> EffectFiles;
// The order LoadEffects goes through the entries, which is the order of its
// failure boxes.
extern const std::array<int, EffectCount> EffectLoadOrder;

void LoadEffects();
void FreeEffects();

// Changes which sound device InitDirectSound opens (an opener giving nothing
// stands for a machine without sound); an empty one restores the real one.
using SoundDeviceOpener = std::function<std::unique_ptr<os::SoundDevice>()>;
void SetSoundDeviceOpener(SoundDeviceOpener opener);

// --- sound events ---------------------------------------------------------

enum SoundEvent : int32_t {
    EF_GUN = 1,
    EF_ARROW,
    EF_TANK,
    EF_CANNONFIRE,
    EF_RAIN,
    EF_THUNDER,
    EF_SWORD,
    EF_EXPLODE,
    EF_BUDA,
    EF_COLLAPSE,
    EF_MAGICSUCCESS,
    EF_MAGICFAILURE,
    EF_SCREAM,
    EF_WSCREAM,
    EF_HEN,
    EF_OWL,
    EF_SINK,
    EF_MENUSELECT,
    EF_BOMBDROP,
    EF_FIRE,
    EF_MESSAGE,
    EF_SAM,
    EF_TORPEDO,
    EF_MISSION,
    EF_TITLEBUTTON,
    EF_VOICE_MOVE,
    EF_VOICE_ATTACK,
    EF_VOICE_REPAIR,
    EF_VOICE_STOP,
    EF_VOICE_HARVEST,
    EF_VOICE_SELL,
    EF_VOICE_HEAL,
    EF_VOICE_RIDEOUT,
    EF_VOICE_CANCEL,
    EF_VOICE_BETRAY,
    EF_VOICE_THUNDER,
    EF_VOICE_EARTH,
    EF_VOICE_MASSHEAL,
    EF_VOICE_YES1,
    EF_VOICE_YES2,
    EF_VOICE_YES3,
    EF_VOICE_WYES1,
    EF_VOICE_MAKE,
    EF_VOICE_CONQUER,
    EF_VOICE_GROUP0,
    EF_VOICE_GROUP1,
    EF_VOICE_GROUP2,
    EF_VOICE_GROUP3,
    EF_VOICE_GROUP4,
    EF_VOICE_GROUP5,
    EF_VOICE_GROUP6,
    EF_VOICE_GROUP7,
    EF_VOICE_GROUP8,
    EF_VOICE_GROUP9,
    EF_VOICE_SAVEDONE,
    EF_VOICE_SAVE,
    EF_VOICE_LOAD,
    EF_VOICE_BUILDDONE,
    EF_VOICE_TRIANDONE,
    EF_VOICE_MAKEDONE,
    EF_VOICE_CANNOTMAKETHERE,
    EF_VOICE_OUTOFMONEY,
    EF_VOICE_OURBETRAY,
    EF_VOICE_TORPEDOATTACK,
    EF_VOICE_MINEEXP,
    EF_VOICE_TRAIN,
    EF_VOICE_BUILD,
    EF_VOICE_MINEDETECT,
    EF_VOICE_TRAINSPOT,
    EF_VOICE_NUCLEAR,
};
constexpr int SoundEventCount = 70;

struct SoundRequest {
    int32_t event;
    int32_t x;  // map cell
    int32_t y;
};
static_assert(sizeof(SoundRequest) == 12);

// At most two requests wait, oldest first, no event twice.
struct SoundRequestQueue {
    std::array<SoundRequest, 2> items{};
    int32_t count = 0;
};
extern SoundRequestQueue SoundRequests;

void QueueSoundEvent(int32_t event, int32_t x, int32_t y);
// The one request function of game code. The volume is not used: slots have
// theirs. Plain events are asked for at (0, 0). Never draws Random and changes
// no game state.
void PlayEffect(int32_t event, int32_t volume, int32_t x, int32_t y);

// What PlaySoundEvents reads of the game, once a main-loop pass:
// frame = _World::frame, frameRandom = FrameRandom, viewCentreX =
// ViewWidth / 2 + _World::viewX, viewCentreY = ViewHeight / 2 + _World::viewY
// (each division first, in integers).
struct SoundContext {
    int32_t frame = 0;
    int32_t frameRandom = 0;
    int32_t viewCentreX = 0;
    int32_t viewCentreY = 0;
};

// Where a sound from map cell (x, y) plays: a tenth of the cells from the
// view centre, cut toward zero, so nine cells either way is the centre; up is
// +y; z is 0.
struct SoundPosition {
    float x;
    float y;
    float z;
    bool operator==(const SoundPosition&) const = default;
};
SoundPosition SoundEventPosition(int32_t x, int32_t y, const SoundContext& context);

// Plays the oldest request, if any, and takes it from the queue.
void PlaySoundEvents(const SoundContext& context);

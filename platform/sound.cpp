// The sound slots over the sound device: WAV files loaded, played round the listener, their volumes, the effects.
#include "platform/sound.h"

#include <string>

#include "os/data_file.h"
#include "os/message_box.h"
#include "platform/paths.h"
#include "platform/wave.h"

// Keeps up to 99 loaded WAV sounds in numbered slots on top of one sound device. InitDirectSound
// opens the device, LoadWave fills the lowest free slot and returns its number, and the play,
// stop, volume and release calls take that number back. LoadEffects loads the effect files and
// notes their slot numbers in EffectWaves, where the sound events look them up. The device has to
// be open before LoadEffects for the effects to get slots of their own.
int SoundVolume = 100;
// Index and value are different numbers: the index is the EffectFiles entry, the value the slot it
// was loaded into. With empty slots and no failures, entry 12 is loaded eleventh and lands in slot
// 11, entry 11 in slot 12.
std::array<int32_t, 100> EffectWaves{};

// The position of a row is its entry number, which EffectLoadOrder and the event table in
// sound_events.cpp write as plain numbers. A row inserted in the middle shifts the later ones and
// makes those events play the wrong file.
const std::array<EffectFile, EffectCount + 1> EffectFiles = {{
    {"", ""},
    {"sword1.wav", "sword1"},
    {"sword2.wav", "sword2"},
    {"sword3.wav", "sword3"},
    {"arrow1.wav", "arrow1"},
    {"gun1.wav", "gun1"},
    {"gun2.wav", "gun2"},
    {"gun3.wav", "gun3"},
    {"tank1.wav", "tank1"},
    {"success1.wav", "MAGICSUCCESS1"},
    {"failure1.wav", "MAGICFAILURE1"},  // 10
    {"buda1.wav", "BUDA1"},
    {"destroy1.wav", "COLLAPSE1"},
    {"exp1.wav", "EXPLODE1"},
    {"cannon1.wav", "CANNONFIRE1"},
    {"cannon2.wav", "CANNONFIRE2"},
    {"cannon3.wav", "CANNONFIRE3"},
    {"rain1.wav", "RAIN1"},
    {"thunder1.wav", "THUNDER1"},
    {"scream1.wav", "SCREAM1"},
    {"scream2.wav", "SCREAM2"},  // 20
    {"scream3.wav", "SCREAM3"},
    {"wscream1.wav", "WSCREAM1"},
    {"hen.wav", "HEN"},
    {"owl.wav", "OWL"},
    {"sink.wav", "SINK"},
    {"menu.wav", "MENUSELECT"},
    {"bomb.wav", "BOMBDROP"},
    {"fire.wav", "FRAME"},
    {"message.wav", "MESSAGE"},
    {"sam.wav", "SAM"},  // 30
    {"torpedo.wav", "TORPEDO"},
    {"mission.wav", "MISSION"},
    {"titlebutton.wav", "TITLEBUTTON"},
    {"vmove.wav", "EF_VOICE_MOVE"},
    {"vattack.wav", "EF_VOICE_ATTACK"},
    {"vstop.wav", "EF_VOICE_STOP"},
    {"vharvest.wav", "EF_VOICE_HARVEST"},
    {"vrepair.wav", "EF_VOICE_REPAIR"},
    {"vsell.wav", "EF_VOICE_SELL"},
    {"vheal.wav", "EF_VOICE_HEAL"},  // 40
    {"vrideout.wav", "EF_VOICE_RIDEOUT"},
    {"vcancel.wav", "EF_VOICE_CANCEL"},
    {"vyes01.wav", "EF_VOICE_YES1"},
    {"vyes02.wav", "EF_VOICE_YES2"},
    {"vyes03.wav", "EF_VOICE_YES3"},
    {"vwyes01.wav", "EF_VOICE_WYES1"},
    {"vmake.wav", "EF_VOICE_MAKE"},
    {"vconquer.wav", "EF_VOICE_CONQUER"},
    {"vbetray.wav", "EF_VOICE_BETRAY"},
    {"vthunder.wav", "EF_VOICE_THUNDER"},  // 50
    {"vearth.wav", "EF_VOICE_EARTH"},
    {"vmassheal.wav", "EF_VOICE_MASSHEAL"},
    {"vminedetect.wav", "EF_VOICE_MINEDETECT"},
    {"vgroup0.wav", "EF_VOICE_GROUP0"},
    {"vgroup1.wav", "EF_VOICE_GROUP1"},
    {"vgroup2.wav", "EF_VOICE_GROUP2"},
    {"vgroup3.wav", "EF_VOICE_GROUP3"},
    {"vgroup4.wav", "EF_VOICE_GROUP4"},
    {"vgroup5.wav", "EF_VOICE_GROUP5"},
    {"vgroup6.wav", "EF_VOICE_GROUP6"},  // 60
    {"vgroup7.wav", "EF_VOICE_GROUP7"},
    {"vgroup8.wav", "EF_VOICE_GROUP8"},
    {"vgroup9.wav", "EF_VOICE_GROUP9"},
    {"vsavedone.wav", "EF_VOICE_SAVEDONE"},
    {"vsave.wav", "EF_VOICE_SAVE"},
    {"vload.wav", "EF_VOICE_LOAD"},
    {"vbuilddone.wav", "EF_VOICE_BUILDDONE"},
    {"vtraindone.wav", "EF_VOICE_TRIANDONE"},
    {"vmakedone.wav", "EF_VOICE_MAKEDONE"},
    {"vcannotmakethere.wav", "EF_VOICE_CANNOTMAKETHERE"},  // 70
    {"voutofmoney.wav", "EF_VOICE_OUTOFMONEY"},
    {"vourbetray.wav", "EF_VOICE_OURBETRAY"},
    {"vtorpedoattack.wav", "EF_VOICE_TORPEDOATTACK"},
    {"vmineexp.wav", "EF_VOICE_MINEEXP"},
    {"vtrain.wav", "EF_VOICE_TRAIN"},
    {"vbuild.wav", "EF_VOICE_BUILD"},
    {"vnuclear.wav", "EF_VOICE_NUCLEAR"},
    {"vtrainspot.wav", "EF_VOICE_TRAINSPOT"},
}};

// Holds each entry from 1 to 78 once. An entry left out would keep slot 0 and stay silent without
// a failure box.
const std::array<int, EffectCount> EffectLoadOrder = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
    27, 28, 29, 30, 31, 32, 33, 34, 35, 38, 36, 37, 39, 40, 41, 42, 49, 50, 51, 52, 53, 43, 44, 45, 46, 47,
    48, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 73, 72, 74, 75, 76, 77, 78,
};

namespace {

// The largest WAV file a slot takes; more than any sound of the game.
constexpr size_t MaxWaveFileBytes = (size_t{64} << 20) + sizeof(WaveHeader);
// Distance fades slowly: a sound a hundred cells away is still heard.
constexpr float ListenerRolloff = 0.25f;
// The listener stands one unit behind the plane the sources are placed in.
constexpr float ListenerZ = -1.0f;

// Declared ahead of the slots, so at program exit the slots are destroyed first and the device
// after them.
std::unique_ptr<os::SoundDevice> device;
bool available = false;   // a device is open
bool positioned = false;  // and places sounds around the listener
// Element 0 stays empty, since 0 is the failure value of LoadWave.
std::array<std::unique_ptr<os::SoundBuffer>, SoundSlotCount> slots;
SoundDeviceOpener opener;

bool InSlotRange(int slot) { return slot >= 1 && slot < SoundSlotCount; }

// Null stands for three cases alike: no device, a number outside 1 to 99, and an empty slot.
os::SoundBuffer* Buffer(int slot) { return available && InSlotRange(slot) ? slots[slot].get() : nullptr; }

}  // namespace

// Takes effect at the next InitDirectSound; a device already open stays in use.
void SetSoundDeviceOpener(SoundDeviceOpener next) { opener = std::move(next); }

int InitDirectSound(os::Window*) {
    // A second creation would otherwise strand the buffers of the first.
    ReleaseDirectSound();
    device = opener ? opener() : os::OpenSoundDevice();
    available = device != nullptr;
    if (!available) return 0;
    device->SetRolloffFactor(ListenerRolloff);
    positioned = true;
    return 1;
}

// The buffers were created by the device, so they go before it. EffectWaves keeps its old numbers
// until FreeEffects or LoadEffects rewrites them.
void ReleaseDirectSound() {
    for (auto& slot : slots) slot.reset();
    device.reset();
    available = false;
    positioned = false;
}

int LoadWave(std::string_view path) {
    // 1 rather than 0, because LoadEffects would otherwise show a failure box for each effect on a
    // machine without sound.
    if (!available) return 1;
    // A released slot is reused first: with 1 to 5 taken and 3 released, the next load gets 3.
    int slot = 1;
    while (slot < SoundSlotCount && slots[slot]) ++slot;
    if (slot == SoundSlotCount) return 0;
    auto bytes = os::ReadDataFile(path, MaxWaveFileBytes);
    if (!bytes) return 0;
    Wave wave;
    if (!ReadWave(*bytes, wave)) return 0;
    auto buffer = device->CreateBuffer({wave.channels, wave.sampleRate, wave.bitsPerSample}, wave.samples);
    if (!buffer) return 0;
    // The slot is filled only after reading, parsing and buffer creation have all worked, so a
    // failed load leaves it free.
    slots[slot] = std::move(buffer);
    // A slot loaded after the options were set plays at their volume too.
    SetWaveVolume(slot, SoundVolume);
    return slot;
}

// A result of 1 does not prove that a sound started: no device, an empty slot and a slot already
// playing give 1 as well. 0 means a slot number out of range or a buffer that refused to play.
int PlayWave3D(int slot, float x, float y, float z, int loop) {
    if (!available) return 1;
    if (!InSlotRange(slot)) return 0;
    os::SoundBuffer* buffer = slots[slot].get();
    if (!buffer || buffer->IsPlaying()) return 1;
    // Subtracting -1 adds one unit, so a sound at z = 0 ends up at z = 1.
    if (positioned) buffer->SetPosition(x, y, z - ListenerZ);
    return buffer->Play(loop == 1) ? 1 : 0;
}

int PlayWave(int slot, int loop) { return PlayWave3D(slot, 0, 0, 0, loop); }

void StopWave(int slot) {
    if (os::SoundBuffer* buffer = Buffer(slot); buffer && buffer->IsPlaying()) buffer->Stop();
}

void StopAllWaves() {
    for (int slot = 1; slot < SoundSlotCount; ++slot) StopWave(slot);
}

// The number may be handed out again by the next LoadWave, so a caller must forget it after this.
void ReleaseWave(int slot) {
    if (available && InSlotRange(slot)) slots[slot].reset();
}

// Rounds down to a step of ten: 59 / 10 picks element 5, -1000, the same as 50. Volumes 0 to 9 all
// give -10000.
std::optional<int32_t> WaveVolumeCentibels(int volume) {
    if (volume < 0 || volume > 100) return std::nullopt;
    // Handled apart because 100 / 10 = 10 would be past the ten elements of the table.
    if (volume == 100) return 0;
    static constexpr std::array<int32_t, 10> byTens = {-10000, -3000, -2000, -1600, -1200,
                                                       -1000,  -800,  -600,  -400,  -200};
    return byTens[static_cast<size_t>(volume / 10)];
}

// The volume is checked before the device, so 101 gives 0 even without sound. An empty slot in
// range still gives 1.
int SetWaveVolume(int slot, int volume) {
    const auto centibels = WaveVolumeCentibels(volume);
    if (!centibels) return 0;
    if (!available) return 1;
    if (!InSlotRange(slot)) return 0;
    if (slots[slot]) slots[slot]->SetVolume(*centibels);
    return 1;
}

// Leaves SoundVolume as it is; a caller that wants later loads to match must set that too.
int SetAllWaveVolume(int volume) {
    if (!WaveVolumeCentibels(volume)) return 0;
    for (int slot = 1; slot < SoundSlotCount; ++slot) SetWaveVolume(slot, volume);
    return 1;
}

void LoadEffects() {
    for (int entry : EffectLoadOrder) {
        const EffectFile& effect = EffectFiles[static_cast<size_t>(entry)];
        EffectWaves[static_cast<size_t>(entry)] = LoadWave(DataFile("effect\\" + std::string(effect.file)));
        // A failed effect keeps 0 and the loop goes on, so the remaining files are still loaded.
        if (EffectWaves[static_cast<size_t>(entry)] == 0)
            os::MessageBox("effect load error:" + std::string(effect.errorName), "Error");
    }
}

// Zeroing each entry makes a second call do nothing. After a load without a device the entries are
// all 1, and ReleaseWave ignores them while no device is open.
void FreeEffects() {
    for (int32_t& slot : EffectWaves) {
        if (slot == 0) continue;
        ReleaseWave(slot);
        slot = 0;
    }
}

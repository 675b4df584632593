// The music: the disc's game track restarted each time it ends, and the looped WAV of menus, briefing and staff roll.
#include "platform/music.h"

#include <cstdio>
#include <memory>

#include "os/message_box.h"
#include "platform/paths.h"
#include "platform/sound.h"

// Two players live here with separate state. `disc` is null until OpenCdAudio succeeds, and the
// calls on it test that first; MusicPlaying and MusicWave track the WAV. The disc repeats by
// notice: PollCdAudio drives it, CdNotifyMessage receives the notice, and OnCdNotify plays the
// track again.
int CdMusicOn = 1;
int SkipCdNotify = 0;
int MusicWave = 0;
int MusicPlaying = 0;

namespace {

std::unique_ptr<os::CdAudio> disc;

}  // namespace

// The old disc is destroyed before the new one is opened, so a failed open leaves no disc.
int OpenCdAudio(os::Window* window) {
    CloseCdAudio();
    disc = os::CdAudio::Open(CdFile(CdTrackFolder), window);
    if (!disc) return 0;
    return 1;
}

int CloseCdAudio() {
    if (!disc) return 0;
    disc.reset();
    return 1;
}

int PlayCdTrack(int track) {
    if (!disc) return 0;
    return disc->Play(track & 0xFF) ? 1 : 0;
}

int PlayGameMusic() { return PlayCdTrack(GameMusicTrack); }

int StopCdAudio() {
    if (!disc) return 0;
    disc->Stop();
    return 1;
}

uint32_t CdDeviceId() { return disc ? disc->DeviceId() : 0; }

int CdAudioTrack() { return disc ? disc->CurrentTrack() : 0; }

int OnCdNotify(uint32_t code, uint32_t deviceId, int track) {
    // With no disc CdDeviceId gives 0, which a notice with id 0 would match without the zero test.
    if (code == static_cast<uint32_t>(os::CdNotice::Successful) && CdDeviceId() != 0 && deviceId == CdDeviceId())
        PlayCdTrack(track);
    return 1;
}

void CdNotifyMessage(uint32_t wParam, int32_t lParam) {
    // Tested before the skip flag, so a notice that comes while CD music is off leaves
    // SkipCdNotify set.
    if (CdMusicOn != 1) return;
    if (SkipCdNotify == 1) {
        SkipCdNotify = 0;
        return;
    }
    OnCdNotify(wParam, static_cast<uint32_t>(lParam), GameMusicTrack);
}

void PollCdAudio() {
    if (disc) disc->Poll();
}

std::string BriefingVoiceFile(int stage) {
    if (stage == 0) return "effect\\kbrief01.wav";
    if (stage < 1 || stage > LastCampaignStage) return {};
    char name[32];
    const bool first = stage <= 13;
    std::snprintf(name, sizeof name, "cdeffect\\%c%02d.wav", first ? 'k' : 'j', first ? stage : stage - 13);
    return name;
}

void StopMusic() {
    if (MusicPlaying != 1) return;
    StopWave(MusicWave);
    ReleaseWave(MusicWave);
    MusicWave = 0;
    MusicPlaying = 0;
}

void StartMenuMusic() {
    if (MusicPlaying != 0) return;
    MusicWave = LoadWave(DataFile(MenuMusicFile));
    if (MusicWave == 0)
        os::MessageBox("menumus: 0954", "Error");
    else
        PlayWave(MusicWave, 1);
    // Set even after a failed load, so the box is not shown again at the next call.
    MusicPlaying = 1;
}

// MusicWave is overwritten without a MusicPlaying test, so StopMusic must come first or the old
// slot is lost. StopMusic does not release `voiceWave`; that is left to the caller.
void StartBriefingSound(int stage, int& voiceWave) {
    MusicWave = LoadWave(DataFile(BriefingMusicFile));
    if (MusicWave == 0) os::MessageBox("2980053", "249841");
    MusicPlaying = 1;
    voiceWave = LoadWave(CdFile(BriefingVoiceFile(stage)));
    if (voiceWave == 0) os::MessageBox("5392085", "12490");
    PlayWave(MusicWave, 1);
    PlayWave(voiceWave, 0);
}

void StartStaffRollMusic() {
    if (MusicPlaying != 0) return;
    MusicWave = LoadWave(CdFile(TeamSongFile));
    PlayWave(MusicWave, 1);
    MusicPlaying = 1;
}

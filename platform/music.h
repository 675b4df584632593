#pragma once
// Music: CD track 3 in games, started again each time it ends, and one looped
// WAV in the menus, the briefing and the staff roll.
#include <cstdint>
#include <string>
#include <string_view>

#include "os/cd_audio.h"
#include "os/window.h"

// In games, CD track 3 plays when this is 1 (the options dialog switches it).
extern int CdMusicOn;
// Set by whoever stops the CD music, so that the notice of the stop does not
// start it again; the next notice clears it instead.
extern int SkipCdNotify;
// The open disc, 0 when none.
uint32_t CdDeviceId();

// The looped WAV of the menus and the slot it is in.
extern int MusicWave;
extern int MusicPlaying;

// The disc's tracks are CdPath + "cdaudio\trackNN.wav" (or .ogg, .flac).
constexpr std::string_view CdTrackFolder = "cdaudio";
constexpr int GameMusicTrack = 3;

// Notices of the disc go to `window` as Msg::MciNotify. 0, silently, without
// track files or an audio device; every other call then does nothing.
int OpenCdAudio(os::Window* window);
int CloseCdAudio();
// From the start of the track (its low byte) to the end of the disc.
int PlayCdTrack(int track);
int PlayGameMusic();
int StopCdAudio();
// The track playing, 0 when the disc is stopped or not open.
int CdAudioTrack();
// Starts `track` again when the notice says the disc played to its end.
int OnCdNotify(uint32_t code, uint32_t deviceId, int track);
// What the window procedure does with Msg::MciNotify: nothing while CD music
// is off; a notice after a stop only clears SkipCdNotify; any other goes to
// OnCdNotify for track 3.
void CdNotifyMessage(uint32_t wParam, int32_t lParam);
// Moves the disc on to its next track or posts its notice; the main loop
// calls it once a pass, before it looks at the message queue.
void PollCdAudio();

// The other sound files the game opens, by the prefix they go with.
constexpr std::string_view MenuMusicFile = "effect\\menumus.wav";       // DataPath
constexpr std::string_view BriefingMusicFile = "effect\\briefmus.wav";  // DataPath
constexpr std::string_view TeamSongFile = "cdeffect\\teamsong.wav";     // CdPath
constexpr std::string_view WinSoundFile = "effect\\win.wav";            // DataPath
constexpr std::string_view LoseSoundFile = "effect\\lose.wav";          // DataPath
constexpr std::string_view ResultMusicFile = "effect\\resultmusic.wav";
constexpr std::string_view ResultLoopFile = "effect\\result.wav";
constexpr std::string_view ResultEndFile = "effect\\resulte.wav";
constexpr int LastCampaignStage = 20;
// The briefing voice of a campaign stage (CdPath): "cdeffect\k01.wav" to
// "k13" for stages 1 to 13, "cdeffect\j01.wav" to "j07" for 14 to 20, and
// "effect\kbrief01.wav" for 0, which never has a briefing; empty for any other.
std::string BriefingVoiceFile(int stage);

// When MusicPlaying is 1: stops and releases MusicWave, both become 0.
void StopMusic();
// The title screens' music, unless music is playing already: the menu music
// looped, or its failure box; MusicPlaying is 1 either way.
void StartMenuMusic();
// The briefing: its music looped and the stage's voice once into `voiceWave`,
// each with its own failure box.
void StartBriefingSound(int stage, int& voiceWave);
// The staff roll: the team song looped, unless music is playing already.
void StartStaffRollMusic();

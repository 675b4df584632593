#pragma once
// The demo data set's sounds: every WAV file the game opens (the effects, the
// menu, briefing and result music, the victory and defeat sounds, the
// briefing voices, the team song) and CD track 3, each synthesised here.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tools {

constexpr int SoundDataRate = 22050;

// 16-bit mono PCM after the 44-byte header.
std::vector<uint8_t> EncodeWave(std::span<const int16_t> samples, int rate = SoundDataRate);

// Every file WriteSoundData writes, as the game names it ("effect\gun1.wav").
// The CD files ("cdeffect\...", "cdaudio\...") go in the same folder, which
// serves as both the install and the CD directory.
std::vector<std::string> SoundDataNames();

// The bytes of one of those files; the same on every call.
std::vector<uint8_t> SoundDataFile(const std::string& name);

bool WriteSoundData(const std::filesystem::path& dir);

}  // namespace tools

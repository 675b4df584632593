// The audio disc as a folder of track files, played through the mixer's music, with its notices to the window.
#include "os/cd_audio.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <system_error>

#include "os/data_file.h"
#include "os/mixer_audio.h"

namespace os {
namespace {

// Counted on the audio thread (or inside Mix_HaltMusic), read on the main one.
std::atomic<uint32_t> musicEnds{0};
void SDLCALL MusicFinished() { musicEnds.fetch_add(1, std::memory_order_release); }

bool discOpen = false;
// Ids of their own, well away from small numbers other devices may use.
uint32_t nextDeviceId = 0x43440001;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int TrackNumberFromFileName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = Lower(c);
    constexpr std::string_view prefix = "track";
    if (lower.size() < prefix.size() + 3 || lower.compare(0, prefix.size(), prefix) != 0) return 0;
    const char tens = lower[5];
    const char units = lower[6];
    if (tens < '0' || tens > '9' || units < '0' || units > '9') return 0;
    const std::string_view ext = std::string_view(lower).substr(7);
    if (ext != ".wav" && ext != ".ogg" && ext != ".flac") return 0;
    return (tens - '0') * 10 + (units - '0');
}

struct CdAudio::Impl {
    std::shared_ptr<MixerAudio> audio;
    Window* notify = nullptr;
    uint32_t id = 0;
    std::map<int, std::string> tracks;
    MixMusicHandle music;
    int current = 0;        // the track playing, 0 when no play is under way
    uint32_t endsSeen = 0;  // musicEnds already accounted for

    void Post(CdNotice notice) const {
        PostMessage(notify, Msg::MciNotify, static_cast<uint32_t>(notice), static_cast<int32_t>(id));
    }
    // Halting runs the finished hook too; that end is ours, not the track's.
    void Halt() {
        Mix_HaltMusic();
        endsSeen = musicEnds.load(std::memory_order_acquire);
        music.reset();
        current = 0;
    }
    bool Start(int track, MixMusicHandle next) {
        Halt();
        if (Mix_PlayMusic(next.get(), 0) != 0) return false;
        music = std::move(next);
        current = track;
        return true;
    }
    MixMusicHandle Load(int track) const {
        auto it = tracks.find(track);
        if (it == tracks.end()) return nullptr;
        return MixMusicHandle(Mix_LoadMUS(it->second.c_str()));
    }
};

CdAudio::CdAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<CdAudio> CdAudio::Open(const std::string& folder, Window* notify) {
    if (discOpen) return nullptr;
    auto impl = std::make_unique<Impl>();
    const std::filesystem::path dir = ResolveDataPath(folder);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const int track = TrackNumberFromFileName(name);
        if (track == 0 || !it->is_regular_file(ec)) continue;
        // Of two files for one track, always the same one.
        auto [slot, added] = impl->tracks.try_emplace(track, it->path().string());
        if (!added && it->path().string() < slot->second) slot->second = it->path().string();
    }
    if (impl->tracks.empty()) return nullptr;
    impl->audio = MixerAudio::Acquire();
    if (!impl->audio) return nullptr;
    impl->notify = notify;
    impl->id = nextDeviceId++;
    Mix_HookMusicFinished(MusicFinished);
    impl->endsSeen = musicEnds.load(std::memory_order_acquire);
    discOpen = true;
    return std::unique_ptr<CdAudio>(new CdAudio(std::move(impl)));
}

CdAudio::~CdAudio() {
    impl_->Halt();
    Mix_HookMusicFinished(nullptr);
    discOpen = false;
}

uint32_t CdAudio::DeviceId() const { return impl_->id; }

std::vector<int> CdAudio::Tracks() const {
    std::vector<int> out;
    for (const auto& [track, path] : impl_->tracks) out.push_back(track);
    return out;
}

bool CdAudio::Play(int track) {
    MixMusicHandle next = impl_->Load(track);
    if (!next) return false;
    const bool wasPlaying = impl_->current != 0;
    if (!impl_->Start(track, std::move(next))) {
        if (wasPlaying) impl_->Post(CdNotice::Aborted);
        return false;
    }
    if (wasPlaying) impl_->Post(CdNotice::Superseded);
    return true;
}

void CdAudio::Stop() {
    if (impl_->current == 0) return;
    impl_->Halt();
    impl_->Post(CdNotice::Aborted);
}

int CdAudio::CurrentTrack() const { return impl_->current; }

void CdAudio::Poll() {
    Impl& d = *impl_;
    if (d.current == 0) return;
    const uint32_t ends = musicEnds.load(std::memory_order_acquire);
    if (ends == d.endsSeen) return;
    d.endsSeen = ends;
    // The disc plays on into the next track there is.
    auto next = d.tracks.upper_bound(d.current);
    if (next == d.tracks.end()) {
        d.Halt();
        d.Post(CdNotice::Successful);
        return;
    }
    const int track = next->first;
    MixMusicHandle music = d.Load(track);
    if (!music || !d.Start(track, std::move(music))) {
        d.Halt();
        d.Post(CdNotice::Failure);
    }
}

}  // namespace os

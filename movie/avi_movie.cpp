// The movie object's commands over one open video, and the player's check that a file is a picture stream it can show.
#include "movie/avi_movie.h"

#include <algorithm>

#include "os/data_file.h"
#include "os/display.h"
#include "os/video.h"

namespace {

uint32_t lastDeviceId = 0;

uint32_t NewDeviceId() {
    if (++lastDeviceId == 0) ++lastDeviceId;
    return lastDeviceId;
}

}  // namespace

AviMovie::AviMovie() = default;

AviMovie::~AviMovie() { Close(); }

void AviMovie::Open(int x, int y, int width, int height, const char* name, os::Display* target) {
    // Opening again replaces the movie instead of leaving the old one open.
    Close();
    path = name ? os::ResolveDataPath(name) : std::string();
    window = target;
    put = {x, y, width, height};
    if (path.empty()) return;
    video = os::Video::Open(path);
    if (!video) return;
    deviceId = NewDeviceId();
    ApplyPut();
}

void AviMovie::ApplyPut() { video->SetOutput(window, os::Rect{put.x, put.y, put.x + put.width, put.y + put.height}); }

int AviMovie::Play() {
    if (video) video->Play();
    return 1;
}

int AviMovie::IsPlaying() {
    if (!video) return 0;
    video->Poll();
    return video->Position() != video->Length() ? 1 : 0;
}

uint32_t AviMovie::Pause() {
    if (!video) return MovieNotOpen;
    video->Pause();
    return MovieOk;
}

int AviMovie::Rewind() {
    if (video) video->Rewind();
    return 1;
}

uint32_t AviMovie::Close() {
    // The game closes a movie and then deletes it, the player closes its
    // movie on the way out and again at exit: only the first one counts.
    if (!video) return MovieNotOpen;
    video.reset();
    deviceId = 0;
    path.clear();
    window = nullptr;
    return MovieOk;
}

uint32_t AviMovie::Put(int x, int y, int width, int height) {
    put = {x, y, width, height};
    if (!video) return MovieNotOpen;
    ApplyPut();
    return MovieOk;
}

uint32_t AviMovie::SetRange(int from, int to) {
    play = {from, to};
    if (!video) return MovieNotOpen;
    video->Rewind();
    return MovieOk;
}

uint32_t AviMovie::SeekEnd() {
    if (!video) return MovieNotOpen;
    video->SeekEnd();
    return MovieOk;
}

uint32_t AviMovie::Step(int frames) {
    if (!video) return MovieNotOpen;
    const int64_t position = video->Position();
    if (position != video->Length()) video->SeekFrame(position + frames);
    return MovieOk;
}

uint32_t AviMovie::StepBack(int frames) {
    if (!video) return MovieNotOpen;
    const int64_t position = video->Position();
    if (position != 0) video->SeekFrame(std::max<int64_t>(position - frames, 0));
    return MovieOk;
}

int64_t AviMovie::Length() const { return video ? video->Length() : 0; }

int64_t AviMovie::Position() const { return video ? video->Position() : 0; }

std::unique_ptr<os::Video> OpenAviStream(const std::string& path, AviStreamCheck& check) {
    os::VideoError error = os::VideoError::None;
    auto stream = os::Video::Open(os::ResolveDataPath(path), &error);
    check = stream                               ? AviStreamCheck::Ok
            : error == os::VideoError::BadFormat ? AviStreamCheck::NotAvi
                                                 : AviStreamCheck::NoFile;
    return stream;
}

std::string_view AviStreamMessage(AviStreamCheck check) {
    switch (check) {
        case AviStreamCheck::NoFile: return "화일이 없읍니다.";
        case AviStreamCheck::NotAvi: return "AVI화일이 아님.";
        case AviStreamCheck::Ok: break;
    }
    return {};
}

// Movie files: any bytes, opened as the movie player opens its file, are
// refused or play by a fake clock to their end, with their sound, through
// steps, seeks and rewinds; every picture shown has the target's size and is
// opaque, and the position never passes the length.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "movie/avi_movie.h"
#include "os/clock.h"
#include "os/video.h"

namespace {

constexpr int TargetWidth = 24;
constexpr int TargetHeight = 18;

// The movie reader takes a file name, so each input is written to one.
std::string path;

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckShown(const os::Video& video) {
    Check(video.Position() >= 0 && video.Position() <= video.Length());
    if (video.ShownFrame() < 0) return;
    Check(video.PictureWidth() == TargetWidth && video.PictureHeight() == TargetHeight);
    Check(video.Picture().size() == static_cast<size_t>(TargetWidth * TargetHeight));
    for (uint32_t pixel : video.Picture()) Check(pixel >> 24 == 0xFF);
}

// Polls while the clock moves on, a bounded number of times.
void PlayFor(os::Video& video, os::FakeClock& clock, int polls, uint32_t stepMs) {
    for (int i = 0; i < polls; ++i) {
        clock.Advance(stepMs);
        video.Poll();
        CheckShown(video);
        if (video.Done()) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Sound is decoded and queued on a device that plays nowhere.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* tmp = getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz_movie_XXXXXX.avi";
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0) std::abort();
    close(fd);
    path = name;
    std::atexit([] { std::remove(path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) std::abort();

    os::FakeClock clock(5000);
    AviStreamCheck check = AviStreamCheck::Ok;
    std::unique_ptr<os::Video> video = OpenAviStream(path, check);
    if (!video) {
        Check(check != AviStreamCheck::Ok);
        return 0;
    }
    Check(check == AviStreamCheck::Ok);
    const os::VideoInfo info = video->Info();
    Check(info.width > 0 && info.height > 0 && info.width <= 8192 && info.height <= 8192);
    Check(info.rateNum > 0 && info.rateDen > 0);

    video->SetOutput(nullptr, os::Rect{0, 0, TargetWidth, TargetHeight});
    video->Play();
    PlayFor(*video, clock, 40, 70);

    video->SeekFrame(video->Position() + 2);
    video->Poll();
    CheckShown(*video);
    video->SeekFrame(video->Position() - 1);
    video->Poll();
    CheckShown(*video);
    Check(!video->Running());

    video->SeekEnd();
    video->Poll();
    CheckShown(*video);
    Check(video->Done() && !video->Running());

    video->Rewind();
    Check(video->Position() == 0 && !video->Running());
    video->Play();
    PlayFor(*video, clock, 8, 40);
    return 0;
}

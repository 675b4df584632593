// Whole-file replacement through a flushed temporary file and a rename, the failures tests inject, bounded reads.
#include "os/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

namespace os {
namespace {

struct InjectedFailure {
    const FileFailure* owner;
    FileStep step;
    int error;
    int callsLeft;
    bool sticky;
    bool armed;
};
// The failures tests have armed; empty in the game.
std::vector<InjectedFailure> Injected;

// True when a test's failure is due at this call of the step.
bool Fails(FileStep step) {
    for (InjectedFailure& f : Injected) {
        if (!f.armed || f.step != step) continue;
        if (f.callsLeft > 1) {
            --f.callsLeft;
            continue;
        }
        if (!f.sticky) f.armed = false;
        errno = f.error;
        return true;
    }
    return false;
}

std::string Reason(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

std::string DirectoryOf(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// A short write goes on from where it stopped; an interrupted one is tried
// again.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        if (Fails(FileStep::Write)) return false;
        const size_t asked = Fails(FileStep::ShortWrite) ? (bytes.size() + 1) / 2 : bytes.size();
        const ssize_t n = ::write(fd, bytes.data(), asked);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return true;
}

// Opens a regular file for reading, or says why not. A FIFO would block
// the open until a writer came, and a device or a folder is no file of
// ours: those are refused at once, before a byte is read.
std::optional<std::string> OpenRegularFile(const std::string& path, FileDescriptor& file, struct stat& info) {
    file = FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.Valid()) return Reason("cannot open", path);
    if (::fstat(file.Get(), &info) != 0) return Reason("cannot read", path);
    if (!S_ISREG(info.st_mode)) return "cannot read " + path + ": not a file";
    // Reads of a regular file never wait; the flag goes for tidiness.
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags >= 0) ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK);
    return std::nullopt;
}

int SyncFd(int fd) {
    if (Fails(FileStep::Sync)) return -1;
    return ::fsync(fd);
}

}  // namespace

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.Release();
    }
    return *this;
}

int FileDescriptor::Close() {
    const int fd = Release();
    if (fd < 0) return 0;
    if (Fails(FileStep::Close)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return ::close(fd);
}

FileFailure::FileFailure(FileStep step, int error, int nth, bool sticky) {
    Injected.push_back({this, step, error, nth, sticky, true});
}

FileFailure::~FileFailure() {
    std::erase_if(Injected, [this](const InjectedFailure& f) { return f.owner == this; });
}

std::string TemporaryFileFor(const std::string& path) { return path + ".tmp"; }

std::optional<std::string> RemoveStaleTemporary(const std::string& path) {
    const std::string temporary = TemporaryFileFor(path);
    // A temporary file left by a crash is only ever a save that never
    // finished. Anything else of that name (a folder) is not ours to remove.
    struct stat info {};
    if (::lstat(temporary.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return Reason("cannot look at", temporary);
    }
    if (S_ISDIR(info.st_mode)) return "cannot create " + temporary + ": a folder of that name is in the way";
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return Reason("cannot remove", temporary);
    return std::nullopt;
}

std::optional<std::string> ReplaceFile(const std::string& path, std::span<const uint8_t> bytes) {
    const std::string temporary = TemporaryFileFor(path);
    if (auto why = RemoveStaleTemporary(path)) return why;
    FileDescriptor file(Fails(FileStep::Open)
                            ? -1
                            : ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!file.Valid()) return Reason("cannot create", temporary);
    std::optional<std::string> failure;
    if (!WriteAll(file.Get(), bytes)) {
        failure = Reason("cannot write", temporary);
    } else if (SyncFd(file.Get()) != 0) {
        failure = Reason("cannot flush", temporary);
    } else if (file.Close() != 0) {
        failure = Reason("cannot close", temporary);
    } else if (Fails(FileStep::Rename) || ::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = Reason("cannot replace", path);
    }
    if (failure) {
        const int error = errno;
        file = FileDescriptor();
        ::unlink(temporary.c_str());
        errno = error;
        return failure;
    }
    // The rename itself is on the disk only once the folder is. The new file
    // is complete and in place by now, so a folder that cannot be flushed
    // does not undo the save.
    FileDescriptor folder(::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Valid()) ::fsync(folder.Get());
    return std::nullopt;
}

ReadResult ReadWholeFile(const std::string& path, size_t maxBytes) {
    ReadResult result;
    FileDescriptor file;
    struct stat info {};
    if (auto why = OpenRegularFile(path, file, info)) {
        result.error = why;
        return result;
    }
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        result.error = "cannot read " + path + ": larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    // One byte more than allowed tells a file that grew meanwhile.
    result.bytes.resize(maxBytes + 1);
    size_t got = 0;
    while (got < result.bytes.size()) {
        const ssize_t n = ::read(file.Get(), result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = Reason("cannot read", path);
            result.bytes.clear();
            return result;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (got > maxBytes) {
        result.error = "cannot read " + path + ": larger than " + std::to_string(maxBytes) + " bytes";
        result.bytes.clear();
        return result;
    }
    result.bytes.resize(got);
    return result;
}

std::vector<uint8_t> ReadFileStart(const std::string& path, size_t count) {
    std::vector<uint8_t> bytes;
    FileDescriptor file;
    struct stat info {};
    if (OpenRegularFile(path, file, info)) return bytes;
    bytes.resize(count);
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(file.Get(), bytes.data() + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

std::string SaveDateText() {
    const time_t now = ::time(nullptr);
    struct tm local {};
    char text[32] = "";
    if (::localtime_r(&now, &local) != nullptr) std::strftime(text, sizeof text, "%m/%d/%y   %H:%M:%S", &local);
    return text;
}

}  // namespace os

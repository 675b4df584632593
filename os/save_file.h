#pragma once
// Files that replace an earlier version whole: the new bytes go to a
// temporary file beside the target, are flushed to the disk and then renamed
// over it, so a crash, a full disk or a failed write at any point leaves
// either the old file or the new one, never a mix. Tests can make any of
// the system calls fail.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// A file descriptor that closes itself.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now: 0, or the error of close.
    int Close();

  private:
    int fd_ = -1;
};

// The steps of a replacement a test can make fail. ShortWrite does not
// fail: the write call takes only half of what it is given, as a write to
// a filling disk or a pipe may.
enum class FileStep { Open, Write, ShortWrite, Sync, Close, Rename };

// While it lives, the step it names fails with `error` (an errno value) on
// its `nth` call (1 the next) and every call after when `sticky`.
class FileFailure {
  public:
    FileFailure(FileStep step, int error, int nth = 1, bool sticky = false);
    ~FileFailure();
    FileFailure(const FileFailure&) = delete;
    FileFailure& operator=(const FileFailure&) = delete;
};

// Writes `bytes` as the whole new content of `path`. Nothing, or the reason
// it failed (the system's words); on failure the temporary file is gone and
// the old file, if any, is as it was.
std::optional<std::string> ReplaceFile(const std::string& path, std::span<const uint8_t> bytes);

// The temporary file a replacement of `path` writes.
std::string TemporaryFileFor(const std::string& path);
// Removes the temporary file a replacement of `path` that never finished
// left behind. Nothing, or why it is still there (a folder of that name is
// not removed).
std::optional<std::string> RemoveStaleTemporary(const std::string& path);

// The whole file, or the reason it cannot be had: missing, unreadable, not
// a regular file (a FIFO, device or folder: refused without waiting), or
// larger than `maxBytes` (then nothing is read).
struct ReadResult {
    std::vector<uint8_t> bytes;
    std::optional<std::string> error;
};
ReadResult ReadWholeFile(const std::string& path, size_t maxBytes);

// Up to `count` bytes from the start of the file; empty when it cannot be
// opened or is not a regular file.
std::vector<uint8_t> ReadFileStart(const std::string& path, size_t count);

// The local date and time as a save shows it: "MM/DD/YY   HH:MM:SS".
std::string SaveDateText();

}  // namespace os

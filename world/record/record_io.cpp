// The byte writer and reader of record images, the logic digest's words, and the word dump for debugging.
#include "world/record/record_io.h"

#include <algorithm>

void ByteWriter::Put(int32_t word) {
    const auto bits = static_cast<uint32_t>(word);
    // Shifting from the low byte up makes the image independent of the host's byte order:
    // 0x01020304 goes out as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<uint8_t>(bits >> shift));
}

void ByteWriter::Put(std::span<const int32_t> words) {
    for (int32_t word : words) Put(word);
}

void ByteWriter::PutBytes(std::span<const uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }

bool ByteReader::Get(int32_t& word) {
    if (Remaining() < sizeof word) return false;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= uint32_t{bytes_[position_ + static_cast<size_t>(i)]} << (8 * i);
    position_ += sizeof word;
    word = static_cast<int32_t>(bits);
    return true;
}

bool ByteReader::Get(std::span<int32_t> words) {
    // Dividing what is left avoids the overflow that multiplying the count could cause. With 11
    // bytes left, two words pass and three are refused before any is read, so the span is filled
    // whole or not at all.
    if (Remaining() / sizeof(int32_t) < words.size()) return false;
    for (int32_t& word : words) Get(word);
    return true;
}

bool ByteReader::GetBytes(std::span<uint8_t> bytes) {
    if (Remaining() < bytes.size()) return false;
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), bytes.size(), bytes.begin());
    position_ += bytes.size();
    return true;
}

bool ByteReader::Skip(size_t count) {
    if (Remaining() < count) return false;
    position_ += count;
    return true;
}

// A whole word per step: the digest runs over the world record every frame
// of a determinism test.
void LogicDigest::Add(int32_t word) {
    constexpr uint64_t prime = 0x100000001b3u;
    // The unsigned cast keeps a negative word from sign-extending: -1 flips only the low 32 bits.
    // The product wraps modulo 2^64.
    value_ = (value_ ^ static_cast<uint32_t>(word)) * prime;
}

void LogicDigest::Add(std::span<const int32_t> words) {
    for (int32_t word : words) Add(word);
}

// Seven bytes give two words: bytes 0-3, then bytes 4-6 in the low 24 bits of the last. Padding is
// done per call, so feeding the same bytes in pieces not a multiple of four long can change the
// digest.
void LogicDigest::AddBytes(std::span<const uint8_t> bytes) {
    size_t at = 0;
    for (; at + 4 <= bytes.size(); at += 4)
        Add(static_cast<int32_t>(uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
                                 uint32_t{bytes[at + 3]} << 24));
    if (at == bytes.size()) return;
    uint32_t last = 0;
    for (size_t i = at; i < bytes.size(); ++i) last |= uint32_t{bytes[i]} << (8 * (i - at));
    Add(static_cast<int32_t>(last));
}

// The scope is ignored, so per-machine words appear in the dump too.
void WordDumper::Field(std::string_view name, std::span<int32_t> words, WordScope) {
    for (size_t i = 0; i < words.size(); ++i) {
        text.append(name);
        if (words.size() > 1) text.append("[").append(std::to_string(i)).append("]");
        text.append("=").append(std::to_string(words[i])).append("\n");
    }
}

#pragma once
// One walk over a saved record's words serves everything done with them:
// the little-endian image in save files, reading it back, the logic digest
// that compares machines and runs, and a text dump for debugging. A record
// offers the walk as `VisitWords(WordVisitor&)`, each class level calling
// the one below it first, so the words come in image order.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class WordScope : uint8_t {
    Shared,      // the same on every machine of a game
    PerMachine,  // view, selection, clock: left out of the digest
};

class WordVisitor {
  public:
    virtual ~WordVisitor() = default;
    // One field of one or more words, in image order.
    virtual void Field(std::string_view name, std::span<int32_t> words, WordScope scope) = 0;
};

inline void VisitField(WordVisitor& visitor, std::string_view name, int32_t& word,
                       WordScope scope = WordScope::Shared) {
    visitor.Field(name, std::span<int32_t>(&word, 1), scope);
}
template <size_t N>
void VisitField(WordVisitor& visitor, std::string_view name, int32_t (&words)[N], WordScope scope = WordScope::Shared) {
    visitor.Field(name, std::span<int32_t>(words), scope);
}

// Appends little-endian words.
class ByteWriter {
  public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Put(int32_t word);
    void Put(std::span<const int32_t> words);
    void PutBytes(std::span<const uint8_t> bytes);

  private:
    std::vector<uint8_t>& out_;
};

// Reads little-endian words and refuses, taking nothing, what would run past
// the end.
class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool Get(int32_t& word);
    bool Get(std::span<int32_t> words);
    bool GetBytes(std::span<uint8_t> bytes);
    bool Skip(size_t count);
    size_t Remaining() const { return bytes_.size() - position_; }
    size_t Position() const { return position_; }
    bool AtEnd() const { return position_ == bytes_.size(); }

  private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

// 64-bit FNV-1a over the words fed to it, as little-endian bytes.
class LogicDigest {
  public:
    void Add(int32_t word);
    void Add(std::span<const int32_t> words);
    // Little-endian words of the bytes, a last partial word padded with zeros.
    void AddBytes(std::span<const uint8_t> bytes);
    uint64_t Value() const { return value_; }

  private:
    uint64_t value_ = 0xcbf29ce484222325u;
};

// The visitors behind the functions below.
class WordCounter final : public WordVisitor {
  public:
    void Field(std::string_view, std::span<int32_t> words, WordScope) override { count += words.size(); }
    size_t count = 0;
};

class WordWriter final : public WordVisitor {
  public:
    explicit WordWriter(ByteWriter& out) : out_(out) {}
    void Field(std::string_view, std::span<int32_t> words, WordScope) override { out_.Put(words); }

  private:
    ByteWriter& out_;
};

// Only used after the whole image was found to be there.
class WordReader final : public WordVisitor {
  public:
    explicit WordReader(ByteReader& in) : in_(in) {}
    void Field(std::string_view, std::span<int32_t> words, WordScope) override { ok = in_.Get(words) && ok; }
    bool ok = true;

  private:
    ByteReader& in_;
};

class WordDigester final : public WordVisitor {
  public:
    explicit WordDigester(LogicDigest& digest) : digest_(digest) {}
    void Field(std::string_view, std::span<int32_t> words, WordScope scope) override {
        if (scope == WordScope::Shared) digest_.Add(words);
    }

  private:
    LogicDigest& digest_;
};

// "name=value" lines; a field of several words gives "name[i]=value".
class WordDumper final : public WordVisitor {
  public:
    void Field(std::string_view name, std::span<int32_t> words, WordScope scope) override;
    std::string text;
};

// The bytes of a record's image: the class word and every level's words.
template <typename Record>
size_t ImageSize(Record& record) {
    WordCounter counter;
    record.VisitWords(counter);
    return sizeof(int32_t) * (1 + counter.count);
}

// The class word is written as 0: a reader never takes the class from it.
template <typename Record>
void WriteImage(Record& record, ByteWriter& out) {
    out.Put(int32_t{0});
    WordWriter writer(out);
    record.VisitWords(writer);
}

template <typename Record>
std::vector<uint8_t> ImageBytes(Record& record) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    WriteImage(record, out);
    return bytes;
}

// Reads one image over the record, keeping its class. When fewer bytes are
// left than the image needs, false with the record and the reader untouched.
template <typename Record>
bool ReadImage(Record& record, ByteReader& in) {
    if (in.Remaining() < ImageSize(record)) return false;
    in.Skip(sizeof(int32_t));
    WordReader reader(in);
    record.VisitWords(reader);
    return reader.ok;
}

template <typename Record>
void DigestWords(Record& record, LogicDigest& digest) {
    WordDigester digester(digest);
    record.VisitWords(digester);
}

template <typename Record>
std::string DumpWords(Record& record) {
    WordDumper dumper;
    record.VisitWords(dumper);
    return std::move(dumper.text);
}

#pragma once
// One walk over the fields of a plain record whose fields are narrower than
// a word (the world record, the stage): each field's bytes in layout order,
// what they hold and whether every machine shares them. The same walk writes
// and reads the record's image, feeds the logic digest and the debug dump,
// so a field cannot be saved without being compared, nor missed by either:
// a test holds every walk to cover its record byte for byte.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "world/record/record_io.h"

// What a field's elements are, for the dump.
enum class FieldType : uint8_t { Int8, UInt8, Int16, Int32, UInt32, Text, Record };

class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    virtual void Field(std::string_view name, std::span<uint8_t> bytes, FieldType type, WordScope scope) = 0;
};

template <typename Element>
constexpr FieldType FieldTypeOf() {
    if constexpr (std::is_same_v<Element, char>)
        return FieldType::Text;
    else if constexpr (std::is_same_v<Element, int8_t>)
        return FieldType::Int8;
    else if constexpr (std::is_same_v<Element, uint8_t>)
        return FieldType::UInt8;
    else if constexpr (std::is_same_v<Element, int16_t>)
        return FieldType::Int16;
    else if constexpr (std::is_same_v<Element, int32_t>)
        return FieldType::Int32;
    else if constexpr (std::is_same_v<Element, uint32_t>)
        return FieldType::UInt32;
    else {
        static_assert(std::is_class_v<Element> && std::has_unique_object_representations_v<Element>);
        return FieldType::Record;
    }
}

// A field, an array or an array of arrays of one of the types above.
template <typename T>
void WalkField(FieldVisitor& visitor, std::string_view name, T& field, WordScope scope = WordScope::Shared) {
    visitor.Field(name, std::span<uint8_t>(reinterpret_cast<uint8_t*>(&field), sizeof field),
                  FieldTypeOf<std::remove_all_extents_t<T>>(), scope);
}

class FieldWriter final : public FieldVisitor {
  public:
    explicit FieldWriter(ByteWriter& out) : out_(out) {}
    void Field(std::string_view, std::span<uint8_t> bytes, FieldType, WordScope) override { out_.PutBytes(bytes); }

  private:
    ByteWriter& out_;
};

// Takes nothing more once a field does not fit, so a short image never
// lands in the wrong fields.
class FieldReader final : public FieldVisitor {
  public:
    explicit FieldReader(ByteReader& in) : in_(in) {}
    void Field(std::string_view, std::span<uint8_t> bytes, FieldType, WordScope) override {
        ok = ok && in_.GetBytes(bytes);
    }
    bool ok = true;

  private:
    ByteReader& in_;
};

class FieldDigester final : public FieldVisitor {
  public:
    explicit FieldDigester(LogicDigest& digest) : digest_(digest) {}
    void Field(std::string_view, std::span<uint8_t> bytes, FieldType, WordScope scope) override {
        if (scope == WordScope::Shared) digest_.AddBytes(bytes);
    }

  private:
    LogicDigest& digest_;
};

// "name=value" lines; an array gives its runs of equal elements as
// "name[i]=value" or "name[i..j]=value", a per-machine field is marked, and
// text and records are shown as bytes.
class FieldDumper final : public FieldVisitor {
  public:
    void Field(std::string_view name, std::span<uint8_t> bytes, FieldType type, WordScope scope) override;
    std::string text;
};

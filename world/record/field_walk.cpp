// The debug dump of a walked record: a "name=value" line per run of equal elements, per-machine fields marked.
#include "world/record/field_walk.h"

#include <cstring>

namespace {

// Text and Record fall to the default with the one-byte types, so the dump shows them byte by
// byte.
size_t ElementSize(FieldType type) {
    switch (type) {
        case FieldType::Int16: return 2;
        case FieldType::Int32:
        case FieldType::UInt32: return 4;
        default: return 1;
    }
}

// The 64-bit result holds both a negative Int32 and a UInt32 above 2147483647 without changing its
// value.
int64_t ElementValue(const uint8_t* at, FieldType type) {
    switch (type) {
        case FieldType::Int8: return static_cast<int8_t>(*at);
        case FieldType::Int16: {
            // Copied out because raw bytes promise no alignment for a direct 16-bit read.
            int16_t v;
            std::memcpy(&v, at, sizeof v);
            return v;
        }
        case FieldType::Int32: {
            int32_t v;
            std::memcpy(&v, at, sizeof v);
            return v;
        }
        case FieldType::UInt32: {
            uint32_t v;
            std::memcpy(&v, at, sizeof v);
            return v;
        }
        default: return *at;
    }
}

}  // namespace

void FieldDumper::Field(std::string_view name, std::span<uint8_t> bytes, FieldType type, WordScope scope) {
    const size_t size = ElementSize(type);
    const size_t count = bytes.size() / size;
    const std::string_view mark = scope == WordScope::PerMachine ? " (per machine)" : "";
    // Each pass prints one run and resumes just past it: Int16 elements 7, 7, 0 give
    // "name[0..1]=7", then "name[2]=0". An empty field has count 0 and prints nothing.
    for (size_t first = 0; first < count;) {
        const int64_t value = ElementValue(bytes.data() + first * size, type);
        size_t last = first;
        while (last + 1 < count && ElementValue(bytes.data() + (last + 1) * size, type) == value) ++last;
        text.append(name);
        // A single element goes without an index, so a plain field reads "name=value".
        if (count > 1) {
            text.append("[").append(std::to_string(first));
            if (last > first) text.append("..").append(std::to_string(last));
            text.append("]");
        }
        text.append("=").append(std::to_string(value)).append(mark).append("\n");
        first = last + 1;
    }
}

// The registry file is whatever the user or another program left there.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "os/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto values = os::ParseRegistryText(text, "SOFTWARE\\Norvik\\QEL Ostrevane\\1.0");
    // Everything returned is a piece of the input, so it can never be longer.
    if (values) {
        for (const auto& value : *values)
            if (value.name.size() + value.data.size() >= size) __builtin_trap();
    }
    return 0;
}

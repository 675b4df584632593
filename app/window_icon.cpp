// The window icon's pixels, drawn by code: a staff and a banner halved in the two nations' colours.
#include "app/window_icon.h"

#include <cstddef>

std::array<uint32_t, WindowIconSize * WindowIconSize> WindowIcon() {
    std::array<uint32_t, WindowIconSize * WindowIconSize> icon{};
    constexpr uint32_t Pole = 0xFF6B4A2Bu, Blue = 0xFF3C6EE6u, Red = 0xFFE04A3Cu, Gold = 0xFFF0C850u;
    for (int y = 0; y < WindowIconSize; ++y)
        for (int x = 0; x < WindowIconSize; ++x) {
            uint32_t& p = icon[static_cast<std::size_t>(y) * WindowIconSize + x];
            if (x >= 4 && x <= 5 && y >= 2)
                p = Pole;                                    // the staff
            else if (x > 5 && x < 29 && y >= 3 && y < 19) {  // the banner, halved
                bool edge = y == 3 || y == 18 || x == 28;
                p = edge ? Gold : (x + y < 34 ? Blue : Red);
            }
        }
    return icon;
}

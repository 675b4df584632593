// The movie players' window icons, drawn by code: a strip of film round a picture in each build's colour.
#include "movie/player_icon.h"

#include <cstddef>

std::array<uint32_t, PlayerIconSize * PlayerIconSize> PlayerIcon(int iconId) {
    std::array<uint32_t, PlayerIconSize * PlayerIconSize> icon{};
    constexpr uint32_t Film = 0xFF202020u, Hole = 0xFFE8E8E8u;
    const uint32_t picture = iconId == EastMovieIcon ? 0xFFD83C30u : 0xFF3C78E0u;
    for (int y = 2; y < 30; ++y)
        for (int x = 4; x < 28; ++x) {
            uint32_t& p = icon[static_cast<std::size_t>(y) * PlayerIconSize + x];
            const bool edge = x < 8 || x >= 24;
            if (edge)
                p = (y % 4 < 2 && (x == 5 || x == 6 || x == 25 || x == 26)) ? Hole : Film;
            else
                p = (y >= 6 && y < 26) ? picture : Film;
        }
    return icon;
}

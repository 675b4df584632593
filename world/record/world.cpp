// The world record's reset, the screen shake, the update order, and each player's list of drop-offs.
#include "world/record/world.h"

#include <algorithm>
#include <cstring>

_World World;

void _World::Reset() {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    miniMapEnabled = 1;
    localPlayer = 1;
    ghostSpriteSet = 15;
    PlacementFootprint[0] = 3;
    PlacementFootprint[1] = 3;
    for (auto& layer : FogMap) std::fill(std::begin(layer), std::end(layer), int16_t{-1});
    std::fill(std::begin(PlaceMap), std::end(PlaceMap), int16_t{-1});
    std::fill(std::begin(BlockMap), std::end(BlockMap), int8_t{-1});
    hoveredCommandButton = -1;
    hoveredPinnedButton = -1;
}

void _World::StartShake(int on) {
    shake = on;
    shakeCounter = 0;
}

void _World::TickShake() {
    if (shake != 1) return;
    if (shakeCounter > 10) StartShake(0);
    ++shakeCounter;
}

int _World::AddChar(int id) {
    for (auto& entry : updateOrder)
        if (entry == 0) {
            entry = static_cast<int16_t>(id);
            return 1;
        }
    return 0;
}

int _World::RemoveChar(int id) {
    auto* end = std::end(updateOrder);
    auto* found = std::find(std::begin(updateOrder), end, static_cast<int16_t>(id));
    if (id == 0 || found == end) return 0;
    std::copy(found + 1, end, found);
    end[-1] = 0;
    return 1;
}

// The player comes from an object's owner and the list has room for every
// object there can be; refuse rather than write past either.
int _World::AddDropOff(int player, int id) {
    if (player < 0 || player >= PlayerCount) return 0;
    int32_t& count = dropOffCount[player];
    if (count < 0 || count >= CharCapacity) return 0;
    dropOffs[player][count++] = static_cast<int16_t>(id);
    return 1;
}

int _World::RemoveDropOff(int player, int id) {
    if (player < 0 || player >= PlayerCount) return 0;
    int32_t& count = dropOffCount[player];
    count = std::clamp(count, 0, CharCapacity);
    int removed = 0;
    for (int i = 0; i < count; ++i)
        if (dropOffs[player][i] == id) {
            dropOffs[player][i] = dropOffs[player][count - 1];
            --count;
            ++removed;
        }
    return removed;
}

#pragma once
// Small pieces the map recipes share: rivers with fords, harbours, the
// usual trees, and the base layouts of each part of the war.
#include <initializer_list>

#include "tools/mkdata/map_model.h"

namespace tools::maps {

constexpr int Garam = 0;  // the kingdom's nation
constexpr int Rokan = 1;  // the empire's

// Fords of rough ground across a river: along x (the river runs north to
// south) or along y, `span` cells each side of the river's line.
inline void FordAcrossX(MapModel& m, int x, int y, int span) {
    m.Fill(Ground::Rough, {x - span, y - 1, x + span, y + 1});
}
inline void FordAcrossY(MapModel& m, int x, int y, int span) {
    m.Fill(Ground::Rough, {x - 1, y - span, x + 1, y + span});
}

// Leafy trees of most sets, dark pines, small bushes.
inline constexpr std::initializer_list<int> BroadTrees = {50, 53, 56, 61, 62, 65};
inline constexpr std::initializer_list<int> Pines = {51, 63, 64, 71, 72};
inline constexpr std::initializer_list<int> Bushes = {52, 54, 55, 66, 67, 68, 69, 70, 73, 74};

inline PlayerPlan Human(int nation, int money) { return {nation, PT_HUMAN, money}; }
inline PlayerPlan Computer(int nation, int money) { return {nation, PT_COM, money}; }

// A hamlet of the neutral player: a house that stands in the way and a
// volunteer who joins player 1 once its troops come near. Player 0 gets a
// controller, or the stage start would skip its placements.
inline void Hamlet(MapModel& m, int x, int y) {
    m.SetPlayer(0, Computer(Garam, 0));
    m.PlaceNear(K_STATIC, 0, x, y);
    m.PlaceNear(K_RECRUIT, 0, x + 2, y + 3);
}

}  // namespace tools::maps

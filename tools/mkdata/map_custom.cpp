// The custom maps of the set-up screen. A set-up game may seat up to seven
// players on any map, so every map has seven start points with room for a
// headquarters, its workers and fields; a map made for fewer players puts
// its first start points far apart and the rest between them.
#include <initializer_list>
#include <stdexcept>

#include "tools/mkdata/map_recipes.h"

namespace tools::maps {

namespace {

using G = Ground;

// Players 1-7 as computer players, then start point n + 1 at starts[n]:
// room for the headquarters and its workers, and a field.
void SeatPlayers(MapModel& m, std::initializer_list<Point> starts) {
    for (int p = 1; p <= 7; ++p) m.SetPlayer(p, Computer(Garam, 10000));
    int seat = 1;
    for (const Point start : starts) m.AddBase({seat++, start.x, start.y, {}, {}, 0, 1, false});
}

// Seven kingdoms round an inland sea with a harbour on each side.
GeneratedMap Multi1() {
    MapModel m("multi1", 128, 128, 0, 201);
    m.Fill(G::Deep, {46, 46, 81, 81});
    m.Disc(G::Land, 64, 64, 4);
    m.Quay({62, 46, 65, 46});
    m.Quay({81, 62, 81, 65});
    m.Quay({62, 81, 65, 81});
    m.Quay({46, 62, 46, 65});
    m.Disc(G::Shallow, 22, 22, 6);
    m.Band(G::Shallow, {{18, 26}, {0, 36}}, 4);
    FordAcrossY(m, 9, 31, 5);
    for (const Point r : {Point{50, 20}, Point{78, 20}, Point{108, 50}, Point{108, 78}, Point{20, 50}, Point{20, 78},
                          Point{50, 108}, Point{78, 108}})
        m.Rocks(r.x, r.y);
    SeatPlayers(m, {{34, 64}, {94, 64}, {64, 34}, {64, 94}, {102, 24}, {24, 104}, {102, 104}});
    m.Landing(64, 44);
    m.Landing(83, 64);
    m.Landing(64, 83);
    m.Landing(44, 64);
    for (const Point p : {Point{56, 52}, Point{72, 52}, Point{76, 72}, Point{52, 76}}) m.ShipPoint(p.x, p.y);
    m.ShipGroup({{{62, 47, 65, 48}, 0}, {{80, 62, 80, 65}, 0}, {{62, 79, 65, 80}, 0}, {{47, 62, 48, 65}, 0}});
    m.Grove({2, 34, 18, 46}, 16, BroadTrees);
    m.Grove({34, 2, 46, 16}, 16, BroadTrees);
    m.Grove({110, 30, 126, 46}, 16, BroadTrees);
    m.Grove({30, 112, 46, 126}, 16, BroadTrees);
    m.Grove({84, 84, 92, 92}, 8, Bushes);
    return m.Finish(CampaignStageCount + 0, 7, "Seven Kingdoms");
}

// Two sides of a pass between two frozen lakes.
GeneratedMap Duel2() {
    MapModel m("duel2", 96, 96, 2, 202);
    m.Disc(G::Shallow, 48, 28, 9);
    m.Disc(G::Shallow, 48, 68, 9);
    m.Band(G::Shallow, {{48, 20}, {48, 0}}, 4);
    m.Band(G::Shallow, {{48, 76}, {48, 95}}, 4);
    FordAcrossX(m, 48, 9, 5);
    FordAcrossX(m, 48, 86, 5);
    for (const Point r : {Point{30, 30}, Point{66, 66}, Point{30, 66}, Point{66, 30}}) m.Rocks(r.x, r.y);
    SeatPlayers(m, {{14, 48}, {82, 48}, {80, 84}, {16, 12}, {80, 12}, {16, 84}, {48, 48}});
    m.Grove({36, 2, 60, 14}, 16, Pines);
    m.Grove({36, 82, 60, 94}, 16, Pines);
    return m.Finish(CampaignStageCount + 1, 2, "Frozen Pass");
}

// Four quarters of a desert parted by rivers that meet in an oasis.
GeneratedMap Cross4() {
    MapModel m("cross4", 112, 112, 4, 203);
    m.Disc(G::Shallow, 56, 56, 8);
    m.Band(G::Shallow, {{56, 0}, {56, 50}}, 5);
    m.Band(G::Shallow, {{56, 62}, {56, 111}}, 5);
    m.Band(G::Shallow, {{0, 56}, {50, 56}}, 5);
    m.Band(G::Shallow, {{62, 56}, {111, 56}}, 5);
    for (const int along : {14, 36, 76, 98}) {
        FordAcrossX(m, 56, along, 5);
        FordAcrossY(m, along, 56, 5);
    }
    for (const Point r : {Point{40, 40}, Point{72, 40}, Point{40, 72}, Point{72, 72}}) m.Rocks(r.x, r.y);
    SeatPlayers(m, {{26, 26}, {86, 86}, {86, 26}, {26, 86}, {44, 12}, {100, 70}, {12, 70}});
    m.Grove({4, 40, 24, 50}, 12, Bushes);
    m.Grove({88, 40, 108, 50}, 12, Bushes);
    m.Grove({64, 94, 80, 108}, 12, Bushes);
    return m.Finish(CampaignStageCount + 2, 4, "Four Rivers");
}

// A marsh delta: two rivers run down to a southern sea with harbours and
// islands.
GeneratedMap Delta4() {
    MapModel m("delta4", 128, 112, 5, 204);
    m.Fill(G::Deep, {0, 94, 127, 111});
    m.Disc(G::Land, 40, 104, 4);
    m.Disc(G::Land, 90, 104, 4);
    m.Quay({10, 94, 22, 94});
    m.Quay({106, 94, 118, 94});
    m.Quay({58, 94, 70, 94});
    m.Band(G::Shallow, {{40, 0}, {44, 40}, {38, 94}}, 5);
    m.Band(G::Shallow, {{88, 0}, {84, 44}, {90, 94}}, 5);
    for (const int y : {14, 40, 68}) {
        FordAcrossX(m, y < 40 ? 42 : y == 40 ? 44 : 41, y, 6);
        FordAcrossX(m, y < 40 ? 86 : y == 40 ? 84 : 87, y, 6);
    }
    m.Rocks(64, 60);
    m.Rocks(20, 60);
    m.Rocks(108, 60);
    SeatPlayers(m, {{16, 40}, {112, 40}, {64, 22}, {64, 80}, {16, 82}, {112, 82}, {64, 50}});
    m.Landing(16, 92);
    m.Landing(112, 92);
    m.Landing(64, 92);
    for (const Point p : {Point{20, 102}, Point{64, 104}, Point{110, 102}}) m.ShipPoint(p.x, p.y);
    m.ShipGroup({{{10, 95, 22, 96}, 0}, {{58, 95, 70, 96}, 0}, {{106, 95, 118, 96}, 0}});
    m.Grove({2, 2, 30, 24}, 16, Bushes);
    m.Grove({96, 2, 126, 24}, 16, Bushes);
    m.Grove({50, 60, 78, 70}, 12, Bushes);
    return m.Finish(CampaignStageCount + 3, 4, "Marsh Delta");
}

}  // namespace

GeneratedMap CustomMap(int index) {
    switch (index) {
        case 0: return Multi1();
        case 1: return Duel2();
        case 2: return Cross4();
        case 3: return Delta4();
        default: throw std::invalid_argument("no custom map " + std::to_string(index));
    }
}

}  // namespace tools::maps

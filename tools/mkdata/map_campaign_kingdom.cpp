// The kingdom's campaign, stages 1 to 13: the local player is Garam
// (nation 0) against the Rokan empire (nation 1) and the rebel lords, who
// use the kingdom's own arms (nation 0).
#include <stdexcept>

#include "tools/mkdata/map_recipes.h"

namespace tools::maps {

namespace {

using G = Ground;

// Eunpo: a fishing coast in the west where the Rokan vanguard has landed.
GeneratedMap Stage1() {
    MapModel m("stage 1", 80, 80, 0, 101);
    m.Fill(G::Deep, {0, 14, 9, 79});
    m.Disc(G::Deep, 10, 44, 5);
    m.Band(G::Shallow, {{79, 38}, {58, 42}, {34, 47}, {8, 50}}, 4);
    FordAcrossY(m, 66, 40, 5);
    FordAcrossY(m, 45, 45, 5);
    FordAcrossY(m, 22, 49, 5);
    m.Road({{62, 23}, {62, 64}, {36, 64}});
    m.StyleDisc(1, 24, 64, 10);
    m.Rocks(40, 22);
    m.Rocks(28, 32);
    m.Rocks(72, 66);

    m.SetPlayer(1, Human(Garam, 30000));
    m.SetPlayer(2, Computer(Rokan, 2000));
    m.AddBase({1, 58, 16, {K_BARRACK}, {{K_ARCHER, 4}, {K_FOOTMAN, 4}, {K_GUNNER, 2}}, 4, 2});
    m.AddBase({2, 24, 64, {K_BARRACK, K_GUARD_TOWER}, {{K_FOOTMAN, 2}, {K_ARCHER, 2}}, 2, 1});
    // A fishing hamlet on the road south.
    Hamlet(m, 66, 32);
    m.Landing(10, 70);
    m.Grove({28, 4, 50, 16}, 24, BroadTrees);
    m.Grove({66, 50, 77, 77}, 24, Bushes);
    m.Grove({14, 2, 24, 10}, 12, BroadTrees);
    return m.Finish(0, 2, "Eunpo");
}

// The Cheongha river, crossed by one bridge and two fords.
GeneratedMap Stage2() {
    MapModel m("stage 2", 96, 96, 1, 102);
    m.Band(G::Shallow, {{48, 0}, {44, 30}, {50, 62}, {46, 95}}, 6);
    FordAcrossX(m, 46, 17, 8);
    FordAcrossX(m, 48, 80, 8);
    m.Road({{22, 48}, {74, 48}});
    m.Disc(G::Shallow, 80, 16, 6);
    m.Rocks(30, 70);
    m.Rocks(66, 76);
    m.Rocks(20, 12);

    m.SetPlayer(1, Human(Garam, 30000));
    m.SetPlayer(2, Computer(Rokan, 2500));
    m.AddBase({1, 16, 40, {K_BARRACK}, {{K_GUNNER, 8}, {K_ARCHER, 8}, {K_FOOTMAN, 6}, {K_TANK, 3}}, 5, 2});
    m.Place(K_GUARD_TOWER, 2, 58, 45);
    m.Place(K_GUARD_TOWER, 2, 58, 52);
    m.AddBase(
        {2, 80, 58, {K_BARRACK, K_HEAVY_MAKER, K_STOREHOUSE}, {{K_TANK, 2}, {K_FOOTMAN, 4}, {K_GUNNER, 2}}, 4, 1});
    m.Grove({4, 60, 30, 92}, 28, BroadTrees);
    m.Grove({60, 4, 92, 30}, 24, BroadTrees);
    m.Grove({64, 80, 92, 92}, 16, Bushes);
    return m.Finish(1, 2, "Cheongha");
}

// The misty forest: a Rokan camp hidden in the woods of the north.
GeneratedMap Stage3() {
    MapModel m("stage 3", 96, 96, 5, 103);
    m.Disc(G::Shallow, 46, 66, 6);
    m.Disc(G::Shallow, 80, 60, 5);
    m.Disc(G::Shallow, 30, 30, 4);
    m.Band(G::Shallow, {{0, 40}, {30, 44}, {44, 62}}, 4);
    FordAcrossY(m, 14, 42, 5);
    m.Road({{26, 72}, {26, 50}, {62, 50}, {62, 28}});
    m.StyleDisc(1, 72, 20, 9);
    m.Rocks(56, 80);
    m.Rocks(84, 40);

    m.SetPlayer(1, Human(Garam, 30000));
    m.SetPlayer(2, Computer(Rokan, 2500));
    m.AddBase({1, 20, 78, {K_BARRACK}, {{K_ARCHER, 8}, {K_FOOTMAN, 6}, {K_GUNNER, 8}, {K_TANK, 3}}, 5, 2});
    m.AddBase({2,
               72,
               20,
               {K_BARRACK, K_FIRE_HOUSE, K_GUARD_TOWER, K_STOREHOUSE},
               {{K_FOOTMAN, 4}, {K_ARCHER, 4}, {K_GUNNER, 2}},
               2,
               1});
    m.Grove({3, 3, 92, 92}, 150, {50, 51, 53, 56, 61, 62, 63, 64, 65, 71, 72, 73});
    return m.Finish(2, 2, "Mist Forest");
}

// Baekam: the kingdom's fortress held by the enemy, and the Rokan camp
// in the north whose headquarters holds the envoys.
GeneratedMap Stage4() {
    MapModel m("stage 4", 112, 64, 6, 104);
    m.Band(G::Shallow, {{30, 0}, {34, 30}, {36, 63}}, 4);
    FordAcrossX(m, 32, 14, 6);
    FordAcrossX(m, 35, 44, 6);
    // The fortress walls, open to the north, west and south.
    m.Fill(G::Rock, {84, 16, 94, 17});
    m.Fill(G::Rock, {100, 16, 108, 17});
    m.Fill(G::Rock, {84, 20, 85, 25});
    m.Fill(G::Rock, {84, 32, 85, 38});
    m.Fill(G::Rock, {84, 41, 94, 42});
    m.Fill(G::Rock, {100, 41, 108, 42});
    m.Rocks(60, 40);
    m.Rocks(14, 20);

    m.SetPlayer(1, Human(Garam, 30000));
    m.SetPlayer(2, Computer(Rokan, 1500));
    m.SetPlayer(3, Computer(Garam, 1500));
    // The envoys' captors and the fortress's garrison fight the player
    // together: neither may pull down the other's headquarters, which the
    // player must keep and take.
    m.Ally(2, 3);
    m.AddBase({2, 57, 12, {K_BARRACK, K_GUARD_TOWER}, {{K_FOOTMAN, 3}, {K_GUNNER, 2}}, 3, 1});
    m.AddBase({3, 97, 28, {K_BARRACK}, {{K_FOOTMAN, 3}, {K_ARCHER, 2}}, 2, 1});
    m.AddBase({1, 16, 46, {K_BARRACK, K_SPECIAL_MAKER}, {{K_FOOTMAN, 4}, {K_ARCHER, 2}}, 4, 1});
    // The vanguard has reached the fortress's west gate, far enough from
    // the envoys' camp that its takers look only at the fortress.
    for (const auto& [kind, count] :
         std::initializer_list<std::pair<int, int>>{{K_CONQUEROR, 6}, {K_FOOTMAN, 4}, {K_ARCHER, 4}, {K_GUNNER, 2}})
        m.PlaceNear(kind, 1, 82, 29, count);
    m.Grove({40, 26, 76, 60}, 28, Pines);
    m.Grove({4, 2, 26, 12}, 12, Pines);
    return m.Finish(3, 3, "Baekam");
}

// The grey canyon: the rebels' camp behind broken walls of rock, fed by a
// Rokan supply post.
GeneratedMap Stage5() {
    MapModel m("stage 5", 96, 96, 6, 105);
    for (const MapRect& r : std::initializer_list<MapRect>{{8, 40, 24, 41},
                                                           {32, 36, 48, 37},
                                                           {56, 32, 70, 33},
                                                           {20, 58, 36, 59},
                                                           {44, 54, 60, 55},
                                                           {68, 50, 84, 51},
                                                           {40, 12, 41, 26},
                                                           {86, 62, 87, 80}})
        m.Fill(G::Rock, r);
    m.Rocks(12, 88);
    m.Rocks(58, 86);
    m.Disc(G::Shallow, 30, 20, 5);
    m.Band(G::Shallow, {{26, 22}, {10, 28}, {0, 32}}, 4);
    FordAcrossY(m, 14, 27, 5);
    m.Road({{78, 72}, {78, 44}, {72, 44}, {72, 30}});

    m.SetPlayer(1, Human(Garam, 30000));
    m.SetPlayer(2, Computer(Garam, 1500));
    m.SetPlayer(3, Computer(Rokan, 1500));
    m.AddBase({1,
               18,
               74,
               {K_BARRACK, K_HEAVY_MAKER},
               {{K_FOOTMAN, 6}, {K_ARCHER, 8}, {K_GUNNER, 8}, {K_TANK, 4}, {K_CANNON_TANK, 3}},
               5,
               2});
    m.AddBase(
        {2, 66, 18, {K_BARRACK, K_GUARD_TOWER, K_STABLE}, {{K_FOOTMAN, 3}, {K_ARCHER, 2}, {K_HORSEMAN, 2}}, 2, 1});
    m.AddBase({3, 76, 82, {K_STOREHOUSE, K_BARRACK}, {{K_GUNNER, 3}}, 2, 1});
    m.Grove({2, 2, 30, 30}, 20, Pines);
    m.Grove({44, 60, 70, 92}, 20, Pines);
    return m.Finish(4, 3, "Grey Canyon");
}

// The northern plain: the rebels' works in the south-east, guarded by
// anti-air carts; the bombers come in from the south-east corner.
GeneratedMap Stage6() {
    MapModel m("stage 6", 128, 128, 3, 106);
    m.Disc(G::Shallow, 40, 82, 10);
    m.Disc(G::Land, 40, 82, 3);
    m.Band(G::Shallow, {{127, 58}, {100, 62}, {70, 70}, {48, 80}}, 5);
    FordAcrossY(m, 112, 60, 6);
    FordAcrossY(m, 86, 66, 6);
    FordAcrossY(m, 62, 73, 6);
    m.Road({{14, 14}, {14, 40}, {60, 40}});
    for (const Point r : {Point{30, 30}, Point{90, 20}, Point{20, 110}, Point{70, 110}, Point{110, 40}})
        m.Rocks(r.x, r.y);

    m.SetPlayer(1, Human(Garam, 30000));
    m.SetPlayer(2, Computer(Garam, 2500));
    m.SetPlayer(3, Computer(Garam, 2500));
    m.AddBase(
        {1, 10, 9, {K_BARRACK, K_HEAVY_MAKER}, {{K_GUNNER, 8}, {K_ARCHER, 8}, {K_TANK, 4}, {K_CANNON_TANK, 3}}, 5, 2});
    m.AddBase(
        {2, 66, 28, {K_BARRACK, K_HEAVY_MAKER, K_GUARD_TOWER}, {{K_SAM_TANK, 4}, {K_GUNNER, 3}, {K_FOOTMAN, 3}}, 4, 1});
    m.AddBase({3,
               96,
               94,
               {K_BARRACK, K_BARRACK, K_HEAVY_MAKER, K_HEAVY_MAKER, K_STABLE, K_SPECIAL_MAKER},
               {{K_TANK, 3}, {K_CANNON_TANK, 2}, {K_HORSEMAN, 2}, {K_SAM_TANK, 2}},
               5,
               2});
    m.Grove({30, 96, 70, 124}, 28, BroadTrees);
    m.Grove({80, 4, 124, 30}, 28, BroadTrees);
    return m.Finish(5, 3, "North Plain");
}

// The south sea: two Rokan shipyards on the coast, made at the start;
// once both are gone the kingdom's fleet comes in from the south-west.
GeneratedMap Stage7() {
    MapModel m("stage 7", 72, 128, 3, 107);
    m.Fill(G::Deep, {0, 100, 71, 127});
    m.Fill(G::Deep, {0, 90, 10, 99});
    m.Fill(G::Land, {40, 100, 71, 115});
    m.Disc(G::Land, 26, 118, 3);
    m.Quay({10, 92, 10, 97});
    m.Quay({39, 107, 39, 113});
    m.Band(G::Shallow, {{0, 56}, {36, 52}, {71, 58}}, 5);
    FordAcrossY(m, 12, 55, 6);
    FordAcrossY(m, 36, 52, 6);
    FordAcrossY(m, 60, 56, 6);
    m.Rocks(20, 76);
    m.Rocks(50, 30);

    m.SetPlayer(1, Human(Garam, 30000));
    m.SetPlayer(3, Computer(Rokan, 2500));
    m.Keep({10, 94, 12, 96});
    m.Keep({39, 109, 41, 111});
    m.AddBase(
        {1, 20, 20, {K_BARRACK, K_HEAVY_MAKER}, {{K_ARCHER, 8}, {K_GUNNER, 8}, {K_FOOTMAN, 6}, {K_TANK, 3}}, 5, 2});
    m.AddBase(
        {3, 56, 88, {K_BARRACK, K_GUARD_TOWER, K_HEAVY_MAKER}, {{K_FOOTMAN, 4}, {K_GUNNER, 3}, {K_TANK, 2}}, 4, 1});
    m.PlaceNear(K_GUNNER, 3, 20, 90, 3);
    m.PlaceNear(K_LIGHT_WAR_SHIP, 3, 24, 112, 2);
    m.Landing(40, 104);
    m.Landing(22, 99);
    m.ShipPoint(20, 112);
    m.ShipPoint(34, 122);
    m.ShipPoint(62, 122);
    m.ShipGroup({{{0, 108, 5, 119}, 0}, {{40, 104, 40, 104}, 3}, {{22, 99, 22, 99}, 3}, {{11, 95, 11, 95}, 2}});
    m.Grove({4, 4, 16, 40}, 20, BroadTrees);
    m.Grove({40, 4, 68, 40}, 20, BroadTrees);
    m.Grove({4, 64, 36, 84}, 16, Bushes);
    return m.Finish(6, 2, "South Sea");
}

// The black swamp: pools and mire between the kingdom's scouts and the
// rebels' last camps.
GeneratedMap Stage8() {
    MapModel m("stage 8", 96, 96, 5, 108);
    m.Fill(G::Rough, {34, 30, 66, 66});
    for (const auto& [x, y, r] : std::initializer_list<std::array<int, 3>>{
             {40, 38, 5}, {54, 32, 4}, {58, 52, 6}, {42, 62, 4}, {70, 44, 4}, {34, 52, 3}, {50, 74, 4}})
        m.Disc(G::Shallow, x, y, r);
    m.Band(G::Shallow, {{62, 54}, {80, 60}, {95, 62}}, 4);
    FordAcrossY(m, 80, 60, 5);
    m.Rocks(80, 48);
    m.Rocks(16, 56);

    m.SetPlayer(1, Human(Garam, 30000));
    m.SetPlayer(2, Computer(Garam, 2500));
    m.SetPlayer(3, Computer(Garam, 2500));
    m.AddBase({1, 20, 28, {K_BARRACK}, {{K_FOOTMAN, 6}, {K_ARCHER, 8}, {K_GUNNER, 8}, {K_TANK, 3}}, 5, 2});
    m.AddBase(
        {2, 76, 76, {K_BARRACK, K_STABLE, K_GUARD_TOWER}, {{K_HORSEMAN, 4}, {K_FOOTMAN, 4}, {K_ARCHER, 2}}, 2, 1});
    m.AddBase({3, 80, 18, {K_BARRACK}, {{K_ARCHER, 3}, {K_FOOTMAN, 2}}, 2, 1});
    m.Grove({4, 60, 30, 92}, 24, Bushes);
    m.Grove({36, 80, 60, 92}, 16, Bushes);
    return m.Finish(7, 3, "Black Swamp");
}

// The cut-off headquarters on the south shore; the kingdom's fleet comes
// round the west and north coasts to the enemy's harbour.
GeneratedMap Stage9() {
    MapModel m("stage 9", 128, 112, 0, 109);
    m.Fill(G::Deep, {0, 14, 12, 111});
    m.Fill(G::Deep, {13, 0, 20, 20});
    m.Fill(G::Deep, {14, 0, 127, 7});
    m.Fill(G::Deep, {0, 100, 127, 111});
    m.Quay({40, 7, 46, 7});
    m.Disc(G::Shallow, 82, 60, 10);
    m.Band(G::Shallow, {{96, 8}, {100, 30}}, 5);
    FordAcrossX(m, 98, 20, 5);
    for (const Point r : {Point{60, 64}, Point{100, 76}, Point{34, 80}, Point{70, 90}}) m.Rocks(r.x, r.y);

    m.SetPlayer(1, Human(Garam, 40000));
    m.SetPlayer(2, Computer(Rokan, 1500));
    m.SetPlayer(3, Computer(Garam, 10000));
    m.Ally(1, 3);
    // The stage start numbers the placements downward, and the script sends
    // the enemy's army at the player's first object and the allied fleet at
    // the enemy's first works: the headquarters and the harbour's shipyard
    // come last.
    BasePlan home{1,
                  90,
                  94,
                  {K_BARRACK, K_GUARD_TOWER, K_GUARD_TOWER, K_CANNON_TOWER, K_HEAVY_MAKER},
                  {{K_ARCHER, 4}, {K_GUNNER, 4}, {K_FOOTMAN, 4}, {K_TANK, 3}},
                  5,
                  2};
    home.hqLast = true;
    m.AddBase(home);
    m.AddBase(
        {2, 44, 24, {K_BARRACK, K_HEAVY_MAKER, K_GUARD_TOWER}, {{K_FOOTMAN, 3}, {K_GUNNER, 2}, {K_TANK, 1}}, 2, 1});
    m.PlaceNear(K_FOOTMAN, 2, 60, 44, 2);
    m.PlaceNear(K_GUNNER, 2, 62, 46, 2);
    m.PlaceNear(K_TANK, 2, 58, 40, 1);
    m.Place(K_SHIPYARD, 2, 43, 8);
    m.SplitZone(5, {14, 0, 72, 52});
    m.Landing(13, 60);
    m.Landing(60, 8);
    m.Landing(110, 99);
    for (const Point p : {Point{6, 40}, Point{6, 90}, Point{40, 3}, Point{100, 3}, Point{60, 106}, Point{110, 106}})
        m.ShipPoint(p.x, p.y);
    m.ShipGroup({{{0, 67, 5, 71}, 0}, {{62, 0, 67, 4}, 0}, {{42, 7, 44, 7}, 2}, {{90, 97, 90, 97}, 4}});
    m.Grove({76, 14, 124, 40}, 32, BroadTrees);
    m.Grove({20, 60, 56, 96}, 28, BroadTrees);
    return m.Finish(8, 3, "South Shore");
}

// The eastern plateau: the Rokan airfield behind walls of rock.
GeneratedMap Stage10() {
    MapModel m("stage 10", 112, 112, 4, 110);
    m.Fill(G::Rock, {68, 8, 69, 30});
    m.Fill(G::Rock, {68, 40, 69, 60});
    m.Fill(G::Rock, {68, 72, 69, 96});
    m.Disc(G::Shallow, 40, 50, 7);
    m.Band(G::Shallow, {{40, 44}, {42, 0}}, 4);
    FordAcrossX(m, 41, 24, 5);
    m.Disc(G::Shallow, 28, 86, 5);
    m.Rocks(90, 104);
    m.Rocks(20, 60);

    m.SetPlayer(1, Human(Garam, 40000));
    m.SetPlayer(2, Computer(Rokan, 1500));
    m.SetPlayer(3, Computer(Rokan, 1500));
    m.AddBase({1,
               16,
               20,
               {K_BARRACK, K_HEAVY_MAKER, K_BARRACK, K_HEAVY_MAKER},
               {{K_GUNNER, 4}, {K_ARCHER, 4}, {K_SAM_TANK, 3}, {K_TANK, 3}},
               5,
               2});
    m.AddBase({2,
               90,
               50,
               {K_AIR_MAKER, K_AIR_MAKER, K_BARRACK, K_HEAVY_MAKER, K_GUARD_TOWER},
               {{K_BOMBER, 2}, {K_TANK, 2}, {K_GUNNER, 3}},
               2,
               1});
    m.AddBase({3, 44, 92, {K_BARRACK, K_GUARD_TOWER}, {{K_GUNNER, 2}, {K_FOOTMAN, 3}}, 2, 1});
    m.Grove({4, 36, 30, 76}, 20, Bushes);
    m.Grove({76, 80, 108, 108}, 20, Bushes);
    return m.Finish(9, 3, "East Plateau");
}

// The granary plain: four storehouses in enemy hands, to be taken whole.
GeneratedMap Stage11() {
    MapModel m("stage 11", 128, 128, 3, 111);
    m.Band(G::Shallow, {{64, 0}, {58, 40}, {62, 70}, {56, 127}}, 5);
    FordAcrossX(m, 62, 14, 6);
    FordAcrossX(m, 60, 66, 6);
    FordAcrossX(m, 58, 96, 6);
    FordAcrossX(m, 57, 120, 6);
    m.Road({{30, 40}, {90, 40}});
    m.Rocks(40, 60);
    m.Rocks(90, 80);

    m.SetPlayer(1, Human(Garam, 30000));
    m.SetPlayer(2, Computer(Rokan, 1500));
    m.SetPlayer(3, Computer(Garam, 1500));
    // The two hold the granaries together; fighting each other they would
    // burn storehouses the player must take whole.
    m.Ally(2, 3);
    m.Place(K_STOREHOUSE, 2, 105, 25);
    m.Place(K_STOREHOUSE, 2, 100, 120);
    m.Place(K_STOREHOUSE, 3, 20, 116);
    m.Place(K_STOREHOUSE, 3, 69, 77);
    m.AddBase({1, 22, 22, {K_BARRACK, K_SPECIAL_MAKER}, {{K_FOOTMAN, 4}, {K_ARCHER, 4}}, 4, 2});
    // The lords' camps lie well away from the granaries, so that takers
    // sent to a granary find no other building to take.
    m.AddBase(
        {2, 108, 70, {K_BARRACK, K_HEAVY_MAKER, K_GUARD_TOWER}, {{K_TANK, 1}, {K_GUNNER, 2}, {K_FOOTMAN, 2}}, 2, 1});
    m.AddBase({3, 30, 76, {K_BARRACK, K_STABLE}, {{K_HORSEMAN, 1}, {K_ARCHER, 2}, {K_FOOTMAN, 2}}, 2, 1});
    // A light guard at each granary, and a party of takers with an escort
    // already on its way to it.
    struct Granary {
        int guard;
        Point at, party;
    };
    for (const Granary& g : {Granary{2, {100, 115}, {94, 114}}, Granary{3, {72, 82}, {74, 86}},
                             Granary{3, {24, 111}, {28, 108}}, Granary{2, {104, 30}, {98, 22}}}) {
        m.PlaceNear(K_FOOTMAN, g.guard, g.at.x, g.at.y, 1);
        m.PlaceNear(K_CONQUEROR, 1, g.party.x, g.party.y, 2);
        m.PlaceNear(K_FOOTMAN, 1, g.party.x, g.party.y, 2);
        m.PlaceNear(K_ARCHER, 1, g.party.x, g.party.y, 1);
    }
    m.Field({80, 60, 87, 66}, true);
    m.Field({30, 60, 37, 66}, true);
    m.Field({90, 96, 96, 102}, true);
    m.Grove({40, 100, 50, 124}, 16, BroadTrees);
    m.Grove({100, 64, 124, 90}, 20, BroadTrees);
    return m.Finish(10, 3, "Granary Plain");
}

// Dalcheon castle, an ally under siege from day 10.
GeneratedMap Stage12() {
    MapModel m("stage 12", 112, 128, 1, 112);
    m.Band(G::Shallow, {{0, 50}, {40, 46}, {80, 52}, {111, 48}}, 5);
    FordAcrossY(m, 14, 49, 6);
    FordAcrossY(m, 40, 46, 6);
    FordAcrossY(m, 66, 50, 6);
    FordAcrossY(m, 94, 50, 6);
    m.Fill(G::Rock, {50, 86, 58, 87});
    m.Fill(G::Rock, {74, 86, 82, 87});
    m.Fill(G::Rock, {50, 92, 51, 102});
    m.Fill(G::Rock, {81, 92, 82, 102});
    m.Fill(G::Rock, {50, 114, 58, 115});
    m.Fill(G::Rock, {74, 114, 82, 115});
    m.Road({{57, 78}, {57, 82}, {64, 82}, {64, 92}});

    m.SetPlayer(1, Human(Garam, 40000));
    m.SetPlayer(2, Computer(Garam, 1500));
    m.SetPlayer(3, Computer(Rokan, 1500));
    m.SetPlayer(5, Computer(Garam, 10000));
    m.Ally(1, 5);
    m.AddBase({5,
               66,
               100,
               {K_BARRACK, K_GUARD_TOWER, K_GUARD_TOWER, K_CANNON_TOWER, K_STOREHOUSE},
               {{K_FOOTMAN, 4}, {K_ARCHER, 4}, {K_GUNNER, 2}},
               4,
               2});
    m.AddBase({1,
               36,
               72,
               {K_BARRACK, K_HEAVY_MAKER, K_BARRACK},
               {{K_FOOTMAN, 4}, {K_ARCHER, 3}, {K_GUNNER, 3}, {K_TANK, 3}},
               5,
               2});
    m.AddBase(
        {2, 24, 20, {K_BARRACK, K_STABLE, K_GUARD_TOWER}, {{K_FOOTMAN, 3}, {K_HORSEMAN, 2}, {K_ARCHER, 2}}, 2, 1});
    m.AddBase(
        {3, 90, 22, {K_BARRACK, K_HEAVY_MAKER, K_GUARD_TOWER}, {{K_TANK, 2}, {K_GUNNER, 2}, {K_CANNON_TANK, 1}}, 2, 1});
    m.Grove({4, 90, 40, 124}, 24, BroadTrees);
    m.Grove({90, 70, 108, 124}, 20, BroadTrees);
    return m.Finish(11, 4, "Dalcheon");
}

// The capital: six rebel lords land at once round an inland sea.
GeneratedMap Stage13() {
    MapModel m("stage 13", 128, 128, 2, 113);
    m.Fill(G::Deep, {57, 9, 77, 32});
    m.Band(G::Deep, {{77, 19}, {108, 19}}, 8);
    m.Disc(G::Deep, 62, 60, 12);
    m.Disc(G::Land, 62, 60, 3);
    m.Band(G::Deep, {{67, 32}, {63, 48}}, 8);
    m.Band(G::Deep, {{57, 26}, {40, 31}}, 7);
    m.Band(G::Deep, {{74, 31}, {79, 37}}, 7);
    m.Band(G::Deep, {{52, 58}, {48, 56}}, 7);
    m.Band(G::Deep, {{55, 68}, {31, 87}}, 8);
    m.Band(G::Deep, {{64, 70}, {70, 83}}, 8);
    m.Band(G::Deep, {{70, 67}, {87, 91}}, 8);
    m.Band(G::Shallow, {{127, 70}, {100, 72}}, 4);
    FordAcrossY(m, 114, 71, 5);

    m.SetPlayer(1, Human(Garam, 80000));
    for (int p = 2; p <= 7; ++p) m.SetPlayer(p, Computer(Garam, 500));
    m.AddBase({1,
               100,
               7,
               {K_BARRACK, K_HEAVY_MAKER, K_STABLE, K_BARRACK},
               {{K_GUNNER, 3}, {K_TANK, 2}, {K_ARCHER, 3}},
               6,
               2});
    m.Field({110, 2, 115, 7}, false);
    // The royal army waits on the east shore, clear of the crowded base.
    for (const auto& [kind, count] : std::initializer_list<std::pair<int, int>>{{K_CANNON_TANK, 2}, {K_HORSEMAN, 3}})
        m.PlaceNear(kind, 1, 118, 34, count);
    struct Lord {
        int player;
        Point base;
        Point landing;
    };
    static constexpr Lord Lords[] = {{2, {14, 106}, {27, 90}}, {3, {20, 20}, {36, 31}},  {4, {100, 44}, {82, 39}},
                                     {5, {24, 56}, {45, 55}},  {6, {62, 106}, {71, 86}}, {7, {106, 106}, {90, 94}}};
    for (const Lord& lord : Lords) {
        m.AddBase(
            {lord.player, lord.base.x, lord.base.y, {K_BARRACK, K_HEAVY_MAKER}, {{K_FOOTMAN, 1}, {K_GUNNER, 2}}, 0, 1});
        m.Landing(lord.landing.x, lord.landing.y);
    }
    m.ShipGroup({{{62, 14, 70, 27}, 0},
                 {{27, 90, 27, 90}, 3},
                 {{36, 31, 36, 31}, 3},
                 {{82, 39, 82, 39}, 3},
                 {{45, 55, 45, 55}, 3},
                 {{71, 86, 71, 86}, 3},
                 {{90, 94, 90, 94}, 3},
                 {{105, 19, 105, 19}, 0}});
    m.Grove({4, 30, 40, 50}, 20, Pines);
    m.Grove({84, 60, 124, 90}, 24, Pines);
    m.Grove({30, 110, 50, 124}, 12, Pines);
    return m.Finish(12, 7, "Hansol");
}

}  // namespace

GeneratedMap KingdomStage(int stage) {
    switch (stage) {
        case 1: return Stage1();
        case 2: return Stage2();
        case 3: return Stage3();
        case 4: return Stage4();
        case 5: return Stage5();
        case 6: return Stage6();
        case 7: return Stage7();
        case 8: return Stage8();
        case 9: return Stage9();
        case 10: return Stage10();
        case 11: return Stage11();
        case 12: return Stage12();
        case 13: return Stage13();
        default: throw std::invalid_argument("no kingdom stage " + std::to_string(stage));
    }
}

}  // namespace tools::maps

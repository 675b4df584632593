// The empire's campaign, stages 14 to 20: the local player is the Rokan
// empire (nation 1), first against a rebel corps of its own arms, then
// across the sea against the kingdom of Garam (nation 0).
#include <stdexcept>

#include "tools/mkdata/map_recipes.h"

namespace tools::maps {

namespace {

using G = Ground;

// The highland signal post: hold out until day 5; the rebels drop in by
// air on the open ground south of it on day 4.
GeneratedMap Stage14() {
    // The size follows the name: 64 columns by 112 rows, so x runs from 0 to 63 and y from 0 to
    // 111, growing southward. In each stage here the last argument is 100 plus the stage number.
    MapModel m("stage 14", 64, 112, 2, 114);
    m.Band(G::Shallow, {{0, 34}, {30, 38}, {63, 33}}, 5);
    // Ford centres are worked out from the river's line and must move with it. At x = 10 the first
    // leg has fallen 4 * 10 / 30 = 1.3 rows from y = 34, which gives 35.
    FordAcrossY(m, 10, 35, 6);
    FordAcrossY(m, 32, 38, 6);
    FordAcrossY(m, 54, 34, 6);
    m.Disc(G::Shallow, 50, 80, 5);
    m.Rocks(8, 70);
    m.Rocks(54, 16);

    m.SetPlayer(1, Human(Rokan, 40000));
    // The rebels carry the same nation as the player. Nation does not settle who fights whom:
    // sides are joined with Ally, and this stage has no such call.
    m.SetPlayer(2, Computer(Rokan, 1500));
    m.SetPlayer(3, Computer(Rokan, 1500));
    m.Keep({20, 16, 22, 18});
    m.Keep({15, 47, 26, 57});
    m.AddBase({1,
               21,
               11,
               {K_FIRE_HOUSE, K_FIRE_HOUSE, K_BARRACK, K_HEAVY_MAKER, K_GUARD_TOWER, K_GUARD_TOWER},
               {{K_GUNNER, 4}, {K_ARCHER, 4}, {K_TANK, 3}},
               5,
               2});
    // Signal fires in the far corners, away from the fords and from where
    // the enemy gathers, each with a tower.
    for (const Point corner : {Point{4, 3}, Point{59, 3}}) {
        // The two corners mirror each other, 4 columns in from the west edge and 63 - 59 = 4 from
        // the east. The towers go 4 rows further south, at y = 7.
        m.PlaceNear(K_FIRE_HOUSE, 1, corner.x, corner.y);
        m.PlaceNear(K_GUARD_TOWER, 1, corner.x, corner.y + 4);
    }
    m.AddBase({2, 48, 62, {K_BARRACK, K_GUARD_TOWER}, {{K_FOOTMAN, 3}, {K_GUNNER, 2}, {K_TANK, 1}}, 2, 1});
    m.AddBase({3,
               32,
               96,
               {K_BARRACK, K_HEAVY_MAKER, K_STABLE, K_AIR_MAKER},
               {{K_TANK, 2}, {K_HORSEMAN, 3}, {K_CANNON_TANK, 2}},
               4,
               1});
    m.Grove({2, 60, 12, 90}, 16, Pines);
    m.Grove({40, 2, 62, 26}, 16, Pines);
    return m.Finish(13, 3, "Signal Post");
}

// Sorajin: the vanguard takes the port whose headquarters must stand.
GeneratedMap Stage15() {
    MapModel m("stage 15", 112, 80, 0, 115);
    m.Fill(G::Deep, {0, 56, 37, 79});
    m.Fill(G::Deep, {0, 63, 70, 79});
    // An island in the sea, so it has to be drawn after the two fills; before them the deep water
    // would cover it.
    m.Disc(G::Land, 14, 70, 4);
    m.Band(G::Shallow, {{80, 0}, {76, 30}, {80, 79}}, 5);
    // This river runs north to south, so it is crossed along x. At y = 12 its line lies at 80 - 4
    // * 12 / 30 = 78.4, hence the centre at x = 78.
    FordAcrossX(m, 78, 12, 6);
    FordAcrossX(m, 77, 40, 6);
    FordAcrossX(m, 79, 68, 6);
    m.Rocks(60, 20);
    m.Rocks(100, 44);

    m.SetPlayer(1, Human(Rokan, 40000));
    m.SetPlayer(2, Computer(Rokan, 8000));
    m.SetPlayer(3, Computer(Garam, 1500));
    m.SetPlayer(4, Computer(Garam, 1500));
    m.SetPlayer(5, Computer(Garam, 1500));
    m.Ally(1, 2);
    // The port's garrison and the two lords' armies are one side: otherwise
    // the lords would pull down the port's headquarters, which must stand.
    m.Ally(3, 4);
    // Each pair of players 3, 4 and 5 is named. A further lord on this side would need a call for
    // each of the three.
    m.Ally(3, 5);
    m.Ally(4, 5);
    m.Keep({38, 38, 58, 62});
    m.AddBase({1, 16, 16, {K_BARRACK, K_HEAVY_MAKER, K_BARRACK}, {{K_TANK, 2}, {K_GUNNER, 3}, {K_ARCHER, 3}}, 5, 2});
    // A rearguard holds the road from the fords to the port.
    for (const Point post : {Point{62, 44}, Point{62, 54}}) {
        m.PlaceNear(K_GUARD_TOWER, 1, post.x, post.y);
        // The gunners and the tank ask for the same spot, (64, 46) at the first post, and so rely
        // on PlaceNear to find them room around it.
        m.PlaceNear(K_GUNNER, 1, post.x + 2, post.y + 2, 2);
        m.PlaceNear(K_TANK, 1, post.x + 2, post.y + 2, 1);
    }
    m.AddBase(
        {4, 96, 20, {K_BARRACK, K_GUARD_TOWER, K_STABLE}, {{K_FOOTMAN, 3}, {K_HORSEMAN, 1}, {K_ARCHER, 2}}, 2, 1});
    m.AddBase({5, 96, 62, {K_BARRACK, K_FIRE_HOUSE}, {{K_GUNNER, 2}, {K_FOOTMAN, 2}}, 2, 1});
    m.SplitZone(2, {39, 40, 58, 62});
    // Both landings sit on the last row of land: the sea starts at y = 63 below this one and at y
    // = 56 below the one at (30, 55). If the shoreline moves, they must move too.
    m.Landing(60, 62);
    m.Landing(30, 55);
    // The first rectangle is open sea; the other two repeat the landings above as single cells, so
    // a changed landing has to be changed here as well.
    m.ShipGroup({{{30, 64, 36, 70}, 0}, {{60, 62, 60, 62}, 3}, {{30, 55, 30, 55}, 3}});
    m.Grove({2, 28, 30, 50}, 20, BroadTrees);
    m.Grove({84, 30, 108, 50}, 16, BroadTrees);
    return m.Finish(14, 3, "Sorajin");
}

// The thunder forest: a Garam fortress of monks and fire carts in the woods.
GeneratedMap Stage16() {
    MapModel m("stage 16", 96, 96, 5, 116);
    m.Disc(G::Shallow, 44, 44, 7);
    // The stream starts at y = 38, inside the pool, whose radius of 7 around y = 44 reaches up to
    // 37. The two therefore join without a strip of dry ground.
    m.Band(G::Shallow, {{44, 38}, {40, 0}}, 4);
    FordAcrossX(m, 42, 20, 5);
    m.Disc(G::Shallow, 76, 56, 4);
    // The first leg keeps to y = 58, clear of the pool, which ends at 44 + 7 = 51.
    m.Road({{22, 58}, {44, 58}, {44, 70}, {70, 70}});
    m.Rocks(20, 30);
    m.Rocks(60, 86);

    m.SetPlayer(1, Human(Rokan, 40000));
    m.SetPlayer(2, Computer(Garam, 1500));
    m.SetPlayer(3, Computer(Garam, 1500));
    m.AddBase({1,
               16,
               62,
               {K_BARRACK, K_HEAVY_MAKER, K_WAR_TEMPLE, K_BARRACK},
               {{K_TANK, 3}, {K_FOOTMAN, 4}, {K_HEAL_BUDA, 2}, {K_WAR_BUDA, 2}},
               5,
               2});
    m.AddBase({2,
               70,
               26,
               {K_TEMPLE, K_FIRE_HOUSE, K_BARRACK, K_GUARD_TOWER, K_GUARD_TOWER},
               {{K_WAR_BUDA, 2}, {K_ARCHER, 3}, {K_FOOTMAN, 3}},
               2,
               1});
    m.AddBase({3, 74, 80, {K_BARRACK, K_FIRE_HOUSE}, {{K_ARCHER, 3}, {K_GUNNER, 2}}, 2, 1});
    // Woodcutters by the road through the forest.
    Hamlet(m, 32, 66);
    // The rectangle takes in the bases, the pools, the road and the hamlet, so the forest is sown
    // last, once they are in place.
    m.Grove({3, 3, 92, 92}, 140, {50, 51, 53, 56, 61, 62, 63, 64, 65, 71, 72, 73, 74});
    return m.Finish(15, 3, "Thunder Wood");
}

// The bridgehead: a camp at the river mouth, the enemy's forward base
// across the water to the south-east, allied ships from the south sea.
GeneratedMap Stage17() {
    MapModel m("stage 17", 104, 104, 1, 117);
    m.Fill(G::Deep, {0, 94, 103, 103});
    m.Fill(G::Deep, {97, 24, 103, 103});
    // The channel begins at y = 96, within the southern sea that starts at y = 94, so that ships
    // have unbroken deep water up to y = 72.
    m.Band(G::Deep, {{46, 96}, {46, 72}}, 7);
    m.Band(G::Shallow, {{0, 30}, {30, 34}}, 5);
    FordAcrossY(m, 14, 32, 6);
    m.Rocks(70, 50);
    m.Rocks(24, 60);

    m.SetPlayer(1, Human(Rokan, 60000));
    for (int p = 2; p <= 5; ++p) m.SetPlayer(p, Computer(Garam, 1500));
    m.SetPlayer(6, Computer(Garam, 8000));
    // Player 6 is of nation Garam like the enemies, and only this call puts it on the player's
    // side.
    m.Ally(1, 6);
    m.AddBase({1,
               41,
               46,
               {K_BARRACK, K_HEAVY_MAKER, K_GUARD_TOWER, K_BARRACK, K_CANNON_TOWER},
               {{K_TANK, 3}, {K_GUNNER, 4}, {K_ARCHER, 3}},
               5,
               2});
    m.AddBase({5, 89, 82, {}, {{K_FOOTMAN, 3}, {K_GUNNER, 2}}, 2, 1});
    // The base plan above lists no buildings because these two need exact spots on the shore: x =
    // 94 leaves columns 94 to 96 before the sea at x = 97.
    m.Place(K_BARRACK, 5, 94, 81);
    m.Place(K_HEAVY_MAKER, 5, 94, 87);
    m.AddBase({2, 14, 14, {K_BARRACK, K_STABLE, K_GUARD_TOWER}, {{K_FOOTMAN, 4}, {K_HORSEMAN, 2}}, 2, 1});
    m.AddBase({3, 18, 80, {K_BARRACK, K_FIRE_HOUSE}, {{K_ARCHER, 3}, {K_GUNNER, 3}}, 2, 1});
    m.AddBase({4, 76, 14, {K_BARRACK, K_HEAVY_MAKER, K_GUARD_TOWER}, {{K_TANK, 2}, {K_GUNNER, 3}}, 2, 1});
    m.Landing(50, 76);
    m.ShipGroup({{{38, 97, 48, 98}, 0}, {{45, 74, 46, 75}, 0}, {{98, 29, 103, 35}, 0}});
    m.Grove({56, 24, 88, 44}, 20, BroadTrees);
    m.Grove({4, 40, 30, 66}, 16, BroadTrees);
    return m.Finish(16, 6, "Bridgehead");
}

// Dalcheon castle behind its walls and batteries.
GeneratedMap Stage18() {
    MapModel m("stage 18", 112, 112, 6, 118);
    // Walls two cells thick with a gate in the middle of each side: columns 73 to 79 in the north
    // and south, rows 33 to 39 in the west and east. The corners stay open by two rows, such as 22
    // and 23. Naming the list type lets the entries be plain braces.
    for (const MapRect& r : std::initializer_list<MapRect>{{60, 20, 72, 21},
                                                           {80, 20, 92, 21},
                                                           {60, 24, 61, 32},
                                                           {60, 40, 61, 50},
                                                           {91, 24, 92, 32},
                                                           {91, 40, 92, 50},
                                                           {60, 53, 72, 54},
                                                           {80, 53, 92, 54}})
        m.Fill(G::Rock, r);
    m.Disc(G::Shallow, 52, 82, 8);
    m.Band(G::Shallow, {{52, 88}, {56, 111}}, 4);
    FordAcrossX(m, 54, 100, 5);
    m.Rocks(24, 56);
    m.Rocks(100, 90);

    m.SetPlayer(1, Human(Rokan, 60000));
    m.SetPlayer(2, Computer(Garam, 1500));
    m.SetPlayer(3, Computer(Garam, 1500));
    m.AddBase({2,
               76,
               37,
               {K_BARRACK, K_CANNON_TOWER, K_GUARD_TOWER, K_FIRE_HOUSE, K_TEMPLE},
               {{K_GUNNER, 4}, {K_ARCHER, 4}, {K_FOOTMAN, 4}},
               2,
               1});
    m.AddBase({3, 26, 24, {K_BARRACK, K_STABLE}, {{K_HORSEMAN, 3}, {K_FOOTMAN, 3}}, 2, 1});
    // The player's base is added after the enemy's, unlike in the other stages here. Stage 9 notes
    // that placements are numbered downward at the start, so moving this call changes the order of
    // the objects.
    m.AddBase({1,
               20,
               92,
               {K_BARRACK, K_HEAVY_MAKER, K_AIR_MAKER, K_BARRACK},
               {{K_CANNON_TANK, 3}, {K_TANK, 3}, {K_HORSEMAN, 3}, {K_BOMBER, 2}},
               5,
               2});
    m.Grove({4, 40, 40, 70}, 20, Pines);
    m.Grove({70, 70, 108, 108}, 24, Pines);
    return m.Finish(17, 3, "Dalcheon Walls");
}

// The temples of Garam, whose air works keep sending battle monks.
GeneratedMap Stage19() {
    MapModel m("stage 19", 112, 112, 4, 119);
    m.Disc(G::Shallow, 56, 56, 8);
    m.Disc(G::Shallow, 30, 56, 4);
    m.Disc(G::Shallow, 84, 56, 4);
    // Joins the western pool to the middle one, making water from x = 26 to 64. The eastern pool
    // starts at x = 80, which leaves a dry passage between.
    m.Band(G::Shallow, {{30, 56}, {56, 56}}, 4);
    FordAcrossY(m, 42, 56, 5);
    m.Rocks(56, 20);
    m.Rocks(56, 92);

    m.SetPlayer(1, Human(Rokan, 40000));
    m.SetPlayer(2, Computer(Garam, 1500));
    m.SetPlayer(3, Computer(Garam, 1500));
    m.SetPlayer(4, Computer(Garam, 1500));
    m.AddBase({1,
               20,
               20,
               {K_BARRACK, K_HEAVY_MAKER, K_GUARD_TOWER, K_BARRACK},
               {{K_TANK, 3}, {K_GUNNER, 4}, {K_SAM_TANK, 2}},
               5,
               2});
    // The air works that send the monks stand in this base and the next; player 4 has none.
    m.AddBase({2, 86, 24, {K_TEMPLE, K_TEMPLE, K_AIR_MAKER, K_BARRACK}, {{K_WAR_BUDA, 2}, {K_ARCHER, 2}}, 2, 1});
    m.AddBase({3, 86, 88, {K_TEMPLE, K_AIR_MAKER, K_BARRACK}, {{K_WAR_BUDA, 1}, {K_GUNNER, 2}}, 2, 1});
    m.AddBase({4, 26, 88, {K_TEMPLE, K_BARRACK}, {{K_FOOTMAN, 2}, {K_ARCHER, 2}}, 2, 1});
    m.Grove({40, 70, 72, 108}, 20, Bushes);
    m.Grove({40, 4, 72, 40}, 20, Bushes);
    return m.Finish(18, 4, "Temples");
}

// Hansol: the landing on the south-east coast, the capital in the
// north-west.
GeneratedMap Stage20() {
    MapModel m("stage 20", 128, 128, 3, 120);
    m.Fill(G::Deep, {0, 120, 127, 127});
    m.Fill(G::Deep, {120, 60, 127, 127});
    // The river comes down from the north edge and turns west at (64, 60), cutting off the
    // north-west quarter where the capital stands. Ground forces from the landing must use one of
    // the five fords.
    m.Band(G::Shallow, {{60, 0}, {64, 60}, {0, 66}}, 5);
    FordAcrossX(m, 61, 20, 6);
    FordAcrossX(m, 63, 46, 6);
    FordAcrossY(m, 54, 61, 6);
    FordAcrossY(m, 40, 63, 6);
    FordAcrossY(m, 14, 65, 6);
    // Two rock walls screen the capital at (24, 24), this one from the south and the next from the
    // east. Both can be walked round at their ends.
    m.Fill(G::Rock, {16, 44, 30, 45});
    m.Fill(G::Rock, {36, 14, 37, 28});
    m.Rocks(90, 90);
    m.Rocks(96, 40);

    m.SetPlayer(1, Human(Rokan, 80000));
    m.SetPlayer(2, Computer(Garam, 1500));
    m.SetPlayer(3, Computer(Garam, 1500));
    m.SetPlayer(4, Computer(Garam, 1500));
    m.AddBase({1, 108, 106, {K_BARRACK, K_HEAVY_MAKER}, {{K_ARCHER, 3}, {K_FOOTMAN, 3}, {K_GUNNER, 3}}, 5, 3});
    m.AddBase({2,
               24,
               24,
               {K_BARRACK, K_HEAVY_MAKER, K_STABLE, K_GUARD_TOWER},
               {{K_GUNNER, 4}, {K_HORSEMAN, 3}, {K_TANK, 3}, {K_CANNON_TANK, 2}},
               2,
               1});
    m.AddBase({3, 94, 24, {K_BARRACK, K_HEAVY_MAKER}, {{K_TANK, 2}, {K_GUNNER, 3}}, 2, 1});
    m.AddBase({4, 28, 96, {K_BARRACK, K_FIRE_HOUSE}, {{K_ARCHER, 3}, {K_FOOTMAN, 3}}, 2, 1});
    // The last row of land, as the sea starts at y = 120. The ship group below repeats this cell.
    m.Landing(112, 119);
    m.ShipGroup({{{120, 125, 127, 126}, 0}, {{112, 119, 112, 119}, 3}});
    m.Grove({40, 80, 80, 112}, 24, BroadTrees);
    m.Grove({70, 4, 110, 14}, 16, BroadTrees);
    return m.Finish(19, 4, "Fall of Hansol");
}

}  // namespace

// The stage builders are private to this source, so callers come through here. Each call builds
// the map anew, and a number outside 14 to 20 throws. Stages count from 1, while Finish is given
// the number less one, so stage 14 passes 13.
GeneratedMap EmpireStage(int stage) {
    switch (stage) {
        case 14: return Stage14();
        case 15: return Stage15();
        case 16: return Stage16();
        case 17: return Stage17();
        case 18: return Stage18();
        case 19: return Stage19();
        case 20: return Stage20();
        default: throw std::invalid_argument("no empire stage " + std::to_string(stage));
    }
}

}  // namespace tools::maps

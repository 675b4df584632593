/*
 * Checks the global World record: its reset values, its list of objects to update, its drop-off
 * lists per player, its screen shake and its raw byte layout. World is a single object shared by
 * the tests, so each one begins with World.Reset() to drop what an earlier test left behind. The
 * tests then call the record's methods or write its fields directly, and read the arrays and
 * counts back.
 */
#include "world/record/world.h"

#include <gtest/gtest.h>

#include "world/record/random.h"

TEST(WorldReset, LeavesUnexploredFogNoZonesAndTheStartingValues) {
    // Two fields are dirtied first, so the zeros read below must come from Reset() and not from a
    // fresh record.
    World.frame = 77;
    World.AttrMap[5] = 2;
    World.Reset();
    EXPECT_EQ(World.frame, 0u);
    EXPECT_EQ(World.AttrMap[5], 0);
    EXPECT_EQ(World.localPlayer, 1);
    EXPECT_EQ(World.miniMapEnabled, 1);
    EXPECT_EQ(World.ghostSpriteSet, 15);
    EXPECT_EQ(World.PlacementFootprint[0], 3);
    EXPECT_EQ(World.PlacementFootprint[1], 3);
    EXPECT_EQ(World.hoveredCommandButton, -1);
    EXPECT_EQ(World.hoveredPinnedButton, -1);
    for (int p = 0; p < 8; ++p) {
        EXPECT_EQ(World.FogMap[p][0], -1);
        EXPECT_EQ(World.FogMap[p][MapCellCount - 1], -1);
    }
    EXPECT_EQ(World.PlaceMap[MapCellCount - 1], -1);
    EXPECT_EQ(World.BlockMap[0], -1);
}

TEST(WorldUpdateOrder, RemovingKeepsTheOthersInOrder) {
    World.Reset();
    for (int id : {4, 9, 2, 7}) ASSERT_EQ(World.AddChar(id), 1);
    EXPECT_EQ(World.RemoveChar(9), 1);
    // An id that is not in the list gives 0 and leaves the order as it was.
    EXPECT_EQ(World.RemoveChar(33), 0);
    EXPECT_EQ(World.updateOrder[0], 4);
    EXPECT_EQ(World.updateOrder[1], 2);
    EXPECT_EQ(World.updateOrder[2], 7);
    // The list closed up from 4, 9, 2, 7 to 4, 2, 7, and the freed slot at the end reads 0 again.
    EXPECT_EQ(World.updateOrder[3], 0);
}

TEST(WorldUpdateOrder, AFullListRefuses) {
    World.Reset();
    // The remainder keeps ids within 1 to 599: i = 598 gives 599, and i = 599 would start again at
    // 1.
    for (int i = 0; i < CharCapacity; ++i) ASSERT_EQ(World.AddChar(1 + i % 599), 1);
    EXPECT_EQ(World.AddChar(5), 0);
}

TEST(WorldDropOffs, RemovingMovesTheLastIntoThePlace) {
    World.Reset();
    for (int id : {10, 11, 12, 13}) World.AddDropOff(2, id);
    // Order is not kept here, unlike in updateOrder: 13 comes from the end into slot 1, giving 10,
    // 13, 12.
    World.RemoveDropOff(2, 11);
    ASSERT_EQ(World.dropOffCount[2], 3);
    EXPECT_EQ(World.dropOffs[2][0], 10);
    EXPECT_EQ(World.dropOffs[2][1], 13);
    EXPECT_EQ(World.dropOffs[2][2], 12);
}

TEST(WorldDropOffs, PlayersOutsideTheRecordAndAFullListAreRefused) {
    World.Reset();
    EXPECT_EQ(World.AddDropOff(8, 5), 0);
    EXPECT_EQ(World.AddDropOff(-1, 5), 0);
    EXPECT_EQ(World.RemoveDropOff(8, 5), 0);
    // Setting the count alone makes the list look full, since no entries have to be filled in for
    // the refusal.
    World.dropOffCount[1] = CharCapacity;
    EXPECT_EQ(World.AddDropOff(1, 5), 0);
}

// The frame ticks first and then shifts the picture while the shake runs.
TEST(WorldShake, RunsElevenPresentedFramesThenStops) {
    World.Reset();
    World.StartShake(1);
    int shaken = 0;
    // Twenty frames run well past the eleven shaken ones, so a shake that failed to stop would be
    // counted too.
    for (int frame = 0; frame < 20; ++frame) {
        World.TickShake();
        if (World.shake == 1) ++shaken;
    }
    EXPECT_EQ(shaken, 11);
    EXPECT_EQ(World.shake, 0);
}

// The record is saved as one raw block: other parts and old saves find each
// field at its byte offset.
TEST(WorldRecord, FieldsLieAtTheirSavedOffsets) {
    World.Reset();
    World.frame = 0x01020304;
    World.viewY = 77;
    World.gameStats.colour[3] = 9;
    World.SheetMap[5] = 3;
    World.FogMap[2][7] = 0x1234;
    World.BlockMap[1] = 6;
    World.AttrMap[10] = 512;
    World.CropMap[22499] = 0x0a0d;
    World.treasureCount = 4;
    World.CommandSchedule[6][49].code = 0x55;
    World.campaignNation = 2;
    World.populationLimit[7] = 150;
    World.dropOffs[3][599] = 0x2bc;
    World.updateOrder[1] = 598;
    World.scriptTransports[5][2] = 0x7f;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&World);
    // Both helpers put the value together low byte first, so 0x01020304 must be stored as 04 03 02
    // 01.
    auto word = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24; };
    auto half = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    EXPECT_EQ(word(0x4), 0x01020304);
    EXPECT_EQ(word(0x14), 77);
    EXPECT_EQ(bytes[0x170 + 3], 9);
    EXPECT_EQ(bytes[0x1f8 + 5], 3);
    // Fog takes two bytes a cell, one whole map per player, so player 2's cell 7 comes after two
    // full maps.
    EXPECT_EQ(half(0x59dc + 2 * (2 * MapCellCount + 7)), 0x1234);
    EXPECT_EQ(bytes[0x737ac + 1], 6);
    EXPECT_EQ(word(0x83f58 + 4 * 10), 512);
    EXPECT_EQ(half(0xbae40 + 2 * 22499), 0x0a0d);
    EXPECT_EQ(word(0xc6068), 4);
    // Each player has 50 entries of 52 bytes: player 6's last is entry 349, and its code sits 4
    // bytes in.
    EXPECT_EQ(half(0xc6ad8 + 52 * (6 * 50 + 49) + 4), 0x55);
    EXPECT_EQ(word(0xcc324), 2);
    EXPECT_EQ(word(0xcc374 + 4 * 7), 150);
    EXPECT_EQ(half(0xcc3e8 + 2 * (3 * 600 + 599)), 0x2bc);
    EXPECT_EQ(half(0xce9b4 + 2), 598);
    // Rows hold three words, so [5][2] is word 17, the last four bytes before the record's end at
    // 0xceeec.
    EXPECT_EQ(word(0xceea4 + 4 * (5 * 3 + 2)), 0x7f);
    EXPECT_EQ(sizeof World, 0xceeecu);
}

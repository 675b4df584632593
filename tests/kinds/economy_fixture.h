#pragma once
// The fixture of the economy tests: the 20 x 15 map all land and one zone,
// every player a human who counts only itself as a friend with room for 600
// objects and every tech level allowed, player 1 local, the message cells
// filled with their names, and objects made through the factory and run by
// the frame's own walk.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "kinds/shots/effects.h"
#include "os/message_box.h"
#include "platform/text_table.h"
#include "tests/support/test_kinds.h"
#include "world/game/world_frame.h"
#include "world/map/map_layers.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/record/random.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace economy {

class EconomyFixture : public testing_support::CharFixture {
  protected:
    void SetUp() override {
        CharFixture::SetUp();
        InitKindTable();
        ResetRandom();
        FrameRandom = 0;
        DeleteAllEffects();
        for (int y = 0; y < MapHeight(); ++y)
            for (int x = 0; x < MapWidth(); ++x) {
                SetCellLand(x, y);
                SetCellBlock(0, x, y);
                TileMap[CellIndex(x, y)] = 0;
            }
        Stage.moveBlocks[0].SetBlockNumber(1);
        Stage.moveBlocks[0].AddSubBlock(0, 0, MapWidth() - 1, MapHeight() - 1);
        for (int p = 0; p < PlayerCount; ++p) {
            _Player& player = Stage.players[p];
            player.ownBit = 1 << p;
            player.allyMask = player.ownBit;
            player.controller = PT_HUMAN;
            player.techCap = 8;
            World.populationLimit[p] = 600;
        }
        World.localPlayer = 1;
        TextTable.fill('\0');
        for (const auto& [offset, text] :
             {std::pair{MSG_NO_MONEY, "no money"}, std::pair{MSG_CANNOT_BUILD, "no site"},
              std::pair{MSG_NO_ROOM, "no room"}, std::pair{MSG_LIMIT, "limit"}, std::pair{MSG_NO_CROP, "no crop"}})
            std::memcpy(&TextTable[offset], text, std::strlen(text));
        StatusLine = StatusLineState{};
    }
    void TearDown() override {
        DeleteAllEffects();
        TextTable.fill('\0');
        StatusLine = StatusLineState{};
        MapHeader.terrainSet = 0;
        CharFixture::TearDown();
    }

    // Everything back to the start, for the next case of a table.
    void Fresh() {
        TearDown();
        SetUp();
    }

    // One game frame: every object acts in update order, then the frame
    // counter moves on and the path searches' budget starts afresh.
    static void RunFrame() {
        ActAllChars();
        ++World.frame;
        World.pathCount = 0;
    }
    // Frames until `done` holds, at most `limit`; the frames run.
    template <typename Done>
    static int RunUntil(Done done, int limit) {
        int frames = 0;
        while (!done() && frames < limit) {
            RunFrame();
            ++frames;
        }
        return frames;
    }

    // The member of a kind and nation made under a new id; the id, or 0 when
    // nothing was made.
    static int Make(int kind, int nation, int x, int y, int owner, int percent = 100) {
        const int id = AllocCharId();
        CreateMember(kind, nation, CharArgs{id, x, y, percent, owner});
        return CharInUse(id) != nullptr ? id : 0;
    }
    template <typename Class>
    static Class& As(int id) {
        return dynamic_cast<Class&>(*CharEntry(id));
    }
    static _Char& At(int id) { return *CharEntry(id); }
    static int32_t& Money(int player) { return Stage.players[player].money; }
    // The message line as shown, empty when nothing is shown.
    static std::string Shown() { return StatusLine.framesLeft > 0 ? std::string(StatusLine.text.data()) : ""; }
    // Ids in use.
    static int ObjectCount() {
        int n = 0;
        for (int id = 1; id < CharCapacity; ++id) n += CharInUse(id) != nullptr;
        return n;
    }
    static int ListedCount() {
        int n = 0;
        for (int16_t id : World.updateOrder) n += id != 0;
        return n;
    }

    os::MessageRecorder boxes;
};

}  // namespace economy

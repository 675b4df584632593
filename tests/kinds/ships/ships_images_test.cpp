// Every ship as the factory makes it for either nation: the class it gets,
// its words as they are made, an image of its size read back word for word,
// every word of each ship level at its place and in the digest, but the one
// the drawing keeps, and words a damaged save may hold run and drawn without
// harm.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

#include "kinds/ships/ships.h"
#include "kinds/ships/transport_ships.h"
#include "kinds/shots/torpedo.h"
#include "tests/kinds/ships/ships_fixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/image_checks.h"
#include "world/game/logic_digest.h"
#include "world/objects/char_factory.h"
#include "world/objects/orders.h"
#include "world/record/frame_input.h"
#include "world/record/record_io.h"

namespace {

using testing_support::ImageWord;
using testing_support::ObjectDigest;

class ShipImages : public ships::ShipFixture {
  protected:
    void SetUp() override {
        ShipFixture::SetUp();
        Paint(0, 0, MapWidth() - 1, MapHeight() - 1, DeepTile);
    }

    // A word of an object, where its image holds it, and whether the logic
    // digest counts it.
    struct Word {
        int32_t* word;
        size_t at;
        bool shared;
    };
    // The ship words from byte 576, the last one the drawing's.
    static std::vector<Word> ShipWordsOf(_Ship& s) {
        int32_t* words[] = {&s.hullDirection,  &s.hullFrame,  &s.hullMirrored, &s.hullTurnCount,
                            &s.hullTurnPeriod, &s.burstShots, &s.burstSize,    &s.shotTicks,
                            &s.shotCount,      &s.bobIndex,   &s.shipDrawn,    &s.reserved};
        static_assert(std::size(words) == ShipWordCount);
        std::vector<Word> all;
        for (size_t i = 0; i < std::size(words); ++i)
            all.push_back({words[i], UnitImageBytes + 4 * i, words[i] != &s.shipDrawn});
        return all;
    }
    // Each word changed in turn: the image holds it at its place, and the
    // object's digest and the game's move when the digest counts it.
    static void ExpectWordsInImageAndDigest(_Char& object, const std::vector<Word>& words) {
        for (size_t i = 0; i < words.size(); ++i) {
            const uint64_t before = ObjectDigest(object);
            const uint64_t gameBefore = ComputeLogicDigest();
            *words[i].word = 0x5a5a5a00 + static_cast<int32_t>(i);
            EXPECT_EQ(ObjectDigest(object) != before, words[i].shared) << "word at " << words[i].at;
            EXPECT_EQ(ComputeLogicDigest() != gameBefore, words[i].shared) << "word at " << words[i].at;
            EXPECT_EQ(ImageWord(ImageBytes(object), words[i].at), *words[i].word) << "word at " << words[i].at;
        }
    }
};

TEST_F(ShipImages, EveryShipOfEitherNationIsItsClassMadeWithItsWordsAndReadsItsImageBack) {
    struct Case {
        int kind;
        int ownerNation;
        int32_t madeNation;
        size_t bytes;
        bool (*isClass)(_Char&);
        int32_t burstSize, shotTicks;
    };
    // clang-format off
    for (const Case& c : {
             Case{KIND_HEAVYWARSHIP,   0, 0, ShipImageBytes,      [](_Char& o) { return dynamic_cast<HeavyWarShip1*>(&o) != nullptr; }, 3, 10},
             Case{KIND_HEAVYWARSHIP,   1, 1, ShipImageBytes,      [](_Char& o) { return dynamic_cast<HeavyWarShip2*>(&o) != nullptr; }, 2, 10},
             Case{KIND_LIGHTWARSHIP,   0, 0, ShipImageBytes,      [](_Char& o) { return dynamic_cast<LightWarShip1*>(&o) != nullptr; }, 2, 10},
             Case{KIND_LIGHTWARSHIP,   1, 1, ShipImageBytes,      [](_Char& o) { return dynamic_cast<LightWarShip2*>(&o) != nullptr; }, 1, 1},
             Case{KIND_TRANSPORTSHIP,  0, 0, TransportImageBytes, [](_Char& o) { return dynamic_cast<TransportShip1*>(&o) != nullptr; }, 1, 0},
             Case{KIND_TRANSPORTSHIP,  1, 1, TransportImageBytes, [](_Char& o) { return dynamic_cast<TransportShip2*>(&o) != nullptr; }, 0, 0},
             // One class each, whoever owns it.
             Case{KIND_ROCKETSHIP,     0, 1, ShipImageBytes,      [](_Char& o) { return dynamic_cast<RocketShip*>(&o) != nullptr; }, 3, 10},
             Case{KIND_ROCKETSHIP,     1, 1, ShipImageBytes,      [](_Char& o) { return dynamic_cast<RocketShip*>(&o) != nullptr; }, 3, 10},
             Case{KIND_TORPEDOSHIP,    0, 0, ShipImageBytes,      [](_Char& o) { return dynamic_cast<TorpedoShip*>(&o) != nullptr; }, 1, 10},
             Case{KIND_TORPEDOSHIP,    1, 0, ShipImageBytes,      [](_Char& o) { return dynamic_cast<TorpedoShip*>(&o) != nullptr; }, 1, 10},
             Case{KIND_TORPEDO,        0, 1, TorpedoImageBytes,   [](_Char& o) { return dynamic_cast<Torpedo*>(&o) != nullptr; }, 0, 0},
         }) {
        // clang-format on
        Fresh();
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", owner's nation " << c.ownerNation);
        ASSERT_TRUE(HasCharClass(c.kind, c.ownerNation));
        // The first one at work a while, so that its words differ from a
        // new one's: the armed ones fighting a target on the water, the
        // others sailing.
        const int a = PlaceShip(c.kind, c.ownerNation, 5, 5, 2);
        const int b = PlaceShip(c.kind, c.ownerNation, 15, 11, 3);
        ASSERT_NE(a, 0);
        ASSERT_NE(b, 0);
        _Ship& fresh = Ship(b);
        EXPECT_TRUE(c.isClass(fresh));
        EXPECT_EQ(fresh.nation, c.madeNation);
        EXPECT_EQ(ImageSize(fresh), c.bytes);
        // As they are made: hull south at its first picture, ten ticks a
        // hull step, the leaf's burst, every other word 0.
        const std::vector<uint8_t> made = ImageBytes(fresh);
        const int32_t expected[ShipWordCount] = {0, 9, 0, 0, 10, 0, c.burstSize, c.shotTicks, 0, 0, 0, 0};
        for (int i = 0; i < ShipWordCount; ++i)
            EXPECT_EQ(ImageWord(made, UnitImageBytes + 4 * static_cast<size_t>(i)), expected[i]) << "word " << i;
        if (c.bytes == TransportImageBytes) {
            EXPECT_EQ(ImageWord(made, ShipImageBytes), LANDING_HOME);
            EXPECT_EQ(ImageWord(made, ShipImageBytes + 4), 0);
            EXPECT_EQ(ImageWord(made, ShipImageBytes + 8), 0);
        }
        if (c.bytes == TorpedoImageBytes) {
            EXPECT_EQ(ImageWord(made, ShipImageBytes), 0);
        }

        if (At(a).HasFlag(CF_CAN_ATTACK) && c.kind != KIND_TORPEDO) {
            Dummy(9, 8, 3);
            SetOrderAttack(a, 9, 8, SRC_COMMAND);
        } else {
            SetOrderMove(a, 12, 9, SRC_COMMAND);
        }
        Frames(150);
        ASSERT_NE(CharInUse(a), nullptr);
        testing_support::ExpectImageReadsBack(At(a), fresh, c.bytes);
    }
}

TEST_F(ShipImages, EveryWordOfEachShipLevelLiesAtItsPlaceAndAllButTheDrawnFlagMoveTheDigest) {
    _Ship& warship = Ship(PlaceShip(KIND_HEAVYWARSHIP, 0, 4, 4, 1));
    ExpectWordsInImageAndDigest(warship, ShipWordsOf(warship));

    auto& transport = As<TransportShip>(PlaceShip(KIND_TRANSPORTSHIP, 1, 10, 4, 1));
    std::vector<Word> words = ShipWordsOf(transport);
    words.push_back({&transport.landingStep, ShipImageBytes, true});
    words.push_back({&transport.landingX, ShipImageBytes + 4, true});
    words.push_back({&transport.landingY, ShipImageBytes + 8, true});
    ExpectWordsInImageAndDigest(transport, words);

    auto& torpedo = As<Torpedo>(PlaceShip(KIND_TORPEDO, 0, 10, 10, 1));
    words = ShipWordsOf(torpedo);
    words.push_back({&torpedo.exploded, ShipImageBytes, true});
    ExpectWordsInImageAndDigest(torpedo, words);
}

TEST_F(ShipImages, WordsFromADamagedSaveAreRunAndDrawnWithoutHarm) {
    constexpr int32_t Most = std::numeric_limits<int32_t>::max();
    constexpr int32_t Least = std::numeric_limits<int32_t>::min();
    struct Case {
        int kind;
        int nation;
    };
    std::vector<int> ids;
    int y = 2;
    for (const Case& c :
         {Case{KIND_HEAVYWARSHIP, 0}, Case{KIND_LIGHTWARSHIP, 1}, Case{KIND_ROCKETSHIP, 1}, Case{KIND_TORPEDOSHIP, 0},
          Case{KIND_TRANSPORTSHIP, 0}, Case{KIND_TRANSPORTSHIP, 1}, Case{KIND_TORPEDO, 0}}) {
        const int id = PlaceShip(c.kind, c.nation, 3, y, 1);
        const int target = Dummy(16, y, 2);
        y += 2;
        ASSERT_NE(id, 0) << c.kind;
        ids.push_back(id);
        _Ship& s = Ship(id);
        s.hullDirection = y % 4 == 0 ? Least : 16;
        s.hullFrame = Most;
        s.hullMirrored = 7;
        s.hullTurnCount = Most;
        s.hullTurnPeriod = Least;
        s.burstShots = Least;
        s.burstSize = Most;
        s.shotTicks = Least;
        s.shotCount = Most;
        s.bobIndex = y % 4 == 0 ? Least : 7;
        s.shipDrawn = Most;
        s.reloadCount = Most;
        s.moveCount = Most;
        s.pathFailures = Most;
        s.blockRetries = Most;
        s.blockWait = Least;
        s.range = Most;
        s.frame = Least;
        s.baseFrame = Most;
        s.turnFrame = Most;
        s.passengerCount = s.kind == KIND_TRANSPORTSHIP ? 99 : 0;
        s.passengers[0] = -7;
        s.passengers[1] = 5000;
        if (auto* t = dynamic_cast<TransportShip*>(&s)) {
            t->landingStep = Most;
            t->landingX = Least;
            t->landingY = Most;
        }
        if (auto* t = dynamic_cast<Torpedo*>(&s)) t->exploded = 7;
        if (s.HasFlag(CF_CAN_ATTACK) && c.kind != KIND_TORPEDO)
            SetOrderAttackObject(id, target, SRC_COMMAND);
        else
            SetOrderMove(id, 12, s.y, SRC_COMMAND);
    }
    CtrlHeld = 1;
    for (int f = 0; f < 200; ++f) {
        Frame();
        testing_support::Canvas canvas(320, 240);
        SetClipRect(0, 0, 319, 239);
        for (const int id : ids)
            if (_Char* object = CharInUse(id)) {
                object->Draw();
                object->HitTestPoint(100, 100);
            }
    }
    CtrlHeld = 0;
    for (const auto& box : boxes.Boxes()) ADD_FAILURE() << box.text << " / " << box.caption;
    // The hull turned back into the compass; a torpedo has none.
    for (const int id : ids)
        if (const _Char* object = CharInUse(id); object != nullptr && object->kind != KIND_TORPEDO) {
            const auto& s = dynamic_cast<const _Ship&>(*object);
            EXPECT_GE(s.hullDirection, 0) << s.kind;
            EXPECT_LE(s.hullDirection, 15) << s.kind;
        }
}

}  // namespace

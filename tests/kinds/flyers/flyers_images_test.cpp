// Every flyer as the factory makes it: the member of the owner's nation,
// its image of the flyer's size read back word for word, words a damaged
// save may hold run without harm, and a battle of flyers of both nations
// that keeps its books and plays alike twice.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "kinds/flyers/flyers.h"
#include "kinds/soldiers/soldiers.h"
#include "tests/kinds/flyers/flyers_fixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/image_checks.h"
#include "world/game/logic_digest.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/orders.h"
#include "world/record/frame_input.h"
#include "world/record/random.h"
#include "world/record/record_io.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

// ByKind goes through CreateByKind, where the owner's nation has to be on the stage first; the
// other tests use MakeFlyer, which is handed the nation and marks the footprint as well. A flyer
// from ByKind has not been marked over its cells by the helper.
class FlyerImages : public flyers::FlyerFixture {
  protected:
    // Made by the kind, as stage data and scripts make it, for an owner of
    // the nation.
    static int ByKind(int kind, int nation, int x, int y, int owner) {
        // Set before the object is made, since the test expects the class to follow from it: a
        // transport for nation 1 must come out as AirTransport2, while a bomber for nation 0 still
        // comes out with nation 1.
        Stage.players[owner].nation = nation;
        const int id = AllocCharId();
        CreateByKind(kind, CharArgs{id, x, y, 100, owner});
        // Success is read from the table, not from CreateByKind; 0 stands for failure, as the
        // caller's ASSERT_NE expects.
        return CharInUse(id) != nullptr ? id : 0;
    }
};

TEST_F(FlyerImages, EachKindMakesTheMemberOfItsOwnersNationWithTheButtonsItCanUse) {
    struct Case {
        int kind;
        int ownerNation;
        int32_t madeNation;
        // A lambda without captures converts to this plain function pointer. The casts inside are
        // on pointers, so a wrong class gives null and a failed expectation, not an exception.
        bool (*isClass)(_Char&);
    };
    for (const Case& c : {
             Case{KIND_AIRTRANSPORT, 0, 0, [](_Char& o) { return dynamic_cast<AirTransport1*>(&o) != nullptr; }},
             Case{KIND_AIRTRANSPORT, 1, 1, [](_Char& o) { return dynamic_cast<AirTransport2*>(&o) != nullptr; }},
             Case{KIND_ROCKETFLYER, 0, 0, [](_Char& o) { return dynamic_cast<RocketFlyer1*>(&o) != nullptr; }},
             Case{KIND_ROCKETFLYER, 1, 1, [](_Char& o) { return dynamic_cast<RocketFlyer2*>(&o) != nullptr; }},
             // One class each, whoever owns it.
             Case{KIND_BOMBER, 0, 1, [](_Char& o) { return dynamic_cast<Bomber*>(&o) != nullptr; }},
             Case{KIND_NUCLEARBOMBER, 0, 1, [](_Char& o) { return dynamic_cast<NuclearBomber*>(&o) != nullptr; }},
         }) {
        // The transport and the rocket flyer each come twice for the same player, so the count of
        // 1 expected below holds only if every case starts afresh.
        Fresh();
        const int id = ByKind(c.kind, c.ownerNation, 8, 8, 2);
        ASSERT_NE(id, 0) << c.kind;
        _Char& f = At(id);
        EXPECT_TRUE(c.isClass(f)) << c.kind;
        EXPECT_EQ(f.nation, c.madeNation) << c.kind;
        EXPECT_EQ(f.layer, LAYER_AIR) << c.kind;
        EXPECT_EQ(Stage.players[2].count[c.kind], 1) << c.kind;
        EXPECT_EQ(f.stepCost, KindTable.Get(c.kind, c.madeNation).cost / 100) << c.kind;
        // Stop, move and repair for all; attack for those that can; ride
        // out for those that carry; the launch for the one that launches.
        const int stop = c.madeNation == 0 ? 2 : 4, move = c.madeNation == 0 ? 3 : 5;
        EXPECT_TRUE(f.HasButton(stop) && f.HasButton(move) && f.HasButton(11)) << c.kind;
        // Comparing two truths checks both directions: a button without its flag fails just as a
        // flag without its button does.
        EXPECT_EQ(f.HasButton(7) == 1, f.HasFlag(CF_CAN_ATTACK) == 1) << c.kind;
        EXPECT_EQ(f.HasButton(16) == 1, f.HasFlag(CF_CARRIER_LARGE) == 1) << c.kind;
        EXPECT_EQ(f.HasButton(25) == 1, c.kind == KIND_NUCLEARBOMBER) << c.kind;
    }
}

TEST_F(FlyerImages, EveryFlyerWritesAnImageOfItsSizeAndReadsItBack) {
    struct Case {
        int kind;
        int nation;
        size_t bytes;
    };
    for (const Case& c : {
             Case{KIND_AIRTRANSPORT, 0, FlyerImageBytes},
             Case{KIND_AIRTRANSPORT, 1, FlyerImageBytes},
             Case{KIND_ROCKETFLYER, 0, FlyerImageBytes},
             Case{KIND_ROCKETFLYER, 1, FlyerImageBytes},
             Case{KIND_BOMBER, 0, FlyerImageBytes},
             Case{KIND_NUCLEARBOMBER, 0, NuclearImageBytes},
         }) {
        Fresh();
        // The first one at work a while, so that its words differ from a
        // new one's: the armed ones fighting, the transport landed.
        const int a = MakeFlyer(c.kind, c.nation, 5, 5, 2);
        Dummy(5, 8, 3);
        if (At(a).HasFlag(CF_CAN_ATTACK)) SetOrderAttack(a, 5, 8, SRC_COMMAND);
        Frames(150);
        // Made after the 150 frames, so it has run none of them; its cell and owner differ from
        // the first one's too, which leaves more words for the reading back to prove.
        const int b = MakeFlyer(c.kind, c.nation, 14, 10, 3);
        ASSERT_NE(a, 0);
        ASSERT_NE(b, 0);
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", nation " << c.nation);
        // 608 is a byte offset: the nuclear bomber's own two words follow this one at 612 and 616.
        EXPECT_EQ(testing_support::ImageWord(ImageBytes(At(a)), 608), Fly(a).landed);
        testing_support::ExpectImageReadsBack(At(a), At(b), c.bytes);
    }
}

TEST_F(FlyerImages, TheNuclearBombersReadinessAndChargeAreItsLastWordsAndDigestToo) {
    const int bomber = MakeFlyer(KIND_NUCLEARBOMBER, 1, 5, 5, 1);
    Frames(30);
    // Readiness is given by hand after the 30 frames and must leave the charge alone: one per
    // frame makes the 30 expected below.
    At(bomber).MakeReady();
    const auto& b = As<NuclearBomber>(bomber);
    const std::vector<uint8_t> image = ImageBytes(At(bomber));
    EXPECT_EQ(testing_support::ImageWord(image, 612), 1);
    EXPECT_EQ(testing_support::ImageWord(image, 616), b.charge);
    EXPECT_EQ(b.charge, 30);
    const uint64_t before = testing_support::ObjectDigest(At(bomber));
    // A change of a single unit, 30 to 31, has to show in the digest, or two runs that differ only
    // in charge would pass as alike.
    As<NuclearBomber>(bomber).charge = 31;
    EXPECT_NE(testing_support::ObjectDigest(At(bomber)), before);
}

TEST_F(FlyerImages, WordsFromADamagedSaveAreRunAndDrawnWithoutHarm) {
    constexpr int32_t Most = std::numeric_limits<int32_t>::max();
    constexpr int32_t Least = std::numeric_limits<int32_t>::min();
    const int transport = MakeFlyer(KIND_AIRTRANSPORT, 0, 5, 5, 1);
    _Flyer& t = Fly(transport);
    // The bob runs through ten positions, and a plain remainder would not bring such an index into
    // range: in C++ the lowest int32_t % 10 is -8, and the bomber's -3 % 10 stays -3.
    t.bobIndex = Least;
    t.altitude = Most;
    t.landed = 7;
    t.facing = 12345;  // no facing
    t.passengerCount = Most;
    t.footW = Most;
    t.frame = Least;
    // Ordered after the words are damaged, so that taking the order meets them as well. The bomber
    // below has its order first and its counters damaged afterwards, so that the order cannot
    // reset them before the first frame.
    SetOrderMove(transport, 15, 5, SRC_COMMAND);
    const int bomber = MakeFlyer(KIND_BOMBER, 0, 10, 3, 1);
    _Flyer& b = Fly(bomber);
    Dummy(10, 5, 2);
    SetOrderAttack(bomber, 10, 5, SRC_COMMAND);
    b.shotsFired = Least;
    b.shotCounter = Most;
    b.reloadCount = Most;
    b.bobIndex = -3;
    const int nuclear = MakeFlyer(KIND_NUCLEARBOMBER, 0, 3, 10, 1);
    auto& n = As<NuclearBomber>(nuclear);
    // The charge bar is filled by charge x 62 / 2000, a product that does not fit 32 bits for this
    // value.
    n.charge = Most;
    n.launchReady = 1;
    n.frame = 12345;
    n.goalX = Least;
    n.targetPixelX = Most;
    SetOrderNuclear(nuclear, 10, 5, SRC_COMMAND);
    // Brings out the bars, so that the damaged charge is drawn too.
    CtrlHeld = 1;
    for (int f = 0; f < 200; ++f) {
        Frame();
        testing_support::Canvas canvas(320, 240);
        SetClipRect(0, 0, 319, 239);
        for (const int id : {transport, bomber, nuclear})
            if (_Char* object = CharInUse(id)) {
                // Draw does its work once a frame; with the flag cleared it does it here, on this
                // canvas.
                object->drawn = 0;
                object->Draw();
                object->HitTestPoint(100, 100);
            }
    }
    // A global that would otherwise still be set after this test.
    CtrlHeld = 0;
    EXPECT_TRUE(boxes.Boxes().empty());
    // The two armed flyers must outlive the run; the transport's survival is not asked for, which
    // is why the loop looks up every id anew.
    EXPECT_NE(CharInUse(bomber), nullptr);
    EXPECT_NE(CharInUse(nuclear), nullptr);
}

// --- a battle of flyers ---------------------------------------------------------------

struct BattleRun {
    std::vector<uint64_t> digests;
    std::string wrong;  // the first broken rule, with its frame
    // A projectile in the air for five frames adds five, so this tells that there was shooting,
    // not how many shots were fired.
    int shots = 0;      // projectiles seen flying, summed over the frames
    int32_t lost = 0;
};

class FlyerBattle : public flyers::FlyerFixture {
  protected:
    // The census counts exactly the objects there are; every flyer's cell
    // holds a flyer in its layer, and no cell holds the mark of a flyer
    // whose footprint it is not.
    static std::string Problem() {
        // A recount by owner and kind, made from the objects themselves and compared with the
        // stage's running counts at the end.
        std::vector<std::vector<int32_t>> perKind(PlayerCount, std::vector<int32_t>(KindSlots, 0));
        for (int id = 1; id < CharCapacity; ++id) {
            const _Char* o = CharInUse(id);
            if (o == nullptr) continue;
            // Keeps the indices inside the table; an object with an owner or kind out of range is
            // left out of the recount.
            if (o->owner >= 0 && o->owner < PlayerCount && o->kind > 0 && o->kind < KindSlots)
                ++perKind[o->owner][o->kind];
            const auto* f = dynamic_cast<const _Flyer*>(o);
            if (f == nullptr || o->onMap != 1) continue;
            // A landed flyer is marked in the ground layer, one in the air in the air layer.
            const int mark = f->landed == 1 ? GetGroundChar(o->x, o->y) : GetAirChar(o->x, o->y);
            // Another flyer's mark passes too: a cell of a layer holds one id, so where two flyers
            // overlap only one of them can be found.
            if (dynamic_cast<const _Flyer*>(CharInUse(mark)) == nullptr)
                return "flyer " + std::to_string(id) + " is not marked on its cell";
        }
        for (int y = 0; y < MapHeight(); ++y)
            for (int x = 0; x < MapWidth(); ++x)
                for (const int mark : {GetAirChar(x, y), GetGroundChar(x, y)}) {
                    // Soldiers and buildings in the ground layer, and empty cells, give null here
                    // and are passed over.
                    const auto* f = dynamic_cast<const _Flyer*>(CharInUse(mark));
                    if (f == nullptr) continue;
                    // The right and lower bounds are exclusive: a footprint from column 4 with
                    // width 2 covers 4 and 5, and a mark at 6 is stale.
                    if (x < f->FootLeft() || x >= f->FootLeft() + f->footW || y < f->FootTop() ||
                        y >= f->FootTop() + f->footH)
                        return "a stale mark of flyer " + std::to_string(mark) + " at " + std::to_string(x) + "," +
                               std::to_string(y);
                }
        for (int p = 0; p < PlayerCount; ++p)
            for (int k = 1; k < KindSlots; ++k)
                if (Stage.players[p].count[k] != perKind[p][k])
                    return "player " + std::to_string(p) + " kind " + std::to_string(k) + " is miscounted";
        return {};
    }

    // Both runs must start from the same state, random numbers included, and make their objects in
    // the same order, or the digests could not match.
    BattleRun Run(int frames) {
        Fresh();
        UseLandMap(40, 24);
        for (int p : {1, 2}) {
            Stage.players[p].controller = PT_COM;
            Stage.players[p].nation = p - 1;
        }
        World.comAttack = 1;
        // Each side's flyers in the west and east, and soldiers to defend
        // and be carried.
        auto side = [&](int player, int x0, int toward) {
            const int nation = player - 1;
            std::vector<int> made;
            for (const int kind : {KIND_ROCKETFLYER, KIND_BOMBER, KIND_NUCLEARBOMBER, KIND_ROCKETFLYER})
                made.push_back(MakeFlyer(kind, nation, x0, 4 + 4 * static_cast<int>(made.size()), player));
            const int carrier = MakeFlyer(KIND_AIRTRANSPORT, nation, x0, 20, player);
            Aboard(carrier, player);
            Aboard(carrier, player);
            Aboard(carrier, player);
            for (int i = 0; i < 4; ++i)
                Place(i % 2 == 0 ? KIND_ARCHER : KIND_GUNNER, nation, x0 + toward, 6 + 3 * i, player);
            // Index 2 is the nuclear bomber; it depends on the order of the kinds listed above.
            At(made[2]).MakeReady();
            // Towards the other side's column: 37 for the side at 3, and 4 for the side at 36.
            for (const int id : made) SetOrderAttack(id, 40 - x0, 12, SRC_COMMAND);
            // Four columns short of that: 33 and 8. The carrier is not in the list, so it gets no
            // attack order.
            SetOrderDrop(carrier, 40 - x0 - toward * 4, 16, SRC_COMMAND);
        };
        side(1, 3, 1);
        side(2, 36, -1);
        BattleRun run;
        for (int f = 1; f <= frames; ++f) {
            FrameRandom = Random();  // as every logic frame draws it
            Frame();
            run.digests.push_back(ComputeLogicDigest());
            run.shots += CountProjectiles();
            // The first broken rule is kept and the check then stops, as one fault in the books
            // tends to bring on others.
            if (run.wrong.empty()) {
                const std::string wrong = Problem();
                if (!wrong.empty()) run.wrong = wrong + " after frame " + std::to_string(f);
            }
        }
        run.lost = World.gameStats.lost[1] + World.gameStats.lost[2];
        return run;
    }
};

TEST_F(FlyerBattle, FlyersOfBothNationsFightKeepTheirBooksAndPlayAlikeTwice) {
    const BattleRun first = Run(1500);
    EXPECT_EQ(first.wrong, "");
    // Without shots and losses, two equal runs would prove little.
    EXPECT_GT(first.shots, 0);
    EXPECT_GT(first.lost, 0);
    EXPECT_TRUE(boxes.Boxes().empty());
    const BattleRun second = Run(1500);
    // Checked first, because the loop indexes both lists by the first one's size.
    ASSERT_EQ(second.digests.size(), first.digests.size());
    for (size_t f = 0; f < first.digests.size(); ++f)
        ASSERT_EQ(second.digests[f], first.digests[f]) << "frame " << f + 1;
}

}  // namespace

// Damaged saves: real save files cut short, with bytes flipped, counts made
// huge, ids gone astray, words set to extremes and blocks shifted. Each one
// is refused with the running game untouched, or loads a game that keeps its
// books and plays a few hundred frames without an internal-error box (and,
// in the sanitizer build, without undefined behaviour).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/save_games.h"
#include "tools/runner/game_runner.h"
#include "world/game/logic_digest.h"
#include "world/game/save_image.h"
#include "world/map/map_layers.h"
#include "world/objects/char_table.h"
#include "world/record/stage.h"

namespace {

using testing_support::LoadSaveBytes;

enum class Damage { Truncate, FlipAnywhere, FlipInImages, HugeCount, StrayId, Shift, ExtremeWord };
// Every other damage is an extreme word: the words the game reads later are
// the ones the loader must hold to what the game can give.
Damage DamageFor(int n) { return n % 2 ? Damage::ExtremeWord : static_cast<Damage>((n / 2) % 6); }

// Where the object images begin: after the header, the stage, the map and
// the two id arrays.
size_t ImagesStart(const std::vector<uint8_t>& bytes) {
    int32_t w = 0, h = 0;
    std::memcpy(&w, bytes.data() + 140, 4);
    std::memcpy(&h, bytes.data() + 144, 4);
    return 136 + 4 + 52 + 4u * w * h + 4800;
}

// Where each object's image lies: from the code array, in id order.
std::vector<std::pair<size_t, size_t>> ImageSpans(const std::vector<uint8_t>& bytes) {
    std::vector<std::pair<size_t, size_t>> spans;
    size_t at = ImagesStart(bytes);
    const size_t codes = at - 2 * 4 * CharCapacity;
    for (int id = 0; id < CharCapacity; ++id) {
        int32_t code = 0;
        std::memcpy(&code, bytes.data() + codes + 4 * id, 4);
        if (code == 0) continue;
        const size_t size = SavedImageBytes(code % 1000);
        spans.emplace_back(at, size);
        at += size;
    }
    return spans;
}

std::vector<uint8_t> Damaged(const std::vector<uint8_t>& good, Damage damage, std::mt19937& random) {
    std::vector<uint8_t> bytes = good;
    auto at = [&](size_t from, size_t to) { return from + random() % (to - from); };
    auto putWord = [&](size_t offset, int32_t value) {
        offset &= ~size_t{3};
        if (offset + 4 <= bytes.size()) std::memcpy(bytes.data() + offset, &value, 4);
    };
    const size_t images = ImagesStart(good);
    switch (damage) {
        case Damage::Truncate: bytes.resize(at(0, bytes.size())); break;
        case Damage::FlipAnywhere:
            for (auto i = 1 + random() % 4; i > 0; --i)
                bytes[at(0, bytes.size())] ^= static_cast<uint8_t>(1 + random() % 255);
            break;
        case Damage::FlipInImages:
            for (auto i = 1 + random() % 3; i > 0; --i)
                bytes[at(images, images + 40'000)] ^= static_cast<uint8_t>(1 << (random() % 8));
            break;
        case Damage::HugeCount: {
            constexpr int32_t huge[] = {0x7fffffff, -1, 600, 10'000, -600, 0x10000};
            // Anywhere, and the world record's counts near its end.
            const size_t where = random() % 2 ? at(0, bytes.size()) : at(bytes.size() - 60'000, bytes.size() - 45'000);
            putWord(where, huge[random() % std::size(huge)]);
            break;
        }
        case Damage::StrayId: putWord(at(images, bytes.size()), static_cast<int32_t>(600 + random() % 70'000)); break;
        case Damage::ExtremeWord: {
            // One word of an object's image past its class word, or of the
            // records at the end (the world's counts and lists, the stage,
            // the computer players, the craters), at an edge of what a word
            // may hold.
            constexpr int32_t extreme[] = {INT32_MIN, INT32_MAX, -1, 0, 1, 17, -17, 1'000'000, -1'000'000};
            const auto spans = ImageSpans(good);
            size_t where = at(bytes.size() - 72'000, bytes.size());
            if (random() % 4 != 0 && !spans.empty()) {
                const auto [start, size] = spans[random() % spans.size()];
                where = start + 4 + 4 * (random() % (size / 4 - 1));
            }
            putWord(where, extreme[random() % std::size(extreme)]);
            break;
        }
        case Damage::Shift: {
            const size_t where = at(0, bytes.size());
            const size_t count = 1 + random() % 8;
            if (random() % 2) {
                bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(where),
                            bytes.begin() + static_cast<std::ptrdiff_t>(std::min(where + count, bytes.size())));
            } else {
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(where), count, uint8_t{0x5a});
            }
            break;
        }
    }
    return bytes;
}

// What the frame relies on of a loaded game and never mends: every object in
// use listed once in the update order, on the map, with an owner and room
// for its riders, and the census right. (A unit marks its cell again at the
// end of every tick.)
std::string Books() {
    std::vector<int> listed(CharCapacity, 0);
    for (int16_t id : World.updateOrder) {
        if (id == 0) continue;
        if (id < 0 || id >= CharCapacity || CharInUse(id) == nullptr) return "a stray id is listed";
        if (++listed[id] > 1) return "id " + std::to_string(id) + " is listed twice";
    }
    std::vector<int32_t> population(PlayerCount, 0);
    std::vector<std::vector<int32_t>> perKind(PlayerCount, std::vector<int32_t>(KindSlots, 0));
    for (int id = 1; id < CharCapacity; ++id) {
        const _Char* o = CharInUse(id);
        if (o == nullptr) continue;
        if (listed[id] != 1) return "id " + std::to_string(id) + " is not listed";
        if (!IsOnMap(o->x, o->y)) return "id " + std::to_string(id) + " is off the map";
        if (o->owner < 0 || o->owner >= PlayerCount) return "id " + std::to_string(id) + " has no owner";
        if (o->passengerCount < 0 || o->passengerCount > CharPassengerSlots) return "too many passengers";
        if (o->kind != KIND_TREASURE) {
            ++population[o->owner];
            if (o->kind >= 0 && o->kind < KindSlots) ++perKind[o->owner][o->kind];
        }
    }
    for (int p = 0; p < PlayerCount; ++p) {
        if (World.population[p] != population[p]) return "player " + std::to_string(p) + " is miscounted";
        for (int k = 0; k < KindSlots; ++k)
            if (Stage.players[p].count[k] != perKind[p][k])
                return "player " + std::to_string(p) + " kind is miscounted";
    }
    return {};
}

// Frames a loaded damaged game plays.
constexpr int PlayedFrames = 300;

struct Tally {
    int refused = 0;
    int loaded = 0;
    // Files whose length the damage changed that loaded all the same.
    int resizedLoaded = 0;
};

// The game being played is the good save loaded; every damaged copy is
// tried against it.
void TryDamage(GameRunner& runner, const std::vector<uint8_t>& good, uint32_t seed, int count, Tally& tally) {
    std::mt19937 random(seed);
    ASSERT_EQ(LoadSaveBytes(good), std::nullopt);
    ASSERT_EQ(Books(), "") << "the good save";
    for (int n = 0; n < count; ++n) {
        const Damage damage = DamageFor(n);
        const std::vector<uint8_t> bytes = Damaged(good, damage, random);
        const uint64_t running = ComputeLogicDigest();
        auto staged = std::make_unique<SavedGame>();
        if (ReadSaveImage(bytes, *staged)) {
            ASSERT_EQ(ComputeLogicDigest(), running) << "a refused file changed the game, damage " << n;
            ++tally.refused;
            continue;
        }
        ++tally.loaded;
        if (damage == Damage::Truncate || damage == Damage::Shift) ++tally.resizedLoaded;
        ASSERT_EQ(LoadSaveBytes(bytes), std::nullopt);
        ASSERT_EQ(Books(), "") << "damage " << n << " loaded a broken game";
        // A box raised while it plays is the game finding what the loader
        // let through.
        const size_t boxes = runner.Boxes().Boxes().size();
        for (int f = 0; f < PlayedFrames; ++f) runner.RunFrame();
        for (size_t b = boxes; b < runner.Boxes().Boxes().size(); ++b)
            ADD_FAILURE() << "damage " << n << " played into the box " << runner.Boxes().Boxes()[b].caption << " / "
                          << runner.Boxes().Boxes()[b].text;
        ASSERT_EQ(LoadSaveBytes(good), std::nullopt);
    }
}

TEST(DamagedSaves, AreRefusedWithTheGameUntouchedOrLoadAGameThatHolds) {
    Tally tally;
    for (const auto& [stage, map, seats, frames] : {std::tuple{0, "multi1.stg", 7, 3000}, std::tuple{5, "", 0, 1500}}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        RunnerSetup setup;
        setup.dataDir = TOVAN_DATA_DIR;
        setup.stage = stage;
        setup.mapFile = map;
        setup.seats = seats;
        GameRunner runner(setup);
        ASSERT_TRUE(runner.Started());
        for (int f = 0; f < frames; ++f) runner.RunFrame();
        const std::vector<uint8_t> good = WriteSaveImage(testing_support::TestSaveHeader());
        TryDamage(runner, good, 1234u + static_cast<uint32_t>(stage), 800, tally);
    }
    // A file cut short or shifted is never a game; what else loads lies in
    // words the game takes as they come, and has played above.
    EXPECT_EQ(tally.resizedLoaded, 0);
    std::cout << "damaged saves: " << tally.refused << " refused, " << tally.loaded << " loaded\n";
}

}  // namespace

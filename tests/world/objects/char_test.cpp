/*
 * Checks the shared object class from its stored words up to its tick. The first part treats an
 * object as a run of 32-bit words and compares the views of it: the byte image, the walk by
 * VisitWords, the digest and the text dump. The rest builds objects on a small map and checks what
 * setters, selection, census, passengers, cell searches and Act do to them and to the global
 * World, Stage and SoundRequests. Building an object already counts it in and enters it in the
 * update order, so the loops that check totals clear the table and the globals before each case.
 */
#include "world/objects/char.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "os/clock.h"
#include "os/message_box.h"
#include "tests/support/test_kinds.h"
#include "world/record/record_io.h"

namespace {

using testing_support::CharFixture;
using testing_support::MakeTestChar;
using testing_support::TestChar;
using testing_support::TestCharAt;

// Decoded here rather than with ByteReader, so the reader is tested too.
int32_t WordAt(const std::vector<uint8_t>& image, size_t offset) {
    // Lowest byte first: 04 03 02 01 gives 0x01020304. The shifts are done unsigned because the
    // fourth byte reaches the sign bit, and at() throws if the image is too short.
    uint32_t bits = 0;
    for (size_t i = 0; i < 4; ++i) bits |= uint32_t{image.at(offset + i)} << (8 * i);
    return static_cast<int32_t>(bits);
}

// Every word different, half of them negative.
CharWords DistinctWords() {
    std::array<int32_t, CharWordCount> values{};
    // Gives 1000, -1037, 1074, -1111 and so on, so that a swapped or skipped word or a lost sign
    // shows up in a comparison.
    for (int i = 0; i < CharWordCount; ++i) values[i] = (i % 2 ? -1 : 1) * (1000 + 37 * i);
    CharWords words{};
    // Copies by bytes, which relies on CharWords being CharWordCount 32-bit words with no gaps. A
    // field of another size would break this and the offset checks.
    std::memcpy(&words, values.data(), sizeof words);
    return words;
}

bool SameWords(const CharWords& a, const CharWords& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Converts to the CharWords part of the object, whose address is where the words start. The
// address of the object itself would not do, because a base class need not lie at its start.
const CharWords& WordsOf(const _Char& object) { return object; }

// Every word of a record with its name, scope and place.
struct WordEntry {
    std::string name;
    // Points into the walked object, so a test can change the word through it. The list must not
    // be used after that object is gone.
    int32_t* word;
    WordScope scope;
};
class WordList final : public WordVisitor {
  public:
    void Field(std::string_view name, std::span<int32_t> words, WordScope scope) override {
        // An array field gives one entry per word, all with the same name, while fields goes up
        // once per call. That difference lets the walk test check the names for repeats.
        for (int32_t& word : words) entries.push_back({std::string(name), &word, scope});
        ++fields;
    }
    std::vector<WordEntry> entries;
    int fields = 0;
};

uint64_t DigestOf(_Char& object) {
    // Each call starts a fresh digest, so two results can be compared without anything carried
    // over from an earlier object.
    LogicDigest digest;
    DigestWords(object, digest);
    return digest.Value();
}

using CharImage = CharFixture;

TEST_F(CharImage, EveryWordLandsAtItsOffsetAfterAZeroClassWord) {
    TestChar object(7, 3, 4, 2, KIND_ARCHER);
    const CharWords words = DistinctWords();
    // Assigns only the CharWords part, so the object keeps its own type while its words are
    // replaced.
    static_cast<CharWords&>(object) = words;
    const std::vector<uint8_t> image = ImageBytes(object);
    ASSERT_EQ(image.size(), CharImageBytes);
    EXPECT_EQ(WordAt(image, 0), 0);
    std::array<int32_t, CharWordCount> memory{};
    std::memcpy(memory.data(), &words, sizeof words);
    for (size_t i = 0; i < memory.size(); ++i) EXPECT_EQ(WordAt(image, 4 + 4 * i), memory[i]) << "word " << i;

    // The loop above takes its order from the struct itself and would still pass if two fields
    // changed places. These fixed offsets catch that: passengers starts at 36, so passengers[4]
    // lies at 36 + 4 * 4 = 52, and buttons[9] lies at 464 + 4 * 9 = 500.
    struct Named {
        size_t offset;
        int32_t want;
    };
    for (auto [offset, want] : std::to_array<Named>({
             {4, words.id},
             {36, words.passengers[0]},
             {52, words.passengers[4]},
             {72, words.hp},
             {188, words.seenTimer[0]},
             {216, words.seenTimer[7]},
             {220, words.facing},
             {324, words.moveMask},
             {344, words.savedY},
             {396, words.orderSource},
             {464, words.buttons[0]},
             {500, words.buttons[9]},
         }))
        EXPECT_EQ(WordAt(image, offset), want) << offset;
}

TEST_F(CharImage, ANewObjectHoldsOnlyTheStartingValues) {
    TestChar object(7, 3, 4, 2, KIND_ARCHER, CF_CAN_ATTACK);
    const std::vector<uint8_t> image = ImageBytes(object);
    ASSERT_EQ(image.size(), CharImageBytes);
    // Keys are byte offsets in the image, 4 more than the offsets in memory because of the class
    // word: word 0, the id, is at 4 and word 17, the hit points, at 72.
    std::map<size_t, int32_t> want = {
        {4, 7},
        {8, KIND_ARCHER},
        {12, 2},
        {16, 3},
        {20, 4},
        {24, 2},  // id .. layer
        {64, CF_CAN_ATTACK},
        {68, 100},
        {72, 100},  // flags, hit points
        {88, 1},
        {120, 1},
        {132, 3},  // armour class, shot cost, startX
        {148, 3},
        {152, 4},
        {180, 255},  // next cell, seenBy
        {220, 16},
        {224, 1},
        {228, 1},
        {252, 16},  // facings, footprint
        {264, 2},
        {268, 2},
        {280, 5},  // target type, layer, retries
        {324, 1 << 14},
        {344, 4},
        {348, 2},
        {352, 100},  // moveMask, savedY, layer, built
        {396, 3},
        {400, 3},
        {404, 4},
        {416, 2},  // sources, fade
        {424, 1},
        {428, 1},
        {436, 1},  // on map, visible, sight due
    };
    for (size_t offset = 188; offset < 220; offset += 4) want[offset] = 1;  // seen timers
    for (size_t offset = 4; offset < CharImageBytes; offset += 4) {
        // An offset missing from the map must hold 0, so a field that gains a starting value fails
        // here until it is listed.
        const auto found = want.find(offset);
        EXPECT_EQ(WordAt(image, offset), found == want.end() ? 0 : found->second) << offset;
    }
    // The constructor alone does this: id 7 was not asked for through AllocCharId, yet it is
    // marked in use and stands first in the update order.
    EXPECT_EQ(World.updateOrder[0], 7);
    EXPECT_EQ(CharAlive[7], 1);
    EXPECT_EQ(CharFreeAge[7], 0);
}

TEST_F(CharImage, AnImageReadBackGivesTheSameWords) {
    TestChar saved(7, 3, 4, 2, KIND_ARCHER);
    static_cast<CharWords&>(saved) = DistinctWords();
    std::vector<uint8_t> bytes = ImageBytes(saved);
    bytes[0] = 0x5a;  // the class word is never taken from a file
    bytes.push_back(0x77);

    // The target starts with different words, so equal words afterwards must come from the image.
    // The extra byte at the end shows that reading stops after one image and leaves what follows
    // unread.
    TestChar loaded(9, 1, 1, 1, KIND_FARMER);
    ByteReader in(bytes);
    ASSERT_TRUE(ReadImage(loaded, in));
    EXPECT_TRUE(SameWords(loaded, saved));
    EXPECT_EQ(in.Position(), CharImageBytes);
    EXPECT_EQ(loaded.Act(), 1);  // still a TestChar
}

TEST_F(CharImage, AShortImageIsRefusedWithNothingChanged) {
    TestChar saved(7, 3, 4, 2, KIND_ARCHER);
    static_cast<CharWords&>(saved) = DistinctWords();
    const std::vector<uint8_t> full = ImageBytes(saved);
    // Nothing at all, part of the class word, the class word alone, and one byte short of a whole
    // image. In the last case nearly all the words are there, and a reader that stored them as it
    // went would leave a half-changed object.
    for (size_t size : {size_t{0}, size_t{3}, size_t{4}, CharImageBytes - 1}) {
        TestChar loaded(9, 1, 1, 1, KIND_FARMER);
        const CharWords before = loaded;
        ByteReader in(std::span<const uint8_t>(full.data(), size));
        EXPECT_FALSE(ReadImage(loaded, in)) << size;
        EXPECT_TRUE(SameWords(loaded, before)) << size;
        EXPECT_EQ(in.Position(), 0u) << size;
    }
}

TEST(ByteReader, RefusesAWordPastTheEndAndKeepsItsPlace) {
    // Six bytes hold one word and a half, so the second Get finds two bytes left and fails without
    // touching the output or the position.
    const std::vector<uint8_t> bytes = {0x04, 0x03, 0x02, 0x01, 0xff, 0xff};
    ByteReader in(bytes);
    int32_t word = 0;
    ASSERT_TRUE(in.Get(word));
    EXPECT_EQ(word, 0x01020304);
    EXPECT_FALSE(in.Get(word));
    EXPECT_EQ(word, 0x01020304);
    EXPECT_EQ(in.Remaining(), 2u);
    // The pair needs 8 bytes and there are 6. The first word alone would fit, but it is not stored
    // either: a span is read whole or not at all.
    std::array<int32_t, 2> pair{7, 7};
    ByteReader again(bytes);
    EXPECT_FALSE(again.Get(pair));
    EXPECT_EQ(pair[0], 7);
    EXPECT_EQ(again.Position(), 0u);
}

TEST_F(CharImage, TheWalkCoversEveryWordOnceInMemoryOrder) {
    TestChar object(7, 3, 4, 2, KIND_ARCHER);
    WordList list;
    object.VisitWords(list);
    ASSERT_EQ(list.entries.size(), static_cast<size_t>(CharWordCount));
    const auto* base = reinterpret_cast<const char*>(&WordsOf(object));
    std::set<std::string> names;
    // Entry i must lie 4 * i bytes from the start, so one check catches a skipped word, a repeated
    // one and a wrong order.
    for (size_t i = 0; i < list.entries.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<const char*>(list.entries[i].word) - base, static_cast<ptrdiff_t>(4 * i)) << i;
        names.insert(list.entries[i].name);
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(list.fields));  // no name used twice
    EXPECT_EQ(list.entries[0].name, "id");
    // This is the last word: index 124 lies at 4 + 4 * 124 = 500 in the image, the place of
    // buttons[9].
    EXPECT_EQ(list.entries[124].name, "buttons");
}

TEST(LogicDigest, EveryWordAndItsPlaceCountAndASpanIsItsWords) {
    const auto of = [](std::initializer_list<int32_t> words) {
        LogicDigest digest;
        for (int32_t w : words) digest.Add(w);
        return digest.Value();
    };
    EXPECT_EQ(of({1, 2, 3}), of({1, 2, 3}));
    EXPECT_NE(of({1, 2, 3}), of({1, 3, 2}));
    EXPECT_NE(of({1, 2, 3}), of({1, 2, 4}));
    // A zero word still changes the digest, so a record with one more word does not pass for the
    // shorter one even if that word is 0.
    EXPECT_NE(of({0}), of({}));
    EXPECT_NE(of({-1, 0}), of({0, -1}));
    const std::array<int32_t, 3> words{7, -8, 9};
    LogicDigest spanned;
    spanned.Add(std::span<const int32_t>(words));
    // No length is mixed in for a span, so a field can be added whole or word by word with the
    // same result.
    EXPECT_EQ(spanned.Value(), of({7, -8, 9}));
}

TEST_F(CharImage, TheDigestLeavesOutExactlyThePerMachineWords) {
    TestChar object(7, 3, 4, 2, KIND_ARCHER);
    static_cast<CharWords&>(object) = DistinctWords();
    // The invented flags may have the building bit set, and for a building the menu words belong
    // to the digest. The bit must be cleared before the reference digest is taken.
    object.flags &= ~CF_BUILDING;  // a unit: its menu is switched on the local machine
    WordList list;
    object.VisitWords(list);
    std::set<std::string> perMachine;
    for (const WordEntry& entry : list.entries)
        if (entry.scope == WordScope::PerMachine) perMachine.insert(entry.name);
    EXPECT_EQ(perMachine, (std::set<std::string>{"selectTime", "blink", "flashFrame", "flashOn", "screenX", "screenY",
                                                 "fadeCount", "fadeLevel", "fadeDir", "fading", "visible", "drawn",
                                                 "selected", "buttonCount", "buttons"}));

    const uint64_t reference = DigestOf(object);
    for (const WordEntry& entry : list.entries) {
        // Each word is raised by one and put back, so each digest differs from the reference by
        // that word alone. The scope decides which answer is right: a shared word must change the
        // digest, and a per-machine one must not, or machines that agree on the game would look
        // out of step.
        const int32_t kept = *entry.word;
        *entry.word = kept + 1;
        if (entry.scope == WordScope::Shared) {
            EXPECT_NE(DigestOf(object), reference) << entry.name;
        } else {
            EXPECT_EQ(DigestOf(object), reference) << entry.name;
        }
        *entry.word = kept;
    }
}

// A building's menu comes from its tech level and holds its production
// progress: every machine has the same.
TEST_F(CharImage, ABuildingsMenuAndProgressAreInTheDigest) {
    // With CF_BUILDING set, buttonCount and buttons count in the digest, though for a unit they
    // are per-machine words.
    TestChar building(7, 3, 4, 2, KIND_BARRACK, CF_BUILDING);
    const uint64_t reference = DigestOf(building);
    building.buttons[0] = 37;
    EXPECT_NE(DigestOf(building), reference);
    // Put back to 0, so that the next difference comes from buttonCount alone.
    building.buttons[0] = 0;
    building.buttonCount = ProgressButtonCount;
    EXPECT_NE(DigestOf(building), reference);
}

TEST_F(CharImage, TheDumpNamesEveryWord) {
    TestChar object(7, 3, 4, 2, KIND_ARCHER);
    object.passengers[4] = 31;
    object.buttons[9] = -6;
    const std::string dump = DumpWords(object);
    // With position 0, rfind can match only at the very start, so this checks that the dump begins
    // with these five lines.
    EXPECT_EQ(dump.rfind("id=7\nkind=17\nowner=2\nx=3\ny=4\n", 0), 0u);
    // The leading line break ties the match to a whole name. Without it a longer name ending in
    // the same letters would match too.
    EXPECT_NE(dump.find("\npassengers[4]=31\n"), std::string::npos);
    EXPECT_NE(dump.find("\nseenBy=255\n"), std::string::npos);
    EXPECT_NE(dump.find("\nbuttons[9]=-6\n"), std::string::npos);
    // Each word has its own line and the last line is ended as well. An array takes one line for
    // each element.
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), CharWordCount);
}

// --- guarded setters ---------------------------------------------------------

using CharSetters = CharFixture;

// The rows stand on both sides of each limit: player 7 passes and 8 fails, column 19 of a 20-wide
// map passes and 20 fails, and hit points may reach the object's own 100 but not 101.
TEST_F(CharSetters, AValueOutOfRangeShowsItsBoxAndChangesNothing) {
    struct Case {
        const char* what;
        int (*call)(_Char&, int);
        int value;
        int wantResult;
        const char* text;  // nullptr: no box
        const char* caption;
        int32_t CharWords::*field;
        int32_t wantField;
    };
    // These lambdas capture nothing, so each converts to the plain function pointer in Case, which
    // lets one table drive five different members.
    const auto setPlayer = [](_Char& c, int v) { return c.SetPlayer(v); };
    const auto setX = [](_Char& c, int v) { return c.SetX(v); };
    const auto setY = [](_Char& c, int v) { return c.SetY(v); };
    const auto setHp = [](_Char& c, int v) { return c.SetHp(v); };
    // The kind is checked on reading, not on writing. It is stored directly here, so the
    // out-of-range rows expect 50 and -1 to stay in the field while GetKind shows the box and
    // returns 0.
    const auto getKind = [](_Char& c, int v) {
        c.kind = v;
        return c.GetKind();
    };
    // The object starts at (3, 4), owner 2, 100 of 100 hit points; the map is
    // 20 x 15.
    for (const Case& c : std::to_array<Case>({
             {"player 7", setPlayer, 7, 1, nullptr, nullptr, &CharWords::owner, 7},
             {"player 8", setPlayer, 8, 0, "92834", "4328974", &CharWords::owner, 2},
             {"player -1", setPlayer, -1, 0, "92834", "4328974", &CharWords::owner, 2},
             {"x 19", setX, 19, 1, nullptr, nullptr, &CharWords::x, 19},
             {"x 20", setX, 20, 0, "907768", "3245", &CharWords::x, 3},
             {"x -1", setX, -1, 0, "907768", "3245", &CharWords::x, 3},
             {"y 14", setY, 14, 1, nullptr, nullptr, &CharWords::y, 14},
             {"y 15", setY, 15, 0, "907768", "32455", &CharWords::y, 4},
             {"y -1", setY, -1, 0, "907768", "32455", &CharWords::y, 4},
             {"hp 0", setHp, 0, 1, nullptr, nullptr, &CharWords::hp, 0},
             {"hp 101", setHp, 101, 0, "253784", "2532", &CharWords::hp, 100},
             {"hp -1", setHp, -1, 0, "253784", "2532", &CharWords::hp, 100},
             {"kind 49", getKind, 49, 49, nullptr, nullptr, &CharWords::kind, 49},
             {"kind 50", getKind, 50, 0, "3124589753", "2438", &CharWords::kind, 50},
             {"kind -1", getKind, -1, 0, "3124589753", "2438", &CharWords::kind, -1},
         })) {
        // A new recorder and a new object for each row, so neither a box nor a changed field
        // carries over from the row before.
        os::MessageRecorder boxes;
        TestChar object(7, 3, 4, 2, KIND_ARCHER);
        EXPECT_EQ(c.call(object, c.value), c.wantResult) << c.what;
        EXPECT_EQ(object.*c.field, c.wantField) << c.what;
        if (c.text == nullptr) {
            EXPECT_TRUE(boxes.Boxes().empty()) << c.what;
        } else {
            ASSERT_EQ(boxes.Boxes().size(), 1u) << c.what;
            EXPECT_EQ(boxes.Boxes()[0], (os::MessageRecorder::Box{c.text, c.caption})) << c.what;
        }
    }
}

// --- selection ----------------------------------------------------------------

using CharSelect = CharFixture;

TEST_F(CharSelect, GoesIntoTheLastFreeEntryWithTheFrameTimeAndCounts) {
    // Select stamps selectTime from the clock, so the fake one must be in place first: a gets
    // 123456 and b, 40 later, gets 123496.
    os::FakeClock clock(123456);
    const int a = MakeTestChar(KIND_ARCHER, 1, 1, 1);
    const int b = MakeTestChar(KIND_ARCHER, 2, 1, 1);
    TestCharAt(a).Select(1, 0);
    clock.Advance(40);
    TestCharAt(b).Select(1, 0);
    // An entry of 0 is free, and the search takes the highest free index, so the first object gets
    // 19 and the second 18 of the twenty.
    EXPECT_EQ(World.Selection[19], a);
    EXPECT_EQ(World.Selection[18], b);
    EXPECT_EQ(World.selectionCount, 2);
    EXPECT_EQ(World.selectionMade, 1);
    EXPECT_EQ(TestCharAt(a).selected, 1);
    EXPECT_EQ(TestCharAt(a).selectTime, 123456);
    EXPECT_EQ(TestCharAt(b).selectTime, 123496);
}

// A stale entry (a save, or an object freed while another machine held the
// id) must not be listed twice or counted twice.
TEST_F(CharSelect, AnIdAlreadyListedIsMarkedButNotListedOrCountedAgain) {
    const int a = MakeTestChar(KIND_ARCHER, 1, 1, 1);
    // The id is listed by hand while its selected flag is still 0. Select must find it in entry 3
    // instead of taking entry 19 as well, and the count stays at 1.
    World.Selection[3] = a;
    World.selectionCount = 1;
    TestCharAt(a).Select(1, 0);
    EXPECT_EQ(TestCharAt(a).selected, 1);
    EXPECT_EQ(World.selectionCount, 1);
    EXPECT_EQ(std::count(std::begin(World.Selection), std::end(World.Selection), a), 1);
    TestCharAt(a).Select(1, 0);  // selected already: nothing
    EXPECT_EQ(World.selectionCount, 1);
}

TEST_F(CharSelect, ATwentyFirstObjectIsNotSelected) {
    // Fills all twenty entries. The loop variable is also the column, 0 to 19, which just fits the
    // map's width.
    for (int i = 0; i < 20; ++i) TestCharAt(MakeTestChar(KIND_ARCHER, i, 2, 1)).Select(1, 0);
    ASSERT_EQ(World.selectionCount, 20);
    const int last = MakeTestChar(KIND_ARCHER, 5, 5, 1);
    TestCharAt(last).Select(1, 0);
    // A refused object keeps its flag at 0, so the flag and the list stay in step.
    EXPECT_EQ(TestCharAt(last).selected, 0);
    EXPECT_EQ(World.selectionCount, 20);
    EXPECT_EQ(std::count(std::begin(World.Selection), std::end(World.Selection), last), 0);
}

TEST_F(CharSelect, DeselectingTheLastOneEndsTargeting) {
    const int a = MakeTestChar(KIND_ARCHER, 1, 1, 1);
    const int b = MakeTestChar(KIND_ARCHER, 2, 1, 1);
    TestCharAt(a).Select(1, 0);
    TestCharAt(b).Select(1, 0);
    // Targeting lasts as long as something is selected: the count goes 2, 1, 0 below, and the mode
    // is dropped at 0, not at 1.
    World.TargetingMode = 1;
    TestCharAt(a).Select(0, 1);
    EXPECT_EQ(TestCharAt(a).selected, 0);
    EXPECT_EQ(World.Selection[19], 0);
    EXPECT_EQ(World.selectionCount, 1);
    EXPECT_EQ(World.TargetingMode, 1);
    TestCharAt(a).Select(0, 1);  // not selected: nothing
    // A repeated deselect must not lower the count again, or targeting would end while b is still
    // selected.
    EXPECT_EQ(World.selectionCount, 1);
    TestCharAt(b).Select(0, 1);
    EXPECT_EQ(World.selectionCount, 0);
    EXPECT_EQ(World.TargetingMode, 0);
}

TEST_F(CharSelect, OnlyTheLocalPlayersLivingObjectsAnswerWithTheirKindsVoice) {
    struct Case {
        int32_t kind;
        int player;
        int32_t traits;
        int withVoice;
        int32_t wantEvent;  // 0: none
    };
    for (auto [kind, player, traits, withVoice, wantEvent] : std::to_array<Case>({
             {KIND_FARMER, 1, CF_ORGANIC, 1, EF_VOICE_YES1},
             {KIND_MINELAYER, 1, CF_ORGANIC, 1, EF_VOICE_YES1},
             {KIND_BULLCART, 1, CF_ORGANIC, 1, EF_VOICE_YES1},
             {KIND_WARBUDA, 1, CF_ORGANIC, 1, EF_VOICE_WYES1},
             {KIND_HORSEMAN, 1, CF_ORGANIC, 1, EF_VOICE_YES3},
             {KIND_ARCHER, 1, CF_ORGANIC, 1, EF_VOICE_YES2},
             {KIND_TANK, 1, 0, 1, 0},             // not living
             {KIND_ARCHER, 2, CF_ORGANIC, 1, 0},  // another player's
             {KIND_ARCHER, 1, CF_ORGANIC, 0, 0},  // no voice asked
         })) {
        // ClearCharTable destroys the objects but leaves their ids in the update order, so the
        // world is reset after it. Emptying SoundRequests makes a count of 1 mean the voice of
        // this row.
        ClearCharTable();
        World.Reset();
        SoundRequests = {};
        TestCharAt(MakeTestChar(kind, 1, 1, player, traits)).Select(1, withVoice);
        if (wantEvent == 0) {
            EXPECT_EQ(SoundRequests.count, 0) << kind << " " << player;
        } else {
            ASSERT_EQ(SoundRequests.count, 1) << kind;
            EXPECT_EQ(SoundRequests.items[0].event, wantEvent) << kind;
        }
    }
}

TEST_F(CharSelect, LeavingTheMapOrDyingDeselects) {
    const int a = MakeTestChar(KIND_ARCHER, 1, 1, 1);
    const int b = MakeTestChar(KIND_ARCHER, 2, 1, 1);
    TestCharAt(a).Select(1, 0);
    TestCharAt(b).Select(1, 0);
    TestCharAt(a).SetOnMap(0);
    EXPECT_EQ(TestCharAt(a).onMap, 0);
    EXPECT_EQ(TestCharAt(a).selected, 0);
    // Coming back on the map does not select the object again, which the count of 0 at the end
    // confirms.
    TestCharAt(a).SetOnMap(1);
    EXPECT_EQ(TestCharAt(a).onMap, 1);
    EXPECT_EQ(TestCharAt(b).Dying(), 1);
    EXPECT_EQ(TestCharAt(b).selected, 0);
    EXPECT_EQ(World.selectionCount, 0);
}

// --- census ---------------------------------------------------------------------

using CharCensus = CharFixture;

TEST_F(CharCensus, CountsInAndOutByOwnerAndKind) {
    struct Case {
        int32_t kind;
        int player;
        bool dropOff;
        bool home;
    };
    for (auto [kind, player, dropOff, home] : std::to_array<Case>({
             {KIND_HQ, 1, true, true},  // the local player's headquarters
             {KIND_HQ, 3, true, false},
             {KIND_STOREHOUSE, 1, true, false},
             {KIND_BARRACK, 1, false, false},
             {KIND_ARCHER, 0, false, false},
         })) {
        ClearCharTable();
        World.Reset();
        Stage = _Stage{};
        const int id = MakeTestChar(kind, 6, 9, player);
        // Building the object has already counted it in, with no separate call. The numbers are
        // kept in two places: World counts by owner, Stage by owner and kind.
        EXPECT_EQ(World.gameStats.produced[player], 1) << kind;
        EXPECT_EQ(Stage.players[player].count[kind], 1) << kind;
        EXPECT_EQ(World.population[player], 1) << kind;
        EXPECT_EQ(World.dropOffCount[player], dropOff ? 1 : 0) << kind;
        if (dropOff) {
            EXPECT_EQ(World.dropOffs[player][0], id) << kind;
        }
        // Player 1 is the local player here, and its headquarters sets the home cell to its own
        // (6, 9). In the other rows the home cell stays at the 0, 0 left by the reset.
        EXPECT_EQ(World.homeX, home ? 6 : 0) << kind;
        EXPECT_EQ(World.homeY, home ? 9 : 0) << kind;

        // Counting out takes the object off the running counts, while lost and removals go up, so
        // those two record history rather than what stands now.
        TestCharAt(id).CountOut();
        EXPECT_EQ(World.gameStats.lost[player], 1) << kind;
        EXPECT_EQ(Stage.players[player].count[kind], 0) << kind;
        EXPECT_EQ(World.population[player], 0) << kind;
        EXPECT_EQ(World.dropOffCount[player], 0) << kind;
        EXPECT_EQ(World.removals[player], 1) << kind;
    }
}

// Owners and kinds can come from a hostile save; nothing outside the
// records may be written.
TEST_F(CharCensus, AnOwnerOrKindOutsideTheRecordsCountsNothingOutsideThem) {
    World.Reset();
    const _Stage stageBefore = Stage;
    // Owner 8 is one past the last valid player, 7. Both the constructor, which counts in, and
    // CountOut run with it, and Stage is then compared byte for byte with the copy taken before.
    TestChar stranger(5, 1, 1, 8, KIND_HQ);
    stranger.CountOut();
    EXPECT_EQ(std::memcmp(&Stage, &stageBefore, sizeof Stage), 0);
    for (int p = 0; p < PlayerCount; ++p) {
        EXPECT_EQ(World.population[p], 0);
        EXPECT_EQ(World.dropOffCount[p], 0);
    }
    // Kind 60 lies past the last valid kind, 49, while owner 2 is valid. The count by owner is
    // still made, and the count by kind in Stage is left out.
    TestChar oddKind(6, 1, 1, 2, 60);
    EXPECT_EQ(World.population[2], 1);
    EXPECT_EQ(std::memcmp(&Stage, &stageBefore, sizeof Stage), 0);
}

TEST_F(CharCensus, DestroyedCountsOutAndKillsOnlyThePassengersAboard) {
    const int carrier = MakeTestChar(KIND_TRANSPORTSHIP, 5, 5, 1);
    const int rider = MakeTestChar(KIND_ARCHER, 5, 5, 1);
    const int bystander = MakeTestChar(KIND_ARCHER, 6, 5, 1);
    TestChar& ship = TestCharAt(carrier);
    ship.passengerCapacity = 5;
    ASSERT_EQ(ship.AddPassenger(rider, 3), 1);
    // A hostile count: the word after the list holds a live id.
    ship.passengerCount = 9;
    // gotoX is the word right after passengers[4], so a loop running up to the count of 9 would
    // take the bystander's id for a passenger. Destroyed has to stop at the end of the list.
    ship.gotoX = bystander;
    EXPECT_EQ(ship.Destroyed(), 1);
    EXPECT_EQ(TestCharAt(rider).hp, 0);
    EXPECT_EQ(TestCharAt(rider).action, ACTION_REMOVE);
    EXPECT_EQ(TestCharAt(bystander).hp, 100);
    // Three objects were made and the ship alone is counted out. The rider is only marked, with no
    // hit points and ACTION_REMOVE, so it still counts until its own tick destroys it.
    EXPECT_EQ(World.population[1], 2);
    EXPECT_EQ(World.gameStats.lost[1], 1);
}

// --- passengers, attackers, blinking ---------------------------------------------

using CharPassengers = CharFixture;

TEST_F(CharPassengers, RefusedWhenFullAndNeverBeyondFive) {
    struct Case {
        const char* what;
        int32_t capacity;
        int32_t countBefore;
        int mode;
        int open;
        int want;
    };
    // The limit is the smaller of the capacity and five, so capacity 9 with 5 aboard is full. A
    // count of -1 is refused because the new id would land before the list. A closed carrier
    // refuses mode 3 but takes mode 1.
    for (auto [what, capacity, countBefore, mode, open, want] : std::to_array<Case>({
             {"room", 5, 4, 3, 1, 1},
             {"full", 5, 5, 3, 1, 0},
             {"small carrier full", 2, 2, 3, 1, 0},
             {"capacity above five", 9, 5, 3, 1, 0},
             {"negative count", 5, -1, 3, 1, 0},
             {"closed carrier", 5, 0, 3, 0, 0},
             {"closed carrier, other mode", 5, 0, 1, 0, 1},
         })) {
        TestChar carrier(5, 1, 1, 1, KIND_TRANSPORTSHIP);
        carrier.passengerCapacity = capacity;
        carrier.passengerCount = countBefore;
        carrier.carrierOpen = open;
        carrier.gotoX = -77;  // the word after the list
        EXPECT_EQ(carrier.AddPassenger(42, mode), want) << what;
        // The result is 0 or 1, so one sum covers both outcomes: 4 becomes 5 in the first row, 5
        // stays 5 in the second. An accepted id goes into the entry at the old count.
        EXPECT_EQ(carrier.passengerCount, countBefore + want) << what;
        if (want == 1) {
            EXPECT_EQ(carrier.passengers[countBefore], 42) << what;
        }
        EXPECT_EQ(carrier.gotoX, -77) << what;
    }
}

TEST_F(CharPassengers, AnAttackerIsNotedOnlyWhileAlive) {
    const int attacker = MakeTestChar(KIND_ARCHER, 1, 1, 2);
    const int dead = MakeTestChar(KIND_ARCHER, 2, 1, 2);
    TestCharAt(dead).hp = 0;
    struct Case {
        int attacker;
        int want;
    };
    for (auto [by, want] : std::to_array<Case>({{attacker, 1}, {dead, 0}, {0, 0}, {CharCapacity, 0}, {-3, 0}})) {
        TestChar target(9, 5, 5, 1, KIND_ARCHER);
        EXPECT_EQ(target.NoteAttacker(by), want) << by;
        // A refused attacker leaves attackerId and wasHit at their starting 0, so an id with
        // nothing living behind it is not noted.
        EXPECT_EQ(target.attackerId, want ? by : 0) << by;
        EXPECT_EQ(target.wasHit, want) << by;
    }
}

TEST_F(CharPassengers, OnlyATargetPickedByTheLocalPlayerBlinks) {
    const int mine = MakeTestChar(KIND_ARCHER, 1, 1, 1);
    const int theirs = MakeTestChar(KIND_ARCHER, 2, 1, 2);
    const int deadMine = MakeTestChar(KIND_ARCHER, 3, 1, 1);
    TestCharAt(deadMine).hp = 0;
    struct Case {
        int picker;
        int32_t blinkBefore;
        int32_t want;
    };
    for (auto [picker, before, want] : std::to_array<Case>({
             {mine, 0, 20}, {theirs, 0, 0}, {deadMine, 0, 0}, {mine, 7, 7},  // blinking already
         })) {
        TestChar target(9, 5, 5, 2, KIND_ARCHER);
        target.blink = before;
        // Starts a countdown of 20 when blink is 0, and lets one already at 7 run on. blink is a
        // per-machine word, so setting it for the local player's pick alone leaves the digest the
        // same.
        target.FlashAsTarget(picker);
        EXPECT_EQ(target.blink, want) << picker << " " << before;
    }
    TestChar counting(9, 5, 5, 2, KIND_ARCHER);
    counting.blink = 2;
    // From 2 the ticks give 1, then 0, then 0 again: the countdown stops there and does not go
    // negative.
    for (int32_t want : {1, 0, 0}) {
        counting.TickBlink();
        EXPECT_EQ(counting.blink, want);
    }
}

// --- root operations ---------------------------------------------------------------

using CharRoot = CharFixture;

TEST_F(CharRoot, BlockedOffTheMapOrWhereTheCellSharesAMoveBit) {
    TestChar object(7, 3, 4, 2, KIND_ARCHER);  // moveMask 1 << 14
    SetCellAttr(1, 1, 1 << 14);
    SetCellAttr(2, 1, ATTR_LAND | (1 << 13));
    struct Case {
        int x, y, want;
    };
    // Blocked means a bit in common with moveMask: bit 14 on (1, 1) matches, while land and bit 13
    // on (2, 1) do not. Cells off the 20 x 15 map count as blocked, as the last three rows show.
    for (auto [x, y, want] : std::to_array<Case>({{1, 1, 1}, {2, 1, 0}, {3, 3, 0}, {-1, 0, 1}, {20, 0, 1}, {0, 15, 1}}))
        EXPECT_EQ(object.IsBlocked(x, y), want) << x << " " << y;
}

TEST_F(CharRoot, FindsAnObjectOnEitherLayerWithinTheSquare) {
    TestChar looker(7, 3, 4, 2, KIND_ARCHER);
    SetGroundChar(11, 5, 5);
    SetMineChar(12, 8, 8);
    SetAirChar(13, 0, 0);
    struct Case {
        int id, x, y, cells, want;
    };
    // The reach is a square with its diagonals: from (3, 3), 2 cells cover 1 to 5 on both axes and
    // take in (5, 5), while 1 cell ends at 4. Id 0 has to be refused, or it would match an empty
    // cell.
    for (auto [id, x, y, cells, want] : std::to_array<Case>({
             {11, 3, 3, 2, 1},
             {11, 3, 3, 1, 0},
             {12, 7, 7, 1, 1},  // a mine where no ground object stands
             {13, 1, 1, 1, 1},
             {13, 2, 2, 1, 0},
             {0, 10, 10, 2, 0},  // empty cells hold no object 0
         }))
        EXPECT_EQ(looker.IsObjectWithin(id, x, y, cells), want) << id << " " << x << " " << y << " " << cells;
}

TEST_F(CharRoot, FindsTheFirstCellOfAnObjectInRowOrderWhereverItsWordsSayItIs) {
    TestChar looker(7, 3, 4, 2, KIND_ARCHER);
    // A building's footprint: its id on four cells, its words naming the
    // bottom-right one.
    const int building = testing_support::MakeTestChar(KIND_BARRACK, 6, 6, 2);
    for (auto [x, y] : std::to_array<std::array<int, 2>>({{5, 5}, {6, 5}, {5, 6}, {6, 6}}))
        SetGroundChar(building, x, y);
    // A unit whose words say (2, 2) but whose mark lies on (9, 2).
    const int stray = testing_support::MakeTestChar(KIND_FOOTMAN, 2, 2, 2);
    SetGroundChar(stray, 9, 2);
    struct Case {
        int id, x, y, cells;
        int found, cellX, cellY;
    };
    // From (7, 7), 2 cells reach 5 to 9, so the whole footprint is in range and (5, 5) comes
    // first. From (8, 8) the range starts at 6 and only (6, 6) is left; from (9, 9) it starts at 7
    // and misses the building. The stray is found by its mark on (9, 2), not by its words.
    for (auto [id, x, y, cells, found, cellX, cellY] : std::to_array<Case>({
             {building, 7, 7, 2, 1, 5, 5},  // the first footprint cell in row order
             {building, 8, 8, 2, 1, 6, 6},
             {building, 9, 9, 2, 0, -1, -1},
             {stray, 2, 2, 1, 0, -1, -1},  // nothing on the cells round (2, 2)
             {stray, 8, 3, 1, 1, 9, 2},
         })) {
        // Both start at -1, which is no cell of the map, and must read -1 after a miss.
        int outX = -1;
        int outY = -1;
        EXPECT_EQ(looker.FindObjectCell(id, x, y, outX, outY, cells), found) << id << " " << x << "," << y;
        EXPECT_EQ((std::array{outX, outY}), (std::array{cellX, cellY})) << id << " " << x << "," << y;
        // The two searches must agree on whether the object is in range; they differ in that this
        // one reports no cell.
        EXPECT_EQ(looker.IsObjectWithin(id, x, y, cells), found) << id << " " << x << "," << y;
    }
}

TEST_F(CharRoot, GoodsAreTakenOnlyWhenEnoughAreHeld) {
    TestChar worker(7, 3, 4, 2, KIND_FARMER);
    EXPECT_EQ(worker.AddGoods(8), 1);
    // All or nothing: asking for 9 with 8 held takes none, rather than the 8 there are.
    EXPECT_EQ(worker.TakeGoods(9), 0);
    EXPECT_EQ(worker.goods, 8);
    EXPECT_EQ(worker.TakeGoods(8), 1);
    EXPECT_EQ(worker.goods, 0);
}

TEST_F(CharRoot, ButtonsCountOnlyWhileShownAndNotDuringProgress) {
    TestChar building(7, 3, 4, 2, KIND_BARRACK);
    building.buttonCount = 2;
    building.buttons[0] = 4;
    building.buttons[1] = 7;
    building.buttons[2] = 9;  // not shown
    EXPECT_EQ(building.HasButton(7), 1);
    EXPECT_EQ(building.HasButton(9), 0);
    // With this count the button words stand for progress instead of a menu, so the 4 still in
    // buttons[0] no longer means button 4.
    building.buttonCount = ProgressButtonCount;
    EXPECT_EQ(building.HasButton(4), 0);
}

TEST_F(CharRoot, TheCentreIsTheMiddleOfTheCell) {
    TestChar object(7, 3, 4, 2, KIND_ARCHER);
    int px = 0, py = 0;
    object.GetCenter(px, py);
    // Cells are 32 pixels on each side, so column 3 gives 96 + 16 = 112 and row 4 gives 128 + 16 =
    // 144.
    EXPECT_EQ(px, 3 * 32 + 16);
    EXPECT_EQ(py, 4 * 32 + 16);
    EXPECT_EQ(object.IsPresent(), 1);
    // Being present needs a finished object: a new one starts at 100, and 99 is already too
    // little.
    object.buildPercent = 99;
    EXPECT_EQ(object.IsPresent(), 0);
}

// --- the shared tick --------------------------------------------------------------

using CharTick = CharFixture;

TEST_F(CharTick, ADeadObjectDiesThenIsDestroyedAndAsksToBeFreed) {
    const int id = MakeTestChar(KIND_ARCHER, 3, 4, 1);
    TestChar& object = TestCharAt(id);
    object.hp = 0;
    // The first tick with no hit points only marks the object with ACTION_REMOVE. It returns 1, so
    // the object is kept and still counted for one more tick.
    EXPECT_EQ(object.Act(), 1);
    EXPECT_EQ(object.action, ACTION_REMOVE);
    EXPECT_EQ(World.population[1], 1);
    // The second tick finds ACTION_REMOVE, destroys the object and counts it out. The 0 it returns
    // asks the caller to free the id.
    EXPECT_EQ(object.Act(), 0);
    EXPECT_EQ(World.population[1], 0);
    EXPECT_EQ(World.gameStats.lost[1], 1);
}

TEST_F(CharTick, AMoveThatArrivesLeavesAStopOfItsOwnAndAnUnknownActionIdles) {
    const int id = MakeTestChar(KIND_ARCHER, 3, 4, 1);
    TestChar& object = TestCharAt(id);
    object.action = ACTION_MOVE;
    object.orderSource = SRC_COMMAND;
    object.blink = 3;
    EXPECT_EQ(object.Act(), 1);
    // The stop is left as an order while the action is still ACTION_MOVE after this tick. Its
    // source is SRC_AUTO in place of the SRC_COMMAND the move carried, so it does not pass for a
    // command.
    EXPECT_EQ(object.order, ACTION_STOP);
    EXPECT_EQ(object.orderSource, SRC_AUTO);
    EXPECT_EQ(object.action, ACTION_MOVE);
    EXPECT_EQ(object.blink, 2);
    // No action has this number. The tick falls back to idle and returns 1, so an object with an
    // odd action is kept rather than removed.
    object.action = 77;
    EXPECT_EQ(object.Act(), 1);
    EXPECT_EQ(object.action, ACTION_IDLE);
}

}  // namespace

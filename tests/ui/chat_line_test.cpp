/*
 * Checks the chat line from typed bytes to their effects: editing CP949 text, submitting it to the
 * history and status line, running phrases that change the game, and sending the line to network
 * peers. Type and Enter feed ChatInput one byte at a time, and the tests then read the results
 * back from global state. Because that state is shared, ResetChatState runs before and after each
 * test, and loops over cases clear whatever the previous case left behind. Most tests are tables
 * whose case name or input is printed on failure.
 */
#include "ui/chat_line.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/multi_session.h"
#include "net/net_state.h"
#include "os/gdi_text.h"
#include "os/user_name.h"
#include "os/window.h"
#include "platform/sound.h"
#include "tests/support/fake_session.h"
#include "tests/support/test_kinds.h"
#include "ui/ui_state.h"
#include "world/map/map_layers.h"
#include "world/record/game_setup.h"
#include "world/record/net_game.h"
#include "world/record/record_state.h"
#include "world/record/stage.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

// "한" and "글" in CP949.
const std::string Han = "\xC7\xD1";
// Both bytes of either syllable are 0x80 or above, so a syllable sets two high-byte flags. Tests
// that need a trail byte below 0x80 spell it out, as in "\x81\x41".
const std::string Geul = "\xB1\xDB";

// Copies at most one byte less than the field holds. The field is zeroed first, so the name always
// ends in a zero and nothing of a longer earlier name remains. The slot must be a valid index into
// PlayerNames.
void SetName(int slot, std::string_view name) {
    auto& field = PlayerNames[static_cast<size_t>(slot)];
    field.fill('\0');
    std::memcpy(field.data(), name.data(), std::min(name.size(), field.size() - 1));
}

void ResetChatState() {
    ClearChat();
    ClearChatHistory();
    ChatActive = 0;
    ResetUiState();
    NetGame = 0;
    CurStage = 0;
    PlayerNames = {};
    ResetRecordState();
    ResetStatusLine();
    SoundRequests = {};
}

// A 12 x 10 map, player 1 local with 1000 in money; this machine is "kim".
class Chat : public ::testing::Test {
  protected:
    static constexpr int W = 12, H = 10;

    // The name is set after ResetChatState, which would otherwise wipe it along with the rest of
    // PlayerNames.
    void SetUp() override {
        testing_support::UseBlankMap(W, H);
        ResetChatState();
        SetName(0, "kim");
        Stage.players[1].money = 1000;
    }
    void TearDown() override {
        ResetChatState();
        // The input method test switches text input off and on, so it is put back on here whatever
        // state a test ended in.
        os::SetTextInput(true);
        World.Reset();
        Stage = _Stage{};
        // The header is emptied before the rows are rebuilt, so that they no longer describe the
        // 12 x 10 map.
        MapHeader = TerrainHeader{};
        RebuildMapRows();
    }

    static void Type(std::string_view bytes) {
        // The cast matters where char is signed: without it 0xC7 would reach ChatInput as a huge
        // value instead of a byte. A double-byte character arrives as two separate calls, lead
        // first.
        for (char c : bytes) ChatInput(static_cast<uint8_t>(c), 1, ChatLimit);
    }
    static void Enter() { ChatInput(13, 1, ChatLimit); }

    // The text as drawn: the typed bytes, the cursor, then the zero.
    static std::string Shown() {
        return std::string(ChatLine.text.data(), strnlen(ChatLine.text.data(), ChatTextSize));
    }

    static std::string History() {
        // Each line is closed with a bar, so an empty history gives "" while one empty entry still
        // shows as "|".
        std::string all;
        for (int k = 0; k < ChatHistory.count; ++k) all += std::string(ChatHistoryLine(k)) + "|";
        return all;
    }

    static int ExploredCells() {
        // A fog value of 0 counts as explored. The sum runs over the layers as well as the cells,
        // so a full reveal of this map gives 12 x 10 x 8 = 960.
        int n = 0;
        for (const auto& layer : World.FogMap)
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) n += layer[CellIndex(x, y)] == 0;
        return n;
    }

    // The high-byte flags must mark exactly the bytes of 0x80 and above.
    static void ExpectFlagsMatchText() {
        // Runs over the whole buffer, not just the typed length, so a flag left set behind a
        // shortened line is caught too. The cursor byte must be unflagged as well.
        for (int i = 0; i < ChatTextSize; ++i) {
            const bool high =
                i < ChatLine.length && static_cast<uint8_t>(ChatLine.text[static_cast<size_t>(i)]) >= 0x80;
            ASSERT_EQ(ChatLine.highByte[static_cast<size_t>(i)], high ? 1 : 0) << "byte " << i;
        }
    }
};

// With 49 bytes typed there is room for one more, so a syllable is refused whole, yet a single
// byte typed after it still fits. Cutting the syllable instead would leave a lone lead byte that
// could pair with whatever follows it.
TEST_F(Chat, TheLineHoldsFiftyBytesAndNeverEndsInHalfACharacter) {
    const std::string a47(47, 'a'), a48(48, 'a'), a49(49, 'a'), a50(50, 'a');
    struct Case {
        const char* name;
        std::string typed, want;
        int highCount;
    };
    for (const auto& [name, typed, want, highCount] : std::to_array<Case>({
             {"a syllable after 49 bytes is dropped whole", a49 + Han, a49, 0},
             {"a single byte is still the 50th", a49 + Han + "b", a49 + "b", 0},
             {"a syllable from byte 49 fits exactly", a48 + Han, a48 + Han, 2},
             {"of two syllables only the first fits", a47 + Han + Geul, a47 + Han, 2},
             {"nothing goes past 50", a50 + "b" + Han, a50, 0},
             {"a full line with a syllable at its end", a48 + Han + "b", a48 + Han, 2},
             {"a single byte resets the count", Han + "x", Han + "x", 0},
         })) {
        ClearChat();
        Type(typed);
        EXPECT_EQ(ChatText(), want) << name;
        EXPECT_EQ(ChatLine.length, static_cast<int>(want.size())) << name;
        EXPECT_EQ(Shown(), want + "_") << name;
        // The count covers the high bytes at the end of the line: a single byte that is taken sets
        // it back to 0, while one refused by a full line leaves it at 2.
        EXPECT_EQ(ChatLine.highCount, highCount) << name;
        ExpectFlagsMatchText();
    }
}

TEST_F(Chat, BackspaceTakesBackAWholeDoubleByteCharacter) {
    struct Case {
        const char* name;
        std::string typed, want;
    };
    // The literals after "\x81\x41" are split because b is a hex digit: written together, it would
    // be read as part of the escape.
    for (const auto& [name, typed, want] : std::to_array<Case>({
             {"a single byte", "ab\b", "a"},
             {"a syllable goes whole", "a" + Han + "\b", "a"},
             {"a single byte after a syllable", Han + "b\b", Han},
             {"two syllables, two presses", Han + Geul + "\b\b", ""},
             {"an empty line stays empty", "\b", ""},
             {"a lone high byte at the start", "\xC7\b", ""},
             // A trail byte in the letters still belongs to its lead.
             {"a letter trail goes with its lead", "a\x81\x41\b", "a"},
             {"a letter after such a character",
              "\x81\x41"
              "b\b",
              "\x81\x41"},
             {"two such characters", "\x81\x41\xA1\x61\b\b", ""},
         })) {
        ClearChat();
        Type(typed);
        EXPECT_EQ(ChatText(), want) << name;
        EXPECT_EQ(Shown(), want + "_") << name;
        // The count is 0 even when the remaining line ends in a syllable, as after Han + "b\b",
        // while the flags still mark both of its bytes.
        EXPECT_EQ(ChatLine.highCount, 0) << name;
        ExpectFlagsMatchText();
    }
}

// The repeat count applies to editing keys too. Enter with a count of 2 submits "hi", then submits
// the line it has just emptied, which gives the second, blank entry.
TEST_F(Chat, EachCharacterIsHandledRepeatTimes) {
    struct Case {
        const char* name;
        std::string before;
        uint32_t character;
        int repeat;
        std::string want, history;
    };
    for (const auto& [name, before, character, repeat, want, history] : std::to_array<Case>({
             {"a letter three times", "", 'x', 3, "xxx", ""},
             {"no repeat", "ab", 'x', 0, "ab", ""},
             {"a long repeat stops at the end of the line", "", 'x', 60, std::string(50, 'x'), ""},
             {"two backspaces", "abcd", 8, 2, "ab", ""},
             {"Enter twice submits twice", "hi", 13, 2, "", "kim> hi|kim> |"},
         })) {
        ClearChat();
        ClearChatHistory();
        Type(before);
        ChatInput(character, repeat, ChatLimit);
        EXPECT_EQ(ChatText(), want) << name;
        EXPECT_EQ(History(), history) << name;
    }
}

TEST_F(Chat, TabAndOtherControlCharactersTypeNothing) {
    // The last two values do not fit in a byte. Cut down to one, 0xC7D1 would become 0xD1 and show
    // up in the text.
    for (uint32_t character : {9u, 0u, 1u, 26u, 27u, 31u, 0x100u, 0xC7D1u}) {
        ClearChat();
        Type("ab");
        ChatInput(character, 1, ChatLimit);
        // Typing on afterwards shows that the ignored character left nothing pending that would
        // swallow or pair with the next byte.
        Type("c");
        EXPECT_EQ(ChatText(), "abc") << character;
        EXPECT_EQ(ChatHistory.count, 0) << character;
    }
}

// The limit counts the cursor and the closing zero, so 10 leaves room for 8 letters and 2 for
// none. A negative limit acts like an empty line, and one beyond the buffer is held to
// ChatTextSize.
TEST_F(Chat, TheLimitBoundsTheLine) {
    struct Case {
        int limit;
        size_t want;
    };
    for (auto [limit, want] : std::to_array<Case>({
             {10, 8},
             {3, 1},
             {2, 0},
             {-5, 0},
             {ChatTextSize, ChatTextSize - 2},
             {5000, ChatTextSize - 2},  // the cursor and the zero always fit
         })) {
        ClearChat();
        // 600 presses are more than the line takes under any of these limits, so the limit is what
        // stops the text and not the count.
        ChatInput('z', 600, limit);
        EXPECT_EQ(ChatText(), std::string(want, 'z')) << limit;
        EXPECT_EQ(Shown(), std::string(want, 'z') + "_") << limit;
    }
}

TEST_F(Chat, SubmittingShowsTheOwnNameAndEmptiesTheLine) {
    struct Case {
        const char* name;
        int ownSlot;
        const char* slotName;
        std::string typed, want;
    };
    // The user name arrives as UTF-8 while chat text is CP949, so the expected name is converted
    // before it is compared.
    const std::string user = os::Utf8ToCp949(os::UserName());
    for (const auto& [name, ownSlot, slotName, typed, want] : std::to_array<Case>({
             {"a text", 0, "kim", "hello", "kim> hello"},
             {"an empty line", 0, "kim", "", "kim> "},
             {"Korean", 0, "kim", Han + Geul, "kim> " + Han + Geul},
             {"another slot", 3, "lee", "yo", "lee> yo"},
             {"no network name: the user's", 4, "", "yo", user + "> yo"},
         })) {
        // Only the history is cleared between cases. The typed line is not, so each case also
        // relies on the previous Enter having emptied it.
        ClearChatHistory();
        WorldRecord.ownSlot = ownSlot;
        SetName(ownSlot, slotName);
        Type(typed);
        Enter();
        EXPECT_EQ(History(), want + "|") << name;
        EXPECT_EQ(std::string(StatusLine.text.data()), want) << name;
        EXPECT_GT(StatusLine.framesLeft, 0) << name;
        EXPECT_EQ(Shown(), "_") << name;
        EXPECT_EQ(ChatLine.highCount, 0) << name;
        ExpectFlagsMatchText();
    }
}

TEST_F(Chat, LineFeedSubmitsToo) {
    Type("ok\n");
    EXPECT_EQ(History(), "kim> ok|");
    EXPECT_EQ(ChatText(), "");
}

// The history keeps three lines, and the fourth moves the others up by one. After a clear, the
// next line is the first again, with none of the old ones behind it.
TEST_F(Chat, AFourthLinePushesTheOldestOut) {
    for (const char* line : {"one", "two", "three"}) {
        Type(line);
        Enter();
    }
    EXPECT_EQ(History(), "kim> one|kim> two|kim> three|");
    Type("four");
    Enter();
    EXPECT_EQ(History(), "kim> two|kim> three|kim> four|");
    ClearChatHistory();
    EXPECT_EQ(History(), "");
    AddChatHistory("again");
    EXPECT_EQ(History(), "again|");
}

TEST_F(Chat, AHistoryLineLongerThanAnEntryIsCutAtACharacter) {
    // One byte of each entry is kept for the closing zero. A syllable that starts at the last free
    // byte would need room + 1 bytes, so it is dropped and the entry stays one byte short.
    const size_t room = ChatTextSize - 1;
    struct Case {
        const char* name;
        std::string line, want;
    };
    for (const auto& [name, line, want] : std::to_array<Case>({
             {"single bytes", std::string(600, 'a'), std::string(room, 'a')},
             {"exactly full", std::string(room, 'a'), std::string(room, 'a')},
             {"a syllable across the end", std::string(room - 1, 'a') + Han, std::string(room - 1, 'a')},
             {"a syllable ending the entry", std::string(room - 2, 'a') + Han + "b", std::string(room - 2, 'a') + Han},
         })) {
        ClearChatHistory();
        AddChatHistory(line);
        EXPECT_EQ(ChatHistoryLine(0), want) << name;
        EXPECT_EQ(ChatHistory.lines[0][room], '\0') << name;
    }
}

// Each case gives the whole state expected afterwards, so a phrase that changes something besides
// its own effect fails as well. With net at 1 the map, money, result and stage must stay as they
// were; the debug and corner switches still work.
TEST_F(Chat, APhraseChangesTheGameAndANetworkGameTakesOnlyTheHarmlessOnes) {
    struct State {
        int explored, money, result, stage, debug, corner, viewX, viewY;
        bool operator==(const State&) const = default;
    };
    const int all = W * H * 8;
    // The view starts away from (0, 0) so that a jump to the corner can be seen, and the stage
    // starts at 9 so that a skip forward can.
    const State before{0, 1000, 0, 9, 0, 0, 7, 5};
    struct Case {
        const char* phrase;
        int net;
        int debugBefore;
        State want;
    };
    for (const auto& [phrase, net, debugBefore, want] : std::to_array<Case>({
             {"Ring no bells.", 0, 0, {all, 1000, 0, 9, 0, 0, 7, 5}},
             // Every machine of a network game reveals on one later frame.
             {"Ring no bells.", 1, 0, before},
             {"Grain feeds old towns.", 0, 0, {0, 21000, 0, 9, 0, 0, 7, 5}},
             {"Grain feeds old towns.", 1, 0, before},
             {"Keep our harbour.", 0, 0, {0, 1000, 1, 9, 0, 0, 7, 5}},
             {"Keep our harbour.", 1, 0, before},
             {"Keep our harbour9.", 0, 0, {0, 1000, 1, 13, 0, 0, 7, 5}},
             {"Keep our harbour9.", 1, 0, before},
             {"crab", 0, 0, {0, 1000, -1, 9, 0, 0, 7, 5}},
             {"crab", 1, 0, before},
             {"pine", 0, 0, {0, 1000, 0, 9, 1, 0, 7, 5}},
             {"pine", 1, 0, {0, 1000, 0, 9, 1, 0, 7, 5}},
             {"vast", 0, 1, before},
             {"vast", 1, 1, before},
             {"elk", 0, 0, {0, 1000, 0, 9, 0, 1, 0, 0}},
             {"elk", 1, 0, {0, 1000, 0, 9, 0, 1, 0, 0}},
             // Only the whole line counts, exactly as written.
             {"Ring no bells", 0, 0, before},
             {"crab ", 0, 0, before},
             {"CRAB", 0, 0, before},
             {"pine tree", 0, 1, {0, 1000, 0, 9, 1, 0, 7, 5}},
         })) {
        // Resetting World clears the fog and the result, so each case starts unexplored and
        // undecided. Money, the stage and the Ui switches live outside World and are put back one
        // by one.
        World.Reset();
        World.viewX = 7;
        World.viewY = 5;
        Stage.players[1].money = 1000;
        CurStage = 9;
        Ui.debugInfoOn = debugBefore;
        Ui.cornerSwitch = 0;
        NetGame = net;
        ClearChatHistory();
        Type(phrase);
        Enter();
        const State got{ExploredCells(), Stage.players[1].money, World.result, CurStage,
                        Ui.debugInfoOn,  Ui.cornerSwitch,        World.viewX,  World.viewY};
        EXPECT_EQ(got, want) << phrase << " net " << net;
        // The line is said either way.
        EXPECT_EQ(History(), "kim> " + std::string(phrase) + "|") << phrase << " net " << net;
    }
}

// The phrase adds 5 but stops at the last stage of the current campaign, 13 or 20. Thus 8 gives
// 13, 9 would give 14 and is held at 13, and 16 would give 21 and is held at 20.
TEST_F(Chat, TheStagePhraseSkipsAheadWithinTheCampaign) {
    struct Case {
        int stage, want;
    };
    for (auto [stage, want] : std::to_array<Case>({
             {0, 5},
             {8, 13},
             {9, 13},  // past the first campaign's end
             {13, 13},
             {14, 19},
             {15, 20},
             {16, 20},
             {20, 20},
         })) {
        CurStage = stage;
        // Each pass leaves the result at 1, so without this a later case would pass even if the
        // phrase no longer set it.
        World.result = 0;
        Type("Keep our harbour9.");
        Enter();
        EXPECT_EQ(CurStage, want) << stage;
        EXPECT_EQ(World.result, 1) << stage;
    }
}

TEST_F(Chat, TheCornerSwitchJumpsTheViewOnlyWhenItTurnsOn) {
    World.viewX = 7;
    World.viewY = 5;
    Type("elk");
    Enter();
    EXPECT_EQ(Ui.cornerSwitch, 1);
    EXPECT_EQ(World.viewX, 0);
    EXPECT_EQ(World.viewY, 0);
    // Moved off the corner again: otherwise a second jump, when the switch turns off, would go
    // unnoticed.
    World.viewX = 3;
    World.viewY = 4;
    Type("elk");
    Enter();
    EXPECT_EQ(Ui.cornerSwitch, 0);
    EXPECT_EQ(World.viewX, 3);
    EXPECT_EQ(World.viewY, 4);
}

TEST_F(Chat, ClearingEmptiesTheLineButKeepsTheCursor) {
    EXPECT_EQ(Shown(), "_");
    EXPECT_EQ(ChatLineState{}.text[0], '_');  // a fresh line shows the cursor too
    Type("ab" + Han);
    ASSERT_EQ(Shown(), "ab" + Han + "_");
    ClearChat();
    EXPECT_EQ(Shown(), "_");
    EXPECT_EQ(ChatLine.length, 0);
    EXPECT_EQ(ChatLine.highCount, 0);
    ExpectFlagsMatchText();
    // Starts at 1 because byte 0 holds the cursor. Everything behind it must be zero, with no rest
    // of the earlier text.
    for (size_t i = 1; i < ChatLine.text.size(); ++i) ASSERT_EQ(ChatLine.text[i], '\0') << i;
}

TEST_F(Chat, TheInputMethodFollowsTheChatLine) {
    // Switched on, off and on again, because text input may already be on when the test starts,
    // and then the first check alone would prove little.
    SetImeNative(1);
    EXPECT_TRUE(os::TextInputOn());
    SetImeNative(0);
    EXPECT_FALSE(os::TextInputOn());
    SetImeNative(1);
    EXPECT_TRUE(os::TextInputOn());
}

// What is sent is the line without the "kim> " that the local history puts in front.
TEST_F(Chat, ANetworkGameSendsTheBareLineToEveryPeer) {
    testing_support::FakeHub hub;
    BeginMulti(hub.Join("kim"));
    std::unique_ptr<os::NetSession> peer = hub.Join("lee");
    NetGame = 1;
    Type("hi " + Han);
    Enter();
    std::optional<os::SessionMessage> m = peer->Receive();
    while (m && m->sender == 0) m = peer->Receive();  // the session's own notices
    ASSERT_TRUE(m);
    // The length 11 is given because the literal has zeros inside and would otherwise end at the
    // first: 8 leading bytes plus the 3 of "hi ". The closing zero of the text travels too, so it
    // is added by hand.
    const std::string want = std::string("\x06\0\0\0\x06\0\0\0hi ", 11) + Han + std::string(1, '\0');
    EXPECT_EQ(std::string(m->bytes.begin(), m->bytes.end()), want);
    // The session is closed while the hub, a local of this test, still exists.
    CloseMulti();
    ResetNetState();
}

// A guest knows its slot only once a set-up from the host seats it; until
// then its own lines must still show under the name its peers show them by,
// not under the login name or the name of whoever holds the slot it had.
TEST_F(Chat, AGuestShowsItsOwnLineUnderItsSessionNameSeatedOrNot) {
    // The host joins first as "kim", and this machine joins as Han + Geul. In the first two cases
    // ownSlot is still 0, which the second set-up gives to the host, so a plain lookup by slot
    // would show "kim".
    testing_support::FakeHub hub;
    std::unique_ptr<os::NetSession> host = hub.Join("kim");
    BeginMulti(hub.Join(Han + Geul));
    NetGame = 1;
    const int32_t own = Net.MultiSession.ownId;
    struct Case {
        const char* name;
        std::array<int32_t, 2> seated;  // the ids of slots 0 and 1
        int ownSlot;
        std::string want;
    };
    for (const auto& [name, seated, ownSlot, want] : std::to_array<Case>({
             {"no set-up yet", {0, 0}, 0, Han + Geul + "> hi"},
             {"a set-up seating the host only", {host->OwnId(), 0}, 0, Han + Geul + "> hi"},
             {"seated", {host->OwnId(), own}, 1, Han + Geul + "> hi"},
         })) {
        ClearChatHistory();
        GameSetup.dpid[0] = seated[0];
        GameSetup.dpid[1] = seated[1];
        // Runs after the ids are stored, so that the names it reads belong to this case's seating
        // and not to the previous one.
        ReadSessionNames();
        WorldRecord.ownSlot = ownSlot;
        Type("hi");
        Enter();
        EXPECT_EQ(History(), want + "|") << name;
    }
    CloseMulti();
    ResetNetState();
}

}  // namespace

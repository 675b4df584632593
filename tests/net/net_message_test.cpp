/*
 * Checks the tests a network message must pass before its content is used. Framing comes first and
 * looks only at type, length and, for chat, the text's count and closing zero. The validators then
 * judge the fields of a set-up, command or request, and return nullptr for a good record or the
 * name of the bad field. Most tests start from a valid record and spoil one thing at a time, so
 * the reported reason can be pinned to it. System messages and the cutting of CP949 text are
 * covered at the end.
 */
#include "net/net_message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "net/cp949_text.h"
#include "world/record/map_size.h"

namespace {

// Only the type is filled in and the rest is zero. The copy is held to the buffer's size because
// some tests ask for three bytes, fewer than the type itself takes.
std::vector<uint8_t> MessageOf(int32_t type, size_t size) {
    std::vector<uint8_t> m(size, 0);
    std::memcpy(m.data(), &type, std::min<size_t>(4, size));
    return m;
}

// The count n is written as given and not derived from the text, so a test can make it lie. An
// honest count is the text's length plus one for the closing zero.
std::vector<uint8_t> Chat(std::string_view text, int32_t n) {
    std::vector<uint8_t> m(NetChatHead + text.size() + 1, 0);
    const int32_t type = NET_CHAT;
    std::memcpy(m.data(), &type, 4);
    std::memcpy(m.data() + 4, &n, 4);
    std::memcpy(m.data() + NetChatHead, text.data(), text.size());
    return m;
}

TEST(NetFraming, EveryTypeTakesExactlyItsSizeAndNotOneByteMoreOrLess) {
    struct Case {
        int32_t type;
        size_t size;
    };
    for (auto [type, size] : std::to_array<Case>({{NET_FRAME, 12},
                                                  {NET_START, 4},
                                                  {NET_SETUP, 152},
                                                  {NET_COMMAND, 64},
                                                  {NET_REQUEST, 16},
                                                  {NET_GAME_RUNNING, 4},
                                                  {NET_FRAME_AGAIN, 12},
                                                  {NET_COMMAND_AGAIN, 64}})) {
        EXPECT_EQ(NetMessageSize(type), size) << type;
        EXPECT_EQ(CheckNetFraming(MessageOf(type, size)).drop, NetDrop::None) << type;
        // Being too short for any message is reported ahead of a wrong size. NET_START is 4 bytes,
        // so 3 gives TooShort, while NET_FRAME cut from 12 to 11 gives WrongSize.
        const NetDrop shortDrop = size - 1 < NetMessageMin ? NetDrop::TooShort : NetDrop::WrongSize;
        EXPECT_EQ(CheckNetFraming(MessageOf(type, size - 1)).drop, shortDrop) << type;
        EXPECT_EQ(CheckNetFraming(MessageOf(type, size + 1)).drop, NetDrop::WrongSize) << type;
    }
}

TEST(NetFraming, ChatCountsItsTextAndZeroAndMustEndInTheZero) {
    EXPECT_EQ(CheckNetFraming(Chat("hi", 3)).drop, NetDrop::None);
    EXPECT_EQ(CheckNetFraming(Chat("", 1)).drop, NetDrop::None);
    EXPECT_EQ(CheckNetFraming(Chat("hi", 2)).drop, NetDrop::WrongSize);  // one byte short of its own count
    EXPECT_EQ(CheckNetFraming(Chat("hi", 4)).drop, NetDrop::WrongSize);  // one byte long
    std::vector<uint8_t> open = Chat("hi", 3);
    // Length and count still agree here, so only the missing zero at the end can cause the
    // refusal.
    open.back() = 'x';
    EXPECT_EQ(CheckNetFraming(open).drop, NetDrop::WrongSize);
    // This is a chat head alone with a count of 0; even an empty text needs its zero byte and a
    // count of 1.
    EXPECT_EQ(CheckNetFraming(MessageOf(NET_CHAT, 8)).drop, NetDrop::WrongSize);
    EXPECT_EQ(NetChatText(Chat("hello", 6)), "hello");
}

TEST(NetFraming, RefusesWhatIsNotOneOfOurMessages) {
    EXPECT_EQ(CheckNetFraming(MessageOf(NET_START, 3)).drop, NetDrop::TooShort);
    EXPECT_EQ(CheckNetFraming({}).drop, NetDrop::TooShort);
    // The length limit is checked before the chat count: this message's count of 0 is wrong as
    // well, yet TooLong is the answer.
    EXPECT_EQ(CheckNetFraming(MessageOf(NET_CHAT, 337)).drop, NetDrop::TooLong);
    EXPECT_EQ(CheckNetFraming(Chat(std::string(327, 'a'), 328)).drop, NetDrop::None);  // 336 bytes
    // Twelve bytes is a valid size for NET_FRAME, so the type alone is at fault.
    for (int32_t type : {0, 10, -1, 0x101})
        EXPECT_EQ(CheckNetFraming(MessageOf(type, 12)).drop, NetDrop::UnknownType) << type;
}

GameSetupRecord GoodSetup() {
    GameSetupRecord s{};
    s.messageType = NET_SETUP;
    s.dpid[0] = 4;
    s.dpid[3] = 9;
    // Nations alternate between 0 and 1, and the seven slots get the colours 7 down to 1, each
    // once. Later tests count on slot 0 holding colour 7.
    for (int i = 0; i < SetupSlotCount; ++i) s.seats[i] = {static_cast<int16_t>(i % 2), static_cast<int16_t>(7 - i)};
    s.startPoint[0] = 2;
    s.startPoint[3] = 1;
    std::strcpy(s.mapFile, "island.stg");
    std::strcpy(s.mapText, "Island 64X64");
    // The human count has to equal the number of nonzero dpid entries, here slots 0 and 3. With
    // five computer players all seven slots are used.
    s.humanCount = 2;
    s.comCount = 5;
    return s;
}

TEST(SetupValidation, RefusesTheWholeRecordForAnyBadField) {
    ASSERT_EQ(CheckGameSetup(GoodSetup()), nullptr);
    struct Case {
        const char* what;
        std::function<void(GameSetupRecord&)> spoil;
    };
    // Several cases clash with another field instead of leaving a range: dpid 4 is already in slot
    // 0, three humans do not match two ids, and six computer players beside two humans exceed
    // seven slots. The memset cases leave a text without its closing zero. A map name must be a
    // bare file name with something before its .stg ending.
    const std::vector<Case> cases = {
        {"dpid", [](GameSetupRecord& s) { s.dpid[5] = 4; }},
        {"nation", [](GameSetupRecord& s) { s.seats[2].nation = 2; }},
        {"colour", [](GameSetupRecord& s) { s.seats[2].colour = s.seats[1].colour; }},
        {"colour", [](GameSetupRecord& s) { s.seats[6].colour = 0; }},
        {"colour", [](GameSetupRecord& s) { s.seats[6].colour = 8; }},
        {"startPoint", [](GameSetupRecord& s) { s.startPoint[4] = 8; }},
        {"mapFile", [](GameSetupRecord& s) { std::memset(s.mapFile, 'a', sizeof s.mapFile); }},
        {"mapText", [](GameSetupRecord& s) { std::memset(s.mapText, 'a', sizeof s.mapText); }},
        {"mapFile", [](GameSetupRecord& s) { std::strcpy(s.mapFile, "..\\x.stg"); }},
        {"mapFile", [](GameSetupRecord& s) { std::strcpy(s.mapFile, "a/b.stg"); }},
        {"mapFile", [](GameSetupRecord& s) { std::strcpy(s.mapFile, "island.exe"); }},
        {"mapFile", [](GameSetupRecord& s) { std::strcpy(s.mapFile, ".stg"); }},
        {"moneyLevel", [](GameSetupRecord& s) { s.moneyLevel = 3; }},
        {"comAllied", [](GameSetupRecord& s) { s.comAllied = 2; }},
        {"humanCount", [](GameSetupRecord& s) { s.humanCount = 3; }},
        {"humanCount", [](GameSetupRecord& s) { s.dpid[0] = s.dpid[3] = 0, s.humanCount = 0; }},
        {"comCount", [](GameSetupRecord& s) { s.comCount = 6; }},
        {"comCount", [](GameSetupRecord& s) { s.comCount = -1; }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the earlier faults out, so the name returned belongs to
        // this one.
        GameSetupRecord s = GoodSetup();
        c.spoil(s);
        const char* why = CheckGameSetup(s);
        ASSERT_NE(why, nullptr) << c.what;
        EXPECT_STREQ(why, c.what);
    }
    // The map file's ending is matched without regard to case.
    GameSetupRecord upper = GoodSetup();
    std::strcpy(upper.mapFile, "ISLAND.STG");
    EXPECT_EQ(CheckGameSetup(upper), nullptr);
}

// Cells are checked against the global MapHeader, so each test gets a map of 40 by 30 and the
// former header is put back afterwards.
class CommandValidation : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = MapHeader;
        MapHeader = {};
        MapHeader.width = 40;
        MapHeader.height = 30;
    }
    void TearDown() override { MapHeader = saved_; }

    static NetCommandMessage Good() {
        NetCommandMessage m{NET_COMMAND, 100, NetCommandPayload, {}};
        // The values sit at the edges of what is allowed: ids 1 and 599, and cell 39, 29 as the
        // last one of the map. The record's frame, 113, is the message's frame 100 plus 13.
        m.record = CommandRecord{113, 4, 39, 29, 2, {1, 599}};
        return m;
    }
    TerrainHeader saved_{};
};

TEST_F(CommandValidation, TakesOnlyRecordsAnHonestPeerCanSend) {
    ASSERT_EQ(CheckNetCommand(Good()), nullptr);
    struct Case {
        const char* what;
        std::function<void(NetCommandMessage&)> spoil;
    };
    // Many of these lie one step outside the limits: frame 112 instead of 113, id 600 or 0, column
    // 40 on a map 40 wide. With code 6 the x field is an object id, so a 0 there is reported as x
    // and not as cell.
    const std::vector<Case> cases = {
        {"payloadSize", [](NetCommandMessage& m) { m.payloadSize = 51; }},
        {"count", [](NetCommandMessage& m) { m.record.count = 21; }},
        {"count", [](NetCommandMessage& m) { m.record.count = -1; }},
        {"code", [](NetCommandMessage& m) { m.record.code = 0; }},
        {"code", [](NetCommandMessage& m) { m.record.code = 77; }},
        {"frame", [](NetCommandMessage& m) { m.record.frame = 112; }},
        {"frame", [](NetCommandMessage& m) { m.record.frame = 0; }},
        {"ids", [](NetCommandMessage& m) { m.record.ids[1] = 600; }},
        {"ids", [](NetCommandMessage& m) { m.record.ids[0] = 0; }},
        {"cell", [](NetCommandMessage& m) { m.record.x = 40; }},
        {"cell", [](NetCommandMessage& m) { m.record.y = -1; }},
        {"x", [](NetCommandMessage& m) { m.record.code = 6, m.record.x = 0; }},
    };
    for (const Case& c : cases) {
        NetCommandMessage m = Good();
        c.spoil(m);
        const char* why = CheckNetCommand(m);
        ASSERT_NE(why, nullptr) << c.what;
        EXPECT_STREQ(why, c.what);
    }
    NetCommandMessage target = Good();
    target.record.code = 6;  // attack an object: x is its id, off any map
    target.record.x = 450;
    EXPECT_EQ(CheckNetCommand(target), nullptr);
    NetCommandMessage past = Good();
    past.record.count = 1;
    past.record.ids[1] = 9999;  // beyond the count: never read
    EXPECT_EQ(CheckNetCommand(past), nullptr);
}

TEST(RequestValidation, AGuestAsksOnlyAboutItsOwnSlotForValuesThatFit) {
    GameSetupRecord setup = GoodSetup();  // players in slots 0 and 3
    struct Case {
        int32_t request, slot, value;
        int sender;
        bool good;
    };
    // The sender is given as its slot, or -1 for none. Colour 7 is granted although slot 0 holds
    // it, so a taken colour is no reason to refuse. For an alliance the value is the other
    // player's slot: 0 is occupied, 5 is empty and 7 lies past the last slot, 6.
    for (auto [request, slot, value, sender, good] : std::to_array<Case>({
             {REQ_NATION, 3, 1, 3, true},
             {REQ_NATION, 3, 2, 3, false},
             {REQ_NATION, 0, 1, 3, false},  // somebody else's slot
             {REQ_COLOR, 3, 7, 3, true},
             {REQ_COLOR, 3, 0, 3, false},
             {REQ_COLOR, 3, 8, 3, false},
             {REQ_ALLY, 3, 0, 3, true},
             {REQ_ALLY, 3, 3, 3, false},  // with itself
             {REQ_ALLY, 3, 5, 3, false},  // with nobody
             {REQ_ALLY, 3, 7, 3, false},
             {4, 3, 0, 3, false},
             {REQ_NATION, 3, 1, -1, false},  // the sender holds no slot
         })) {
        const NetRequestMessage m{NET_REQUEST, request, slot, value};
        EXPECT_EQ(CheckNetRequest(m, sender, setup) == nullptr, good) << request << " " << slot << " " << value;
    }
}

TEST(SystemMessages, NameAPlayerExceptTheLossOfTheSession) {
    // The type goes into bytes 0 to 3 and the player into bytes 8 to 11; the four between them
    // stay zero.
    auto make = [](int32_t type, int32_t player) {
        std::vector<uint8_t> m(12, 0);
        std::memcpy(m.data(), &type, 4);
        std::memcpy(m.data() + 8, &player, 4);
        return m;
    };
    EXPECT_EQ(ParseSystemMessage(make(DPSYS_CREATEPLAYERORGROUP, 5))->player, 5);
    // Player 0 is accepted for this type alone among those tried, since a lost session concerns no
    // single player; the same 0 in a destroy message makes the parse fail.
    EXPECT_EQ(ParseSystemMessage(make(DPSYS_SESSIONLOST, 0))->type, DPSYS_SESSIONLOST);
    EXPECT_FALSE(ParseSystemMessage(make(DPSYS_DESTROYPLAYERORGROUP, 0)));
    EXPECT_FALSE(ParseSystemMessage(make(77, 5)));
    // A thirteenth byte is enough for a refusal, so the length must match exactly.
    std::vector<uint8_t> longer = make(DPSYS_HOST, 2);
    longer.push_back(0);
    EXPECT_FALSE(ParseSystemMessage(longer));
}

TEST(Cp949Text, CutsAndStepsBackWholeCharactersEvenWithLetterTrailBytes) {
    // 0xB0 0xA1 is a syllable; 0x81 0x41 is one whose trail byte is "A".
    const std::string text = "a\xB0\xA1\x81\x41z";
    struct Case {
        size_t limit, want;
    };
    for (auto [limit, want] : std::to_array<Case>({{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 5}, {6, 6}, {9, 6}}))
        EXPECT_EQ(Cp949Cut(text, limit), want) << limit;
    EXPECT_EQ(Cp949LastCharStart(text), 5u);
    EXPECT_EQ(Cp949LastCharStart(text.substr(0, 5)), 3u);  // the trail "A" belongs to 0x81
    // Here the same byte 0x41 is a letter of its own. Only the bytes before it tell the two cases
    // apart, so looking at the last byte alone is not enough.
    EXPECT_EQ(Cp949LastCharStart("\x41\x41"), 1u);
    EXPECT_EQ(Cp949LastCharStart(""), 0u);
}

}  // namespace

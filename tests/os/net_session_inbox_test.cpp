// The session's inbox: players taken in turn, each its own share, reports
// after what their player sent, the session's end last of all.
#include "os/net_session_inbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// What the inbox gives out, as "sender:text" or "sender:report".
std::vector<std::string> TakeAll(os::SessionInbox& inbox, uint64_t now = 0) {
    std::vector<std::string> out;
    // An empty Take ends the loop. It means that nothing is due at `now`, not that the inbox is
    // empty, so a later call may give more.
    while (auto m = inbox.Take(now))
        out.push_back(std::to_string(m->sender) + ":" +
                      (m->sender == 0 ? "report" : std::string(m->bytes.begin(), m->bytes.end())));
    return out;
}

// After one round players 3 and 5 have nothing left, so player 2 gets the turns that remain and a2
// and a3 follow each other.
TEST(SessionInbox, PlayersAreTakenInTurnEachInTheOrderItSent) {
    os::SessionInbox inbox(8, 0);
    for (const char* text : {"a1", "a2", "a3"}) inbox.PutData(2, Bytes(text), 0);
    inbox.PutData(3, Bytes("b1"), 0);
    inbox.PutData(5, Bytes("c1"), 0);
    EXPECT_EQ(TakeAll(inbox), (std::vector<std::string>{"2:a1", "3:b1", "5:c1", "2:a2", "2:a3"}));
}

// The first constructor argument is the share: with 3, a fourth message from player 2 is refused
// while player 3 still gets in. Taking one message of player 2 frees one place for it.
TEST(SessionInbox, OnePlayersShareFullLeavesTheOthersRoom) {
    os::SessionInbox inbox(3, 0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(inbox.PutData(2, Bytes("x"), 0));
    EXPECT_FALSE(inbox.PutData(2, Bytes("x"), 0));
    EXPECT_EQ(inbox.Waiting(2), 3u);
    EXPECT_TRUE(inbox.PutData(3, Bytes("y"), 0));
    // Reports take no share.
    inbox.PutReport(2, os::MakeSessionEvent(os::SessionEvent::PlayerLeft, 2), 0);
    inbox.Take(0);
    EXPECT_TRUE(inbox.PutData(2, Bytes("x"), 0));
}

// PutLast comes first here and its event still leaves last. Both reports have sender 0, so they
// print alike: the first is PlayerLeft, held back behind a2, the second SessionLost.
TEST(SessionInbox, AReportComesAfterWhatItsPlayerSentAndTheEndAfterEverything) {
    os::SessionInbox inbox(8, 0);
    inbox.PutLast(os::MakeSessionEvent(os::SessionEvent::SessionLost, 0));
    inbox.PutData(2, Bytes("a1"), 0);
    inbox.PutData(2, Bytes("a2"), 0);
    inbox.PutReport(2, os::MakeSessionEvent(os::SessionEvent::PlayerLeft, 2), 0);
    inbox.PutData(3, Bytes("b1"), 0);
    EXPECT_EQ(TakeAll(inbox), (std::vector<std::string>{"2:a1", "3:b1", "2:a2", "0:report", "0:report"}));
}

// The second argument is a hold time: what is put in at 1000 is all out by 1100. How many are out
// at 1050 is left open, so the two takes are joined and just the order is checked.
TEST(SessionInbox, HeldMessagesWaitAndNeverPassOneOfTheirSenderBeforeThem) {
    os::SessionInbox inbox(64, 100);
    for (int i = 0; i < 20; ++i) inbox.PutData(2, Bytes(std::to_string(i)), 1000);
    EXPECT_TRUE(TakeAll(inbox, 999).empty());
    std::vector<std::string> got = TakeAll(inbox, 1050);
    const std::vector<std::string> later = TakeAll(inbox, 1100);
    got.insert(got.end(), later.begin(), later.end());
    ASSERT_EQ(got.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(got[i], "2:" + std::to_string(i));
}

}  // namespace

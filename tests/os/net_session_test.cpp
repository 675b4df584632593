// Sessions over the loopback address only; each test has ports of its own,
// so the tests may run side by side, and no search is broadcast.
#include "os/net_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

os::SessionOptions Ports(uint16_t port) { return {.port = port, .broadcast = false}; }

struct Inbox {
    std::vector<os::SessionMessage> got;
    // Everything that arrives within the time, until `want` messages are in.
    void Collect(os::NetSession& s, size_t want, int ms = 4000) {
        const auto until = Clock::now() + std::chrono::milliseconds(ms);
        while (got.size() < want && Clock::now() < until) {
            if (auto m = s.Receive())
                got.push_back(std::move(*m));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    int32_t EventPlayer(size_t i) const {
        int32_t id = 0;
        std::memcpy(&id, got[i].bytes.data() + 8, 4);
        return id;
    }
    int32_t Type(size_t i) const {
        int32_t type = 0;
        std::memcpy(&type, got[i].bytes.data(), 4);
        return type;
    }
};

std::vector<uint8_t> Word(int32_t w) {
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &w, 4);
    return b;
}

os::SessionInfo Find(uint16_t port) {
    const std::vector<os::SessionInfo> found = os::SearchSessions("127.0.0.1", 1000, Ports(port));
    return found.empty() ? os::SessionInfo{} : found[0];
}

TEST(EnetSession, PlayersFindJoinAndHearEachOtherButNeverThemselves) {
    auto host = os::CreateSession("table", "hostname", Ports(29110));
    ASSERT_NE(host, nullptr);
    const os::SessionInfo info = Find(29110);
    ASSERT_EQ(info.name, "table");
    EXPECT_EQ(info.port, 29110);
    auto a = os::JoinSession(info, "anna");
    ASSERT_NE(a, nullptr);
    auto b = os::JoinSession(info, "bo");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(host->OwnId(), 1);
    EXPECT_EQ(a->OwnId(), 2);
    EXPECT_EQ(b->OwnId(), 3);
    EXPECT_TRUE(host->IsHost());
    EXPECT_FALSE(b->IsHost());
    EXPECT_EQ(b->HostId(), 1);

    Inbox h, ia;
    h.Collect(*host, 2);
    ASSERT_EQ(h.got.size(), 2u);
    EXPECT_EQ(h.got[0].sender, 0);
    EXPECT_EQ(h.Type(0), static_cast<int32_t>(os::SessionEvent::PlayerJoined));
    EXPECT_EQ(h.EventPlayer(0), 2);
    EXPECT_EQ(h.EventPlayer(1), 3);
    ia.Collect(*a, 1);  // the one who came after
    ASSERT_EQ(ia.got.size(), 1u);
    EXPECT_EQ(ia.EventPlayer(0), 3);
    EXPECT_EQ(b->PlayerName(2), "anna");
    EXPECT_EQ(a->PlayerName(1), "hostname");

    ASSERT_TRUE(b->Send(Word(77)));
    h.got.clear();
    ia.got.clear();
    h.Collect(*host, 1);
    ia.Collect(*a, 1);
    Inbox ib;
    ib.Collect(*b, 1, 300);
    ASSERT_EQ(h.got.size(), 1u);
    ASSERT_EQ(ia.got.size(), 1u);
    EXPECT_EQ(h.got[0].sender, 3);  // from the link, whatever the bytes say
    EXPECT_EQ(ia.got[0].sender, 3);
    EXPECT_EQ(h.got[0].bytes, Word(77));
    EXPECT_TRUE(ib.got.empty());
    const auto before = Clock::now();
    host->Close();
    host->Close();
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(1000));
}

TEST(EnetSession, ALeaversMessagesComeFirstAndTheLowestIdLeftBecomesHost) {
    auto host = os::CreateSession("s", "h", Ports(29120));
    ASSERT_NE(host, nullptr);
    const os::SessionInfo info = Find(29120);
    auto a = os::JoinSession(info, "a");
    auto b = os::JoinSession(info, "b");
    ASSERT_TRUE(a && b);
    Inbox ia, ib;
    ia.Collect(*a, 1);  // b joined
    for (int32_t w : {1, 2, 3}) host->Send(Word(w));
    host->Close();
    ia.got.clear();
    ia.Collect(*a, 5);
    ASSERT_EQ(ia.got.size(), 5u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ia.got[i].bytes, Word(i + 1));
    EXPECT_EQ(ia.Type(3), static_cast<int32_t>(os::SessionEvent::PlayerLeft));
    EXPECT_EQ(ia.EventPlayer(3), 1);
    EXPECT_EQ(ia.Type(4), static_cast<int32_t>(os::SessionEvent::BecameHost));
    EXPECT_TRUE(a->IsHost());
    ib.Collect(*b, 4);
    ASSERT_EQ(ib.got.size(), 4u);
    EXPECT_EQ(b->HostId(), 2);
    EXPECT_FALSE(b->IsHost());
}

TEST(EnetSession, AJoinerWithAnotherSessionsTokenIsRefused) {
    auto host = os::CreateSession("s", "h", Ports(29130));
    ASSERT_NE(host, nullptr);
    os::SessionInfo info = Find(29130);
    ASSERT_NE(info.token, 0u);
    info.token ^= 1;
    EXPECT_EQ(os::JoinSession(info, "x"), nullptr);
    EXPECT_TRUE(os::SearchSessions("127.0.0.1", 300, Ports(29140)).empty());  // nobody there
}

TEST(EnetSession, IdsAreNeverUsedAgain) {
    auto host = os::CreateSession("s", "h", Ports(29150));
    ASSERT_NE(host, nullptr);
    const os::SessionInfo info = Find(29150);
    auto a = os::JoinSession(info, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->OwnId(), 2);
    a->Close();
    Inbox h;
    h.Collect(*host, 2);
    auto b = os::JoinSession(info, "b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->OwnId(), 3);
    EXPECT_FALSE(a->Send(Word(1)));  // closed
}

}  // namespace

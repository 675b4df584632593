// Sessions over the loopback address only; each test has ports of its own,
// so the tests may run side by side, and no search is broadcast.
#include "os/net_session.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A host also answers searches on the port after its own, as 29751 beside 29750, so two tests need
// base ports at least two apart.
os::SessionOptions Ports(uint16_t port) { return {.port = port, .broadcast = false}; }

// Gathers what a session receives by polling it. Type and EventPlayer do not check the index or
// the length, so a test asserts the size of `got` before it reads an event.
struct Inbox {
    std::vector<os::SessionMessage> got;
    // Everything that arrives within the time, until `want` messages are in.
    void Collect(os::NetSession& s, size_t want, int ms = 4000) {
        // `want` counts what is already in `got`. After one join event, Collect with 2 waits for
        // one more message; clear `got` first to count from zero.
        const auto until = Clock::now() + std::chrono::milliseconds(ms);
        while (got.size() < want && Clock::now() < until) {
            if (auto m = s.Receive())
                got.push_back(std::move(*m));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    int32_t EventPlayer(size_t i) const {
        // An event holds its type in bytes 0 to 3 and the player's id in bytes 8 to 11. memcpy
        // reads them without asking for an aligned address.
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

// The bytes are in the machine's own order, which is enough here because both ends of the link run
// in one process.
std::vector<uint8_t> Word(int32_t w) {
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &w, 4);
    return b;
}

// A datagram of `size` bytes from a stranger, to a port on the loopback address.
void SendStray(uint16_t port, size_t size) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    std::vector<uint8_t> bytes(size);
    // Gives 7, 138, 13 and so on. As 131 is odd, 256 bytes in a row hold every byte value once,
    // and each run sends the same datagrams.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(fd, bytes.data(), size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    close(fd);
}

// The condition is tested before the clock, so it is tried at least once, and once more after the
// last sleep.
bool Within(int ms, const std::function<bool()>& done) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// When nothing answers, the caller gets a default SessionInfo, and the failure shows in its own
// checks of the name, the token or the joined session.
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
    // The host hears of both joins in the order they happened, so ids 2 and 3 can be checked by
    // position.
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
    // Silence can be shown only by waiting, so this call normally uses its whole 300 ms. The limit
    // is short to keep the test quick.
    ib.Collect(*b, 1, 300);
    ASSERT_EQ(h.got.size(), 1u);
    ASSERT_EQ(ia.got.size(), 1u);
    EXPECT_EQ(h.got[0].sender, 3);  // from the link, whatever the bytes say
    EXPECT_EQ(ia.got[0].sender, 3);
    EXPECT_EQ(h.got[0].bytes, Word(77));
    EXPECT_TRUE(ib.got.empty());
    // A second Close must do no harm, and the two together must end within a second even though
    // both guests are still linked.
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
    // The join of b is taken out first, so that the five messages counted below are the three
    // words, PlayerLeft and BecameHost.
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
    // Player b gets one message fewer than a: three words and PlayerLeft, but no BecameHost, since
    // the role goes to id 2.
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
    // Flipping the lowest bit gives a token that surely differs from the real one, while the rest
    // of the info still leads to the host.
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
    // Waits for the join and the leaving of a. The host then knows that id 2 is free, and the next
    // joiner must still get 3.
    h.Collect(*host, 2);
    auto b = os::JoinSession(info, "b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->OwnId(), 3);
    EXPECT_FALSE(a->Send(Word(1)));  // closed
}

// The largest size, 65507, is what an IPv4 datagram can carry: 65535 less 20 bytes of IP header
// and 8 of UDP header. Size 0 sends a datagram with no payload at all.
TEST(EnetSession, AStrangersDatagramsOfAnySizeChangeNothing) {
    auto host = os::CreateSession("s", "h", Ports(29750));
    ASSERT_NE(host, nullptr);
    auto a = os::JoinSession(Find(29750), "a");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->Port(), 0);
    Inbox h, ia;
    h.Collect(*host, 1);
    // Around what the transport takes at most, and the largest there is; at
    // the host's game and search ports and at the guest's.
    for (const size_t size : {0, 1, 4, 12, 1400, 4095, 4096, 4097, 5000, 9000, 65507})
        for (const uint16_t port : {uint16_t{29750}, uint16_t{29751}, a->Port()}) SendStray(port, size);
    // Gives the strays time to be handled before the real messages go out, so that harm done by
    // them shows in what follows.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(a->Send(Word(5)));
    ASSERT_TRUE(host->Send(Word(6)));
    h.Collect(*host, 2);
    ia.Collect(*a, 1);
    // Entry 0 is the join of a, collected before the strays, so the word sent afterwards must be
    // entry 1 with nothing in between.
    ASSERT_EQ(h.got.size(), 2u);
    EXPECT_EQ(h.got[1].sender, a->OwnId());
    EXPECT_EQ(h.got[1].bytes, Word(5));
    ASSERT_EQ(ia.got.size(), 1u);
    EXPECT_EQ(ia.got[0].bytes, Word(6));
    Inbox more;
    more.Collect(*host, 1, 300);
    EXPECT_TRUE(more.got.empty());  // no leaving, no lost session
}

TEST(EnetSession, TheHostKnowsOnceEveryPlayerIsLinkedWithEveryOther) {
    auto host = os::CreateSession("s", "h", Ports(29754));
    ASSERT_NE(host, nullptr);
    const os::SessionInfo info = Find(29754);
    auto a = os::JoinSession(info, "a");
    auto b = os::JoinSession(info, "b");
    ASSERT_TRUE(a && b);
    const std::vector<int32_t> all{1, a->OwnId(), b->OwnId()};
    // Asked again for up to three seconds, since the links between guests need not be known to the
    // host when the joins return. The same holds for the loss of b further down.
    EXPECT_TRUE(Within(3000, [&] { return host->MeshComplete(all); }));
    const std::vector<int32_t> withNobody{1, a->OwnId(), b->OwnId(), 9};
    EXPECT_FALSE(host->MeshComplete(withNobody));
    b->Close();
    EXPECT_TRUE(Within(3000, [&] { return !host->MeshComplete(all); }));
    const std::vector<int32_t> left{1, a->OwnId()};
    EXPECT_TRUE(host->MeshComplete(left));
}

TEST(EnetSession, APlayerLetGoIsReportedGoneAfterWhatItSentAndIsHeardNoMore) {
    auto host = os::CreateSession("s", "h", Ports(29758));
    ASSERT_NE(host, nullptr);
    auto a = os::JoinSession(Find(29758), "a");
    ASSERT_NE(a, nullptr);
    Inbox h, ia;
    h.Collect(*host, 1);
    for (int32_t w : {1, 2}) a->Send(Word(w));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // in the host's inbox
    host->DropPlayer(a->OwnId());
    h.got.clear();
    h.Collect(*host, 3);
    ASSERT_EQ(h.got.size(), 3u);
    EXPECT_EQ(h.got[0].bytes, Word(1));
    EXPECT_EQ(h.got[1].bytes, Word(2));
    EXPECT_EQ(h.Type(2), static_cast<int32_t>(os::SessionEvent::PlayerLeft));
    EXPECT_EQ(h.EventPlayer(2), a->OwnId());
    // The dropped player sees the host leave, as an event about id 1. Its next Send may give any
    // result; what counts is that the host hears nothing.
    ia.Collect(*a, 1);  // the host is gone for it too
    ASSERT_EQ(ia.got.size(), 1u);
    EXPECT_EQ(ia.EventPlayer(0), 1);
    a->Send(Word(3));
    Inbox more;
    more.Collect(*host, 1, 300);
    EXPECT_TRUE(more.got.empty());
}

TEST(EnetSession, APlayerSendingMoreThanTheGameTakesIsLetGo) {
    auto host = os::CreateSession("s", "h", Ports(29762));
    ASSERT_NE(host, nullptr);
    auto a = os::JoinSession(Find(29762), "a");
    ASSERT_NE(a, nullptr);
    Inbox h;
    h.Collect(*host, 1);
    // The host's game takes nothing meanwhile.
    constexpr int32_t Sent = 3000;
    // Nothing calls Receive on the host during the sends and the wait after them, so the words
    // pile up until the host lets the sender go.
    for (int32_t w = 0; w < Sent; ++w) a->Send(Word(w));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    h.got.clear();
    // Sent + 1 would be every word and the report. As fewer are expected, this call gathers for
    // its full second and does not stop early.
    h.Collect(*host, Sent + 1, 1000);
    ASSERT_GE(h.got.size(), 2u);
    ASSERT_LT(h.got.size(), static_cast<size_t>(Sent));
    // The last entry is the report; those before it must be 0, 1, 2 and so on without a gap. Words
    // may be lost at the end of the stream, but not from its middle.
    const size_t data = h.got.size() - 1;
    for (size_t i = 0; i < data; ++i) ASSERT_EQ(h.got[i].bytes, Word(static_cast<int32_t>(i))) << i;
    EXPECT_EQ(h.got.back().sender, 0);
    EXPECT_EQ(h.Type(data), static_cast<int32_t>(os::SessionEvent::PlayerLeft));
}

}  // namespace

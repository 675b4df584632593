// tovan_udp_spray: datagrams from a stranger, for the process tests. Sends
// one datagram of each size listed, of random bytes, to each port on the
// loopback address, then as many more of random sizes; prints how many went.
//   tovan_udp_spray --to P[,P...] --sizes N[,N...] [--random COUNT] [--seed S]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The largest payload of a UDP datagram over IPv4.
constexpr size_t LargestDatagram = 65507;

bool ReadList(const std::string& text, std::vector<long>& out, long low, long high) {
    std::stringstream list(text);
    for (std::string item; std::getline(list, item, ',');) {
        char* end = nullptr;
        const long v = std::strtol(item.c_str(), &end, 10);
        if (end == item.c_str() || *end != '\0' || v < low || v > high) return false;
        out.push_back(v);
    }
    return !out.empty();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> ports, sizes;
    long extra = 0;
    uint32_t seed = std::random_device{}();
    bool ok = argc % 2 == 1;
    for (int i = 1; ok && i + 1 < argc; i += 2) {
        const std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--to")
            ok = ReadList(value, ports, 1, 65535);
        else if (arg == "--sizes")
            ok = ReadList(value, sizes, 0, static_cast<long>(LargestDatagram));
        else if (arg == "--random")
            extra = std::atol(value.c_str());
        else if (arg == "--seed")
            seed = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else
            ok = false;
    }
    if (!ok || ports.empty() || (sizes.empty() && extra <= 0))
        return std::fputs("usage: tovan_udp_spray --to P[,P...] --sizes N[,N...] [--random COUNT] [--seed S]\n",
                          stderr),
               2;
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return std::perror("socket"), 1;
    const int big = 1 << 20;
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> anySize(0, LargestDatagram);
    for (long i = 0; i < extra; ++i) sizes.push_back(static_cast<long>(anySize(random)));
    std::vector<uint8_t> bytes(LargestDatagram);
    long sent = 0;
    for (const long size : sizes) {
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        for (const long port : ports) {
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(static_cast<uint16_t>(port));
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (sendto(fd, bytes.data(), static_cast<size_t>(size), 0, reinterpret_cast<const sockaddr*>(&to),
                       sizeof to) == size)
                ++sent;
            // A moment between datagrams, so that the receiver's buffer
            // never overflows and each one reaches it.
            usleep(200);
        }
    }
    close(fd);
    std::printf("sprayed %ld datagrams\n", sent);
    return 0;
}

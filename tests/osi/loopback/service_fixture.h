// Shared pieces of the tests that start real provider processes on the
// service port range.
#pragma once

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "coservice.h"
#include "wire.h"

// A service whose socket the test can look at.
class TestService : public OsiService
{
public:
    int socketFd() const { return sock; }
    pid_t provider() const { return providerPid; }
    // Takes over a connected socket as if open had made it.
    void adopt(int fd)
    {
        sock = fd;
        connected = true;
    }
    using OsiService::sendLength;
    // The token connectService checks peers against (as during open).
    void setToken(const std::string& text) { std::snprintf(token, sizeof token, "%s", text.c_str()); }

    // The port of the peer the service is connected to, or 0.
    uint16_t peerPort() const
    {
        sockaddr_in peer = {};
        socklen_t size = sizeof peer;
        if (::getpeername(sock, reinterpret_cast<sockaddr*>(&peer), &size) != 0)
            return 0;
        return ntohs(peer.sin_port);
    }
    std::string peerHost() const
    {
        sockaddr_in peer = {};
        socklen_t size = sizeof peer;
        char text[INET_ADDRSTRLEN] = "";
        if (::getpeername(sock, reinterpret_cast<sockaddr*>(&peer), &size) == 0)
            ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
        return text;
    }
};

// A listener that copies every message it is handed.
struct Inbox
{
    struct Message
    {
        int id;
        std::string data;
    };

    std::vector<Message> messages;
    std::function<void(const OsiServiceMessage&)> onMessage;
    OsiCallbackInstance listener{&Inbox::take, this};

    static bool take(void* self, void* message)
    {
        Inbox* inbox = static_cast<Inbox*>(self);
        const OsiServiceMessage* m = static_cast<const OsiServiceMessage*>(message);
        inbox->messages.push_back({m->id, std::string(m->data, static_cast<size_t>(m->length))});
        if (inbox->onMessage)
            inbox->onMessage(*m);
        return false;
    }
};

// Calls processNotifications until done() holds; false if it never does
// within a generous bound (a failure, not a timing check).
inline bool pumpUntil(OsiService& service, const std::function<bool()>& done)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        service.processNotifications();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline bool canBind(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// The port that the next open will give its provider: the first that can
// be bound from OsiService::NextPort upward.
inline uint16_t nextServicePort()
{
    uint16_t port = OsiService::NextPort;
    for (int i = 0; i < 100; ++i, ++port) {
        if (canBind(port))
            return port;
    }
    return 0;
}

// Test programs elsewhere on the machine may open services at the same
// time, each probing from 27015 upward; a probed port is free again until
// the provider binds it, so two processes could pick the same one. Each
// test process therefore starts its probes at its own place in the range.
inline uint16_t spreadPortBase()
{
    return static_cast<uint16_t>(OsiService::kFirstPort + (::getpid() % 280) * 20);
}

// Every test ends with no child process left, reaped or running.
class ServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { OsiService::NextPort = spreadPortBase(); }
    void TearDown() override
    {
        errno = 0;
        const pid_t left = ::waitpid(-1, nullptr, WNOHANG);
        EXPECT_EQ(-1, left) << "a child process was left behind";
        EXPECT_EQ(ECHILD, errno);
    }
};

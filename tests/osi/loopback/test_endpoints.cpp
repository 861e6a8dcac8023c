// Service and provider operations that need neither a provider process nor
// the service port range.

#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "service_fixture.h"

namespace {

using ::testing::HasSubstr;

// The token variable belongs to the process environment, which outlives a single test. Clearing it
// on both sides keeps a token set by one test from deciding the outcome of another.
class ProviderArgumentsTest : public ::testing::Test
{
protected:
    void SetUp() override { ::unsetenv(OsiService::kTokenVariable); }
    void TearDown() override { ::unsetenv(OsiService::kTokenVariable); }
};

TEST_F(ProviderArgumentsTest, FewerThanThreeArgumentsStayUnconnected)
{
    const char* argv[] = {"provider", "127.0.0.1", nullptr};
    ::testing::internal::CaptureStdout();
    // With a count of 2 there is a host but no port argument. The constructor leaves the provider
    // unconnected and prints nothing, and close then has nothing to end and returns 0.
    OsiServiceProvider provider(2, argv, false);
    EXPECT_FALSE(provider.isConnected());
    EXPECT_EQ(0, provider.close());
    EXPECT_FALSE(provider.isConnected());
    EXPECT_EQ("", ::testing::internal::GetCapturedStdout());

    // The count has to be looked at before argv is, since argv is null here.
    OsiServiceProvider none(0, nullptr, false);
    EXPECT_FALSE(none.isConnected());
}

TEST_F(ProviderArgumentsTest, NullTextsFailSilently)
{
    ::testing::internal::CaptureStdout();
    // Either text may be null, the host in the constructor or the port in open. Both fail without
    // output, unlike a bad port text, which prints a message.
    OsiServiceProvider provider(nullptr, "27015", false);
    EXPECT_FALSE(provider.isConnected());
    EXPECT_FALSE(provider.open("127.0.0.1", nullptr, false));
    EXPECT_EQ("", ::testing::internal::GetCapturedStdout());
}

TEST_F(ProviderArgumentsTest, PortTextOutsideTheRangeIsRefused)
{
    // A valid token, so that only the port decides.
    ::setenv(OsiService::kTokenVariable, std::string(OsiService::kTokenLength, 'a').c_str(), 1);
    // The values 0 and 65536 lie just outside the range 1 to 65535. "12a", " 80" and "+80" are
    // texts that strtol would read a number from, so the whole text has to be digits. The last one
    // exceeds even 64 bits, so an overflow must not wrap round into a valid port.
    for (const char* port : {"0", "65536", "70000", "-1", "", "12a", " 80", "+80", "99999999999999999999"}) {
        ::testing::internal::CaptureStdout();
        OsiServiceProvider provider("127.0.0.1", port, false);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_FALSE(provider.isConnected()) << "port text '" << port << "'";
        EXPECT_THAT(out, HasSubstr("Invalid port")) << "port text '" << port << "'";
        // The refusal has to come before the provider announces that it is waiting.
        EXPECT_THAT(out, ::testing::Not(HasSubstr("Waiting for provider")));
    }
}

TEST_F(ProviderArgumentsTest, MissingOrMalformedTokenIsRefusedBeforeListening)
{
    // A null entry stands for an unset variable, as setenv must not be given null. The cast is
    // needed because the list's element type cannot be deduced from nullptr mixed with string
    // literals. The last token has 64 characters, as many as the one StrangerTest uses, but its
    // first six are capitals.
    for (const char* token : {static_cast<const char*>(nullptr), "", "short",
                              "ABCDEF0123456789abcdef0123456789abcdef0123456789abcdef0123456789"}) {
        if (token)
            ::setenv(OsiService::kTokenVariable, token, 1);
        else
            ::unsetenv(OsiService::kTokenVariable);
        ::testing::internal::CaptureStdout();
        // The port text is valid, so that only the token can cause the refusal.
        OsiServiceProvider provider("127.0.0.1", "9", false);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_FALSE(provider.isConnected());
        EXPECT_THAT(out, HasSubstr("No service token"));
        EXPECT_THAT(out, ::testing::Not(HasSubstr("Waiting for provider")));
    }
}

TEST(ServiceEndpointTest, ConnectServiceGivesUpAfterItsTries)
{
    // A bound port that nobody listens on refuses every connection.
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    // The socket stays open during the tries, which keeps the port reserved. Otherwise another
    // process could take it and start listening there.
    ASSERT_GE(holder, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, ::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address));
    socklen_t size = sizeof address;
    // The bind above asked for port 0, which lets the system pick a free one. This call reads the
    // chosen port back into address for connectService.
    ASSERT_EQ(0, ::getsockname(holder, reinterpret_cast<sockaddr*>(&address), &size));

    OsiService service;
    EXPECT_FALSE(service.connectService(address, 10, 3));
    // With no tries allowed the answer is also false, not a success by default.
    EXPECT_FALSE(service.connectService(address, 10, 0));
    EXPECT_FALSE(service.isConnected());
    EXPECT_FALSE(service.close(0));
    ::close(holder);
}

TEST(ServiceEndpointTest, UnconnectedServiceDoesNothing)
{
    // Each call must cope with there being no socket. The close must return false although it is
    // given a nonzero argument, and a copy of an unconnected service is unconnected too.
    OsiService service;
    EXPECT_FALSE(service.open(nullptr, false));
    service.processNotifications();
    EXPECT_FALSE(service.close(5000));
    OsiService copy(service);
    EXPECT_FALSE(copy.isConnected());
}

TEST(ServiceEndpointTest, FindPortRefusesBadAddressesWithoutProbing)
{
    // NextPort is shared by all services of the process. If it is unchanged afterwards, the bad
    // addresses were turned down before the search could move it.
    const uint16_t before = OsiService::NextPort;
    EXPECT_EQ(OsiService::kNoPort, OsiService::findPort(nullptr));
    EXPECT_EQ(OsiService::kNoPort, OsiService::findPort("not an address"));
    EXPECT_EQ(before, OsiService::NextPort);
}

// A listener that is not the provider: it holds the port the host connects
// to and answers with whatever it likes.
class StrangerTest : public ::testing::Test
{
protected:
    // Listening starts before any test connects, so the system completes connections through the
    // backlog even while nobody has called accept. The token is set directly because these tests
    // call connectService without going through open.
    void SetUp() override
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(listener, 0);
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(0, ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address));
        socklen_t size = sizeof address;
        ASSERT_EQ(0, ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size));
        ASSERT_EQ(0, ::listen(listener, 8));
        service.setToken(token);
    }
    void TearDown() override { ::close(listener); }

    // Accepts up to count connections, sends offer on each, and records what
    // the host sends back until it hangs up or goes quiet.
    std::thread serve(int count, std::string offer, std::vector<std::string>& answers)
    {
        // The thread writes to answers by reference and uses the fixture through this. The caller
        // must therefore join it before reading answers and before the test ends; count and offer
        // are copies.
        return std::thread([this, count, offer, &answers] {
            for (int i = 0; i < count; ++i) {
                pollfd p = {listener, POLLIN, 0};
                // The ten second bound keeps a host that never connects from blocking the join for
                // good. The thread then returns early, and the caller notices because answers has
                // fewer than count entries.
                if (::poll(&p, 1, 10000) <= 0)
                    return;
                const int client = ::accept(listener, nullptr, nullptr);
                ::send(client, offer.data(), offer.size(), MSG_NOSIGNAL);
                std::string answer;
                pollfd c = {client, POLLIN, 0};
                char chunk[256];
                // The loop ends on end of stream, on an error, or after one second without data.
                // An entry is added in each case, so an empty string means that the host connected
                // but sent nothing.
                while (::poll(&c, 1, 1000) > 0) {
                    const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
                    if (n <= 0)
                        break;
                    answer.append(chunk, static_cast<size_t>(n));
                }
                answers.push_back(answer);
                ::close(client);
            }
        });
    }

    // The two halves use different digits so that a test can tell which one crossed the
    // connection. The provider proves itself with the first half, and the host answers with the
    // second.
    const std::string token = std::string(32, '1') + std::string(32, '2');
    int listener = -1;
    sockaddr_in address = {};
    TestService service;
};

TEST_F(StrangerTest, HostRevealsNothingToAListenerWithoutTheToken)
{
    std::vector<std::string> answers;
    // The stranger offers the host's own half, which must not count as proof. It serves two
    // connections because the host is allowed two tries.
    std::thread stranger = serve(2, std::string(32, '2'), answers);
    EXPECT_FALSE(service.connectService(address, 10, 2));
    stranger.join();
    ASSERT_EQ(2u, answers.size());
    EXPECT_EQ("", answers[0]);
    EXPECT_EQ("", answers[1]);
    EXPECT_FALSE(service.isConnected());
}

TEST_F(StrangerTest, HostAnswersAProvenProviderWithTheOtherHalf)
{
    std::vector<std::string> answers;
    std::thread provider = serve(1, token.substr(0, 32), answers);
    const bool connected = service.connectService(address, 10, 1);
    const int fd = service.socketFd();
    // Ending the connection lets the serving thread see end of stream at once, instead of waiting
    // out its quiet second.
    if (connected)
        ::shutdown(fd, SHUT_RDWR);
    // The join comes before the assertions, because a failed ASSERT returns from the test and
    // destroying a thread that was not joined terminates the program.
    provider.join();
    ASSERT_TRUE(connected);
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(token.substr(32), answers[0]);
    ::close(fd);
}

// A provider that has stopped reading: the service's send buffer and the
// socket fill up, and close must still come back.
TEST_F(StrangerTest, CloseReturnsWhenThePeerHasStoppedReading)
{
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    // This blocking connect and the accept after it can share one thread because the listen
    // backlog completes the connection.
    ASSERT_EQ(0, ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address));
    const int accepted = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    const int small = 4096;
    ::setsockopt(client, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    ::setsockopt(accepted, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    // On a blocking socket the filling loop below would hang as soon as the buffers were full.
    setNonBlocking(client);
    service.adopt(client);

    const std::string block(4000, 'z');
    // Each packet is 4048 bytes: 48 of headers and 4000 of data. The accepted side never reads, so
    // at some point the socket takes only part of a packet and sendLength keeps the rest. The
    // bound of 1000 stops the loop if that never happens.
    for (int i = 0; i < 1000 && service.sendLength == 0; ++i)
        service.send(1, static_cast<int>(block.size()), block.data());
    ASSERT_GT(service.sendLength, 0) << "the socket never filled";

    // Bytes are still pending here, so close cannot deliver everything. It must give up, report
    // false and leave the service unconnected.
    EXPECT_FALSE(service.close(0));
    EXPECT_FALSE(service.isConnected());
    ::close(accepted);
}

} // namespace

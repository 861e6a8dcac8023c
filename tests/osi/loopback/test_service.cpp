// A host-side service with the project's test provider program: real
// processes and real TCP on 127.0.0.1, ports from 27015 upward. These tests
// run one at a time.

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>

#include "provider_commands.h"
#include "service_fixture.h"

namespace {

using ::testing::HasSubstr;

const std::string kProvider = OSI_TEST_PROVIDER;
const std::string kBlankProvider = OSI_TEST_PROVIDER_BLANK;

// The counter as the library starts it, before any test moves it.
const uint16_t kPortAtLoad = OsiService::NextPort;

// The value was read while the program's globals were set up, before a test ran, so this check
// holds in whatever order the tests are run.
TEST(ServicePortTest, CounterStartsAtTheFirstServicePort)
{
    EXPECT_EQ(27015, kPortAtLoad);
    EXPECT_EQ(27015, OsiService::kFirstPort);
}

// A service with a listener that collects what it is handed.
class ProviderTest : public ServiceTest
{
protected:
    // Linking in the constructor means the listener is in place before a test opens the service,
    // so no early message can be missed.
    ProviderTest() { service.notifications.link(&inbox.listener); }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT leaves its connection open, and this ends it
        // without waiting. After a test that has closed already, the call just returns false.
        service.close(0);
        ServiceTest::TearDown();
    }

    TestService service;
    Inbox inbox;
};

TEST_F(ServiceTest, OpenPrintsItsMessagesAndConnectsOnTheProbedPort)
{
    // The forecast has to be taken before open, which moves the counter. If 27015 is free and next
    // in line, open must use 27015 and leave the counter at 27016.
    const uint16_t expected = nextServicePort();
    ASSERT_NE(0, expected);

    TestService service;
    ::testing::internal::CaptureStdout();
    const bool opened = service.open(kProvider.c_str(), false);
    // The capture ends before the ASSERT, since a failed ASSERT leaves the test at once and would
    // otherwise keep stdout redirected. The text also goes into the failure message.
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(opened) << out;

    EXPECT_THAT(out, HasSubstr("Connecting to " + kProvider + " Address: 127.0.0.1 port: " +
                               std::to_string(expected) + ".\n"));
    EXPECT_THAT(out, HasSubstr(kProvider + " Connected.\n"));
    EXPECT_TRUE(service.isConnected());
    EXPECT_EQ("127.0.0.1", service.peerHost());
    EXPECT_EQ(expected, service.peerPort());
    EXPECT_EQ(expected + 1, OsiService::NextPort);
    // A refused second open must leave the first connection working, which the successful close
    // below confirms.
    EXPECT_FALSE(service.open(kProvider.c_str(), false)) << "already connected";
    EXPECT_TRUE(service.close(5000));
}

TEST_F(ServiceTest, FindPortSkipsABusyPort)
{
    const uint16_t free = nextServicePort();
    ASSERT_NE(0, free);
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(free);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The socket is bound but never listens. Holding the address is enough to make findPort pass
    // over it.
    ASSERT_EQ(0, ::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address));

    // The counter is put on the held port, so the search has to start there. With 27015 held, the
    // result is 27016 or higher.
    OsiService::NextPort = free;
    const uint16_t found = OsiService::findPort("127.0.0.1");
    ::close(holder);
    // The test asks for a higher port and not for exactly the next one, because another process
    // may hold that one too.
    EXPECT_GT(found, free);
    EXPECT_NE(OsiService::kNoPort, found);
    EXPECT_EQ(found + 1, OsiService::NextPort);
}

TEST_F(ServiceTest, PortCounterGoesBackToTheFirstPortAndNeverProbesZeroOr65535)
{
    // The first part needs 65534 to be free, as findPort would otherwise skip it and the expected
    // values would not apply. After handing out 65534 the counter returns to 27015 and does not
    // step to 65535.
    if (canBind(65534)) {
        OsiService::NextPort = 65534;
        EXPECT_EQ(65534, OsiService::findPort("127.0.0.1"));
        EXPECT_EQ(OsiService::kFirstPort, OsiService::NextPort);
    }
    // Both starting values lie outside the range that may be handed out. Binding to port 0 asks
    // the system for any free port, so a probe of 0 would succeed and yield a useless number.
    for (uint16_t start : {uint16_t(65535), uint16_t(0)}) {
        OsiService::NextPort = start;
        const uint16_t found = OsiService::findPort("127.0.0.1");
        EXPECT_GE(found, OsiService::kFirstPort) << "from " << start;
        EXPECT_NE(OsiService::kNoPort, found) << "from " << start;
    }
}

TEST_F(ProviderTest, EchoReachesTheListenerAndCloseCompletesTheHandshake)
{
    ASSERT_TRUE(service.open(kProvider.c_str(), false));
    const pid_t child = service.provider();
    EXPECT_GT(child, 0);

    // The length is 5, without the terminating zero. The echo comes back with the same bytes and
    // with kEchoOffset added to the id, which tells it from the message sent.
    service.send(7, 5, "hello");
    ASSERT_TRUE(pumpUntil(service, [&] { return !inbox.messages.empty(); }));
    EXPECT_EQ(7 + kEchoOffset, inbox.messages[0].id);
    EXPECT_EQ("hello", inbox.messages[0].data);

    // True means that the provider answered the close within the wait. Afterwards the service
    // holds no process, so provider() is back at -1.
    EXPECT_TRUE(service.close(5000));
    EXPECT_FALSE(service.isConnected());
    EXPECT_EQ(-1, service.provider());
    // Closing twice does nothing.
    EXPECT_FALSE(service.close(0));
}

TEST_F(ProviderTest, ServiceCanBeOpenedAgainAfterClose)
{
    for (int round = 0; round < 2; ++round) {
        // Without this the first round's echo would satisfy the wait in the second round at once,
        // and messages[0] would still carry the id of round 0.
        inbox.messages.clear();
        ASSERT_TRUE(service.open(kProvider.c_str(), false)) << "round " << round;
        service.send(round, 2, "ok");
        ASSERT_TRUE(pumpUntil(service, [&] { return !inbox.messages.empty(); }));
        EXPECT_EQ(round + kEchoOffset, inbox.messages[0].id);
        EXPECT_TRUE(service.close(5000));
    }
}

TEST_F(ProviderTest, BatchArrivesInOrder)
{
    ASSERT_TRUE(service.open(kProvider.c_str(), false));

    // The payload is the raw four-byte count, which contains zero bytes, so its length is given
    // and not measured. The temporary string lives until the statement ends, which keeps the
    // pointer valid during the call.
    service.send(kBatch, 4, int32Bytes(5).data());
    ASSERT_TRUE(pumpUntil(service, [&] { return inbox.messages.size() >= 5; }));
    // The wait stops at five or more, so this exact check catches surplus messages that arrived
    // along with the last one.
    ASSERT_EQ(5u, inbox.messages.size());
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(kBatchItem, inbox.messages[i].id);
        EXPECT_EQ(int32Bytes(i), inbox.messages[i].data);
    }
    EXPECT_TRUE(service.close(5000));
}

TEST_F(ProviderTest, ListenerCallingProcessNotificationsReturnsAtOnce)
{
    int depth = 0, deepest = 0;
    // The listener calls back into the service while it is being handed a message. If that inner
    // call delivered the next item, onMessage would run inside itself and deepest would reach 2.
    inbox.onMessage = [&](const OsiServiceMessage&) {
        ++depth;
        deepest = std::max(deepest, depth);
        service.processNotifications();
        --depth;
    };
    ASSERT_TRUE(service.open(kProvider.c_str(), false));

    // Three items are requested so that more messages can be pending while the listener handles
    // the first. They must still arrive as 0, 1, 2.
    service.send(kBatch, 4, int32Bytes(3).data());
    ASSERT_TRUE(pumpUntil(service, [&] { return inbox.messages.size() >= 3; }));
    EXPECT_EQ(1, deepest);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(int32Bytes(i), inbox.messages[i].data);
    EXPECT_TRUE(service.close(5000));
}

TEST_F(ProviderTest, ProviderPathWithABlankArrivesQuoted)
{
    const uint16_t expected = nextServicePort();
    ::testing::internal::CaptureStdout();
    const bool opened = service.open(kBlankProvider.c_str(), false);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(opened) << out;
    // The messages show the path as given.
    EXPECT_THAT(out, HasSubstr("Connecting to " + kBlankProvider + " Address:"));
    EXPECT_THAT(out, HasSubstr(kBlankProvider + " Connected.\n"));

    // The provider answers with three messages, so the wait is for all of them before the first is
    // looked at.
    service.send(kReportArguments, 1, "?");
    ASSERT_TRUE(pumpUntil(service, [&] { return inbox.messages.size() >= 3; }));
    EXPECT_EQ(kArgument0, inbox.messages[0].id);
    // The quotes are part of the argument as the provider receives it, while the printed messages
    // above have none.
    EXPECT_EQ("\"" + kBlankProvider + "\"", inbox.messages[0].data);
    EXPECT_EQ(kArgument2, inbox.messages[1].id);
    EXPECT_EQ(std::to_string(expected), inbox.messages[1].data);
    // Together with the line before, this ties the port given to the provider to the one the host
    // connected to.
    EXPECT_EQ(std::to_string(service.peerPort()), inbox.messages[1].data);
    EXPECT_EQ("3", inbox.messages[2].data);
    EXPECT_TRUE(service.close(5000));
}

TEST_F(ProviderTest, CrashedProviderIsSeenAsClosed)
{
    ASSERT_TRUE(service.open(kProvider.c_str(), false));

    service.send(kCrash, 1, "!");
    // Losing the peer sets isClosed but leaves isConnected true. The state is reset only when the
    // owner calls close, which returns false here because no handshake took place.
    ASSERT_TRUE(pumpUntil(service, [&] { return service.isClosed(); }));
    EXPECT_TRUE(service.isConnected()) << "the owner closes";
    EXPECT_FALSE(service.close(5000));
    EXPECT_FALSE(service.isConnected());
}

TEST_F(ProviderTest, CloseGivesUpOnAProviderThatIgnoresItAndEndsIt)
{
    ASSERT_TRUE(service.open(kProvider.c_str(), false));
    service.send(kIgnoreClose, 1, "?");
    // The acknowledgement shows that the provider has taken the command. Closing earlier could
    // meet a provider that still answers normally.
    ASSERT_TRUE(pumpUntil(service, [&] { return !inbox.messages.empty(); }));
    EXPECT_EQ(kIgnoreCloseAck, inbox.messages[0].id);

    // With a wait of 0 the service gives up right away, returns false and still lets go of the
    // process.
    EXPECT_FALSE(service.close(0));
    EXPECT_FALSE(service.isConnected());
    EXPECT_EQ(-1, service.provider());
}

// A stranger that connects to the provider's port before the host does is
// offered nothing it can use, and is dropped once it fails to prove the
// token; the host still gets its provider.
TEST_F(ServiceTest, RawClientWithoutTheTokenIsDroppedAndTheHostStillConnects)
{
    // The stranger usually wins the race to the port; when the host happens
    // to be first, the round proves nothing and is run again.
    bool strangerWasFirst = false;
    for (int round = 0; round < 5 && !strangerWasFirst; ++round) {
        const uint16_t port = nextServicePort();
        ASSERT_NE(0, port);
        // The flags are made anew for each round and are atomic because two threads use them. The
        // stranger holds references to them, so it must be joined before the round ends.
        std::atomic<bool> stop{false};
        std::atomic<bool> gotOffer{false};
        std::atomic<bool> dropped{false};
        std::thread stranger([&] {
            sockaddr_in address = {};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            // A connection is refused until the provider listens, so the stranger keeps trying
            // with a new socket each time.
            while (!stop) {
                const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
                if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                    ::close(fd);
                    continue;
                }
                char offer[OsiService::kTokenLength / 2];
                size_t got = 0;
                pollfd p = {fd, POLLIN, 0};
                // TCP may deliver the offer in pieces, so reading goes on until the buffer is
                // full, the peer closes or five seconds pass without data.
                while (got < sizeof offer && ::poll(&p, 1, 5000) > 0) {
                    const ssize_t n = ::recv(fd, offer + got, sizeof offer - got, 0);
                    if (n <= 0)
                        break;
                    got += static_cast<size_t>(n);
                }
                if (got == sizeof offer) {
                    gotOffer = true;
                    // A wrong answer: the offer itself.
                    ::send(fd, offer, sizeof offer, MSG_NOSIGNAL);
                    char byte;
                    // Zero from recv is an orderly close and a negative value an error such as a
                    // reset. Either counts as dropped, while a received byte or a timeout does
                    // not.
                    if (::poll(&p, 1, 5000) > 0 && ::recv(fd, &byte, 1, 0) <= 0)
                        dropped = true;
                }
                ::close(fd);
                return;
            }
        });

        TestService service;
        Inbox inbox;
        service.notifications.link(&inbox.listener);
        const bool opened = service.open(kProvider.c_str(), false);
        // A stranger that never got a connection would loop for ever without this, and join would
        // not return.
        stop = true;
        stranger.join();
        // This comes after the join because a failed ASSERT returns from the test, and destroying
        // a thread that is still joinable ends the program.
        ASSERT_TRUE(opened);
        EXPECT_EQ(port, service.peerPort());

        service.send(3, 3, "abc");
        ASSERT_TRUE(pumpUntil(service, [&] { return !inbox.messages.empty(); }));
        EXPECT_EQ(3 + kEchoOffset, inbox.messages[0].id);
        EXPECT_TRUE(service.close(5000));

        // The stranger has ended, so both flags are final. A round without a complete offer is
        // repeated, up to five in all.
        if (gotOffer) {
            strangerWasFirst = true;
            EXPECT_TRUE(dropped);
        }
    }
    EXPECT_TRUE(strangerWasFirst) << "the stranger never reached the provider first";
}

} // namespace

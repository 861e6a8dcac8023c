// The message transport on a local socket pair: no processes, no ports.

#include <csignal>
#include <ostream>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include "wire.h"

namespace {

// The transport under test sits on fds[0], while the test plays the peer by hand on fds[1]. Both
// ends are non-blocking, since everything runs on one thread and a read from an empty socket would
// otherwise hang the test.
class FramingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
        setNonBlocking(fds[0]);
        setNonBlocking(fds[1]);
        ours.attach(fds[0]);
    }
    void TearDown() override
    {
        if (fds[0] >= 0)
            ::close(fds[0]);
        if (fds[1] >= 0)
            ::close(fds[1]);
    }

    // A value of -1 means that there is nothing to close. Tests that close an end themselves must
    // set it back to -1, or TearDown would close that number a second time.
    int fds[2] = {-1, -1};
    Wire ours;
    int peer() const { return fds[1]; }
};

TEST_F(FramingTest, SingleMessageIsOneExactPacket)
{
    EXPECT_EQ(0, ours.send(7, 4, "abcd"));

    std::string expected;
    // Six 64-bit fields make 48 bytes. The first four are the packet header, where 20 is the
    // payload size (a 16-byte message header plus 4 bytes of data) and the 1 after it is the
    // message count. The last two are the message header: length 4, then id 7.
    for (int64_t v : {1, 20, 1, 0, 4, 7})
        PacketBuilder::put(expected, v);
    expected += "abcd";
    EXPECT_EQ(expected, drain(peer()));
    EXPECT_EQ(0, ours.sendLength);
}

TEST_F(FramingTest, NegativeIdIsSignExtended)
{
    ours.send(-20, 1, "x");
    const std::string bytes = drain(peer());
    ASSERT_EQ(32u + 16u + 1u, bytes.size());
    // The id is the second field of the message header, at 32 + 8 = 40. Reading -20 from all 64
    // bits shows that the upper half was filled with the sign; a zero upper half would give
    // 4294967276.
    EXPECT_EQ(-20, field(bytes, 40));
}

TEST_F(FramingTest, BatchIsOnePacketWrittenAtTheOutermostEnd)
{
    // beginSend returns the new nesting depth and endSend the depth that is left. Only the endSend
    // that brings it to 0 writes, so the third message still joins the same packet after the inner
    // end.
    EXPECT_EQ(1, ours.beginSend());
    EXPECT_EQ(2, ours.beginSend());
    ours.send(1, 1, "a");
    ours.send(2, 5, "bbbbb");
    EXPECT_EQ(1, ours.endSend());
    ours.send(3, 10, "cccccccccc");
    EXPECT_FALSE(readable(peer()));
    EXPECT_EQ(0, ours.endSend());

    const std::string bytes = drain(peer());
    EXPECT_EQ(3, field(bytes, 16));
    // The payload holds three message headers of 16 bytes, 48 in all, plus the data. The 32-byte
    // packet header is not counted.
    EXPECT_EQ(48 + 1 + 5 + 10, field(bytes, 8));
    std::vector<std::vector<ParsedMessage>> packets;
    ASSERT_TRUE(parseStream(bytes, packets));
    ASSERT_EQ(1u, packets.size());
    ASSERT_EQ(3u, packets[0].size());
    EXPECT_EQ("bbbbb", packets[0][1].data);
    EXPECT_EQ(3, packets[0][2].id);
}

TEST_F(FramingTest, SendDropsNullDataEmptyMessagesAndUnconnected)
{
    ours.send(1, 4, nullptr);
    ours.send(1, 0, "abcd");
    ours.send(1, -3, "abcd");
    Wire unconnected;
    unconnected.send(1, 4, "abcd");
    EXPECT_FALSE(readable(peer()));
    EXPECT_EQ(0, ours.sendLength);

    // The values start at 5 so that the check below proves that receive resets remaining even when
    // there is no connection.
    int id = 5, length = 5, remaining = 5;
    const char* data = nullptr;
    EXPECT_FALSE(unconnected.receive(id, length, data, remaining));
    EXPECT_EQ(0, remaining);
}

TEST_F(FramingTest, PacketFedOneByteAtATimeIsHandedOutWhenComplete)
{
    const std::string packet = PacketBuilder().message(11, "first").message(12, "second").bytes();
    // The loop stops one byte short of the packet's end. The packet has 32 + (16 + 5) + (16 + 6) =
    // 75 bytes, so 74 calls see an incomplete packet, in the header or in the payload, and must
    // keep what they have read without handing anything out.
    for (size_t i = 0; i + 1 < packet.size(); ++i) {
        writeAll(peer(), packet.substr(i, 1));
        const Received r = receiveOne(ours);
        ASSERT_FALSE(r.handed) << "after byte " << i;
        ASSERT_EQ(0, r.remaining);
    }
    writeAll(peer(), packet.substr(packet.size() - 1));

    Received r = receiveOne(ours);
    EXPECT_TRUE(r.handed);
    EXPECT_EQ(11, r.id);
    EXPECT_EQ("first", r.data);
    // The count covers the messages of this packet that are still to be fetched, so it drops to 0
    // with the second one.
    EXPECT_EQ(1, r.remaining);
    r = receiveOne(ours);
    EXPECT_TRUE(r.handed);
    EXPECT_EQ(12, r.id);
    EXPECT_EQ("second", r.data);
    EXPECT_EQ(0, r.remaining);
    EXPECT_FALSE(receiveOne(ours).handed);
    EXPECT_FALSE(ours.isClosed());
}

TEST_F(FramingTest, PingIsAnsweredInsideReceive)
{
    // The ping and the data share a packet. One receive call answers the ping, goes on to the next
    // message and returns that, so the caller never sees the ping.
    writeAll(peer(), PacketBuilder().control(OsiIPCommsBase::kPingId).message(5, "data").bytes());

    const Received r = receiveOne(ours);
    EXPECT_TRUE(r.handed);
    EXPECT_EQ(5, r.id);
    EXPECT_EQ("data", r.data);
    EXPECT_EQ(PacketBuilder().control(OsiIPCommsBase::kPingReplyId).bytes(), drain(peer()));
}

TEST_F(FramingTest, CloseMessageAloneSetsClosed)
{
    writeAll(peer(), PacketBuilder().control(OsiIPCommsBase::kCloseId).bytes());

    const Received r = receiveOne(ours);
    EXPECT_FALSE(r.handed);
    // The id and data of the control message are filled in although the call returns false.
    // Callers must go by the return value, not by the id.
    EXPECT_EQ(OsiIPCommsBase::kCloseId, r.id);
    EXPECT_EQ(int32Bytes(1), r.data);
    EXPECT_TRUE(ours.isClosed());
}

TEST_F(FramingTest, ControlMessageLastInPacketEndsTheCallWithFalse)
{
    writeAll(peer(), PacketBuilder().message(9, "u").control(OsiIPCommsBase::kCloseId).bytes());

    Received r = receiveOne(ours);
    EXPECT_TRUE(r.handed);
    // The close message counts as remaining although it will not be handed out. A nonzero count
    // therefore does not promise that the next call returns true, and the connection is not closed
    // until that message is reached.
    EXPECT_EQ(1, r.remaining);
    EXPECT_FALSE(ours.isClosed());
    r = receiveOne(ours);
    EXPECT_FALSE(r.handed);
    EXPECT_EQ(OsiIPCommsBase::kCloseId, r.id);
    EXPECT_EQ(0, r.remaining);
    EXPECT_TRUE(ours.isClosed());
}

TEST_F(FramingTest, BuffersGrowToTheNeededSizePlusSlack)
{
    EXPECT_EQ(OsiIPCommsBase::kInitialBufferBytes, ours.sendCapacity);
    EXPECT_EQ(OsiIPCommsBase::kInitialBufferBytes, ours.receiveCapacity);

    const std::string big(10000, 'q');
    ours.send(1, static_cast<int>(big.size()), big.data());
    // The size needed is the packet header (32), the message header (16) and the data.
    EXPECT_EQ(48 + 10000 + OsiIPCommsBase::kBufferSlack, ours.sendCapacity);
    std::vector<std::vector<ParsedMessage>> packets;
    ASSERT_TRUE(parseStream(drain(peer()), packets));
    ASSERT_EQ(1u, packets.size());
    EXPECT_EQ(big, packets[0][0].data);

    std::string large(20000, 'r');
    // A different last byte makes a lost or misplaced tail show up in the comparison.
    large[19999] = 'z';
    writeAll(peer(), PacketBuilder().message(2, large).bytes());
    Received r;
    // A payload this large may arrive in several pieces, so a few calls may be needed before the
    // message is complete.
    for (int i = 0; i < 10 && !r.handed; ++i)
        r = receiveOne(ours);
    ASSERT_TRUE(r.handed);
    EXPECT_EQ(large, r.data);
    // Here only the payload counts, 16 + 20000 bytes. The 32-byte packet header takes no room in
    // this buffer.
    EXPECT_EQ(16 + 20000 + OsiIPCommsBase::kBufferSlack, ours.receiveCapacity);

    // Buffers only grow.
    ours.send(3, 1, "s");
    EXPECT_EQ(48 + 10000 + OsiIPCommsBase::kBufferSlack, ours.sendCapacity);
}

// With a small send buffer and a peer that does not read, writes stop part
// way through a packet. Whatever is sent next must still reach the peer as
// whole packets, in order.
TEST_F(FramingTest, PartialWriteKeepsEveryPacketWholeAndInOrder)
{
    const int small = 4096;
    ASSERT_EQ(0, ::setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small));

    std::string stream;
    int next = 0;
    // Each message carries its number twice, as id 100 + n and in its first four bytes, so loss,
    // repetition or reordering can be seen at the far end. The size must be at least 4 for the
    // number to fit; the smallest used is 20.
    auto sendNumbered = [&](size_t size) {
        std::string data(size, static_cast<char>('a' + next % 26));
        std::memcpy(&data[0], &next, sizeof next);
        ours.send(100 + next, static_cast<int>(data.size()), data.data());
        ++next;
    };

    // Fill the socket until a packet is left partly written.
    while (ours.sendLength == 0 && next < 1000)
        sendNumbered(1500);
    ASSERT_GT(ours.sendLength, 0) << "the socket never filled";
    // More messages while the remainder is pending, one of them in a batch.
    sendNumbered(700);
    // The batch is closed while older bytes are still waiting, so its packet has to queue behind
    // them and not be written into the middle of the unfinished one.
    ours.beginSend();
    sendNumbered(300);
    sendNumbered(20);
    ours.endSend();

    // Let the peer read, and keep sending until nothing is pending.
    for (int round = 0; round < 1000 && ours.sendLength > 0; ++round) {
        // Draining makes room in the socket, and the next send then pushes out pending bytes along
        // with its own message. Both steps are needed in each round for the backlog to shrink.
        stream += drain(peer());
        sendNumbered(100);
    }
    // The last send of the loop may have written bytes that no drain has collected yet.
    stream += drain(peer());
    ASSERT_EQ(0, ours.sendLength);

    std::vector<std::vector<ParsedMessage>> packets;
    ASSERT_TRUE(parseStream(stream, packets));
    int expected = 0;
    for (const auto& packet : packets) {
        for (const auto& message : packet) {
            int number = -1;
            std::memcpy(&number, message.data.data(), sizeof number);
            ASSERT_EQ(expected, number);
            ASSERT_EQ(100 + expected, message.id);
            ++expected;
        }
    }
    // The loop above proves the order without gaps; this check proves that no messages are missing
    // at the end.
    EXPECT_EQ(next, expected);
    EXPECT_FALSE(ours.isClosed());
}

TEST_F(FramingTest, EndOfStreamMarksTheConnectionClosed)
{
    writeAll(peer(), PacketBuilder().message(1, "last").bytes());
    ::close(fds[1]);
    fds[1] = -1;

    // Bytes written before the peer closed can still be read, so the message comes first. Only the
    // following call meets the end of the stream.
    EXPECT_TRUE(receiveOne(ours).handed);
    EXPECT_FALSE(receiveOne(ours).handed);
    EXPECT_TRUE(ours.isClosed());
}

TEST_F(FramingTest, DeadPeerDoesNotKillTheProcess)
{
    // With the default action, a write that raises SIGPIPE would kill the test program. Reaching
    // the checks below shows that the transport keeps the signal from being raised.
    std::signal(SIGPIPE, SIG_DFL);
    ::close(fds[1]);
    fds[1] = -1;

    ours.send(1, 4, "abcd");
    ours.send(2, 4, "efgh");
    EXPECT_TRUE(ours.isClosed());
    // Nothing may stay pending for a peer that is gone.
    EXPECT_EQ(0, ours.sendLength);
}

TEST_F(FramingTest, KeepAlivePingsAtOnceAndClosesWhenUnanswered)
{
    // This second transport uses the same descriptor as ours, which stays idle in this test. The
    // argument true turns keep-alive on.
    Wire keeper(true);
    keeper.attach(fds[0]);

    EXPECT_FALSE(receiveOne(keeper).handed);
    EXPECT_EQ(PacketBuilder().control(OsiIPCommsBase::kPingId).bytes(), drain(peer()));
    // The flag stays false while a ping is unanswered, and nextPing holds the time of the next
    // check.
    EXPECT_FALSE(keeper.replyReceived);
    EXPECT_GT(keeper.nextPing, 0);

    // Not due yet: nothing happens.
    EXPECT_FALSE(receiveOne(keeper).handed);
    EXPECT_FALSE(keeper.isClosed());
    EXPECT_FALSE(readable(peer()));

    // The check comes round without a reply.
    keeper.nextPing = 0;
    // Setting nextPing to 0 makes the check due without waiting. As replyReceived is still false,
    // the connection counts as dead.
    receiveOne(keeper);
    EXPECT_TRUE(keeper.isClosed());
}

TEST_F(FramingTest, KeepAliveReplyLeadsToTheNextPing)
{
    Wire keeper(true);
    keeper.attach(fds[0]);
    // The first call sends the opening ping. It is drained here so that the last check sees the
    // second ping alone.
    receiveOne(keeper);
    drain(peer());

    writeAll(peer(), PacketBuilder().control(OsiIPCommsBase::kPingReplyId).bytes());
    // The reply is a control message, so the call returns false, yet it records that the peer is
    // alive.
    EXPECT_FALSE(receiveOne(keeper).handed);
    EXPECT_TRUE(keeper.replyReceived);

    // The check is due again, but this time a reply has come in, so another ping goes out instead
    // of a close.
    keeper.nextPing = 0;
    receiveOne(keeper);
    EXPECT_FALSE(keeper.isClosed());
    EXPECT_EQ(PacketBuilder().control(OsiIPCommsBase::kPingId).bytes(), drain(peer()));
}

// Packets that break the framing: the connection is closed and nothing of
// them, or of anything after them, reaches the caller.
struct Malformed
{
    const char* name;
    std::string bytes;
};

std::vector<Malformed> malformedPackets()
{
    // Unless a case changes it, the packet has a payload of 20 and a count of 1. The value 1 << 40
    // has 32 zero low bits, so a size cut to 32 bits would look like 0. A payload of 8 cannot hold
    // even a message header. In "count past the messages" two messages take 72 bytes, enough for
    // three tiny ones (3 * 17 = 51), so a check of the count against the size alone would miss it.
    // The low 32 bits of 0xffffffff read as -1.
    return {
        {"huge payload", PacketBuilder().message(1, "abcd").payloadField(int64_t(1) << 40).bytes()},
        {"negative payload", PacketBuilder().message(1, "abcd").payloadField(-1).bytes()},
        {"payload below one message", PacketBuilder().message(1, "abcd").payloadField(8).bytes()},
        {"payload past the limit", PacketBuilder().message(1, "abcd").payloadField(int64_t(1) << 31).bytes()},
        {"count zero", PacketBuilder().message(1, "abcd").countField(0).bytes()},
        {"negative count", PacketBuilder().message(1, "abcd").countField(-1).bytes()},
        {"huge count", PacketBuilder().message(1, "abcd").countField(int64_t(1) << 40).bytes()},
        {"count past the messages",
         PacketBuilder().message(1, std::string(20, 'a')).message(2, std::string(20, 'b')).countField(3).bytes()},
        {"length past the payload", PacketBuilder().rawMessage(100, 1, "abcd").bytes()},
        {"length zero", PacketBuilder().rawMessage(0, 1, "abcd").bytes()},
        {"negative length", PacketBuilder().rawMessage(0xffffffffLL, 1, "abcd").bytes()},
        {"bytes after the messages", PacketBuilder().message(1, "abcd").trailing("junk").bytes()},
    };
}

// googletest finds this function by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const Malformed& m, std::ostream* os)
{
    *os << m.name;
}

// FramingTest already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class MalformedPacketTest : public FramingTest, public ::testing::WithParamInterface<Malformed>
{
};

TEST_P(MalformedPacketTest, ClosesTheConnectionAndHandsOutNothing)
{
    // A good packet behind the bad one must not be handed out either.
    writeAll(peer(), GetParam().bytes + PacketBuilder().message(3, "after").bytes());

    // Several calls are made because a transport that skipped the bad packet would hand out the
    // good one only on a later call.
    for (int i = 0; i < 8; ++i)
        ASSERT_FALSE(receiveOne(ours).handed) << "call " << i;
    EXPECT_TRUE(ours.isClosed());
    EXPECT_EQ(0, ours.messagesRemaining());
    // The peer sees the connection end.
    char byte;
    // A result of 0 means end of stream. A connection that was open but quiet would give -1
    // instead, and MSG_DONTWAIT keeps that case from blocking.
    EXPECT_EQ(0, ::recv(peer(), &byte, 1, MSG_DONTWAIT));
}

INSTANTIATE_TEST_SUITE_P(Packets, MalformedPacketTest, ::testing::ValuesIn(malformedPackets()),
                         [](const ::testing::TestParamInfo<Malformed>& info) {
                             // Test names may hold only letters, digits and underscores, so "huge
                             // payload" becomes "huge_payload". The names must also stay unique
                             // within the suite.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += (*p == ' ') ? '_' : *p;
                             return name;
                         });

TEST_F(FramingTest, LargeLengthFieldsAreReadByTheirLow32Bits)
{
    // A length whose high half is set still frames a 4-byte message.
    writeAll(peer(), PacketBuilder().rawMessage((int64_t(1) << 32) | 4, (int64_t(5) << 32) | 8, "abcd").bytes());
    // The low half of the length field is 4 and that of the id field is 8. The 1 and the 5 in the
    // upper halves are ignored.
    const Received r = receiveOne(ours);
    EXPECT_TRUE(r.handed);
    EXPECT_EQ(8, r.id);
    EXPECT_EQ("abcd", r.data);
}

} // namespace

// Framed messages over a connected stream socket: the transport under the
// loopback services (coservice.h).
//
// Data flows in packets. A packet is a 32-byte header followed by its
// messages back to back; every integer is a signed 64-bit value in the
// machine's own byte order (both ends run on the same machine).
//
//   packet header   marker (1) | payload bytes | message count (>= 1) | 0
//   message         length (>= 1) | id | length data bytes
//
// The payload bytes are the sum over the messages of 16 plus the data
// length. The receiver reads the low 32 bits of length and id only.
//
// Ids -1, -2 and -3 are the transport's own (close, ping, ping reply), each
// with 4 data bytes holding the 32-bit integer 1; every other id is a user
// message and is handed to the caller.
//
// Everything that arrives is checked before any of it is used: a packet with
// no messages, a payload outside the receive limit, or messages that do not
// fill the payload exactly is a protocol violation. The connection is then
// shut down, marked closed, and nothing of the packet reaches the caller.
//
// The transport never opens, connects or closes its socket; the services
// derive from it and do that. It never blocks on its own account: whether
// reads and writes wait is the socket's mode.
#pragma once

#include <cstdint>

#include <netinet/in.h>

class OsiIPCommsBase
{
public:
    // Ids of the control messages.
    enum { kCloseId = -1, kPingId = -2, kPingReplyId = -3 };

    static constexpr long kHeaderBytes = 32;
    static constexpr long kMessageHeaderBytes = 16;
    static constexpr long kInitialBufferBytes = 6144;
    // Slack added to a buffer whenever it has to grow.
    static constexpr long kBufferSlack = 4096;
    // The largest payload a packet may announce unless the owner lowers it:
    // message lengths are 32-bit values.
    static constexpr long kDefaultReceiveLimit = 0x7fffffffL;
    // Seconds between keep-alive checks.
    static constexpr int64_t kKeepAliveSeconds = 120;

    // An unconnected transport with two buffers of kInitialBufferBytes. With
    // keepAlive, receive pings the peer and marks the connection closed when
    // a ping goes unanswered until the next check.
    explicit OsiIPCommsBase(bool keepAlive);
    // A new unconnected transport with the same keep-alive setting; nothing
    // else is copied.
    OsiIPCommsBase(const OsiIPCommsBase& other);
    OsiIPCommsBase& operator=(const OsiIPCommsBase&) = delete;
    virtual ~OsiIPCommsBase();

    // Opens a batch and returns the new depth. Messages sent until the
    // matching endSend go out as one packet.
    int beginSend() const;
    // Closes a batch and returns the new depth; at depth 0 the buffered
    // bytes are written.
    int endSend() const;
    // Appends one message to the packet being built and writes it unless a
    // batch is open. Does nothing when data is null, length is below 1 or
    // the transport is not connected. Returns 0.
    int send(int id, int length, const void* data) const;
    // Hands out the next user message: true with id, length and data (which
    // points into the receive buffer and stays valid until a later call
    // starts a new packet); remaining is the number of messages of the
    // current packet still to come. Control messages are handled on the
    // way; when one is the last of its packet the result is false and the
    // outputs describe it. Returns false with remaining 0 when nothing
    // complete has arrived.
    bool receive(int& id, int& length, const char*& data, int& remaining) const;

    // Makes buffer hold at least needed bytes: a smaller one is replaced by
    // one of needed + kBufferSlack bytes, with the old capacity copied over
    // when keepContents is set. Returns the buffer, or null (with buffer and
    // capacity unchanged) when no memory could be had.
    char* growBuffer(char*& buffer, long& capacity, long needed, bool keepContents) const;
    // Frees buffer and sets both to zero.
    void freeBuffer(char*& buffer, long& capacity) const;

    bool isConnected() const { return connected; }
    // The peer sent its close message, its stream ended or failed, it broke
    // the protocol, or (with keep-alive) it left a ping unanswered. Stays
    // set until the owner starts a new connection.
    bool isClosed() const { return closed; }
    // Messages of the current packet not yet handed out.
    int64_t messagesRemaining() const { return messagesLeft; }

    // The largest payload accepted from the peer (at most
    // kDefaultReceiveLimit); larger packets are protocol violations.
    long receiveLimit() const { return maxPayload; }
    void setReceiveLimit(long bytes);

protected:
    // receive with extra recv flags (MSG_DONTWAIT for a wait that must not
    // block whatever the socket's mode).
    bool receiveMessage(int& id, int& length, const char*& data, int& remaining, int readFlags) const;
    // Forgets everything of an earlier connection (partial packets, unsent
    // bytes, the closed and keep-alive state) before a new one starts.
    void resetTransport() const;
    // True once the peer's close message has arrived on this connection.
    bool closeMessageReceived() const { return closeReceived; }

    mutable int64_t incomingHeader[4];
    // Where the next received bytes go, or the next message to hand out;
    // null between packets.
    mutable char* readPosition;
    // Bytes received of the current packet, header included.
    mutable int64_t receivedCount;
    mutable char* receiveBuffer;
    mutable long receiveCapacity;
    mutable int64_t messagesLeft;
    mutable int32_t batchDepth;
    // Bytes waiting in the send buffer: first what a partial write left of
    // earlier packets, then the packet being built.
    mutable int64_t sendLength;
    mutable char* sendBuffer;
    mutable long sendCapacity;
    // Offset of the header of the packet being built, or -1 when no packet
    // is open (a new message then starts a packet after the waiting bytes).
    mutable int64_t packetStart;
    mutable int sock;
    mutable sockaddr_in peerAddress;
    mutable bool connected;
    mutable bool closed;
    bool keepAlive;
    mutable bool replyReceived;
    // Monotonic clock, seconds: when the next keep-alive check is due.
    mutable int64_t nextPing;
    mutable bool closeReceived;
    // Extra send flags for the writes of a flush (MSG_DONTWAIT while
    // closing, so that a peer that has stopped reading cannot hold the
    // close up beyond the flush's retries).
    mutable int writeFlags;
    // The peer broke the framing: nothing more is read from it.
    mutable bool violated;
    long maxPayload;

private:
    void flush() const;
    // Reads toward the current packet; sets messagesLeft when it completes.
    void readPacket(int readFlags) const;
    // One read into the current packet; the byte count, 0 when nothing came.
    long readSome(char* into, long bytes, int readFlags) const;
    bool handOut(int& id, int& length, const char*& data, int& remaining) const;
    void keepAliveCheck() const;
    void sendControl(int id) const;
    void protocolViolation() const;
};

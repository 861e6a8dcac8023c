/*
 * Carries messages tagged with an id over a stream socket, several to a packet, and keeps partial
 * reads and writes so that a later call can resume them. send appends to the packet that starts at
 * packetStart, and the endSend that brings batchDepth back to zero flushes it. On the way in,
 * readPacket collects a header and then its payload and checks the whole payload; handOut then
 * gives out one message at a time, dealing with close, ping and ping reply itself. A lost peer is
 * recorded in closed. Sending and receiving do nothing until connected is set.
 */
#include "comessage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <sys/socket.h>

#include "coutil.h"

namespace {

// Unaligned access to the 64-bit fields of the buffers.
int64_t load64(const char* p)
{
    // Messages are packed without padding, so a header may start at any byte. memcpy can read it
    // there, where going through a cast pointer would be undefined behaviour.
    int64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void store64(char* p, int64_t v)
{
    std::memcpy(p, &v, sizeof v);
}

// This clock is not moved by changes to the wall clock, which would otherwise bring a ping forward
// or delay it.
int64_t monotonicSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec);
}

// Flush retries when the socket has no room: 5 tries, 50 ms apart.
constexpr int kWriteRetries = 5;
constexpr uint32_t kWriteRetryMs = 50;

// Every message carries at least one data byte.
constexpr int64_t kSmallestMessage = OsiIPCommsBase::kMessageHeaderBytes + 1;

// The messages of a complete payload fill it exactly, each with a length of
// at least 1 that fits in what is left.
bool messagesFillPayload(const char* payload, int64_t bytes, int64_t count)
{
    int64_t at = 0;
    for (int64_t i = 0; i < count; ++i) {
        if (bytes - at < OsiIPCommsBase::kMessageHeaderBytes)
            return false;
        // Narrowed in the same way as in handOut, so the length checked here is the length used
        // there.
        const int32_t length = static_cast<int32_t>(load64(payload + at));
        at += OsiIPCommsBase::kMessageHeaderBytes;
        // With 10 bytes left after the header, lengths 1 to 10 pass and 0 or 11 fail. handOut
        // relies on this and does no bounds checks of its own.
        if (length < 1 || length > bytes - at)
            return false;
        at += length;
    }
    return at == bytes;
}

} // namespace

OsiIPCommsBase::OsiIPCommsBase(bool keepAlive_)
    : incomingHeader{0, 0, 0, 0},
      readPosition(nullptr),
      receivedCount(0),
      receiveBuffer(nullptr),
      receiveCapacity(0),
      messagesLeft(0),
      batchDepth(0),
      sendLength(0),
      sendBuffer(nullptr),
      sendCapacity(0),
      packetStart(-1),
      sock(-1),
      peerAddress(),
      connected(false),
      closed(false),
      keepAlive(keepAlive_),
      replyReceived(true),
      nextPing(0),
      closeReceived(false),
      writeFlags(0),
      violated(false),
      maxPayload(kDefaultReceiveLimit)
{
    receiveBuffer = static_cast<char*>(std::malloc(kInitialBufferBytes));
    // A failed allocation leaves capacity 0, so growBuffer tries again when space is first needed.
    receiveCapacity = receiveBuffer ? kInitialBufferBytes : 0;
    sendBuffer = static_cast<char*>(std::malloc(kInitialBufferBytes));
    sendCapacity = sendBuffer ? kInitialBufferBytes : 0;
}

// Only the keep-alive setting is taken over. The copy starts unconnected, with buffers of its own.
OsiIPCommsBase::OsiIPCommsBase(const OsiIPCommsBase& other) : OsiIPCommsBase(other.keepAlive) {}

OsiIPCommsBase::~OsiIPCommsBase()
{
    freeBuffer(receiveBuffer, receiveCapacity);
    freeBuffer(sendBuffer, sendCapacity);
}

void OsiIPCommsBase::setReceiveLimit(long bytes)
{
    if (bytes < kSmallestMessage)
        bytes = kSmallestMessage;
    if (bytes > kDefaultReceiveLimit)
        bytes = kDefaultReceiveLimit;
    maxPayload = bytes;
}

char* OsiIPCommsBase::growBuffer(char*& buffer, long& capacity, long needed, bool keepContents) const
{
    if (buffer && capacity >= needed)
        return buffer;
    // The bound also covers the send buffer: when unsent data has piled up this far, growth fails
    // and send leaves its message out.
    if (needed < 0 || needed > kDefaultReceiveLimit + kMessageHeaderBytes + kHeaderBytes + kBufferSlack)
        return nullptr;
    const long size = needed + kBufferSlack;
    char* grown = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
    if (!grown)
        return nullptr;
    // Copying the whole old capacity fits, because this point is reached only when capacity is
    // below needed.
    if (keepContents && buffer)
        std::memcpy(grown, buffer, static_cast<size_t>(capacity));
    // Freed only once the new block exists, so a failed growth leaves the old buffer and its
    // contents usable.
    std::free(buffer);
    buffer = grown;
    capacity = size;
    return buffer;
}

void OsiIPCommsBase::freeBuffer(char*& buffer, long& capacity) const
{
    std::free(buffer);
    buffer = nullptr;
    capacity = 0;
}

// Forgets the state of one connection but keeps the buffers, the receive limit and the keep-alive
// setting. The incoming header needs no clearing, since a zero receivedCount makes it be read
// afresh.
void OsiIPCommsBase::resetTransport() const
{
    readPosition = nullptr;
    receivedCount = 0;
    messagesLeft = 0;
    batchDepth = 0;
    sendLength = 0;
    packetStart = -1;
    closed = false;
    replyReceived = true;
    nextPing = 0;
    closeReceived = false;
    violated = false;
}

int OsiIPCommsBase::beginSend() const
{
    return ++batchDepth;
}

int OsiIPCommsBase::endSend() const
{
    if (batchDepth > 0)
        --batchDepth;
    // Only the outermost endSend flushes. A lone send goes from depth 0 to 1 and back and is
    // written at once; inside a caller's beginSend it goes from 1 to 2 and back, and its message
    // waits.
    if (batchDepth == 0)
        flush();
    return batchDepth;
}

int OsiIPCommsBase::send(int id, int length, const void* data) const
{
    if (!data || length < 1 || !connected)
        return 0;
    beginSend();
    if (packetStart < 0) {
        // A new packet, after whatever an earlier partial write left.
        if (!growBuffer(sendBuffer, sendCapacity,
                        sendLength + kHeaderBytes + kMessageHeaderBytes + length, sendLength > 0)) {
            // The depth must be given back on failure too, or no later endSend would reach zero
            // and flush.
            endSend();
            return 0;
        }
        char* header = sendBuffer + sendLength;
        store64(header, 1);
        store64(header + 8, 0);
        store64(header + 16, 0);
        store64(header + 24, 0);
        // Kept as an offset, not a pointer, because growBuffer may move the buffer.
        packetStart = sendLength;
        sendLength += kHeaderBytes;
    } else if (!growBuffer(sendBuffer, sendCapacity, sendLength + kMessageHeaderBytes + length, true)) {
        endSend();
        return 0;
    }
    char* message = sendBuffer + sendLength;
    store64(message, length);
    store64(message + 8, id);
    std::memcpy(message + kMessageHeaderBytes, data, static_cast<size_t>(length));
    const int64_t added = kMessageHeaderBytes + length;
    char* header = sendBuffer + packetStart;
    // The header is kept up to date with each message: after two messages of 4 and 6 bytes, offset
    // 16 holds 2 and offset 8 holds 10 plus two message headers.
    store64(header + 8, load64(header + 8) + added);
    store64(header + 16, load64(header + 16) + 1);
    sendLength += added;
    endSend();
    return 0;
}

// Clearing packetStart also matters after a partial write: the old header may already be on its
// way, so later messages must not be counted in it.
void OsiIPCommsBase::flush() const
{
    // The packet being built is complete now; the next message opens a new one.
    packetStart = -1;
    if (!connected || sendLength == 0)
        return;
    int64_t sent = 0;
    int failures = 0;
    while (sent < sendLength) {
        // MSG_NOSIGNAL makes a write to a vanished peer return an error instead of raising
        // SIGPIPE.
        const ssize_t n = ::send(sock, sendBuffer + sent, static_cast<size_t>(sendLength - sent),
                                 MSG_NOSIGNAL | writeFlags);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS) {
            // Failures add up over the whole flush, even if some bytes get through in between. The
            // fifth one gives up without sleeping, so there are at most four pauses.
            if (++failures >= kWriteRetries)
                break;
            msSleep(kWriteRetryMs);
            continue;
        }
        // The peer is gone: nothing buffered can reach it any more.
        closed = true;
        sendLength = 0;
        return;
    }
    // The unsent tail moves to the front and goes out first at the next flush, which keeps the
    // byte stream in order.
    if (sent < sendLength)
        std::memmove(sendBuffer, sendBuffer + sent, static_cast<size_t>(sendLength - sent));
    sendLength -= sent;
}

bool OsiIPCommsBase::receive(int& id, int& length, const char*& data, int& remaining) const
{
    return receiveMessage(id, length, data, remaining, 0);
}

bool OsiIPCommsBase::receiveMessage(int& id, int& length, const char*& data, int& remaining,
                                    int readFlags) const
{
    remaining = 0;
    if (!connected || violated)
        return false;
    // A new packet is read only when the last one is used up, because its payload overwrites the
    // same buffer. Data pointers handed out earlier are therefore good only until then.
    if (messagesLeft == 0)
        readPacket(readFlags);
    const bool handed = messagesLeft > 0 && handOut(id, length, data, remaining);
    // Done after handing out, so a ping reply met in this call counts before the deadline is
    // checked.
    if (keepAlive)
        keepAliveCheck();
    return handed;
}

// Returns 0 both when nothing is available now and when the connection has ended; closed tells the
// two apart.
long OsiIPCommsBase::readSome(char* into, long bytes, int readFlags) const
{
    for (;;) {
        const ssize_t n = ::recv(sock, into, static_cast<size_t>(bytes), readFlags);
        if (n > 0)
            return static_cast<long>(n);
        if (n == 0) {
            // End of stream: the peer has gone.
            closed = true;
            return 0;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            closed = true;
        return 0;
    }
}

// receivedCount runs over header and payload together and, with readPosition, survives between
// calls. If a call gets 10 bytes of the header, the next one asks only for the rest.
void OsiIPCommsBase::readPacket(int readFlags) const
{
    for (;;) {
        if (receivedCount < kHeaderBytes) {
            if (!readPosition) {
                readPosition = reinterpret_cast<char*>(incomingHeader);
                receivedCount = 0;
            }
            const long n = readSome(readPosition, kHeaderBytes - receivedCount, readFlags);
            receivedCount += n;
            readPosition += n;
            if (receivedCount < kHeaderBytes)
                return;
            const int64_t payload = incomingHeader[1];
            const int64_t count = incomingHeader[2];
            // The sizes come from the peer, so they are checked before memory is reserved. The
            // division bounds the count without a product that could overflow.
            if (count < 1 || payload < kSmallestMessage || payload > maxPayload ||
                count > payload / kSmallestMessage ||
                !growBuffer(receiveBuffer, receiveCapacity, static_cast<long>(payload), false)) {
                protocolViolation();
                return;
            }
            readPosition = receiveBuffer;
        } else {
            const int64_t payload = incomingHeader[1];
            const long n = readSome(readPosition, static_cast<long>(kHeaderBytes + payload - receivedCount),
                                    readFlags);
            receivedCount += n;
            readPosition += n;
            if (receivedCount < kHeaderBytes + payload)
                return;
            // Checked once as a whole, so no message of a badly formed packet is handed out.
            if (!messagesFillPayload(receiveBuffer, payload, incomingHeader[2])) {
                protocolViolation();
                return;
            }
            messagesLeft = incomingHeader[2];
            readPosition = receiveBuffer;
            // The next packet starts again with its header, while readPosition now serves handOut.
            receivedCount = 0;
            return;
        }
    }
}

bool OsiIPCommsBase::handOut(int& id, int& length, const char*& data, int& remaining) const
{
    while (messagesLeft > 0) {
        length = static_cast<int32_t>(load64(readPosition));
        id = static_cast<int32_t>(load64(readPosition + 8));
        data = readPosition + kMessageHeaderBytes;
        readPosition += kMessageHeaderBytes + length;
        --messagesLeft;
        // A null position tells readPacket to start at the beginning of the header.
        if (messagesLeft == 0)
            readPosition = nullptr;
        remaining = static_cast<int>(messagesLeft);
        // Control messages are consumed here and the loop goes on, so the caller sees only other
        // ids. A packet holding nothing but control messages ends in false.
        switch (id) {
        case kCloseId:
            closed = true;
            closeReceived = true;
            break;
        case kPingId:
            sendControl(kPingReplyId);
            break;
        case kPingReplyId:
            replyReceived = true;
            break;
        default:
            return true;
        }
    }
    return false;
}

void OsiIPCommsBase::sendControl(int id) const
{
    // A dummy value, needed because send refuses a message without data.
    const int32_t one = 1;
    send(id, sizeof one, &one);
}

void OsiIPCommsBase::keepAliveCheck() const
{
    const int64_t now = monotonicSeconds();
    if (now < nextPing)
        return;
    // nextPing starts at 0, so the first check sends a ping. If no reply has been seen when the
    // next one falls due, the connection is marked closed.
    if (replyReceived) {
        replyReceived = false;
        sendControl(kPingId);
    } else {
        closed = true;
    }
    nextPing = now + kKeepAliveSeconds;
}

void OsiIPCommsBase::protocolViolation() const
{
    // The stream can no longer be framed: drop the packet and end the
    // connection; the owner still closes the descriptor.
    readPosition = nullptr;
    receivedCount = 0;
    messagesLeft = 0;
    closed = true;
    // Makes receiveMessage return false until resetTransport clears it, so the rest of the stream
    // is never taken for a header.
    violated = true;
    ::shutdown(sock, SHUT_RDWR);
}

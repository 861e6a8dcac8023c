// Test helpers for the message transport: a transport attached to one end of
// a socket pair, and a builder for raw packets.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "comessage.h"

// A transport on a descriptor that the test owns, with its state in reach.
class Wire : public OsiIPCommsBase
{
public:
    explicit Wire(bool keepAlive = false) : OsiIPCommsBase(keepAlive) {}

    void attach(int fd)
    {
        sock = fd;
        connected = true;
    }

    using OsiIPCommsBase::nextPing;
    using OsiIPCommsBase::receiveCapacity;
    using OsiIPCommsBase::replyReceived;
    using OsiIPCommsBase::sendCapacity;
    using OsiIPCommsBase::sendLength;
};

// A received message, copied out of the transport's buffer.
struct Received
{
    bool handed = false;
    int id = 0;
    int remaining = 0;
    std::string data;
};

inline Received receiveOne(const OsiIPCommsBase& wire)
{
    Received r;
    int length = 0;
    const char* data = nullptr;
    r.handed = wire.receive(r.id, length, data, r.remaining);
    if (r.handed || (data && length > 0))
        r.data.assign(data, static_cast<size_t>(length));
    return r;
}

inline std::string int32Bytes(int32_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

inline void setNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Raw packets as a peer would write them, well formed or not.
class PacketBuilder
{
public:
    PacketBuilder& message(int64_t id, const std::string& data)
    {
        return rawMessage(static_cast<int64_t>(data.size()), id, data);
    }
    PacketBuilder& rawMessage(int64_t length, int64_t id, const std::string& data)
    {
        put(body, length);
        put(body, id);
        body += data;
        ++count;
        return *this;
    }
    PacketBuilder& control(int64_t id)
    {
        const int32_t one = 1;
        return message(id, std::string(reinterpret_cast<const char*>(&one), sizeof one));
    }
    // Header fields as written; by default they describe the body.
    PacketBuilder& payloadField(int64_t v)
    {
        payloadOverride = v;
        hasPayloadOverride = true;
        return *this;
    }
    PacketBuilder& countField(int64_t v)
    {
        countOverride = v;
        hasCountOverride = true;
        return *this;
    }
    PacketBuilder& trailing(const std::string& bytes)
    {
        body += bytes;
        return *this;
    }

    std::string bytes() const
    {
        std::string out;
        put(out, 1);
        put(out, hasPayloadOverride ? payloadOverride : static_cast<int64_t>(body.size()));
        put(out, hasCountOverride ? countOverride : count);
        put(out, 0);
        return out + body;
    }

    static void put(std::string& out, int64_t v)
    {
        char b[8];
        std::memcpy(b, &v, sizeof b);
        out.append(b, sizeof b);
    }

private:
    std::string body;
    int64_t count = 0;
    int64_t payloadOverride = 0;
    int64_t countOverride = 0;
    bool hasPayloadOverride = false;
    bool hasCountOverride = false;
};

inline int64_t field(const std::string& bytes, size_t offset)
{
    int64_t v;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

// Everything that can be read from fd at the moment, without waiting.
inline std::string drain(int fd)
{
    std::string out;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n <= 0)
            return out;
        out.append(chunk, static_cast<size_t>(n));
    }
}

inline void writeAll(int fd, const std::string& bytes)
{
    size_t put = 0;
    while (put < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + put, bytes.size() - put, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        put += static_cast<size_t>(n);
    }
}

// A message parsed out of a raw byte stream.
struct ParsedMessage
{
    int64_t id;
    std::string data;
};

// Splits a raw stream into packets; false when any packet is malformed or
// the stream ends inside one.
inline bool parseStream(const std::string& stream, std::vector<std::vector<ParsedMessage>>& packets)
{
    size_t at = 0;
    while (at < stream.size()) {
        if (stream.size() - at < 32)
            return false;
        const int64_t marker = field(stream, at), payload = field(stream, at + 8), count = field(stream, at + 16),
                      reserved = field(stream, at + 24);
        if (marker != 1 || reserved != 0 || count < 1 || payload < 17 ||
            static_cast<int64_t>(stream.size() - at - 32) < payload)
            return false;
        at += 32;
        const size_t end = at + static_cast<size_t>(payload);
        std::vector<ParsedMessage> messages;
        for (int64_t i = 0; i < count; ++i) {
            if (end - at < 16)
                return false;
            const int64_t length = field(stream, at), id = field(stream, at + 8);
            at += 16;
            if (length < 1 || static_cast<int64_t>(end - at) < length)
                return false;
            messages.push_back({id, stream.substr(at, static_cast<size_t>(length))});
            at += static_cast<size_t>(length);
        }
        if (at != end)
            return false;
        packets.push_back(messages);
    }
    return true;
}

inline bool readable(int fd)
{
    pollfd p = {fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

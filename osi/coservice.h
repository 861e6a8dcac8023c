// Loopback services: a host process runs a provider program as a child and
// talks to it in framed messages (comessage.h) over TCP on 127.0.0.1.
//
// OsiService is the host side. open finds a free port from the process-wide
// counter NextPort (27015 upward), starts the provider with the command line
//
//   argv[0]  the provider's path, in double quotes when it contains a blank
//   argv[1]  "127.0.0.1"
//   argv[2]  the port as decimal text
//
// connects to it and hands every user message it receives to the listeners
// linked into notifications. OsiServiceProvider is the provider side, built
// from that command line: it listens on the address and port, accepts its
// host and keeps the connection alive with pings.
//
// Peer check. The port is predictable and any local process can connect to
// it, or listen on it first, so both ends prove that they belong together
// before any framed message. For every open the host draws a one-time random
// token of OsiService::kTokenLength hexadecimal characters and gives it to the
// provider in the environment variable OsiService::kTokenVariable, set in the
// child's environment only (the command line is readable by every user).
// Right after a connection is made:
//
//   1. the provider writes the first half of the token (32 bytes, raw);
//   2. the host checks it and writes the second half;
//   3. the provider checks that.
//
// Each side reveals its half only to a peer that could not have learnt it
// from the other side. The host drops a listener that cannot prove itself
// and counts that as a failed connection try; the provider drops a client
// that cannot, and goes back to accepting. Each side waits for the other's
// half for a bounded time only.
#pragma once

#include <cstdint>

#include <sys/types.h>

#include "comessage.h"
#include "coref.h"

// What a listener of a service receives as its message pointer. data points
// into the transport's receive buffer and is valid only during the call.
struct OsiServiceMessage
{
    int32_t id;
    int32_t length;
    const char* data;
};

// The ring head of a service's listeners. Listeners are OsiCallbackInstance
// objects of their own, linked in with link; their function is called with
// a pointer to an OsiServiceMessage.
class OsiServiceNotificationCallbackInstance : private OsiCallbackInstance
{
public:
    OsiServiceNotificationCallbackInstance() {}
    ~OsiServiceNotificationCallbackInstance() override {}

    using OsiCallbackInstance::link;
    using OsiCallbackInstance::notify;
    using OsiCallbackInstance::unlink;
};

class OsiService : public OsiIPCommsBase
{
public:
    // The port the next probe of any service of the process tries. It counts
    // up from 27015 and goes back to 27015 after 65534, so neither 0 nor
    // 65535 is ever probed.
    static uint16_t NextPort;
    static constexpr uint16_t kFirstPort = 27015;
    // findPort's result when no port could be bound.
    static constexpr uint16_t kNoPort = 65535;
    // The environment variable that carries the token to the provider, and
    // the token's length in characters.
    static constexpr const char* kTokenVariable = "OSI_SERVICE_TOKEN";
    static constexpr int kTokenLength = 64;

    OsiService();
    // The same, then open(path, blocking).
    OsiService(const char* path, bool blocking);
    // A new unconnected service with its own empty ring.
    OsiService(const OsiService& other);
    OsiService& operator=(const OsiService&) = delete;
    // close(5000).
    ~OsiService() override;

    // Starts the provider at path and connects to it; the connected socket
    // is blocking when blocking is set, non-blocking otherwise. False (and
    // unconnected, no socket held, no child left) on failure.
    bool open(const char* path, bool blocking);
    // The closing hand-shake: sends the close message and waits up to
    // timeoutMs for the provider's, without blocking past it; then closes
    // the connection and reaps the provider, ending it if it is still
    // running a moment later. True when the provider's close message came.
    bool close(int timeoutMs);
    // Receives what is waiting (at most one packet, plus what was left of
    // the one before) and hands every user message to the listeners. A call
    // from inside a listener returns at once.
    void processNotifications();

    // A port from NextPort upward that could be bound on address, after at
    // most 100 probes; kNoPort when none could.
    static uint16_t findPort(const char* address);
    // Connects the transport's socket to address: tries times, each after a
    // pause of waitMs. During open each connection must also pass the peer
    // check, or it counts as a failed try.
    bool connectService(const sockaddr_in& address, int waitMs, int tries);

    // The listeners' ring.
    OsiServiceNotificationCallbackInstance notifications;

protected:
    int32_t notifying;
    // The provider's process while it may still need reaping, else -1.
    pid_t providerPid;
    // The token of the open in progress; empty outside open.
    char token[kTokenLength + 1];

private:
    // Waits up to graceMs for the provider to end on its own, then ends it.
    void reapProvider(int graceMs);
};

class OsiServiceProvider : public OsiIPCommsBase
{
public:
    // With at least 3 entries, open(argv[1], argv[2], blocking); otherwise
    // the provider stays unconnected.
    OsiServiceProvider(int argc, const char* const* argv, bool blocking);
    OsiServiceProvider(const char* address, const char* port, bool blocking);
    // A new unconnected provider.
    OsiServiceProvider(const OsiServiceProvider& other);
    OsiServiceProvider& operator=(const OsiServiceProvider&) = delete;
    // close().
    ~OsiServiceProvider() override;

    // Listens on address and port (decimal text, 1 to 65535) and waits for
    // the host, which must prove the token of OsiService::kTokenVariable. False
    // when already connected, on a bad argument, a missing token or a socket
    // failure.
    bool open(const char* address, const char* port, bool blocking);
    // When connected: sends the close message and closes the connection.
    // Returns 0.
    int close();
};

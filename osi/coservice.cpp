/*
 * Runs a provider program as a child process and joins both ends over a loopback TCP connection.
 * The host's open picks a port, draws a token, forks the provider and retries the connection until
 * the token halves have been exchanged or its tries run out; the provider's open takes the token
 * from its environment, listens, and accepts until a peer proves it. Only then is the transport
 * reset and marked connected, and processNotifications can pass messages to the listener ring.
 * Closing sends a close message, which only the host waits to see answered, and the host then
 * reaps its child.
 */
#include "coservice.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "coutil.h"

extern char** environ;

uint16_t OsiService::NextPort = OsiService::kFirstPort;

namespace {

const char kLoopbackAddress[] = "127.0.0.1";

// Each side proves one half of the token.
constexpr size_t kProofBytes = OsiService::kTokenLength / 2;
// How long the host waits for the provider's half. It is longer than the
// provider's own wait, so that a provider busy dropping a stranger still
// gets to the host in time.
constexpr int kHostProofWaitMs = 5000;
// This bounds the write and the read separately, so one stranger can hold the provider for 2000 +
// 2000 ms, plus the 100 ms accept pause. That 4100 ms must stay below the host's 5000 ms; keep the
// relation when changing either value.
constexpr int kProviderProofWaitMs = 2000;

constexpr int kConnectWaitMs = 100;
// With the 100 ms pause before each try, the provider gets at least 30 seconds to start listening.
constexpr int kConnectTries = 300;
constexpr uint32_t kAcceptPollMs = 100;
constexpr uint32_t kClosePollMs = 100;
constexpr uint32_t kCloseSettleMs = 200;
// After a close the provider has this long to end on its own, then this
// long after SIGTERM; SIGKILL follows.
constexpr int kExitGraceMs = 1000;
constexpr int kTermGraceMs = 500;
constexpr int kWaitForever = -1;

constexpr int kProbes = 100;

__attribute__((format(printf, 1, 2))) void report(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
}

void reportLine(const char* text)
{
    std::puts(text);
    std::fflush(stdout);
}

// Sets the caller's variable to -1, so a second call on it does nothing and cannot close a
// descriptor number that has since been reused.
void closeSocket(int& fd)
{
    if (fd < 0)
        return;
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    fd = -1;
}

void setBlocking(int fd, bool blocking)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0)
        return;
    ::fcntl(fd, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK));
}

// The monotonic clock is used because a change of the wall clock must not stretch or cut short the
// deadlines built on it.
int64_t monotonicMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Waits until fd is ready for events or the deadline has passed.
bool waitReady(int fd, short events, int64_t deadline)
{
    // The deadline is absolute, so a poll interrupted by a signal resumes with only the time that
    // is left. A positive result may also mean an error or hang-up on the socket; the recv or send
    // that follows then reports it.
    for (;;) {
        const int64_t left = deadline - monotonicMs();
        if (left <= 0)
            return false;
        pollfd p = {fd, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left));
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

// Reads exactly bytes bytes (and no more) within timeoutMs.
bool readExactly(int fd, char* into, size_t bytes, int timeoutMs)
{
    const int64_t deadline = monotonicMs() + timeoutMs;
    size_t got = 0;
    while (got < bytes) {
        if (!waitReady(fd, POLLIN, deadline))
            return false;
        // Asking for no more than the missing bytes leaves whatever follows the proof in the
        // socket for the framed transport. MSG_DONTWAIT keeps a stale readiness report from
        // blocking past the deadline; the loop simply polls again.
        const ssize_t n = ::recv(fd, into + got, bytes - got, MSG_DONTWAIT);
        if (n > 0)
            got += static_cast<size_t>(n);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
            return false;
    }
    return true;
}

bool writeExactly(int fd, const char* from, size_t bytes, int timeoutMs)
{
    const int64_t deadline = monotonicMs() + timeoutMs;
    size_t put = 0;
    while (put < bytes) {
        if (!waitReady(fd, POLLOUT, deadline))
            return false;
        // MSG_NOSIGNAL turns a write to a peer that has gone into an EPIPE error, where the
        // default SIGPIPE would end the whole process.
        const ssize_t n = ::send(fd, from + put, bytes - put, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0)
            put += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
    }
    return true;
}

// Compares in a time that does not depend on where the bytes differ.
bool sameBytes(const char* a, const char* b, size_t n)
{
    unsigned char diff = 0;
    for (size_t i = 0; i < n; ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// A plain memset on a buffer that is about to go out of scope may be optimised away;
// explicit_bzero is not.
void wipe(void* p, size_t n)
{
    explicit_bzero(p, n);
}

// Draws 32 random bytes and writes each as two lowercase digits, high half first, so 0xA7 becomes
// "a7". The caller's buffer needs kTokenLength + 1 characters and is written only once all the
// random bytes have arrived.
bool makeToken(char* token)
{
    unsigned char random[OsiService::kTokenLength / 2];
    size_t got = 0;
    while (got < sizeof random) {
        const ssize_t n = ::getrandom(random + got, sizeof random - got, 0);
        if (n > 0)
            got += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR)
            return false;
    }
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < sizeof random; ++i) {
        token[2 * i] = digits[random[i] >> 4];
        token[2 * i + 1] = digits[random[i] & 15];
    }
    token[OsiService::kTokenLength] = 0;
    wipe(random, sizeof random);
    return true;
}

// The token handed to this process, if it has one of the right form.
bool takeToken(char* token)
{
    const char* text = std::getenv(OsiService::kTokenVariable);
    if (!text || std::strlen(text) != static_cast<size_t>(OsiService::kTokenLength))
        return false;
    // Only the lowercase digits that makeToken produces are accepted; an uppercase token is
    // refused although it would name the same bytes.
    for (int i = 0; i < OsiService::kTokenLength; ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
        token[i] = c;
    }
    token[OsiService::kTokenLength] = 0;
    return true;
}

// Host side of the peer check, on a fresh connection.
bool providerProvesToken(int fd, const char* token)
{
    char proof[kProofBytes];
    // The order of the && chain is the protocol: the second half goes out only after the first
    // half has arrived and matched. hostProvesToken mirrors it by writing first, so the two ends
    // never both wait to read.
    const bool ok = readExactly(fd, proof, kProofBytes, kHostProofWaitMs) &&
                    sameBytes(proof, token, kProofBytes) &&
                    writeExactly(fd, token + kProofBytes, kProofBytes, kHostProofWaitMs);
    wipe(proof, sizeof proof);
    return ok;
}

// Provider side of the peer check, on an accepted connection.
bool hostProvesToken(int fd, const char* token)
{
    char proof[kProofBytes];
    const bool ok = writeExactly(fd, token, kProofBytes, kProviderProofWaitMs) &&
                    readExactly(fd, proof, kProofBytes, kProviderProofWaitMs) &&
                    sameBytes(proof, token + kProofBytes, kProofBytes);
    wipe(proof, sizeof proof);
    return ok;
}

// Decimal text of a port from 1 to 65535, nothing else.
bool parsePort(const char* text, uint16_t& port)
{
    unsigned long value = 0;
    int digits = 0;
    for (const char* p = text; *p; ++p) {
        // The limit of five digits keeps value at or below 99999, so it cannot overflow. Leading
        // zeros count as digits: "00080" gives 80, but "000080" is refused. On failure port keeps
        // its old value.
        if (*p < '0' || *p > '9' || ++digits > 5)
            return false;
        value = value * 10 + static_cast<unsigned long>(*p - '0');
    }
    if (digits == 0 || value < 1 || value > 65535)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}

uint16_t takeNextPort()
{
    uint16_t port = OsiService::NextPort;
    // NextPort is public, so a value of 0 or 65535 set from outside is replaced here. After 65534
    // has been handed out the counter goes back to 27015.
    if (port == 0 || port == OsiService::kNoPort)
        port = OsiService::kFirstPort;
    OsiService::NextPort = port >= OsiService::kNoPort - 1 ? OsiService::kFirstPort : port + 1;
    return port;
}

// True once pid has ended and been reaped, or is no child of ours any more.
// A negative timeout waits as long as it takes.
bool waitForExit(pid_t pid, int timeoutMs)
{
    const int64_t deadline = monotonicMs() + timeoutMs;
    for (;;) {
        // With a negative timeout waitpid blocks and never returns 0, so the deadline, which is
        // then already past, is not consulted. Otherwise the child is polled about every 10 ms,
        // and at least once even with a timeout of 0.
        const pid_t r = ::waitpid(pid, nullptr, timeoutMs < 0 ? 0 : WNOHANG);
        if (r == pid)
            return true;
        if (r < 0 && errno != EINTR)
            return true;
        if (r == 0) {
            if (monotonicMs() >= deadline)
                return false;
            msSleep(10);
        }
    }
}

// In the forked child: only async-signal-safe calls from here on.
[[noreturn]] void runProvider(const char* path, char* const* argv, char* const* envp)
{
    // execve returns only when it fails. The child then leaves through _exit, which neither runs
    // the exit handlers inherited from the host nor flushes its copies of the host's stdio
    // buffers.
    closeDescriptorsFrom(3);
    ::execve(path, argv, envp);
    ::_exit(255);
}

} // namespace

// ---------------------------------------------------------------------------
// OsiService

OsiService::OsiService() : OsiIPCommsBase(false), notifying(0), providerPid(-1), token{} {}

OsiService::OsiService(const char* path, bool blocking) : OsiService()
{
    open(path, blocking);
}

OsiService::OsiService(const OsiService&) : OsiService() {}

OsiService::~OsiService()
{
    close(5000);
    // close returns early when the service is not connected, so a child that is still recorded is
    // ended here without the first grace period. After a completed close providerPid is -1 and
    // this does nothing.
    reapProvider(0);
}

uint16_t OsiService::findPort(const char* address)
{
    in_addr inet;
    if (!address || ::inet_pton(AF_INET, address, &inet) != 1)
        return kNoPort;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return kNoPort;
    uint16_t result = kNoPort;
    // One socket serves all the probes, since a failed bind leaves it unbound. Each probe advances
    // NextPort, the successful one too, so the next search starts at a different port.
    for (int i = 0; i < kProbes; ++i) {
        const uint16_t port = takeNextPort();
        sockaddr_in probe = {};
        probe.sin_family = AF_INET;
        probe.sin_port = htons(port);
        probe.sin_addr = inet;
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&probe), sizeof probe) == 0) {
            result = port;
            break;
        }
    }
    // Frees the port again for the provider.
    closeSocket(fd);
    return result;
}

bool OsiService::connectService(const sockaddr_in& address, int waitMs, int tries)
{
    if (tries < 1 || connected)
        return false;
    // The pause comes before the try, so even the first attempt gives a freshly forked provider
    // time to listen. Each try needs a new socket, because one whose connect failed cannot be
    // relied on for another. A failure of socket() itself ends the search at once.
    for (int i = 0; i < tries; ++i) {
        msSleep(waitMs > 0 ? static_cast<uint32_t>(waitMs) : 0);
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            report("Error at socket(): %d\n", errno);
            return false;
        }
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            (token[0] == 0 || providerProvesToken(fd, token))) {
            sock = fd;
            return true;
        }
        closeSocket(fd);
        sock = -1;
    }
    return false;
}

bool OsiService::open(const char* path, bool blocking)
{
    if (!path || connected)
        return false;
    notifying = 0;

    // Only the argv[0] shown to the provider is quoted, as "/opt/my app" with its quotes; execve
    // still gets the plain path, which must name the file exactly.
    std::string shownPath = path;
    if (std::strchr(path, ' ') && path[0] != '"')
        shownPath = "\"" + shownPath + "\"";

    const uint16_t port = findPort(kLoopbackAddress);
    if (port == kNoPort) {
        report("Failed to open service %s.\n", path);
        return false;
    }
    peerAddress = sockaddr_in();
    peerAddress.sin_family = AF_INET;
    peerAddress.sin_port = htons(port);
    ::inet_pton(AF_INET, kLoopbackAddress, &peerAddress.sin_addr);
    char portText[8];
    std::snprintf(portText, sizeof portText, "%u", static_cast<unsigned>(port));

    report("Connecting to %s Address: %s port: %s.\n", path, kLoopbackAddress, portText);

    if (!makeToken(token)) {
        report("Failed to open service %s.\n", path);
        return false;
    }
    // Everything the child needs is built before forking: after fork it may
    // only exec or exit.
    const size_t nameLength = std::strlen(kTokenVariable);
    std::string tokenEntry = std::string(kTokenVariable) + "=" + token;
    std::vector<char*> environment;
    // A token variable inherited from this process is left out, so that the provider's getenv
    // cannot find an old value before the new one. Testing for '=' keeps other variables whose
    // names merely begin with the same text.
    for (char** entry = environ; entry && *entry; ++entry) {
        if (std::strncmp(*entry, kTokenVariable, nameLength) != 0 || (*entry)[nameLength] != '=')
            environment.push_back(*entry);
    }
    // The vector borrows the string's buffer, so tokenEntry must stay alive and unchanged until
    // after the fork.
    environment.push_back(&tokenEntry[0]);
    environment.push_back(nullptr);
    std::string address = kLoopbackAddress;
    char* arguments[] = {&shownPath[0], &address[0], portText, nullptr};

    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0)
        runProvider(path, arguments, environment.data());
    // Clears the host's copy only; the child has its own memory after fork and still passes the
    // token on through execve.
    wipe(&tokenEntry[0], tokenEntry.size());
    if (pid < 0) {
        wipe(token, sizeof token);
        report("Failed to open service %s.\n", path);
        return false;
    }
    providerPid = pid;

    const bool ok = connectService(peerAddress, kConnectWaitMs, kConnectTries);
    // The token serves this one open and is cleared on success and failure alike. From here on
    // connectService would see an empty token.
    wipe(token, sizeof token);
    if (!ok) {
        ::kill(pid, SIGKILL);
        // SIGKILL cannot be caught, so this wait without a limit ends, and it leaves no zombie
        // behind. No grace is given, as the provider never became connected.
        waitForExit(pid, kWaitForever);
        providerPid = -1;
        report("%s Failed to connect.\n", path);
        return false;
    }
    report("%s Connected.\n", path);
    // The requested mode is applied only now; the peer check did its own waiting with poll and
    // works in either mode.
    setBlocking(sock, blocking);
    resetTransport();
    connected = true;
    return true;
}

bool OsiService::close(int timeoutMs)
{
    if (!connected)
        return false;
    setBlocking(sock, true);
    // The socket blocks now, so the close message and the wait neither read
    // nor write with waiting: the wait ends after the time-out even when the
    // provider sends nothing, or has stopped reading.
    writeFlags = MSG_DONTWAIT;
    const int32_t one = 1;
    send(kCloseId, sizeof one, &one);

    int64_t waited = 0;
    while (!closeMessageReceived()) {
        int id = 0, length = 0, remaining = 0;
        const char* data = nullptr;
        // Messages that arrive while closing are read only to reach the provider's close message;
        // they are dropped and do not go to the listeners.
        do {
            receiveMessage(id, length, data, remaining, MSG_DONTWAIT);
        } while (remaining > 0 && !closeMessageReceived());
        // A provider whose stream has ended will send nothing more.
        if (closeMessageReceived() || isClosed())
            break;
        msSleep(kClosePollMs);
        // Only the pauses are counted, not the time spent receiving. With a timeout of 5000 the
        // loop gives up after 51 pauses, when waited is 5100; with 0 it still looks once and
        // pauses once.
        waited += kClosePollMs;
        if (waited > timeoutMs)
            break;
    }
    const bool answered = closeMessageReceived();
    writeFlags = 0;

    msSleep(kCloseSettleMs);
    closeSocket(sock);
    connected = false;
    notifying = 0;
    reapProvider(kExitGraceMs);
    return answered;
}

void OsiService::processNotifications()
{
    // The depth is 1 while the outer call runs. A nested call raises it to 2, puts it back and
    // leaves, so it cannot receive into the buffer that the listener's message still points to.
    if (++notifying > 1) {
        --notifying;
        return;
    }
    int id = 0, length = 0, remaining = 0;
    const char* data = nullptr;
    do {
        if (receive(id, length, data, remaining)) {
            OsiServiceMessage message = {id, length, data};
            notifications.notify(&message);
        }
    } while (remaining > 0);
    // A listener may have closed the service, which resets the depth.
    if (notifying > 0)
        --notifying;
}

void OsiService::reapProvider(int graceMs)
{
    if (providerPid <= 0)
        return;
    // Escalates from waiting to SIGTERM and then SIGKILL, and clears providerPid only once the
    // child has been waited for, so that a signal never goes to a process number the system has
    // given to another process.
    if (!waitForExit(providerPid, graceMs)) {
        ::kill(providerPid, SIGTERM);
        if (!waitForExit(providerPid, kTermGraceMs)) {
            ::kill(providerPid, SIGKILL);
            waitForExit(providerPid, kWaitForever);
        }
    }
    providerPid = -1;
}

// ---------------------------------------------------------------------------
// OsiServiceProvider

OsiServiceProvider::OsiServiceProvider(int argc, const char* const* argv, bool blocking) : OsiIPCommsBase(true)
{
    if (argc >= 3 && argv)
        open(argv[1], argv[2], blocking);
}

OsiServiceProvider::OsiServiceProvider(const char* address, const char* port, bool blocking)
    : OsiIPCommsBase(true)
{
    open(address, port, blocking);
}

OsiServiceProvider::OsiServiceProvider(const OsiServiceProvider&) : OsiIPCommsBase(true) {}

OsiServiceProvider::~OsiServiceProvider()
{
    close();
}

bool OsiServiceProvider::open(const char* address, const char* portText, bool blocking)
{
    if (connected || !address || !portText)
        return false;
    uint16_t port = 0;
    if (!parsePort(portText, port)) {
        report("Invalid port %s.\n", portText);
        return false;
    }
    char token[OsiService::kTokenLength + 1];
    if (!takeToken(token)) {
        report("No service token in %s.\n", OsiService::kTokenVariable);
        return false;
    }

    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        report("Error at socket(): %d\n", errno);
        wipe(token, sizeof token);
        return false;
    }
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    const bool addressOk = ::inet_pton(AF_INET, address, &local.sin_addr) == 1;
    if (!addressOk || ::bind(listener, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        // errno is saved before reportLine, whose output calls may change it. An address that does
        // not parse sets no errno and skips bind, so EINVAL stands in for it.
        const int error = addressOk ? errno : EINVAL;
        reportLine("bind() failed.");
        report("Error at socket(): %d\n", error);
        closeSocket(listener);
        wipe(token, sizeof token);
        return false;
    }
    if (::listen(listener, 1) != 0) {
        reportLine("Error listening on socket.");
        closeSocket(listener);
        wipe(token, sizeof token);
        return false;
    }
    char shownPort[8];
    std::snprintf(shownPort, sizeof shownPort, "%u", static_cast<unsigned>(port));
    report("Waiting for provider to connect to Address: %s port: %s.\n", address, shownPort);

    int fd = -1;
    // This loop has no time limit: without a peer that proves the token, open does not return
    // unless accept fails. A host that gives up kills its provider, which ends the wait.
    for (;;) {
        msSleep(kAcceptPollMs);
        fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            report("Error at socket(): %d\n", errno);
            break;
        }
        if (hostProvesToken(fd, token))
            break;
        // Not our host: drop it and wait for the next.
        closeSocket(fd);
    }
    // Both ways out of the loop pass here, so the token and the listening socket are released
    // whether or not a host was found.
    wipe(token, sizeof token);
    closeSocket(listener);
    if (fd < 0)
        return false;

    report("Provider Connected to Address: %s port: %s.\n", address, shownPort);
    sock = fd;
    peerAddress = local;
    setBlocking(sock, blocking);
    resetTransport();
    connected = true;
    return true;
}

int OsiServiceProvider::close()
{
    if (!connected)
        return 0;
    setBlocking(sock, true);
    // The close message must not block, or a host that has stopped reading could hold the provider
    // here. Unlike the host's close, this one does not wait for an answer.
    writeFlags = MSG_DONTWAIT;
    const int32_t one = 1;
    send(kCloseId, sizeof one, &one);
    writeFlags = 0;
    closeSocket(sock);
    connected = false;
    return 0;
}

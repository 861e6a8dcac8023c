// Feeds arbitrary bytes to the packet receiver through a socket pair, in
// chunks whose sizes the input chooses, and checks that every message
// handed out lies inside what was received.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

#include "wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte sets the chunk size (0 means all at once).
    const size_t chunk = input[0] == 0 ? size : input[0];
    ++input;
    --size;

    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        return 0;
    setNonBlocking(fds[0]);
    setNonBlocking(fds[1]);
    {
        Wire wire(false);
        wire.setReceiveLimit(1 << 20);
        wire.attach(fds[0]);

        size_t fed = 0;
        bool ended = false;
        for (int calls = 0; calls < 100000; ++calls) {
            if (fed < size) {
                const size_t n = size - fed < chunk ? size - fed : chunk;
                const ssize_t put = ::send(fds[1], input + fed, n, MSG_NOSIGNAL);
                if (put > 0)
                    fed += static_cast<size_t>(put);
                else if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                    fed = size; // the receiver has ended the connection
            }
            if (fed == size && !ended) {
                ::shutdown(fds[1], SHUT_WR);
                ended = true;
            }
            int id = 0, length = 0, remaining = 0;
            const char* data = nullptr;
            if (wire.receive(id, length, data, remaining)) {
                if (length < 1 || !data || static_cast<size_t>(length) > size)
                    std::abort();
                // Touches both ends, so that the sanitizers see any overrun.
                volatile char first = data[0];
                volatile char last = data[length - 1];
                (void)first;
                (void)last;
            }
            // Keep the replies to pings from filling the socket.
            drain(fds[1]);
            if (fed == size && remaining == 0 && wire.isClosed())
                break;
        }
    }
    ::close(fds[0]);
    ::close(fds[1]);
    return 0;
}

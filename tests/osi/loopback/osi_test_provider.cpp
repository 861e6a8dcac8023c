// The provider program of the loopback service tests. Started by
// OsiService with its address and port on the command line, it answers the
// commands of provider_commands.h, echoes everything else, and ends after
// the closing hand-shake. It never outlives a test: it dies with its parent
// and after a minute at most.

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/prctl.h>
#include <unistd.h>

#include "coservice.h"
#include "coutil.h"
#include "provider_commands.h"

namespace {

void sendText(const OsiServiceProvider& provider, int id, const std::string& text)
{
    // Empty texts travel as a single NUL: messages carry at least one byte.
    provider.send(id, text.empty() ? 1 : static_cast<int>(text.size()), text.empty() ? "" : text.data());
}

} // namespace

int main(int argc, char** argv)
{
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        return 3;
    ::alarm(60);

    OsiServiceProvider provider(argc, argv, false);
    if (!provider.isConnected())
        return 2;

    bool ignoreClose = false;
    for (;;) {
        int id = 0, length = 0, remaining = 0;
        const char* data = nullptr;
        if (provider.receive(id, length, data, remaining)) {
            switch (id) {
            case kReportArguments:
                provider.beginSend();
                sendText(provider, kArgument0, argv[0]);
                sendText(provider, kArgument2, argc > 2 ? argv[2] : "");
                sendText(provider, kArgumentCount, std::to_string(argc));
                provider.endSend();
                break;
            case kBatch: {
                int32_t count = 0;
                std::memcpy(&count, data, length < 4 ? static_cast<size_t>(length) : sizeof count);
                provider.beginSend();
                for (int32_t i = 0; i < count; ++i)
                    provider.send(kBatchItem, sizeof i, &i);
                provider.endSend();
                break;
            }
            case kCrash:
                ::_exit(3);
            case kIgnoreClose:
                ignoreClose = true;
                provider.send(kIgnoreCloseAck, 1, "y");
                break;
            default:
                provider.send(id + kEchoOffset, length, data);
                break;
            }
            continue;
        }
        if (provider.isClosed() && !ignoreClose)
            break;
        if (remaining == 0)
            msSleep(10);
    }
    provider.close();
    return 0;
}

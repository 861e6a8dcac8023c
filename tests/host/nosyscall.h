// Runs a piece of code where no system call is allowed: in a child process
// under the kernel's strict secure-computing mode, where any system call
// other than read, write and exit ends the child at once.
#pragma once

#include <functional>
#include <string>

namespace kwhost {

// Calls `warmUp` and then, with system calls forbidden, `body` in a forked
// child. True when the body returned normally; otherwise false with the
// reason in `why`.
bool runsWithoutSystemCalls (const std::function<void ()>& warmUp,
                             const std::function<void ()>& body, std::string& why);

} // namespace kwhost

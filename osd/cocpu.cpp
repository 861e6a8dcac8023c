#include "cocpu.h"

#include <sched.h>
#include <unistd.h>

#include <cerrno>

int osd_processor_count()
{
    // The affinity mask may be wider than the static cpu_set_t on machines
    // with very many processors; grow the set until the kernel accepts it.
    for (int width = CPU_SETSIZE; width <= (1 << 16); width *= 2) {
        cpu_set_t* set = CPU_ALLOC(width);
        if (!set)
            break;
        const size_t bytes = CPU_ALLOC_SIZE(width);
        CPU_ZERO_S(bytes, set);
        const int rc = sched_getaffinity(0, bytes, set);
        const int count = rc == 0 ? CPU_COUNT_S(bytes, set) : 0;
        const int error = rc == 0 ? 0 : errno;
        CPU_FREE(set);
        if (count > 0)
            return count;
        if (error != EINVAL)
            break;
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

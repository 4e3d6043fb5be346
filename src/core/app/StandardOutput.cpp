#include "core/app/StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace norvak {

int finishStandardOutput(const char* tool, int status)
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) {
        return status;
    }
    const int saved = errno;
    std::fprintf(stderr, "%s: standard output: %s\n", tool,
                 saved != 0 ? std::strerror(saved) : "write error");
    return status == 0 ? 1 : status;
}

} // namespace norvak

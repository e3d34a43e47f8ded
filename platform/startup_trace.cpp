// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/startup_trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcStartup, "quillery.startup", QtInfoMsg)

namespace quillery {

void traceStartup(const char *milestone)
{
    if (!lcStartup().isDebugEnabled())
        return;
    // Against the process's start time, which /proc gives in clock ticks
    // since boot (so to 10 ms): the time before main() counts too.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    static const double started = [] {
        double ticks = 0;
        if (FILE *stat = std::fopen("/proc/self/stat", "r")) {
            // Field 22, after the command name in parentheses that may hold spaces.
            char line[1024] = {};
            const size_t read = std::fread(line, 1, sizeof line - 1, stat);
            std::fclose(stat);
            line[read] = '\0';
            if (const char *end = std::strrchr(line, ')')) {
                const char *field = end + 2;
                for (int i = 3; i < 22 && field; ++i) {
                    field = std::strchr(field, ' ');
                    if (field)
                        ++field;
                }
                if (field)
                    ticks = std::strtod(field, nullptr);
            }
        }
        return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
    }();
    const double ms = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 - started;
    qCDebug(lcStartup, "%7.1f ms  %s", ms, milestone);
}

} // namespace quillery

/*
 * Prints start-up timing marks to standard error when TALVANE_STARTUP_TIMES is exactly "1". The
 * flag is read once and cached.
 */
#include "app/startup/StartupTimes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

bool Enabled() {
    static const bool enabled = [] {
        const char* flag = std::getenv("TALVANE_STARTUP_TIMES");
        return flag != nullptr && std::strcmp(flag, "1") == 0;
    }();
    return enabled;
}

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

}  // namespace

void MarkStartup(const char* what) {
    if (!Enabled()) {
        return;
    }
    using Clock = std::chrono::steady_clock;
    // The reference time is taken on the first enabled call, so the first mark shows about 0 ms.
    static const Clock::time_point first = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - first).count();
    std::fprintf(stderr, "talvane start: %7.1f ms, cpu %6.1f ms  %s\n", ms, ProcessCpuMs(), what);
}

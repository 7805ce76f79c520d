/*
 * Sends each failure text to the installed hook, or else to standard error when TALVANE_TRACE is
 * exactly "1"; one lock guards both the hook and every call.
 */
#include "app/startup/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {
std::mutex& HookLock() {
    static std::mutex lock;
    return lock;
}
TraceHook& Hook() {
    static TraceHook hook;
    return hook;
}
}  // namespace

void TraceFailure(std::string_view text) {
    std::lock_guard guard(HookLock());
    if (Hook()) {
        // The hook runs with the lock held, so it must not trace or set the hook itself.
        Hook()(text);
        return;
    }
    const char* flag = std::getenv("TALVANE_TRACE");
    if (flag != nullptr && std::strcmp(flag, "1") == 0) {
        std::fprintf(stderr, "talvane: %.*s\n", static_cast<int>(text.size()), text.data());
    }
}

void SetTraceHook(TraceHook hook) {
    std::lock_guard guard(HookLock());
    Hook() = std::move(hook);
}

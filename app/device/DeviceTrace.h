#pragma once

#include <functional>
#include <string_view>

#include "app/startup/Trace.h"

// Failed device exchanges go to the program's trace (app/startup/Trace.h).
inline void TraceDeviceFailure(std::string_view text) {
    TraceFailure(text);
}
using DeviceTraceHook = TraceHook;
inline void SetDeviceTraceHook(DeviceTraceHook hook) {
    SetTraceHook(std::move(hook));
}

#pragma once

#include <functional>
#include <string_view>

// The program's one trace of failures that are not shown to the user (device exchanges, store
// statements, files). Silent unless TALVANE_TRACE=1, which prints one line per failure on
// standard error; tests may install a hook of their own.
void TraceFailure(std::string_view text);
using TraceHook = std::function<void(std::string_view)>;
void SetTraceHook(TraceHook hook);  // empty restores the default

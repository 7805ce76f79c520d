#pragma once

#include <optional>

struct CliOptions;

// talvane-cli beside the running window: the command goes over the instance socket to the
// window's process, which runs it with its own store and worker; what it prints comes back and
// is printed here, questions are answered from standard input, and its exit code is ours (1
// with a message when the exchange fails). watch streams until standard input closes or a
// stop signal comes. Nothing when no window of this user listens (or the command starts a
// virtual mouse of its own): the command then runs alone.
std::optional<int> ForwardToWindow(int argc, const char* const* argv, const CliOptions& options);

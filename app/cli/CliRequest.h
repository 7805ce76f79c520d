#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/platform/InstanceMessage.h"

struct CliOptions;

// A talvane-cli run handed to the window's process: its arguments and what they are taken
// against (its working folder, settings and data folders, and mouse), so that the window runs
// it only when it works with the same ones.
struct CliRequest {
    std::vector<std::string> args;  // argv without the program
    std::string folder;             // the working folder, for relative file names
    std::string config, data;       // the XDG config and data homes
    std::string mouse;              // a virtual mouse's folder; empty for the system's devices

    // This process's request for its arguments.
    static CliRequest ForThisProcess(int argc, const char* const* argv, const CliOptions& options);
    InstanceMessage Message() const;
    // Nothing, with problem set, when a member is missing or of the wrong kind.
    static std::optional<CliRequest> From(const InstanceMessage& message, std::string& problem);

    // Empty when the window, whose virtual mouse folder is windowMouse, works with the same
    // folders and mouse as the request; else the sentence saying what differs.
    std::string Mismatch(const std::string& windowMouse) const;
};

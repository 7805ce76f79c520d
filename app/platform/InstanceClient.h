#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/platform/InstanceProtocol.h"

// A second copy's end of the instance socket.

constexpr int kInstanceClientTimeoutMs = 2000;

// A connected socket (non-blocking, close-on-exec) to the running copy of this user at path, or -1
// when none listens there (no socket, nobody behind it, another user's, no connection within
// timeoutMs).
int ConnectInstanceSocket(const std::string& path, int timeoutMs = kInstanceClientTimeoutMs);

// Sends one line (with its '\n') to the running copy's socket at path and returns its answer
// line without the '\n'; nothing when there is no running copy of this user, or it does not
// answer within timeoutMs.
std::optional<std::string> ExchangeInstanceLine(const std::string& path, std::string_view line,
                                                int timeoutMs = kInstanceClientTimeoutMs);

// Whether the running copy took the request.
bool SendInstanceRequest(InstanceRequest request, int timeoutMs = kInstanceClientTimeoutMs);

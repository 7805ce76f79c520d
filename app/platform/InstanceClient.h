#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/platform/InstanceProtocol.h"

// A second copy's end of the instance socket.

constexpr int kInstanceClientTimeoutMs = 2000;

// Sends one line (with its '\n') to the running copy's socket at path and returns its answer
// line without the '\n'; nothing when there is no running copy of this user, or it does not
// answer within timeoutMs.
std::optional<std::string> ExchangeInstanceLine(const std::string& path, std::string_view line,
                                                int timeoutMs = kInstanceClientTimeoutMs);

// Whether the running copy took the request.
bool SendInstanceRequest(InstanceRequest request, int timeoutMs = kInstanceClientTimeoutMs);

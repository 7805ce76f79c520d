#pragma once

#include <optional>
#include <string>
#include <string_view>

// What a second copy (or another process of this user) asks of the running one over the
// instance socket. One request per connection: a line of printable ASCII ended by '\n', a
// word naming the request and, for kinds that need them, arguments after a space. The answer
// is one line too, "ok" or "refused", to which later kinds may add text after a space.
enum class InstanceRequest {
    kComeForward,  // show the window in its normal state, raised and focused
    kQuit,         // the quit message (1691 with 610)
    kReloadTexts,  // re-apply the language texts (2022)
};

// A request line may not be longer than this, its '\n' included.
constexpr std::size_t kMaxInstanceLine = 256;

constexpr std::string_view kInstanceAnswerOk = "ok";
constexpr std::string_view kInstanceAnswerRefused = "refused";

// The line for a request, '\n' included.
std::string InstanceRequestLine(InstanceRequest request);
// The request a line names (without its '\n'); nothing for any other line.
std::optional<InstanceRequest> ParseInstanceRequest(std::string_view line);

// "$XDG_RUNTIME_DIR/Talvane.sock", beside the single-instance lock; empty (with problem set)
// when no safe folder can be had.
std::string InstanceSocketPath(std::string* problem = nullptr);

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/platform/InstanceMessage.h"

// What a second copy (or another process of this user) asks of the running one over the
// instance socket. One request per connection, in one of two forms:
// - a word: a line of printable ASCII ended by '\n' naming a request below; the answer is one
//   line too, "ok" or "refused";
// - a JSON line (it starts with '{'): an InstanceMessage with the protocol's "version" and the
//   "request" it names ("cli": a talvane-cli command run by the window's process). Its answers
//   are JSON lines of the same version; a request of another version is answered with an
//   "error" and nothing is done.
enum class InstanceRequest {
    kComeForward,  // show the window in its normal state, raised and focused
    kQuit,         // the quit message (1691 with 610)
    kReloadTexts,  // re-apply the language texts (2022)
};

// A request line may not be longer than this, its '\n' included.
constexpr std::size_t kMaxInstanceLine = 256;

constexpr std::string_view kInstanceAnswerOk = "ok";
constexpr std::string_view kInstanceAnswerRefused = "refused";

// The version of the JSON requests and answers; a change of their meaning takes a new one.
constexpr int64_t kInstanceProtocolVersion = 1;
// A JSON request line may not be longer than this, its '\n' included; nor an answer line
// longer than kMaxInstanceAnswer.
constexpr std::size_t kMaxInstanceRequest = 64 * 1024;
constexpr std::size_t kMaxInstanceAnswer = 1024 * 1024;

// A message of this version (the members every request and answer carries).
InstanceMessage MakeInstanceMessage();
// An answer that ends the exchange with the reason the request was not done.
InstanceMessage InstanceErrorAnswer(const std::string& text);
// Empty when the message is of this version; otherwise the sentence to show, naming both
// versions. `peer` is who sent it ("the request", "the running Talvane").
std::string InstanceVersionProblem(const InstanceMessage& message, const std::string& peer);

// The line for a request, '\n' included.
std::string InstanceRequestLine(InstanceRequest request);
// The request a line names (without its '\n'); nothing for any other line.
std::optional<InstanceRequest> ParseInstanceRequest(std::string_view line);

// "$XDG_RUNTIME_DIR/Talvane.sock", beside the single-instance lock; empty (with problem set)
// when no safe folder can be had.
std::string InstanceSocketPath(std::string* problem = nullptr);

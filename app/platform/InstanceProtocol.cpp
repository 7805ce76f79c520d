/*
 * Maps each request kind to its word through the one kWords table, in both directions, and builds
 * and checks the version member every JSON message carries. InstanceSocketPath asks the lock's
 * place finder for the socket file beside the lock.
 */
#include "app/platform/InstanceProtocol.h"

#include "app/platform/InstanceLock.h"

namespace {

struct Word {
    InstanceRequest request;
    std::string_view word;
};

// New kinds add a row here; their arguments follow the word after a space.
constexpr Word kWords[] = {
    {InstanceRequest::kComeForward, "show"},
    {InstanceRequest::kQuit, "quit"},
    {InstanceRequest::kReloadTexts, "reload-texts"},
};

}  // namespace

// A kind without a row gives an empty string, not a line.
std::string InstanceRequestLine(InstanceRequest request) {
    for (const Word& w : kWords) {
        if (w.request == request) {
            return std::string(w.word) + "\n";
        }
    }
    return {};
}

std::optional<InstanceRequest> ParseInstanceRequest(std::string_view line) {
    for (const Word& w : kWords) {
        // Exact match only, so a word followed by spaces or arguments is not recognised.
        if (line == w.word) {  // none of today's kinds takes arguments
            return w.request;
        }
    }
    return std::nullopt;
}

InstanceMessage MakeInstanceMessage() {
    return InstanceMessage().Set("version", kInstanceProtocolVersion);
}

InstanceMessage InstanceErrorAnswer(const std::string& text) {
    return MakeInstanceMessage().Set("error", text);
}

std::string InstanceVersionProblem(const InstanceMessage& message, const std::string& peer) {
    const std::optional<int64_t> version = message.Number("version");
    // An empty optional never equals the version, so a missing or non-number version falls through
    // to the problem text.
    if (version == kInstanceProtocolVersion) {
        return {};
    }
    const std::string ours = std::to_string(kInstanceProtocolVersion);
    if (!version) {
        return peer + " names no protocol version (this side speaks version " + ours + ")";
    }
    return peer + " speaks protocol version " + std::to_string(*version) + ", this side version " +
           ours + "; use talvane and talvane-cli of the same release";
}

std::string InstanceSocketPath(std::string* problem) {
    InstanceLockPlace place = FindInstanceFilePlace("Talvane.sock");
    if (problem != nullptr) {
        *problem = place.problem;
    }
    return place.path;
}

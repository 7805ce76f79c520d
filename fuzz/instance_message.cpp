// The instance socket's JSON lines over any bytes: a line is refused with a reason or read, and
// what was read is written back as a line that reads the same.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/platform/InstanceMessage.h"
#include "fuzz/FuzzStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const std::optional<InstanceMessage> message = InstanceMessage::Parse(line, &problem);
    if (message.has_value() == !problem.empty()) {
        fuzz::Fail("a line was read with a problem, or refused without one");
    }
    if (!message) {
        return 0;
    }
    const std::string written = message->Line();
    if (written.find('\n') != written.size() - 1) {
        fuzz::Fail("a message was written on more than one line");
    }
    const std::optional<InstanceMessage> again =
        InstanceMessage::Parse(std::string_view(written).substr(0, written.size() - 1));
    if (!again || again->Line() != written) {
        fuzz::Fail("a written message does not read back the same");
    }
    return 0;
}

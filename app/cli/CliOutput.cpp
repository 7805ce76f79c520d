/*
 * Sends talvane-cli's output either to the stdio files it was given or, when a sink is set, back
 * through that sink to the client. Each public method takes the mutex and then calls Write, so
 * lines from the command's thread and from the worker do not interleave. Text is escaped with
 * TerminalSafe; JSON results are dumped as one line each.
 */
#include "app/cli/CliOutput.h"

#include "quorl/core/Utf8.h"

std::string TerminalSafe(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    char escaped[8];
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Past the end, next and third read as 0, so a sequence cut short at the end is copied as
        // it is.
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        const auto third = i + 2 < utf8.size() ? static_cast<unsigned char>(utf8[i + 2]) : 0;
        if (c < 0x20 || c == 0x7F) {
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {  // C1 controls
            std::snprintf(escaped, sizeof escaped, "\\u%04x", next);
            out += escaped;
            ++i;
        } else if (c == 0xE2 && next == 0x80 && (third == 0xA8 || third == 0xA9)) {
            out += third == 0xA8 ? "\\u2028" : "\\u2029";  // line and paragraph separators
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string DisplayPath(const std::filesystem::path& path) {
    return Quorl::WideToUtf8(Quorl::Utf8ToWide(path.native()));
}

// A sink, when set, takes every write. Otherwise the text goes to the chosen file and is flushed
// straight away, so a prompt shows before the answer is read.
void CliOutput::Write(bool error, const std::string& text) {
    if (sink_) {
        sink_(error, text);
        return;
    }
    std::FILE* file = error ? err_ : out_;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
}

void CliOutput::Result(const JsonValue& json, const std::vector<std::string>& text) {
    std::lock_guard guard(lock_);
    if (json_) {
        Write(false, json.Dump() + "\n");
    } else {
        std::string lines;
        for (const std::string& line : text) {
            lines += TerminalSafe(line) + "\n";
        }
        Write(false, lines);
    }
}

void CliOutput::Line(const std::string& text) {
    std::lock_guard guard(lock_);
    Write(false, TerminalSafe(text) + "\n");
}

// The message always goes to standard error; in JSON mode the raw message is also written to
// standard output, left to Dump to escape.
void CliOutput::Error(const std::string& message) {
    std::lock_guard guard(lock_);
    Write(true, "talvane-cli: " + TerminalSafe(message) + "\n");
    if (json_) {
        Write(false, JsonValue::MakeObject().Set("error", JsonValue(message)).Dump() + "\n");
    }
}

void CliOutput::Prompt(const std::string& text) {
    std::lock_guard guard(lock_);
    Write(true, TerminalSafe(text));
}

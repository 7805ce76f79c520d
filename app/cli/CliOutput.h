#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/cli/JsonWriter.h"

// The text with its control characters written out ("\x1b", "\u009b"), so that a name from the
// store or a file cannot move the terminal's cursor or change its state.
std::string TerminalSafe(std::string_view utf8);

// A path as text to show: bytes that are not UTF-8 become U+FFFD. Only for printing; the path
// itself is used as it is.
std::string DisplayPath(const std::filesystem::path& path);

// Where talvane-cli's results go: lines of text, or with --json one JSON value per result.
// Text lines and errors are printed TerminalSafe. Errors go to standard error as one line; with
// --json an object {"error": ...} also goes to standard output, so a script reading it sees the
// failure. Safe from the worker thread.
class CliOutput {
public:
    // Where text goes when it is not printed here: standard error or output, whole lines.
    using Sink = std::function<void(bool error, const std::string& text)>;

    CliOutput(bool json, std::FILE* out = stdout, std::FILE* err = stderr)
        : json_(json), out_(out), err_(err) {}
    // For a command that the window's process runs for a talvane-cli: the text goes back to it.
    CliOutput(bool json, Sink sink) : json_(json), sink_(std::move(sink)) {}

    bool Json() const { return json_; }
    // Prints the text lines or the JSON value, whichever the mode asks for.
    void Result(const JsonValue& json, const std::vector<std::string>& text);
    void Line(const std::string& text);
    void Error(const std::string& message);
    // A question on standard error, without its end of line.
    void Prompt(const std::string& text);

private:
    // Lock held.
    void Write(bool error, const std::string& text);

    bool json_;
    std::FILE* out_ = nullptr;
    std::FILE* err_ = nullptr;
    Sink sink_;
    std::mutex lock_;
};

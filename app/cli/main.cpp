// talvane-cli: the mouse from the command line; beside a running window, through it.
#include <cstdio>

#include "app/cli/CliCommands.h"
#include "app/cli/CliForward.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CliOutput.h"
#include "app/cli/CliSession.h"

// Parses the command line, then lets CliBeforeCommand (given a printer that writes to stderr or
// stdout) and then ForwardToWindow end the run with an exit code; only if both return nothing does
// a local session run the command, with its CliOutput built from options.json.
int main(int argc, char** argv) {
    CliOptions options;
    std::string error;
    const bool parsed = ParseCliOptions(argc, argv, options, error);
    const auto print = [](bool toError, const std::string& text) {
        std::fputs(text.c_str(), toError ? stderr : stdout);
    };
    if (std::optional<int> ended = CliBeforeCommand(parsed, error, options, print)) {
        return *ended;
    }
    if (std::optional<int> forwarded = ForwardToWindow(argc, argv, options)) {
        return *forwarded;
    }
    CliOutput out(options.json);
    CliSession session(options, out);
    return RunCliCommand(session);
}

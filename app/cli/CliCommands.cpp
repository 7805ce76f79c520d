/*
 * Maps the first command word to its handler, opens the store only once a known command has been
 * found, and hands the handler the remaining words. CliBeforeCommand runs before that and decides
 * whether any command runs at all: a parse error, --help, --version or an empty command line ends
 * the run with an exit code. The shared helpers give every command the same usage-error text and
 * the same usage exit code.
 */
#include "app/cli/CliCommands.h"

#include <map>

#include "app/cli/CliSession.h"

namespace {

using Handler = int (*)(CliSession&, const CliArgs&);

// Built once on first use; std::map lookup is by exact, case-sensitive word.
const std::map<std::string, Handler>& Commands() {
    static const std::map<std::string, Handler> table = {
        {"list", CliList},
        {"info", CliInfo},
        {"sync", CliSync},
        {"watch", CliWatch},
        {"dpi", CliDpi},
        {"rate", CliRate},
        {"liftoff", CliLiftOff},
        {"sensor", CliSensor},
        {"scroll", CliScroll},
        {"esports", CliESports},
        {"debounce", CliDebounce},
        {"wakeup", CliWakeup},
        {"button", CliButton},
        {"macro", CliMacro},
        {"lighting", CliLighting},
        {"profile", CliProfile},
        {"factory-reset", CliFactoryReset},
    };
    return table;
}

}  // namespace

// The order decides which request wins: a parse error beats --help, and --help beats --version; an
// empty command line prints the usage with the same first argument as a parse error and exits with
// the usage code.
std::optional<int> CliBeforeCommand(bool parsed, const std::string& error,
                                    const CliOptions& options, const CliOutput::Sink& print) {
    if (!parsed) {
        print(true, "talvane-cli: " + error + "\n\n" + CliUsage());
        return kExitUsage;
    }
    if (options.help) {
        print(false, CliUsage());
        return kExitDone;
    }
    if (options.version) {
        print(false, std::string("talvane-cli ") + TALVANE_VERSION + "\n");
        return kExitDone;
    }
    if (options.words.empty()) {
        print(true, CliUsage());
        return kExitUsage;
    }
    return std::nullopt;
}

int RunCliCommand(CliSession& s) {
    const CliArgs& words = s.Options().words;
    // front() needs a non-empty list, and CliBeforeCommand ends the run when words is empty, so it
    // must be called before this function.
    auto found = Commands().find(words.front());
    if (found == Commands().end()) {
        return CliUsageError(s, "unknown command " + words.front());
    }
    // An unknown command is refused before the store is opened, so a mistyped word never touches
    // the store.
    if (int opened = s.OpenStore(); opened != kExitDone) {
        return opened;
    }
    return found->second(s, CliArgs(words.begin() + 1, words.end()));
}

int CliUsageError(CliSession& s, const std::string& message) {
    s.Out().Error(message + " (talvane-cli --help lists the commands)");
    return kExitUsage;
}

// Both bounds are inclusive: with low 1 and high 5, "5" passes and "6" fails; it only reports the
// check, and the message is left to CliRangeError.
bool CliNumberArg(const std::string& text, long long low, long long high, long long& value) {
    return ParseWholeNumber(text, value) && value >= low && value <= high;
}

int CliRangeError(CliSession& s, const std::string& what, long long low, long long high) {
    s.Out().Error(what + " must be from " + std::to_string(low) + " to " + std::to_string(high));
    return kExitUsage;
}

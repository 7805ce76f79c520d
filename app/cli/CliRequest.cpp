/*
 * Carries a command-line run over to the running window's process and checks it there.
 * ForThisProcess captures the arguments and the folders they depend on. Message packs them into an
 * instance message, and From unpacks and checks one on the receiving side. Mismatch then compares
 * the request's folders with the receiving process's own. SameFolder gives each compared folder
 * one spelling, so links, trailing slashes and relative forms never count as differences.
 */
#include "app/cli/CliRequest.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "app/cli/CliOptions.h"
#include "app/device/VirtualHidBackend.h"
#include "app/platform/InstanceProtocol.h"
#include "app/platform/XdgPaths.h"

namespace {

// One spelling per folder, links followed, so that two names of one folder compare equal.
std::string SameFolder(const std::string& path) {
    // An empty mouse folder means the system's devices, so it is returned untouched and two empty
    // folders still compare equal.
    if (path.empty()) {
        return path;
    }
    std::error_code e;
    std::filesystem::path full = std::filesystem::weakly_canonical(path, e);
    // When weakly_canonical fails, the absolute, lexically normalised path still drops "." and
    // ".." parts, though it does not follow links.
    if (e) {
        full = std::filesystem::absolute(path, e).lexically_normal();
    }
    std::string text = full.native();
    // Trailing slashes go but a lone "/" stays, so "/tmp/x/" and "/tmp/x" give the same text.
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

}  // namespace

CliRequest CliRequest::ForThisProcess(int argc, const char* const* argv,
                                      const CliOptions& options) {
    CliRequest r;
    for (int i = 1; i < argc; ++i) {
        r.args.emplace_back(argv[i]);
    }
    std::error_code e;
    // On failure current_path yields an empty path, and From accepts an empty folder.
    r.folder = std::filesystem::current_path(e).native();
    r.config = XdgConfigHome();
    r.data = XdgDataHome();
    // The option's folder wins over the environment's, and it is normalised here just as Mismatch
    // normalises the window's own.
    r.mouse = SameFolder(options.virtualDir.empty() ? VirtualHidBackend::FolderFromEnvironment()
                                                    : options.virtualDir);
    return r;
}

InstanceMessage CliRequest::Message() const {
    return MakeInstanceMessage()
        .Set("request", "cli")
        .Set("args", args)
        .Set("folder", folder)
        .Set("config", config)
        .Set("data", data)
        .Set("mouse", mouse);
}

std::optional<CliRequest> CliRequest::From(const InstanceMessage& message, std::string& problem) {
    CliRequest r;
    const InstanceMessage::Strings* args = message.List("args");
    const std::string* folder = message.Text("folder");
    const std::string* config = message.Text("config");
    const std::string* data = message.Text("data");
    const std::string* mouse = message.Text("mouse");
    // Every member must be present with its kind; when any is missing, one combined problem is
    // reported and nothing is copied.
    if (args == nullptr || folder == nullptr || config == nullptr || data == nullptr ||
        mouse == nullptr) {
        problem = "the request lacks its arguments, folders or mouse";
        return std::nullopt;
    }
    // Relative names are taken from this folder, so a non-empty folder must be absolute; an empty
    // one is let through.
    if (!folder->empty() && (*folder)[0] != '/') {
        problem = "the request's working folder is not a full path";
        return std::nullopt;
    }
    r.args = *args;
    r.folder = *folder;
    r.config = *config;
    r.data = *data;
    r.mouse = *mouse;
    return r;
}

std::string CliRequest::Mismatch(const std::string& windowMouse) const {
    // Only the resolved folders must match, e.g. a config of "/home/u/.config/" matches a window
    // using "/home/u/.config"; the message still quotes them as given.
    if (SameFolder(config) != SameFolder(XdgConfigHome()) ||
        SameFolder(data) != SameFolder(XdgDataHome())) {
        return "Talvane is running with the settings of " + XdgConfigHome() + " and the data of " +
               XdgDataHome() + ", this command with " + config + " and " + data +
               "; nothing was done";
    }
    const std::string own = SameFolder(windowMouse);
    if (SameFolder(mouse) != own) {
        // An empty folder is named as the system's devices, so both sides read sensibly in the
        // sentence.
        auto name = [](const std::string& folder) {
            return folder.empty() ? std::string("the system's devices")
                                  : "the virtual mouse in " + folder;
        };
        return "Talvane is running with " + name(own) + ", this command names " + name(mouse) +
               "; nothing was done";
    }
    // Empty means the request may run in the window.
    return {};
}

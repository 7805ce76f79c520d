/*
 * Finds the program's folders and creates folders on request. The program folder is derived from
 * the executable path, the shared data folder from a fixed order of choices, and the per-user data
 * folder from the XDG data home. Nested folders are built one parent at a time. Every returned
 * folder ends in '/', so callers can append file names directly.
 */
#include "app/startup/Paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "app/platform/XdgPaths.h"
#include "quorl/core/Utf8.h"

namespace {

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// For example, "/a" becomes "/a/", and "/a/" is returned unchanged.
std::wstring WithSlash(std::string folder) {
    if (folder.back() != '/') {
        folder += '/';
    }
    return Quorl::Utf8ToWide(folder);
}

}  // namespace

std::wstring GetModuleFolder() {
    std::string path = ExecutablePath();
    const size_t slash = path.rfind('/');
    // A path without any '/' gives "./".
    path = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    return Quorl::Utf8ToWide(path);
}

std::wstring ChooseProgramDataFolder(const char* chosen, const std::wstring& programFolder,
                                     const std::string& installedFolder) {
    if (chosen != nullptr && *chosen != 0) {
        return WithSlash(chosen);
    }
    // The program folder wins only when config.xml there is a regular file.
    if (IsFile(Quorl::WideToUtf8(programFolder) + "config.xml")) {
        return programFolder;
    }
    return WithSlash(installedFolder);
}

std::wstring GetProgramDataFolder() {
    return ChooseProgramDataFolder(std::getenv("TALVANE_DATA_DIR"), GetModuleFolder(),
                                   TALVANE_INSTALLED_DATA_DIR);
}

std::wstring GetDataFolder() {
    return Quorl::Utf8ToWide(XdgDataHome()) + L"/" + kProductName + L"/";
}

bool CreateFolderPath(std::wstring_view path) {
    const std::string utf8 = Quorl::WideToUtf8(path);
    if (utf8.empty()) {
        return false;
    }
    if (IsFolder(utf8)) {
        return true;
    }
    // Each parent in turn; failures are left to the final check, so existing parents do no harm.
    for (size_t slash = utf8.find('/', 1); slash != std::string::npos;
         slash = utf8.find('/', slash + 1)) {
        mkdir(utf8.substr(0, slash).c_str(), 0755);
    }
    // EEXIST is also reported when a file already has that name, so IsFolder makes the final
    // decision.
    if (mkdir(utf8.c_str(), 0755) == 0 || errno == EEXIST) {
        return IsFolder(utf8);
    }
    return false;
}

/*
 * Reads and writes whole numbers in the Talvane section of settings.ini under the XDG config home.
 * Each call reads the whole file afresh through ReadSettings, which tells a missing file apart
 * from one that could not be read. Writers change one key in the parsed document and write the
 * serialized document back atomically. The language code and the device type go through ReadNumber
 * and WriteNumber, which differ from the public helpers in when they create the file and what they
 * return on failure.
 */
#include "app/settings/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "app/platform/XdgPaths.h"
#include "app/startup/IniFile.h"
#include "app/startup/Paths.h"
#include "quorl/core/Utf8.h"

namespace {

constexpr const wchar_t* kSection = L"Talvane";

enum class ReadResult { Opened, NotFound, Failed };

ReadResult ReadSettings(IniDocument& document) {
    const std::string path = SettingsFilePath();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file, or a missing folder on its path, counts as not found; any other open
        // error, such as a refused permission, counts as failed.
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::NotFound : ReadResult::Failed;
    }
    std::string contents;
    char buffer[4096];
    ssize_t n;
    // Reads in 4096-byte chunks until read returns 0 at end of file or a negative value on error;
    // the error is checked after the close.
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
        contents.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    if (n < 0) {
        return ReadResult::Failed;
    }
    document = IniDocument::Parse(contents);
    return ReadResult::Opened;
}

int ReadNumber(const wchar_t* key, bool createWhenMissing) {
    IniDocument document;
    switch (ReadSettings(document)) {
        case ReadResult::Opened: {
            const std::wstring* value = document.Find(kSection, key);
            // A missing key and a value without leading digits both give 0.
            return value == nullptr ? 0 : LeadingDecimal(*value);
        }
        case ReadResult::NotFound:
            if (!createWhenMissing) {
                return 0;
            }
            // The folder and a file holding only the section header are created, so later writes
            // find the file; the read itself still gives 0.
            if (CreateFolderPath(Quorl::Utf8ToWide(XdgConfigHome() + "/Talvane")) &&
                WriteFileAtomically(SettingsFilePath(), "[Talvane]\n")) {
                return 0;
            }
            return 2052;
        case ReadResult::Failed:
            break;
    }
    // A file that exists but cannot be read gives 2052 when createWhenMissing is set, as a failed
    // creation does, and 0 otherwise.
    return createWhenMissing ? 2052 : 0;
}

void WriteNumber(const wchar_t* key, int value) {
    IniDocument document;
    // A missing or unreadable file means nothing is written, so WriteNumber never creates the
    // file.
    if (ReadSettings(document) != ReadResult::Opened) {
        return;
    }
    // Each start stores its model again: a file that already says so is not rewritten, which
    // would wait for the disk before the window is up.
    const std::wstring text = std::to_wstring(value);
    if (const std::wstring* stored = document.Find(kSection, key); stored && *stored == text) {
        return;
    }
    document.Set(kSection, key, text);
    WriteFileAtomically(SettingsFilePath(), document.Serialize());
}

}  // namespace

std::string SettingsFilePath() {
    return XdgConfigHome() + "/Talvane/settings.ini";
}

int LeadingDecimal(const std::wstring& text) {
    size_t i = 0;
    // Skips spaces and tabs, takes one optional sign, then reads digits up to the first other
    // character: "  -42px" gives -42, while "" and "abc" give 0.
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > INT_MAX) {
            value = INT_MAX;  // clamp rather than overflow on a long run of digits
        }
    }
    // A negative run that was clamped gives -INT_MAX.
    return static_cast<int>(negative ? -value : value);
}

std::optional<int> ReadSettingsNumber(const wchar_t* key) {
    IniDocument document;
    // A missing or unreadable file and a missing key all give nothing, so callers can apply their
    // own default.
    if (ReadSettings(document) != ReadResult::Opened) {
        return std::nullopt;
    }
    const std::wstring* value = document.Find(kSection, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    return LeadingDecimal(*value);
}

bool WriteSettingsNumber(const wchar_t* key, int value) {
    IniDocument document;
    switch (ReadSettings(document)) {
        case ReadResult::Opened:
            break;
        case ReadResult::NotFound:
            // A missing file starts from an empty document, so the new file holds only this key;
            // its folder is created first.
            if (!CreateFolderPath(Quorl::Utf8ToWide(XdgConfigHome() + "/Talvane"))) {
                return false;
            }
            break;
        case ReadResult::Failed:
            // An existing file that cannot be read is left as it is and not overwritten.
            return false;
    }
    document.Set(kSection, key, std::to_wstring(value));
    return WriteFileAtomically(SettingsFilePath(), document.Serialize());
}

int ReadLanguageCode() {
    // LCID is the one number whose read creates the file when it is missing.
    return ReadNumber(L"LCID", true);
}

void WriteLanguageCode(int code) {
    WriteNumber(L"LCID", code);
}

int ReadDeviceType() {
    // DeviceType reads 0 when missing or unreadable and never creates the file.
    return ReadNumber(L"DeviceType", false);
}

void WriteDeviceType(int type) {
    WriteNumber(L"DeviceType", type);
}

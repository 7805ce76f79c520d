/*
 * Runs the import and export of one profile through the platform's file dialog. Each entry point
 * fills a dialog description, returns a default-built outcome when the chooser gives back an empty
 * string, and otherwise does the file work inside Guarded, so a thrown std::exception becomes a
 * refusal with a traced reason. Paths that the PATH_MAX or NAME_MAX limits rule out are refused
 * before the file layer sees them. A failed import passes on the file layer's own message, while a
 * failed export gets a text naming the quoted path.
 */
#include "app/mainwnd/ProfileFileDialogs.h"

#include <climits>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "app/files/ProfileFile.h"
#include "app/files/XmlFileFields.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/lang/TextFormat.h"
#include "app/lang/TextIds.h"
#include "app/startup/Trace.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/core/FileNameText.h"
#include "quorl/core/Utf8.h"
#include "quorl/platform/Platform.h"

namespace {

constexpr int kImportText = 26, kExportText = 27;
constexpr int kNameTooLongText = 600, kNotWrittenText = 601, kFileFailedText = 602;

std::wstring Text(int id) {
    return GetLangText(L"LAN", id);
}

// A profile name as a file name: no folder separators, never empty.
std::wstring FileNameFor(const std::wstring& profileName) {
    std::wstring name;
    for (wchar_t c : profileName) {
        // Slashes and control characters (anything below space) become underscores, so the
        // suggested name cannot reach into another folder; for example "a/b" gives "a_b.xml".
        name += (c == L'/' || c < L' ') ? L'_' : c;
    }
    // "." and ".." would name folders, and an empty name would leave only ".xml", so all three
    // fall back to "profile".
    if (name.empty() || name == L"." || name == L"..") {
        name = L"profile";
    }
    return name + L".xml";
}

// The dialog's answer as the path the system named; nothing when the person cancelled.
std::optional<std::filesystem::path> Choose(Quorl::HWND owner, const Quorl::FileDialogDesc& desc) {
    const std::wstring chosen = Quorl::Platform::Current().ChooseFile(owner, desc);
    if (chosen.empty()) {
        return std::nullopt;
    }
    return std::filesystem::path(Quorl::WideToFileName(chosen));
}

// A name the file system cannot take, whatever the folder holds.
bool NameTooLong(const std::filesystem::path& path) {
    // The whole path is checked first, then each component, since one over-long folder or file
    // name is enough to fail.
    if (path.native().size() >= PATH_MAX) {
        return true;
    }
    for (const auto& part : path) {
        if (part.native().size() > NAME_MAX) {
            return true;
        }
    }
    return false;
}

ProfileFileOutcome Refused(std::wstring message, PageResult result = {}) {
    return {ProfileFileOutcome::kRefused, std::move(result), std::move(message)};
}

// On success the outcome has the result and no message; on failure the file layer's message goes
// to the trace, and the caller's refusal becomes the outcome's message.
ProfileFileOutcome Outcome(PageResult result, const char* what, std::wstring refusal) {
    if (result.ok) {
        return {ProfileFileOutcome::kDone, std::move(result), {}};
    }
    TraceFailure(std::string("profile ") + what + ": " + Quorl::WideToUtf8(result.message));
    return Refused(std::move(refusal), std::move(result));
}

// What the file layer throws (a path it cannot take) ends the operation, not the program.
template <class Work>
ProfileFileOutcome Guarded(const char* what, Work work) {
    // Only the file work is covered; the dialog has already run before Guarded is called.
    try {
        return work();
    } catch (const std::exception& e) {
        TraceFailure(std::string("profile ") + what + ": " + e.what());
        return Refused(Text(kFileFailedText));
    }
}

}  // namespace

ProfileFileOutcome ImportProfileThroughDialog(Quorl::HWND owner, DeviceDataDB& store, int profile,
                                              bool withLighting) {
    Quorl::FileDialogDesc desc;
    desc.title = Text(kImportText);
    desc.filterName = L"MouseKey (*.xml)";
    desc.pattern = L"*.xml";
    const auto path = Choose(owner, desc);
    if (!path) {
        // Nothing was chosen, so no file is touched.
        return {};
    }
    return Guarded("import", [&] {
        if (NameTooLong(*path)) {
            return Refused(Text(kNameTooLongText));
        }
        ProfileFileOptions options;
        options.withLighting = withLighting;
        // Only the import gets the text lookup; the export's refusal text is built here instead.
        options.text = Text;
        PageResult result = ImportProfileFile(store, *path, profile, options);
        // Copied before the call, because result is moved into the same call and argument
        // evaluation order is unspecified.
        std::wstring refusal = result.message;
        return Outcome(std::move(result), "import", std::move(refusal));
    });
}

ProfileFileOutcome ExportProfileThroughDialog(Quorl::HWND owner, DeviceDataDB& store, int profile,
                                              bool withLighting) {
    std::wstring name;
    store.GetProfileName(profile, name);
    Quorl::FileDialogDesc desc;
    desc.save = true;
    desc.title = Text(kExportText);
    desc.filterName = Text(TextId::kProfileFileFilter);
    desc.pattern = L"*.xml";
    // The suggestion is the profile name in the current language, made file-safe by FileNameFor.
    desc.suggestedName = FileNameFor(LocaliseProfileName(name, CurrentLanguageId()));
    const auto path = Choose(owner, desc);
    if (!path) {
        return {};
    }
    return Guarded("export", [&] {
        if (NameTooLong(*path)) {
            return Refused(Text(kNameTooLongText));
        }
        ProfileFileOptions options;
        options.withLighting = withLighting;
        PageResult result = ExportProfileFile(store, profile, *path, options);
        // Built on every export, but Outcome uses it only when the write failed.
        std::wstring refusal = FormatText(Text(kNotWrittenText), {QuotedPath(*path)});
        return Outcome(std::move(result), "export", std::move(refusal));
    });
}

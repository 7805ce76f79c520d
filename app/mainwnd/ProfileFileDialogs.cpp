#include "app/mainwnd/ProfileFileDialogs.h"

#include <filesystem>
#include <string>

#include "app/files/ProfileFile.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/startup/Trace.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/core/Utf8.h"
#include "quorl/platform/Platform.h"

namespace {

constexpr int kImportText = 26, kExportText = 27;

// A profile name as a file name: no folder separators, never empty.
std::wstring FileNameFor(const std::wstring& profileName) {
    std::wstring name;
    for (wchar_t c : profileName) {
        name += (c == L'/' || c < L' ') ? L'_' : c;
    }
    if (name.empty() || name == L"." || name == L"..") {
        name = L"profile";
    }
    return name + L".xml";
}

ProfileFileOutcome Outcome(PageResult result, const char* what) {
    if (!result.ok) {
        TraceFailure(std::string("profile ") + what + ": " + Quorl::WideToUtf8(result.message));
    }
    const auto kind = result.ok ? ProfileFileOutcome::kDone : ProfileFileOutcome::kRefused;
    return {kind, std::move(result)};
}

}  // namespace

ProfileFileOutcome ImportProfileThroughDialog(Quorl::HWND owner, DeviceDataDB& store, int profile,
                                              bool withLighting) {
    Quorl::FileDialogDesc desc;
    desc.title = GetLangText(L"LAN", kImportText);
    desc.filterName = L"MouseKey (*.xml)";
    desc.pattern = L"*.xml";
    const std::wstring path = Quorl::Platform::Current().ChooseFile(owner, desc);
    if (path.empty()) {
        return {};
    }
    ProfileFileOptions options;
    options.withLighting = withLighting;
    return Outcome(ImportProfileFile(store, std::filesystem::path(path), profile, options),
                   "import");
}

ProfileFileOutcome ExportProfileThroughDialog(Quorl::HWND owner, DeviceDataDB& store, int profile,
                                              bool withLighting) {
    std::wstring name;
    store.GetProfileName(profile, name);
    Quorl::FileDialogDesc desc;
    desc.save = true;
    desc.title = GetLangText(L"LAN", kExportText);
    desc.filterName = L"Profile (*.xml)";
    desc.pattern = L"*.xml";
    desc.suggestedName = FileNameFor(LocaliseProfileName(name, CurrentLanguageId()));
    const std::wstring path = Quorl::Platform::Current().ChooseFile(owner, desc);
    if (path.empty()) {
        return {};
    }
    ProfileFileOptions options;
    options.withLighting = withLighting;
    return Outcome(ExportProfileFile(store, profile, std::filesystem::path(path), options),
                   "export");
}

// The macro page's files: export of the selected macro, import into a new one.
#include <filesystem>

#include "app/files/MacroFile.h"
#include "app/lang/LangText.h"
#include "app/lang/MacroNames.h"
#include "app/lang/TextIds.h"
#include "app/mainwnd/pages/MacroPage.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/core/FileNameText.h"
#include "quorl/device/MacroList.h"
#include "quorl/platform/Platform.h"

using namespace Quorl;

namespace {

constexpr int kImportText = 26, kExportText = 27;

// The file the person chose; nothing when the dialog was cancelled.
std::optional<std::filesystem::path> ChooseMacroFile(HWND owner, bool save,
                                                     const std::wstring& name) {
    FileDialogDesc desc;
    desc.save = save;
    desc.title = GetLangText(L"LAN", save ? kExportText : kImportText);
    // The save dialog offers one macro, the open dialog any of them.
    desc.filterName =
        GetLangText(L"LAN", save ? TextId::kMacroFileFilter : TextId::kMacrosFileFilter);
    desc.pattern = L"*.xml";
    desc.suggestedName = name.empty() ? name : name + L".xml";
    const std::wstring chosen = Platform::Current().ChooseFile(owner, desc);
    if (chosen.empty()) {
        return std::nullopt;
    }
    return std::filesystem::path(WideToFileName(chosen));  // the bytes the system gave
}

}  // namespace

void MacroPage::Export() {
    MacroInfo macro;
    if (selected_ == 0 || !services_.store.GetMacro(selected_, macro)) {
        return;
    }
    const auto path = ChooseMacroFile(window_.owner(), true, LocaliseMacroListName(macro.name));
    if (!path) {
        return;
    }
    const PageResult result =
        ExportMacroFile(services_.store, selected_, *path,
                        [](const std::wstring& name) { return LocaliseMacroListName(name); });
    if (!result.ok) {
        window_.tell(kExportText, result.message);
    }
}

void MacroPage::Import() {
    const auto path = ChooseMacroFile(window_.owner(), false, L"");
    if (!path) {
        return;
    }
    // The file is checked whole, then stored in one transaction: nothing of a bad one stays.
    const PageResult result =
        ImportMacroFile(services_.store, *path, [](int id) { return GetLangText(L"LAN", id); });
    if (!services_.Queue(result, "macro page")) {
        window_.tell(kImportText, result.message);
        return;
    }
    ListMacros(result.value);
    window_.macrosChanged();
}

/*
 * Builds what the window shows while its store is not open: the text saying it runs without the
 * store, the database path on a line of its own, and a cause text chosen from the store's open
 * problem. An open store gives an empty string.
 */
#include "app/mainwnd/StoreProblemText.h"

#include "app/lang/LangText.h"
#include "quorl/core/Utf8.h"

namespace {

int CauseText(DeviceDataDB::Problem problem) {
    using P = DeviceDataDB::Problem;
    switch (problem) {
        // kNone shares the 661 text with kCannotOpen, as does any value not listed, through the
        // return after the switch.
        case P::kNone:
        case P::kCannotOpen:
            return 661;
        case P::kReadOnly:
            return 662;
        case P::kNotDatabase:
            return 663;
        case P::kDamaged:
            return 664;
        case P::kForeignTables:
            return 665;
        case P::kBusy:
            return 666;
        case P::kDiskFull:
            return 667;
        case P::kIncomplete:
            return 668;
    }
    return 661;
}

}  // namespace

std::wstring TextWithPath(int textId, std::string_view utf8Path) {
    return GetLangText(L"LAN", textId) + L"\n" + Quorl::Utf8ToWide(std::string(utf8Path));
}

std::wstring StoreProblemText(const DeviceDataDB& store) {
    if (store.IsOpened()) {
        return {};
    }
    return TextWithPath(StoreTexts::kWithoutStore, store.Path()) + L"\n" +
           GetLangText(L"LAN", CauseText(store.OpenProblemKind()));
}

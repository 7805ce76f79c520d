#include "app/mainwnd/StoreProblemText.h"

#include "app/lang/LangText.h"
#include "quorl/core/Utf8.h"

namespace {

int CauseText(DeviceDataDB::Problem problem) {
    using P = DeviceDataDB::Problem;
    switch (problem) {
        case P::kNone:
        case P::kCannotOpen:
            return 621;
        case P::kReadOnly:
            return 622;
        case P::kNotDatabase:
            return 623;
        case P::kDamaged:
            return 624;
        case P::kForeignTables:
            return 625;
        case P::kBusy:
            return 626;
        case P::kDiskFull:
            return 627;
        case P::kIncomplete:
            return 628;
    }
    return 621;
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

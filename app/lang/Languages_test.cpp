#include "app/lang/Languages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/lang/LangText.h"
#include "quorl/core/Utf8.h"
#include "tests/support/TempFolder.h"

namespace {

std::vector<int> Ids(const std::vector<LanguageInfo>& languages) {
    std::vector<int> ids;
    for (const LanguageInfo& language : languages) {
        ids.push_back(language.id);
    }
    return ids;
}

TEST(Languages, OnlyThoseWhoseFileIsThereAreOfferedInTheBoxOrder) {
    TempFolder folder;
    for (const char* name : {"1049.lan", "2052.lan", "1033.lan", "1031.lan", "1029.lan", "9999.lan",
                             "1036.lan.orig"}) {
        WriteFileText(folder / name, "[LAN]\n2=x\n");
    }
    std::filesystem::create_directory(folder / "1046.lan");  // a folder is no file
    SetLanguageFolder(Quorl::Utf8ToWide(folder.Path()));
    // Latin names first (Čeština with the C's), then Cyrillic, then Chinese.
    EXPECT_EQ(Ids(OfferedLanguages()), (std::vector<int>{1029, 1031, 1033, 1049, 2052}));
    EXPECT_TRUE(IsLanguageOffered(1031));
    EXPECT_FALSE(IsLanguageOffered(1046));
    EXPECT_FALSE(IsLanguageOffered(1036));
    EXPECT_FALSE(IsLanguageOffered(9999));  // a file of a language that is not shipped
    std::filesystem::remove(folder / "1031.lan");
    EXPECT_FALSE(IsLanguageOffered(1031));
    SetLanguageFolder({});
}

}  // namespace

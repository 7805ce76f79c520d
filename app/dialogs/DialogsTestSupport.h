#pragma once

#include <cstdlib>
#include <filesystem>

#include "app/lang/LangText.h"
#include "quorl/core/Utf8.h"
#include "quorl/platform/PlatformTestFixture.h"

// Texts from the shipped language files of the source tree (SetLanguageFolder({}) undoes it).
inline void UseShippedLanguageFiles() {
    const char* source = std::getenv("TALVANE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    SetLanguageFolder(
        Quorl::Utf8ToWide((std::filesystem::path(source) / "data/language/").string()));
}

// The headless back end with the shipped language files.
class DialogsTest : public Quorl::Testing::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        UseShippedLanguageFiles();
    }
    void TearDown() override {
        SetLanguageFolder({});
        HeadlessFixture::TearDown();
    }
};

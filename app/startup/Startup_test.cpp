/*
 * Tests how the locale variables choose a language, how a language is settled against a temporary
 * settings file and a temporary language folder, the program and data folder paths, folder
 * creation and the hide switch. Each locale case first clears all four locale variables through
 * LocaleEnvironment and then sets its own, so the host environment cannot leak in. SettlementTest
 * installs only three language files, which decides which stored or locale languages survive. Its
 * TearDown restores the language folder and the current language, because both are process-wide.
 */
#include "app/startup/Startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/settings/Settings.h"
#include "app/startup/Paths.h"
#include "quorl/core/Utf8.h"
#include "tests/support/TempFolder.h"

namespace {

// Every locale variable cleared, then the ones a case sets.
struct LocaleEnvironment {
    // Clearing all four variables keeps the host's locale out of every case.
    ScopedEnv language{"LANGUAGE", std::nullopt};
    ScopedEnv all{"LC_ALL", std::nullopt};
    ScopedEnv messages{"LC_MESSAGES", std::nullopt};
    ScopedEnv lang{"LANG", std::nullopt};
};

TEST(Startup, UserLanguageFollowsTheLocaleVariablesInOrder) {
    struct Case {
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        int expected;
    };
    // LC_MESSAGES beats LANG, LC_ALL beats LC_MESSAGES, and LANGUAGE beats everything. An empty
    // LANGUAGE is skipped like an unset one. "rue_UA" matches no shipped language and gives 1033,
    // not the code for "ru".
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "ru_RU.UTF-8", 1049},
        {nullptr, nullptr, "ru_UA", "en_GB.UTF-8", 1049},
        {nullptr, "en_US.UTF-8", "ru_RU", nullptr, 1033},
        {"ru:en", "en_US.UTF-8", nullptr, nullptr, 1049},
        {"", nullptr, nullptr, "ru", 1049},
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", 2052},
        {nullptr, nullptr, nullptr, "zh_TW", 1028},
        {nullptr, nullptr, nullptr, "rue_UA", 1033},
        // Every shipped language by its own locales, regions falling back to the nearest file.
        {nullptr, nullptr, nullptr, "de_AT.UTF-8", 1031},
        {nullptr, nullptr, nullptr, "de", 1031},
        {nullptr, nullptr, nullptr, "fr_CA.UTF-8", 1036},
        {nullptr, nullptr, nullptr, "es_MX", 3082},
        {nullptr, nullptr, nullptr, "it_CH.UTF-8", 1040},
        {nullptr, nullptr, nullptr, "pt_BR.UTF-8", 1046},
        {nullptr, nullptr, nullptr, "pt_PT.UTF-8", 1046},
        {nullptr, nullptr, nullptr, "pl_PL.UTF-8", 1045},
        {nullptr, nullptr, nullptr, "cs_CZ.UTF-8", 1029},
        {nullptr, nullptr, nullptr, "uk_UA.UTF-8", 1058},
        {nullptr, nullptr, nullptr, "tr_TR.UTF-8", 1055},
        {nullptr, nullptr, nullptr, "nl_BE.UTF-8", 1043},
        {nullptr, nullptr, nullptr, "sv_FI.UTF-8", 1053},
        {nullptr, nullptr, nullptr, "zh_SG.UTF-8", 2052},
        {nullptr, nullptr, nullptr, "zh_HK.UTF-8", 1028},
        {nullptr, nullptr, nullptr, "zh_MO", 1028},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", 1041},
        {nullptr, nullptr, nullptr, "ko_KR.UTF-8", 1042},
        {nullptr, nullptr, nullptr, "sr_RS@latin", 1033},
        {nullptr, nullptr, nullptr, "nb_NO.UTF-8", 1033},
        {nullptr, nullptr, nullptr, "cy_GB.UTF-8", 1033},
        // LANGUAGE's first language that ships wins; one that does not is passed over.
        {"nb:de_DE:en", nullptr, nullptr, "nb_NO.UTF-8", 1031},
        {"nb:nn", nullptr, nullptr, "de_DE.UTF-8", 1033},
        {nullptr, nullptr, nullptr, "C.UTF-8", 0},
        {nullptr, nullptr, nullptr, "POSIX", 0},
        {nullptr, nullptr, nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        // clean is built before a, b, m and l, so each case first clears all four variables and
        // then sets its own.
        LocaleEnvironment clean;
        auto opt = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
        ScopedEnv a("LANGUAGE", opt(c.language)), b("LC_ALL", opt(c.all)),
            m("LC_MESSAGES", opt(c.messages)), l("LANG", opt(c.lang));
        EXPECT_EQ(UserInterfaceLanguage(), c.expected)
            << (c.language ? c.language : "-") << " " << (c.lang ? c.lang : "-");
    }
}

class SettlementTest : public ::testing::Test {
protected:
    std::string SettingsText() { return ReadFileText(folder_ / "config/Talvane/settings.ini"); }
    void StoreLcid(const std::string& text) {
        WriteFileText(folder_ / "config/Talvane/settings.ini", "[Talvane]\nLCID=" + text + "\n");
    }
    // Only 1033, 1049 and 1031 have files here. Any other stored or locale code is therefore not
    // offered and settles to 1033.
    void SetUp() override {
        // German and Russian beside English; Portuguese and Chinese not installed.
        for (const char* id : {"1033", "1049", "1031"}) {
            WriteFileText(languages_ / (std::string(id) + ".lan"), "[LAN]\n2=x\n");
        }
        SetLanguageFolder(Quorl::Utf8ToWide(languages_.Path()));
    }
    void TearDown() override {
        SetLanguageFolder({});
        SetCurrentLanguageId(1033);
    }
    TempFolder folder_;
    TempFolder languages_;
    ScopedEnv config_{"XDG_CONFIG_HOME", folder_ / "config"};
    LocaleEnvironment locale_;
};

TEST_F(SettlementTest, StoredLanguagesAreKeptOrMappedAndWrittenBack) {
    struct Case {
        const char* stored;
        int expected;
    };
    // A language without its file, or one that is not shipped, is English again.
    const Case cases[] = {{"1049", 1049},    {"1031", 1031},    {"2052", 1033},
                          {"1046", 1033},    {"3076", 1033},    {"0", 1033},
                          {"garbage", 1033}, {"1049xyz", 1049}, {"", 1033}};
    ScopedEnv lang("LANG", "en_US.UTF-8");
    for (const Case& c : cases) {
        StoreLcid(c.stored);
        EXPECT_EQ(SettleLanguage(), c.expected) << c.stored;
        EXPECT_EQ(CurrentLanguageId(), c.expected);
        // The file held only LCID, so the written-back text is that single line with the settled
        // code.
        EXPECT_EQ(SettingsText(), "[Talvane]\nLCID=" + std::to_string(c.expected) + "\n");
    }
    SetCurrentLanguageId(1033);
}

// With no settings file, the read creates the file and gives 0, so the locale decides. The
// write-back then lands because the file now exists.
TEST_F(SettlementTest, FirstStartTakesTheLocaleAndCreatesTheFile) {
    {
        ScopedEnv lang("LANG", "ru_RU.UTF-8");
        EXPECT_EQ(SettleLanguage(), 1049);
        EXPECT_EQ(SettingsText(), "[Talvane]\nLCID=1049\n");
    }
    const std::pair<const char*, int> desktops[] = {
        {"de_AT.UTF-8", 1031}, {"pt_PT.UTF-8", 1033}, {"zh_SG.UTF-8", 1033}, {"eo", 1033}};
    for (const auto& [locale, expected] : desktops) {
        std::filesystem::remove_all(folder_ / "config");
        ScopedEnv lang("LANG", locale);
        EXPECT_EQ(SettleLanguage(), expected) << locale;
        EXPECT_EQ(SettingsText(), "[Talvane]\nLCID=" + std::to_string(expected) + "\n");
    }
}

TEST_F(SettlementTest, UnreadableSettingsGiveEnglishWithoutCreatingAnything) {
    // A folder where the file should be cannot be read as a file.
    std::filesystem::create_directories(folder_ / "config/Talvane/settings.ini");
    EXPECT_EQ(ReadLanguageCode(), 2052);
    EXPECT_EQ(SettleLanguage(), 1033);
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "config/Talvane/settings.ini"));
}

TEST(Paths, FoldersEndInASlashAndFollowXdg) {
    TempFolder folder;
    ScopedEnv data("XDG_DATA_HOME", folder / "data");
    EXPECT_EQ(GetDataFolder(), Quorl::Utf8ToWide(folder / "data/Talvane/"));
    {
        // A relative XDG_DATA_HOME is passed over in favour of HOME/.local/share.
        ScopedEnv relative("XDG_DATA_HOME", "relative/path");
        ScopedEnv home("HOME", folder / "home");
        EXPECT_EQ(GetDataFolder(), Quorl::Utf8ToWide(folder / "home/.local/share/Talvane/"));
    }
    const std::wstring module = GetModuleFolder();
    ASSERT_FALSE(module.empty());
    EXPECT_EQ(module.back(), L'/');
    // The module folder is the test binary's own folder, so the binary must lie in it.
    EXPECT_TRUE(std::filesystem::exists(Quorl::WideToUtf8(module) + "startup_tests"));
}

TEST(Paths, DataFolderIsTheChosenOneElseBesideTheProgramElseTheInstalledOne) {
    TempFolder folder;
    const std::wstring buildTree = Quorl::Utf8ToWide(folder / "program/");
    const std::wstring installed = Quorl::Utf8ToWide(folder / "lib/talvane/");
    std::filesystem::create_directories(folder / "program");
    std::filesystem::create_directories(folder / "lib/talvane");
    WriteFileText(folder / "program/config.xml", "<config/>");
    struct Case {
        const char* chosen;
        std::wstring program;
        std::wstring expected;
    };
    // A chosen folder wins even over a build tree and gets exactly one trailing '/'. An empty
    // choice counts as unset. A program folder without config.xml leads to the installed folder
    // with a '/' added.
    const Case cases[] = {
        {"/somewhere/data", installed, L"/somewhere/data/"},
        {"/somewhere/data/", buildTree, L"/somewhere/data/"},
        {nullptr, buildTree, buildTree},
        {"", buildTree, buildTree},
        {nullptr, installed, L"/usr/share/talvane/"},
        {"", installed, L"/usr/share/talvane/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseProgramDataFolder(c.chosen, c.program, "/usr/share/talvane"), c.expected)
            << (c.chosen ? c.chosen : "(unset)") << " " << Quorl::WideToUtf8(c.program);
    }
    ScopedEnv chosen("TALVANE_DATA_DIR", folder / "data");
    EXPECT_EQ(GetProgramDataFolder(), Quorl::Utf8ToWide(folder / "data/"));
}

TEST(Paths, CreateFolderPathCompletesPartlyExistingFolders) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "a/b");
    // Only c and d are missing, and both are created. The calls that follow show that a trailing
    // '/' or an existing folder also gives true.
    EXPECT_TRUE(CreateFolderPath(Quorl::Utf8ToWide(folder / "a/b/c/d")));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a/b/c/d"));
    EXPECT_TRUE(CreateFolderPath(Quorl::Utf8ToWide(folder / "a/b/c/d/")));
    EXPECT_TRUE(CreateFolderPath(Quorl::Utf8ToWide(folder / "a/b")));
    WriteFileText(folder / "file", "x");
    // A regular file is not a folder, and a path below a file cannot be created, so both give
    // false; so does an empty path.
    EXPECT_FALSE(CreateFolderPath(Quorl::Utf8ToWide(folder / "file")));
    EXPECT_FALSE(CreateFolderPath(Quorl::Utf8ToWide(folder / "file/sub")));
    EXPECT_FALSE(CreateFolderPath(L""));

    ScopedEnv data("XDG_DATA_HOME", folder / "fresh/data");
    // The whole chain fresh/data/Talvane/db is created from nothing.
    CreateDataFolders();
    EXPECT_TRUE(std::filesystem::is_directory(folder / "fresh/data/Talvane/db"));
}

TEST(Startup, HideSwitchAnywhereInTheCommandLine) {
    const char* plain[] = {"talvane"};
    const char* alone[] = {"talvane", "-hide"};
    const char* inside[] = {"talvane", "--x", "foo-hidebar"};
    const char* other[] = {"talvane", "-hid", "hide"};
    EXPECT_FALSE(HasHideSwitch(1, plain));
    EXPECT_TRUE(HasHideSwitch(2, alone));
    EXPECT_TRUE(HasHideSwitch(3, inside));
    // Neither "-hid" nor "hide" contains the text "-hide", so the switch is not found.
    EXPECT_FALSE(HasHideSwitch(3, other));
}

}  // namespace

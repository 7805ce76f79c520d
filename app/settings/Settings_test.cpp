/*
 * Tests the settings reader and writers against a settings file kept in a temporary config folder,
 * then the autostart entry and its Exec line. Each SettingsTest begins with no settings file, so
 * the order of reads and writes inside a test decides what exists: only ReadLanguageCode creates
 * the file, and writers called before it leave nothing. Further cases cover reading by leading
 * digits, removal of temporaries left by killed writes, skipping a rewrite when the value is
 * unchanged (seen through the inode), keeping foreign lines and sections, and choosing between a
 * bare program name and a quoted path for autostart.
 */
#include "app/settings/Settings.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/platform/XdgPaths.h"
#include "app/startup/IniFile.h"
#include "tests/support/TempFolder.h"

namespace {

// config_ is declared after folder_ so it is built from the folder's path, and it is destroyed
// before the folder.
class SettingsTest : public ::testing::Test {
protected:
    std::string SettingsPath() { return folder_ / "config/Talvane/settings.ini"; }
    TempFolder folder_;
    ScopedEnv config_{"XDG_CONFIG_HOME", folder_ / "config"};
};

TEST_F(SettingsTest, OnlyTheLanguageReaderCreatesTheFile) {
    // Both writers run before the file exists, so neither writes anything, and the device reader
    // gives 0 without creating the file either.
    WriteDeviceType(101);
    WriteLanguageCode(1049);
    EXPECT_EQ(ReadDeviceType(), 0);
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));

    // The first language read finds no file, creates it and gives 0; from here on both writers
    // take effect.
    EXPECT_EQ(ReadLanguageCode(), 0);
    ASSERT_TRUE(std::filesystem::exists(SettingsPath()));
    WriteLanguageCode(1049);
    // Writing 102 and then 101 checks that an existing key is changed in place rather than added
    // again, so DeviceType appears once in the final text.
    WriteDeviceType(102);
    WriteDeviceType(101);
    EXPECT_EQ(ReadLanguageCode(), 1049);
    EXPECT_EQ(ReadDeviceType(), 101);
    // LCID comes before DeviceType because each new key is appended to the section in the order it
    // was first written.
    EXPECT_EQ(ReadFileText(SettingsPath()), "[Talvane]\nLCID=1049\nDeviceType=101\n");
}

TEST_F(SettingsTest, GarbageValuesReadByTheirLeadingDigits) {
    // "1049 and letters" reads as 1049, while "x101" starts with no digit and reads as 0.
    WriteFileText(SettingsPath(), "[Talvane]\nLCID=1049 and letters\nDeviceType=x101\n");
    EXPECT_EQ(ReadLanguageCode(), 1049);
    EXPECT_EQ(ReadDeviceType(), 0);

    // "0x65" stops at the x and gives 0. A number too large for an int gives 2147483647. Only
    // leading blanks and one sign are skipped before the digits.
    const std::pair<const wchar_t*, int> cases[] = {
        {L"1049abc", 1049}, {L"abc", 0}, {L"", 0},     {L"  42", 42},
        {L"-7", -7},        {L"+8x", 8}, {L"0x65", 0}, {L"99999999999999", 2147483647},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(LeadingDecimal(text), value);
    }
}

// A write killed between creating its temporary file and renaming it leaves the temporary
// behind; the next write removes it, but not a temporary another writer still holds.
TEST_F(SettingsTest, TemporariesOfAKilledWriteGoWithTheNextWrite) {
    // The leftover's contents are never read: the final text below shows that the write used the
    // real file's LCID=1033.
    WriteFileText(SettingsPath(), "[Talvane]\nLCID=1033\n");
    const std::string leftover = SettingsPath() + ".tmp-AbC123";
    const std::string busy = SettingsPath() + ".tmp-Busy01";
    const std::string other = folder_ / "config/Talvane/other.ini.tmp-AbC123";
    WriteFileText(leftover, "[Talvane]\nLCID=10");
    WriteFileText(busy, "");
    WriteFileText(other, "");
    // A flock taken through a separate open() conflicts with the writer's own open() even inside
    // this process, so the writer's non-blocking lock on the busy file fails.
    const int held = open(busy.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    // The write removes settings.ini.tmp-AbC123 because nothing holds it. It keeps the locked one,
    // and it ignores other.ini's temporary because that name does not start with
    // "settings.ini.tmp-".
    WriteDeviceType(102);
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(busy)) << "a write in progress keeps its file";
    EXPECT_TRUE(std::filesystem::exists(other)) << "only this file's temporaries go";
    close(held);
    EXPECT_EQ(ReadFileText(SettingsPath()), "[Talvane]\nLCID=1033\nDeviceType=102\n");
}

// Every start stores its model: when the file already says so it is left as it is (a rewrite
// waits for the disk), and a new value still replaces the file.
TEST_F(SettingsTest, AValueTheFileHoldsIsNotWrittenAgain) {
    WriteFileText(SettingsPath(), "[Talvane]\nLCID=1033\nDeviceType=101\n");
    const auto inode = [&] {
        struct stat info {};
        return stat(SettingsPath().c_str(), &info) == 0 ? info.st_ino : 0;
    };
    // The lambda gives 0 when stat fails, so a nonzero inode proves the file was found.
    const ino_t before = inode();
    ASSERT_NE(before, 0u);
    WriteDeviceType(101);
    WriteLanguageCode(1033);
    // An unchanged inode means the file was not replaced, because an atomic write renames a new
    // file over the old name, and that new file has its own inode.
    EXPECT_EQ(inode(), before);
    WriteDeviceType(102);
    EXPECT_NE(inode(), before);
    EXPECT_EQ(ReadFileText(SettingsPath()), "[Talvane]\nLCID=1033\nDeviceType=102\n");
}

TEST_F(SettingsTest, WritesKeepOtherLinesOfTheFile) {
    // A key set in [Talvane] is appended at the end of that section, before [Window]. WheelLines
    // and the other section are written back unchanged.
    WriteFileText(SettingsPath(), "[Talvane]\nLCID=1033\nWheelLines=3\n[Window]\nx=10\n");
    WriteDeviceType(102);
    EXPECT_EQ(ReadFileText(SettingsPath()),
              "[Talvane]\nLCID=1033\nWheelLines=3\nDeviceType=102\n[Window]\nx=10\n");
}

TEST_F(SettingsTest, AutostartEntryRunsThisProgramHidden) {
    EXPECT_FALSE(IsAutostartOn());
    SetAutostart(true);
    ASSERT_TRUE(IsAutostartOn());
    // The entry lives in the autostart folder under the same XDG_CONFIG_HOME as the settings file.
    const std::string entry = ReadFileText(folder_ / "config/autostart/Talvane.desktop");
    const IniDocument desktop = IniDocument::Parse(entry);
    const std::wstring* exec = desktop.Find(L"Desktop Entry", L"Exec");
    ASSERT_NE(exec, nullptr);
    const std::string program = ExecutablePath();
    // Parse strips quotes only when a value both starts and ends with the same quote. This value
    // ends with -hide, so the quoted path stays as written.
    EXPECT_EQ(*exec, L"\"" + std::wstring(program.begin(), program.end()) + L"\" -hide");
    EXPECT_NE(entry.find("Type=Application\n"), std::string::npos);

    // The switch shows on after a restart exactly when the entry is there and not hidden.
    WriteFileText(folder_ / "config/autostart/Talvane.desktop", entry + "Hidden=true\n");
    EXPECT_FALSE(IsAutostartOn());
    SetAutostart(false);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "config/autostart/Talvane.desktop"));
    EXPECT_FALSE(IsAutostartOn());
}

// AutostartCommand gives the bare "talvane -hide" only when the first "talvane" found along the
// given PATH text leads to the program. Here that happens through the symlink in bin. In every
// other case it gives the full escaped Exec line.
TEST(Autostart, AProgramThatPathLeadsToStartsByItsName) {
    TempFolder folder;
    const std::filesystem::path root = folder.Path();
    std::filesystem::create_directories(root / "lib/talvane");
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "other");
    const std::string program = root / "lib/talvane/talvane";
    WriteFileText(program, "");
    WriteFileText(root / "other/talvane", "");
    // As the package installs it: a link in a PATH folder to the program folder's file.
    std::filesystem::create_symlink(program, root / "bin/talvane");
    const std::string bin = root / "bin", other = root / "other";
    struct Case {
        std::string path;
        std::string exec;
    };
    // byPath comes from the same function, so the expected values do not depend on how the
    // temporary folder's path is spelled.
    const std::string byPath = AutostartExecLine(program);
    // "/nowhere::" adds a missing folder and an empty entry, and neither stops the lookup in bin.
    // When other comes first, its unrelated talvane is found first, so the full path is used. The
    // last two cases never reach bin.
    const Case cases[] = {
        {bin, "talvane -hide"},
        {"/nowhere::" + bin, "talvane -hide"},
        // Another "talvane" first would start another program: the path then.
        {other + ":" + bin, byPath},
        {other, byPath},
        {"", byPath},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutostartCommand(program, c.path), c.exec) << c.path;
    }
}

TEST(Autostart, ExecLineEscapesWhatDesktopEntriesReserve) {
    EXPECT_EQ(AutostartExecLine("/opt/my apps/talvane"), "\"/opt/my apps/talvane\" -hide");
    // A space needs only the surrounding quotes. Each of ", ` and $ gets two backslashes before
    // it, a backslash becomes four, and % is doubled.
    EXPECT_EQ(AutostartExecLine("/a\"b`c$d\\e%f"), "\"/a\\\\\"b\\\\`c\\\\$d\\\\\\\\e%%f\" -hide");
}

}  // namespace

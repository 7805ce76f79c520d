/*
 * Tests the profile file round trip against a store fixture. Export writes a profile through
 * ExportProfileFile and returns the file's bytes, Import reads a named file from the fixture's
 * folder into a profile, and Customise changes every section so a round trip has something to
 * compare. The tests check the exact export format and that export, import into another profile
 * and export again give the same file. They also cover names, macros, light modes, the lighting
 * option and the device tasks an import queues. Refused files, store failures and failed writes
 * must leave the store, checked through Snapshot, and any existing file as they were.
 */
#include "app/files/ProfileFile.h"

#include <sys/resource.h>

#include <csignal>

#include "app/operations/ButtonSettings.h"
#include "app/operations/LightingSettings.h"
#include "app/operations/OperationsStore_test.h"
#include "app/operations/PerformanceSettings.h"

namespace {

// Stands in for the language lookup: every id yields "T" followed by its number, so a description
// such as "T107" in an expected file shows which text id produced it.
std::wstring FakeText(int id) {
    return L"T" + std::to_wstring(id);
}

class ProfileFileTest : public PagesStoreTest {
protected:
    // Expects the export to succeed, then reads back the file of the same name under folder_.
    // Callers therefore pass names already ending in ".xml"; otherwise the extension the export
    // appends would leave the read pointing at another file.
    std::string Export(int profile, const std::string& name, ProfileFileOptions options = {}) {
        const PageResult result = ExportProfileFile(db_, profile, Path(name), options);
        EXPECT_TRUE(result.ok) << Quorl::WideToUtf8(result.message);
        return ReadFileText(folder_ / name);
    }
    // Returns the result unchecked so tests can assert on refusals, messages and queued tasks.
    PageResult Import(const std::string& name, int profile, ProfileFileOptions options = {}) {
        return ImportProfileFile(db_, Path(name), profile, options);
    }
    // A profile that differs from the defaults in every section.
    void Customise(int profile) {
        // The macro is created first so button 3 can bind its id; its name is what the export
        // writes and what the import looks up again.
        const int macro = db_.AddMacro(L"Burst");
        ASSERT_TRUE(SetLeftButtonLock(db_, profile, false).ok);
        ASSERT_TRUE(SetButtonFunction(db_, profile, 0, FixedFunction(1, 3), FakeText).ok);
        ASSERT_TRUE(SetButtonFunction(db_, profile, 2, KeyFunction(4, 3), FakeText).ok);
        ASSERT_TRUE(SetButtonFunction(db_, profile, 3, MacroFunction(macro), FakeText).ok);
        ASSERT_TRUE(SetButtonFunction(db_, profile, 4, FireMouseFunction(2, 30, 5), FakeText).ok);
        ASSERT_TRUE(SetLightingMode(db_, profile, 2).ok);
        ASSERT_TRUE(SetLightBrightness(db_, profile, 77).ok);
        ASSERT_TRUE(SetLightColour(db_, profile, 1, 2, 3).ok);
        ASSERT_TRUE(SetDpiLevelCount(db_, profile, 5).ok);
        ASSERT_TRUE(SetDpiLevelValue(db_, profile, 5, 8800).ok);
        // Sets a DPI group value directly in the config store rather than through a setter, so
        // this value also takes part in the round trip.
        ASSERT_TRUE(db_.SetConfigValue(profile, L"dpi_group4_rgb", L"1193046"));
        ASSERT_TRUE(SetReportRate(db_, profile, 500).ok);
        ASSERT_TRUE(SetDebounce(db_, profile, 12).ok);
        ASSERT_TRUE(SetESports(db_, profile, true).ok);
        ASSERT_TRUE(SetLiftOff(db_, profile, 2).ok);
    }
};

TEST_F(ProfileFileTest, ExportWritesTheProfileFileFormat) {
    ASSERT_TRUE(SetButtonFunction(db_, 1, 3, FixedFunction(1, 3), FakeText).ok);
    // Without lighting the file has no Lightitems, and keyitems holds only button 3, the one
    // record this profile stores. The remaining values come from the profile as the fixture left
    // it, and every line ends in CR LF.
    EXPECT_EQ(Export(1, "p.xml", {.withLighting = false}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<profile>\r\n"
              "<profileinfo name=\"Profile 1\">\r\n"
              "<keyitems>\r\n"
              "<item key_code=\"3\" macro_type=\"1\" macro_value=\"3\" macro_value2=\"0\" "
              "macro_value3=\"0\" macro_desc=\"T107\"/>\r\n"
              "</keyitems>\r\n"
              "<Mouse_DPI dpi_flag=\"4\" dpi_index=\"1\" dpi_count=\"4\">\r\n"
              "<DPI1 value=\"1000\" color=\"255\"/>\r\n"
              "<DPI2 value=\"1600\" color=\"65280\"/>\r\n"
              "<DPI3 value=\"3200\" color=\"16711680\"/>\r\n"
              "<DPI4 value=\"5000\" color=\"8388736\"/>\r\n"
              "<DPI5 value=\"12000\" color=\"16777215\"/>\r\n"
              "</Mouse_DPI>\r\n"
              "<Mouse>\r\n"
              "<button_respondtime value=\"8\"/>\r\n"
              "<report_rate value=\"3\"/>\r\n"
              "<sensor_flag value=\"53\"/>\r\n"
              "<liftoff_height value=\"1\"/>\r\n"
              "<scroll_flag value=\"1\"/>\r\n"
              "<e-sports_flag value=\"1\"/>\r\n"
              "<leftbtn_lock value=\"1\"/>\r\n"
              "</Mouse>\r\n"
              "</profileinfo>\r\n"
              "</profile>\r\n");

    // The default options include lighting: Lightitems must sit between keyitems and Mouse_DPI,
    // start with mode 0's item and close right before Mouse_DPI.
    const std::string lit = Export(1, "lit.xml");
    EXPECT_NE(lit.find("</keyitems>\r\n<Lightitems lightmode=\"3\">\r\n"
                       "<item light_mode=\"0\" brightness=\"255\" speed=\"128\" direction=\"0\" "
                       "colorful=\"1\" colorindex=\"0\" color_value=\"255\"/>\r\n"),
              std::string::npos)
        << lit;
    EXPECT_NE(lit.find("color_value=\"255\"/>\r\n</Lightitems>\r\n<Mouse_DPI"), std::string::npos);
}

TEST_F(ProfileFileTest, ExportedImportedIntoAnotherProfileAndExportedAgainIsTheSameFile) {
    Customise(1);
    const std::string first = Export(1, "first.xml");

    // applyName makes profile 3 take the name "Profile 1" from the file, so the second export can
    // match the first byte for byte, with buttons, lighting, DPI and performance values included.
    const PageResult result = Import("first.xml", 3, {.applyName = true});
    ASSERT_TRUE(result.ok) << Quorl::WideToUtf8(result.message);
    EXPECT_EQ(Export(3, "second.xml"), first);
}

TEST_F(ProfileFileTest, ImportKeepsTheProfileNameUnlessAsked) {
    Customise(1);
    const std::string first = Export(1, "first.xml");
    ASSERT_TRUE(Import("first.xml", 2).ok);
    std::wstring name;
    ASSERT_TRUE(db_.GetProfileName(2, name));
    EXPECT_EQ(name, L"Profile 2");

    std::string expected = first;
    // The name attribute is the only difference allowed; 9 is the length of "Profile 1".
    expected.replace(expected.find("Profile 1"), 9, "Profile 2");
    EXPECT_EQ(Export(2, "second.xml"), expected);
}

TEST_F(ProfileFileTest, ImportSkipsMacrosAndLightModesTheStoreLacks) {
    // Button 3 gets a record so the test can see the import delete it, even though the file's only
    // item ends up not stored.
    ASSERT_TRUE(SetButtonFunction(db_, 2, 3, FixedFunction(1, 3), FakeText).ok);
    ASSERT_TRUE(EnsureLightModes(db_, 2));
    // Removing mode 6 leaves the store without that light mode, so the file's item for mode 6 must
    // be skipped rather than added. The assertion expects 0 from Execute.
    ASSERT_EQ(db_.Execute("DELETE FROM t_light_data WHERE profile = 2 AND mode = 6"), 0);
    // macro_value 999 with macro_desc "M" names a macro this store lacks. The mode 4 item gives
    // brightness, speed and colour only, so its other stored fields must survive.
    WriteFileText(folder_ / "partial.xml",
                  "<profile><profileinfo name=\"x\"><keyitems>"
                  "<item key_code=\"3\" macro_type=\"4\" macro_value=\"999\" macro_desc=\"M\"/>"
                  "</keyitems><Lightitems lightmode=\"4\">"
                  "<item light_mode=\"6\" brightness=\"7\"/>"
                  "<item light_mode=\"4\" brightness=\"9\" speed=\"8\" color_value=\"65280\"/>"
                  "</Lightitems></profileinfo></profile>");
    const PageResult result = Import("partial.xml", 2);
    ASSERT_TRUE(result.ok) << Quorl::WideToUtf8(result.message);

    ButtonAssignmentList buttons;
    // The old record is gone and the one bound to a missing macro was not stored.
    EXPECT_EQ(db_.ListButtonAssignments(2, buttons), 0);
    // Still 6, because the skipped mode 6 item was not inserted.
    EXPECT_EQ(db_.CountLightModes(2), 6);
    EXPECT_EQ(db_.GetActiveLightMode(2), 4);
    LightModeSettings light;
    ASSERT_TRUE(db_.GetLightMode(2, 4, light));
    EXPECT_EQ(light.brightness, 9);
    EXPECT_EQ(light.speed, 8);
    EXPECT_EQ(light.color_value, 65280);
    EXPECT_EQ(light.config_func, 3);           // kept
    EXPECT_EQ(light.reserved, 284);            // kept
    EXPECT_EQ(Config(2, L"dpi_count"), L"4");  // no Mouse_DPI: untouched
}

TEST_F(ProfileFileTest, OnlyTheActiveProfileIsSentAndWriteFailuresAreReported) {
    Export(1, "p.xml");
    PageResult result = Import("p.xml", 1);
    ASSERT_TRUE(result.ok);
    // Importing into profile 1, the active profile here, queues task 5 and then task 9 for it;
    // profile 4 is stored without any task.
    ASSERT_EQ(Codes(result), (std::vector<int>{5, 9}));
    EXPECT_EQ(result.tasks[0].profile, 1);
    result = Import("p.xml", 4);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.tasks.empty());

    // The path has no extension, so ".xml" is appended and the message names p.xml. storeFailed
    // marks a failed write rather than a refused file.
    const PageResult unwritable = ExportProfileFile(db_, 1, Path("no/such/folder/p"));
    EXPECT_FALSE(unwritable.ok);
    EXPECT_TRUE(unwritable.storeFailed);
    EXPECT_NE(unwritable.message.find(L"p.xml"), std::wstring::npos);
}

// Task 5 writes the profile without its level count; task 9 carries it.
TEST_F(ProfileFileTest, AnImportedLevelCountIsSentWithTheDpiSettings) {
    // Only Mouse_DPI and no DPI levels: dpi_index 2 is inside 0-2 for a count of 3, so the file is
    // accepted.
    WriteFileText(folder_ / "three.xml",
                  "<profile><profileinfo name=\"x\"><Mouse_DPI dpi_flag=\"4\" dpi_index=\"2\" "
                  "dpi_count=\"3\"/></profileinfo></profile>");
    PageResult result = Import("three.xml", 1);
    ASSERT_TRUE(result.ok) << Quorl::WideToUtf8(result.message);
    EXPECT_EQ(Codes(result), (std::vector<int>{5, 9}));
    EXPECT_EQ(Config(1, L"dpi_count"), L"3");
    // Profile 2 is not active, so the same count is stored without tasks.
    result = Import("three.xml", 2);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.tasks.empty());
}

// Macro ids differ between stores; the name in the file is what the button meant.
TEST_F(ProfileFileTest, ImportedButtonsBindTheMacroTheyName) {
    const int first = db_.AddMacro(L"First");
    const int sprint = db_.AddMacro(L"Sprint");
    ASSERT_TRUE(SetButtonFunction(db_, 1, 6, FixedFunction(1, 3), FakeText).ok);
    // Button 3 carries First's id but names Sprint; button 4 carries Sprint's id but names a macro
    // absent from this store.
    WriteFileText(folder_ / "other.xml",
                  "<profile><profileinfo name=\"x\"><keyitems>"
                  "<item key_code=\"3\" macro_type=\"4\" macro_value=\"" +
                      std::to_string(first) +
                      "\" macro_desc=\"Sprint\"/>"
                      "<item key_code=\"4\" macro_type=\"4\" macro_value=\"" +
                      std::to_string(sprint) +
                      "\" macro_desc=\"Gone\"/>"
                      "</keyitems></profileinfo></profile>");
    const PageResult result = Import("other.xml", 1);
    ASSERT_TRUE(result.ok) << Quorl::WideToUtf8(result.message);
    ButtonAssignment button;
    ASSERT_TRUE(db_.GetButtonAssignment(1, 3, button));
    // The name wins: button 3 gets Sprint's id, not the First id written in the file.
    EXPECT_EQ(button.macro_value, sprint);
    EXPECT_EQ(button.macro_desc, L"Sprint");
    // No macro of that name here: the button keeps its default, and the result says so.
    EXPECT_FALSE(db_.GetButtonAssignment(1, 4, button));
    // Button 6's earlier record is gone too, because the file's items replace all of the profile's
    // records.
    EXPECT_FALSE(db_.GetButtonAssignment(1, 6, button));
    EXPECT_NE(result.message.find(L"\"Gone\""), std::wstring::npos)
        << Quorl::WideToUtf8(result.message);
}

TEST_F(ProfileFileTest, WithoutLightingTheLightItemsAreNeitherWrittenNorReadAndButtonsGo) {
    const std::string file = Export(1, "dark.xml", {.withLighting = false});
    EXPECT_EQ(file.find("Lightitems"), std::string::npos);
    WriteFileText(folder_ / "lit.xml",
                  "<profile><profileinfo><Lightitems lightmode=\"5\"/></profileinfo></profile>");
    ASSERT_TRUE(SetButtonFunction(db_, 1, 3, FixedFunction(1, 3), FakeText).ok);
    // With lighting off, the file's Lightitems are ignored, so profile 1 still has no light modes.
    // A file without keyitems still clears the stored button records.
    ASSERT_TRUE(Import("lit.xml", 1, {.withLighting = false}).ok);
    EXPECT_EQ(db_.CountLightModes(1), 0);
    ButtonAssignmentList buttons;
    EXPECT_EQ(db_.ListButtonAssignments(1, buttons), 0);  // no keyitems: all defaults
}

TEST_F(ProfileFileTest, BadFilesAreRefusedAndStoreNothing) {
    ASSERT_TRUE(SetButtonFunction(db_, 1, 3, FixedFunction(1, 3), FakeText).ok);
    // Wraps the inner elements in a valid profile and profileinfo, so each case fails only on what
    // it adds.
    auto profile = [](const std::string& inner) {
        return "<profile><profileinfo name=\"n\">" + inner + "</profileinfo></profile>";
    };
    const std::string dpi = "dpi_flag=\"4\" dpi_index=\"1\" dpi_count=\"4\"";
    struct Case {
        const char* name;
        std::string text;
        const wchar_t* mentions;
    };
    // mentions is a fragment of the English message, since no lookup is passed. The active case
    // shows that dpi_index counts from 0 and must stay below dpi_count, and kind0 shows that items
    // are numbered from 1.
    const Case cases[] = {
        {"text", "no xml here", L"not a well-formed XML"},
        {"root", "<macro><profileinfo/></macro>", L"no \"profile\" root"},
        {"info", "<profile><keyitems/></profile>", L"no \"profileinfo\""},
        {"count", profile("<Mouse_DPI dpi_flag=\"4\" dpi_index=\"1\" dpi_count=\"6\"/>"),
         L"\"dpi_count\" must be 1-5"},
        {"index", profile("<Mouse_DPI dpi_flag=\"4\" dpi_count=\"4\"/>"),
         L"\"dpi_index\" is missing"},
        {"dpi", profile("<Mouse_DPI " + dpi + "><DPI3 value=\"70000\" color=\"1\"/></Mouse_DPI>"),
         L"DPI3: \"value\" must be 100-12000 (not 70000)"},
        {"colour",
         profile("<Mouse_DPI " + dpi +
                 "><DPI1 value=\"800\" color=\"16777216\"/>"
                 "</Mouse_DPI>"),
         L"\"color\""},
        {"rate", profile("<Mouse><report_rate value=\"9\"/></Mouse>"),
         L"report_rate: \"value\" must be 0-3"},
        {"number", profile("<Mouse><sensor_flag value=\"5x\"/></Mouse>"), L"not a number"},
        {"kind", profile("<keyitems><item key_code=\"1\" macro_value=\"3\"/></keyitems>"),
         L"keyitems item 1: \"macro_type\" is missing"},
        {"kind0",
         profile("<keyitems><item key_code=\"1\" macro_type=\"1\"/><item "
                 "key_code=\"2\" macro_type=\"0\"/></keyitems>"),
         L"keyitems item 2: \"macro_type\" must be 1-9"},
        {"light",
         profile("<Lightitems lightmode=\"2\"><item light_mode=\"2\" "
                 "brightness=\"256\"/></Lightitems>"),
         L"brightness"},
        {"mode", profile("<Lightitems lightmode=\"7\"/>"), L"0-6"},
        {"active", profile("<Mouse_DPI dpi_flag=\"4\" dpi_index=\"3\" dpi_count=\"3\"/>"),
         L"\"dpi_index\" must be 0-2"},
    };
    // Taken once: after every refusal and after the missing file, the store must still equal this.
    const std::string before = Snapshot();
    for (const Case& c : cases) {
        const std::string file = folder_ / (std::string(c.name) + ".xml");
        WriteFileText(file, c.text);
        const PageResult result = ImportProfileFile(db_, file, 1);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_FALSE(result.storeFailed) << c.name;
        EXPECT_NE(result.message.find(c.mentions), std::wstring::npos)
            << c.name << ": " << Quorl::WideToUtf8(result.message);
    }
    // A file that does not exist is refused as well; its message is not checked here.
    EXPECT_FALSE(Import("missing.xml", 1).ok);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ProfileFileTest, AStoreFailureHalfWayUndoesTheWholeImport) {
    Customise(1);
    Export(1, "p.xml");
    ASSERT_TRUE(ResetAllButtons(db_, 1).ok);
    // Button 5 gets a record the file lacks, so the import deletes it before writing the other
    // values.
    ASSERT_TRUE(SetButtonFunction(db_, 1, 5, FixedFunction(1, 5), FakeText).ok);
    // The trigger aborts the leftbtn_lock update that comes later in the import, so the rollback
    // must restore the deleted button 5 record.
    ASSERT_EQ(db_.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON t_configdata "
                          "WHEN NEW.key = 'leftbtn_lock' BEGIN SELECT RAISE(ABORT, 'no'); END"),
              0);
    const std::string before = Snapshot();
    const PageResult result = Import("p.xml", 1);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.storeFailed);
    EXPECT_EQ(Snapshot(), before);  // the buttons deleted first are back
}

// The DPI levels the sending code takes are the page's: 100-12000 in steps of 50. A file with
// another value is refused whole, naming the value, in the language the window shows.
TEST_F(ProfileFileTest, ADpiValueTheMouseWouldNotGetIsRefusedByNameAndNothingIsStored) {
    // Supplies patterns only for the refusal wrapper and the two DPI messages; other ids get an
    // empty string, so those messages stay English. For 16000 the range pattern receives Where()'s
    // "DPI2: " first, then "value", "16000", "100" and "12000".
    auto russian = [](int id) {
        switch (id) {
            case 603:
                return std::wstring(L"Ничего не импортировано: %s");
            case 612:
                return std::wstring(L"%s«%s» равно %s; программа принимает значения от %s до %s.");
            case 613:
                return std::wstring(
                    L"%s«%s» равно %s; программа принимает значения от %s до %s с шагом %s.");
        }
        return std::wstring();
    };
    struct Case {
        const char* value;
        const wchar_t* english;
        const wchar_t* inLanguage;
    };
    // 123 lies inside 100-12000, but 123 % 50 is 23, so it gets the steps message. 50 is a
    // multiple of 50 but below 100, so the range check refuses it first and the steps message
    // never appears.
    const Case cases[] = {
        {"16000", L"DPI2: \"value\" must be 100-12000 (not 16000)",
         L"DPI2: «value» равно 16000; программа принимает значения от 100 до 12000."},
        {"123", L"DPI2: \"value\" must be 100-12000 in steps of 50 (not 123)",
         L"DPI2: «value» равно 123; программа принимает значения от 100 до 12000 с шагом 50."},
        {"50", L"DPI2: \"value\" must be 100-12000 (not 50)",
         L"DPI2: «value» равно 50; программа принимает значения от 100 до 12000."},
    };
    const std::string before = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        WriteFileText(folder_ / "dpi.xml",
                      std::string("<profile><profileinfo name=\"n\"><Mouse_DPI dpi_flag=\"4\" "
                                  "dpi_index=\"1\" dpi_count=\"4\"><DPI1 value=\"800\" "
                                  "color=\"1\"/><DPI2 value=\"") +
                          c.value + "\" color=\"1\"/></Mouse_DPI></profileinfo></profile>");
        const PageResult english = Import("dpi.xml", 1);
        EXPECT_FALSE(english.ok);
        EXPECT_NE(english.message.find(c.english), std::wstring::npos)
            << Quorl::WideToUtf8(english.message);
        EXPECT_TRUE(english.tasks.empty());
        const PageResult shown = Import("dpi.xml", 1, {.text = russian});
        // The refusal wrapper's single %s receives the whole problem: the quoted path, ": " and
        // the DPI text.
        const std::wstring quoted = L"\"" + Quorl::Utf8ToWide(Path("dpi.xml").string()) + L"\": ";
        EXPECT_EQ(shown.message, std::wstring(L"Ничего не импортировано: ") + quoted + c.inLanguage)
            << Quorl::WideToUtf8(shown.message);
    }
    EXPECT_EQ(Snapshot(), before);
}

// A write that fails keeps the file that was there: the new one goes through a temporary file.
TEST_F(ProfileFileTest, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
    WriteFileText(folder_ / "kept.xml", "the old contents");
    // Files may grow to 100 bytes only: the profile (over a kilobyte) fails part-way.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that exceeding the limit makes the write fail with an error instead of
    // ending the test process. Both the limit and the handler are restored right after the export.
    const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const PageResult result = ExportProfileFile(db_, 1, Path("kept.xml"));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.storeFailed);
    EXPECT_EQ(ReadFileText(folder_ / "kept.xml"), "the old contents");
    // The temporary file must be removed after the failure as well.
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
        EXPECT_EQ(entry.path().filename().string().find("kept.xml.tmp"), std::string::npos);
    }
    // Without the limit the whole new file replaces the old one.
    ASSERT_TRUE(ExportProfileFile(db_, 1, Path("kept.xml")).ok);
    // rfind at position 0 checks that the file now starts with the XML declaration.
    EXPECT_EQ(ReadFileText(folder_ / "kept.xml").rfind("<?xml", 0), 0u);
}

}  // namespace

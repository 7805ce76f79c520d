/*
 * Tests the macro file against a real settings store and a scratch folder. The tests cover the
 * exact exported text, the extension rule, an export-import-export round trip, index ordering,
 * each refusal, wide key codes, dropping control characters, the file size limit and rollback when
 * the store fails half-way. Refusal tests compare store snapshots taken before and after, so they
 * catch any partial write.
 */
#include "app/files/MacroFile.h"

#include "app/operations/MacroRecords.h"
#include "app/operations/NameText.h"
#include "app/operations/OperationsStore_test.h"

namespace {

// Fixture over the shared store test: db_ is the store and folder_ is the scratch folder that Path
// resolves file names into.
class MacroFileTest : public PagesStoreTest {
protected:
    // "Go": press A, wait 30 ms, release A.
    int AddSample() {
        MacroInfo info;
        // The name holds <, >, & and quotes, so the export must escape all four and the import
        // must restore them.
        info.name = L"Go <fast> & \"far\"";
        info.play_type = 0;
        info.play_times = 3;
        info.delay_type = 2;
        info.delay_time = 25;
        const int id = db_.AddMacroWithSettings(info);
        // Field order is: unused 0, macro id, type, index, value, delay, description. For example,
        // the first line is type 2, index 0, value 65, delay 100.
        const MacroEvent events[] = {
            {0, id, 2, 0, 65, 100, L"↓  A"},
            {0, id, 1, 1, 30, 101, L" -   30 ms"},
            {0, id, 3, 2, 65, 100, L"↑  A"},
        };
        for (const MacroEvent& event : events) {
            db_.AddMacroEvent(event);
        }
        return id;
    }
    // Exports through Path(name) and returns the text read back from the same folder, failing the
    // test with the result's message if the export did not succeed.
    std::string Export(int id, const std::string& name) {
        const PageResult result = ExportMacroFile(db_, id, Path(name));
        EXPECT_TRUE(result.ok) << Quorl::WideToUtf8(result.message);
        return ReadFileText(folder_ / name);
    }
};

TEST_F(MacroFileTest, ExportWritesTheMacroFileFormat) {
    const int id = AddSample();
    // Expected bytes are exact: CRLF line ends, self-closing elements, and attributes in the order
    // ExportMacroFile writes them.
    EXPECT_EQ(Export(id, "go.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<macro>\r\n"
              "<macroinfo macro_name=\"Go &lt;fast&gt; &amp; &quot;far&quot;\" macro_type=\"0\" "
              "play_times=\"3\" delay_type=\"2\" delay_time=\"25\"/>\r\n"
              "<macroitems>\r\n"
              "<item desc=\"↓  A\" index=\"0\" type=\"2\" value=\"65\" timestamp=\"100\"/>\r\n"
              "<item desc=\" -   30 ms\" index=\"1\" type=\"1\" value=\"30\" "
              "timestamp=\"101\"/>\r\n"
              "<item desc=\"↑  A\" index=\"2\" type=\"3\" value=\"65\" timestamp=\"100\"/>\r\n"
              "</macroitems>\r\n"
              "</macro>\r\n");
}

TEST_F(MacroFileTest, ExportAppendsTheExtensionOnlyWhenMissing) {
    const int id = AddSample();
    struct Case {
        const char* given;
        const char* written;
    };
    // The suffix test ignores letter case, and ".xml" must be the final extension: "d.xml.txt"
    // still gets one appended.
    for (const Case c : {Case{"a", "a.xml"}, Case{"b.XML", "b.XML"}, Case{"c.Xml", "c.Xml"},
                         Case{"d.xml.txt", "d.xml.txt.xml"}}) {
        const PageResult result = ExportMacroFile(db_, id, Path(c.given));
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.path, Path(c.written));
        EXPECT_TRUE(std::filesystem::exists(folder_ / c.written)) << c.written;
    }
    EXPECT_FALSE(ExportMacroFile(db_, 999, Path("none")).ok);
    // A missing folder fails as a store failure, not as a refusal.
    const PageResult unwritable = ExportMacroFile(db_, id, Path("no/such/folder/m.xml"));
    EXPECT_FALSE(unwritable.ok);
    EXPECT_TRUE(unwritable.storeFailed);
}

TEST_F(MacroFileTest, ImportedMacroExportsTheSameFile) {
    const int id = AddSample();
    const std::string first = Export(id, "first.xml");
    // Deleting first frees the name, so the import keeps it unnumbered and the second export can
    // match the first byte for byte.
    ASSERT_TRUE(db_.DeleteMacro(id));

    const PageResult imported = ImportMacroFile(db_, Path("first.xml"));
    ASSERT_TRUE(imported.ok) << Quorl::WideToUtf8(imported.message);
    EXPECT_EQ(Export(imported.value, "second.xml"), first);

    // A second import of the same file gets a name of its own.
    const PageResult again = ImportMacroFile(db_, Path("first.xml"));
    ASSERT_TRUE(again.ok);
    MacroInfo macro;
    ASSERT_TRUE(db_.GetMacro(again.value, macro));
    EXPECT_EQ(macro.name, L"Go <fast> & \"far\" 2");
}

TEST_F(MacroFileTest, ItemsAreStoredInIndexOrder) {
    // The items appear in the file as index 7 before index 3; the store must hold them in index
    // order, renumbered 0 and 1.
    WriteFileText(folder_ / "order.xml",
                  "<macro><macroinfo macro_name=\"O\" macro_type=\"1\" play_times=\"1\" "
                  "delay_type=\"1\" delay_time=\"0\"/><macroitems>"
                  "<item desc=\"b\" index=\"7\" type=\"3\" value=\"66\" timestamp=\"2\"/>"
                  "<item desc=\"a\" index=\"3\" type=\"2\" value=\"66\" timestamp=\"2\"/>"
                  "</macroitems></macro>");
    const PageResult result = ImportMacroFile(db_, Path("order.xml"));
    ASSERT_TRUE(result.ok) << Quorl::WideToUtf8(result.message);
    MacroValues macro;
    ASSERT_TRUE(ReadMacro(db_, result.value, macro));
    ASSERT_EQ(macro.items.size(), 2u);
    EXPECT_EQ(macro.items[0]->desc, L"a");
    EXPECT_EQ(macro.items[0]->record_index, 0);
    EXPECT_EQ(macro.items[1]->desc, L"b");
    EXPECT_EQ(macro.items[1]->record_index, 1);
    EXPECT_EQ(macro.info.play_type, 1);
}

TEST_F(MacroFileTest, BadFilesAreRefusedAndStoreNothing) {
    const std::string info =
        "<macroinfo macro_name=\"M\" macro_type=\"0\" play_times=\"1\" delay_type=\"1\" "
        "delay_time=\"0\"/>";
    // The loop runs from 0 through kMaxMacroItems inclusive, giving one item more than the limit.
    std::string manyItems = "<macro>" + info + "<macroitems>";
    for (int i = 0; i <= kMaxMacroItems; ++i) {
        manyItems +=
            "<item desc=\"x\" index=\"" + std::to_string(i) + "\" type=\"1\" value=\"5\"/>";
    }
    manyItems += "</macroitems></macro>";
    struct Case {
        const char* name;
        std::string text;
        const wchar_t* mentions;
    };
    // Each case breaks one rule. Its third field is a fragment the refusal message must contain.
    const Case cases[] = {
        {"text", "just text", L"not a well-formed XML"},
        {"unclosed", "<macro>" + info, L"not a well-formed XML"},
        {"root", "<profile>" + info + "</profile>", L"no \"macro\" root"},
        {"info", "<macro><macroitems/></macro>", L"no \"macroinfo\""},
        {"name", "<macro><macroinfo play_times=\"1\"/></macro>", L"macro_name"},
        {"times", "<macro><macroinfo macro_name=\"M\" play_times=\"0\"/></macro>",
         L"\"play_times\" must be 1-255"},
        {"delay",
         "<macro><macroinfo macro_name=\"M\" play_times=\"1\" delay_time=\"10001\"/>"
         "</macro>",
         L"0-10000"},
        {"mode", "<macro><macroinfo macro_name=\"M\" play_times=\"1\" macro_type=\"x\"/></macro>",
         L"not a number"},
        {"type", "<macro>" + info + "<macroitems><item type=\"12\"/></macroitems></macro>",
         L"item 1: \"type\" must be 0-11"},
        {"key",
         "<macro>" + info +
             "<macroitems><item type=\"2\" value=\"300\"/></macroitems>"
             "</macro>",
         L"0-255"},
        {"wide key",
         "<macro>" + info +
             "<macroitems><item type=\"3\" value=\"667\"/></macroitems>"
             "</macro>",
         L"301, 302 or 666"},
        {"long name",
         "<macro><macroinfo macro_name=\"" + std::string(kMaxNameLength + 1, 'n') +
             "\" play_times=\"1\"/></macro>",
         L"at most 39 characters"},
        {"many", manyItems, L"at most 200"},
    };
    // Every case must be refused without touching the store; the snapshot compared after the loop
    // proves that.
    const std::string before = Snapshot();
    for (const Case& c : cases) {
        const std::string file = folder_ / (std::string(c.name) + ".xml");
        WriteFileText(file, c.text);
        const PageResult result = ImportMacroFile(db_, file);
        EXPECT_FALSE(result.ok) << c.name;
        // Refused, not failed: these are file problems, and storeFailed must stay false for every
        // case.
        EXPECT_FALSE(result.storeFailed) << c.name;
        EXPECT_NE(result.message.find(c.mentions), std::wstring::npos)
            << c.name << ": " << Quorl::WideToUtf8(result.message);
    }
    // A missing file is refused too.
    EXPECT_FALSE(ImportMacroFile(db_, Path("missing.xml")).ok);
    EXPECT_EQ(Snapshot(), before);
}

// Keys outside a byte that the key conversion still maps, as the window may have stored them.
TEST_F(MacroFileTest, KeyItemsTakeEveryKeyTheConversionKnows) {
    // Values above a byte that IsStorableVirtualKey accepts must be stored unchanged.
    WriteFileText(folder_ / "wide.xml",
                  "<macro><macroinfo macro_name=\"W\" play_times=\"1\"/><macroitems>"
                  "<item desc=\"a\" index=\"0\" type=\"2\" value=\"301\" timestamp=\"1\"/>"
                  "<item desc=\"b\" index=\"1\" type=\"3\" value=\"302\" timestamp=\"1\"/>"
                  "<item desc=\"c\" index=\"2\" type=\"2\" value=\"666\" timestamp=\"2\"/>"
                  "</macroitems></macro>");
    const PageResult result = ImportMacroFile(db_, Path("wide.xml"));
    ASSERT_TRUE(result.ok) << Quorl::WideToUtf8(result.message);
    MacroValues macro;
    ASSERT_TRUE(ReadMacro(db_, result.value, macro));
    ASSERT_EQ(macro.items.size(), 3u);
    EXPECT_EQ(macro.items[0]->value, 301);
    EXPECT_EQ(macro.items[1]->value, 302);
    EXPECT_EQ(macro.items[2]->value, 666);
}

// Control characters would reach the list and the terminal; they are dropped, the rest kept.
TEST_F(MacroFileTest, ControlCharactersInNamesAndTextsAreDropped) {
    // The name and the description mix control characters, given as character references and raw
    // bytes, with printable text. Only the printable text may remain.
    WriteFileText(folder_ / "odd.xml",
                  "<macro><macroinfo macro_name=\"a&#27;[2Jb&#10;c\x7f\" play_times=\"1\"/>"
                  "<macroitems><item desc=\"\xC2\x9B\xE2\x86\x93  A&#13;\" type=\"2\" "
                  "value=\"65\"/></macroitems></macro>");
    const PageResult result = ImportMacroFile(db_, Path("odd.xml"));
    ASSERT_TRUE(result.ok) << Quorl::WideToUtf8(result.message);
    MacroValues macro;
    ASSERT_TRUE(ReadMacro(db_, result.value, macro));
    EXPECT_EQ(macro.info.name, L"a[2Jbc");
    ASSERT_EQ(macro.items.size(), 1u);
    EXPECT_EQ(macro.items[0]->desc, L"↓  A");
}

TEST_F(MacroFileTest, AFileTooLargeIsNamedSo) {
    const std::string huge = folder_ / "huge.xml";
    WriteFileText(huge, "<macro>");
    // Extends the file to 40 << 20 = 41,943,040 bytes, above the 32 MiB the refusal must name.
    ASSERT_EQ(truncate(huge.c_str(), 40 << 20), 0);
    const PageResult result = ImportMacroFile(db_, Path("huge.xml"));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find(L"too large"), std::wstring::npos)
        << Quorl::WideToUtf8(result.message);
    EXPECT_NE(result.message.find(L"32 MiB"), std::wstring::npos);
}

TEST_F(MacroFileTest, AStoreFailureHalfWayLeavesNoMacroBehind) {
    WriteFileText(folder_ / "fails.xml",
                  "<macro><macroinfo macro_name=\"F\" play_times=\"1\"/><macroitems>"
                  "<item type=\"1\" value=\"10\"/><item type=\"1\" value=\"999\"/>"
                  "</macroitems></macro>");
    // The trigger aborts inserting any record whose value is 999. The first item is stored, the
    // second fails, and the transaction must undo both along with the macro. Execute returns 0 on
    // success.
    ASSERT_EQ(db_.Execute("CREATE TRIGGER refuse BEFORE INSERT ON t_macrorecord "
                          "WHEN NEW.value = 999 BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    const std::string before = Snapshot();
    const PageResult result = ImportMacroFile(db_, Path("fails.xml"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.storeFailed);
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace

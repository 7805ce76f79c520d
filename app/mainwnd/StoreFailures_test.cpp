// The main window when its store or its list of models fails: it says so in its message
// rectangle, answers a change with a message box, shows the store again after a write that
// failed, and takes the store back once the cause has gone.
#include <sys/mount.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/devicedesc/DeviceList.h"
#include "app/dialogs/CUIMessageBox.h"
#include "app/dialogs/DialogsTestSupport.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/mainwnd/DeviceMainDlg.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/runtime/DeviceRuntime.h"
#include "app/startup/Paths.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/tab/MTabCtrl.h"
#include "quorl/core/Utf8.h"
#include "quorl/device/ColorButtonEx.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Quorl::UINT;

// Each rate button's id is kFirstRateId plus its code 0 to 3, so code 1 is id 129 and code 3 is id
// 131.
constexpr UINT kFirstRateId = 128;  // 125, 250, 500 and 1000 Hz
// These repeat the StoreTexts ids of StoreProblemText.h (kStoreCreatedAgain is 670 there), so a
// renumbering there must be made here too.
constexpr int kWithoutStore = 660, kNotStored = 669, kCreatedAgain = 670, kNoModels = 671;

// Looks the text up in the current language, so an expectation built after SetCurrentLanguageId is
// in the same language as the window's text.
std::wstring Text(int id) {
    return GetLangText(L"LAN", id);
}

bool Holds(const std::wstring& text, const std::wstring& part) {
    return text.find(part) != std::wstring::npos;
}

// A disk of its own for the store's folder, filled up and freed on demand; only root may
// mount one, so without it the cases that need it are skipped.
class SmallDisk {
public:
    // A failed mount, for example when not root, leaves mounted_ false and the folder as a plain
    // directory on the temporary folder's disk.
    explicit SmallDisk(fs::path folder) : folder_(std::move(folder)) {
        fs::create_directories(folder_);
        mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=2m") == 0;
    }
    // A detaching unmount does not fail while a file on the disk is still open.
    ~SmallDisk() {
        if (mounted_) {
            umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    bool Mounted() const { return mounted_; }
    void Fill() {
        std::ofstream filler(folder_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Writes 4096-byte blocks until a write or a flush fails, so the loop stops once the 2 MiB
        // tmpfs has no room; the filler keeps whatever was written.
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    // Full but for `room` bytes.
    void FillLeaving(uintmax_t room) {
        Fill();
        // With room 16 * 1024, the filler is cut by 16 KiB, so about that much is free.
        fs::resize_file(folder_ / "filler", fs::file_size(folder_ / "filler") - room);
    }
    void Free() { fs::remove(folder_ / "filler"); }
    bool SetReadOnly(bool readOnly) {
        // Remounting keeps the files; it only switches MS_RDONLY, and the result says whether the
        // switch worked.
        return mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
                     "size=2m") == 0;
    }

private:
    fs::path folder_;
    bool mounted_ = false;
};

class StoreFailureTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        // GLib's in-memory settings backend keeps the test's settings out of the user's own.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        SetCurrentLanguageId(kLanguageEnglish);
        const char* source = std::getenv("TALVANE_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(
            LoadDeviceList(Quorl::Utf8ToWide(std::string(source) + "/data/config.xml"), devices));
    }
    void TearDown() override {
        // The window and the store are closed before the disk is reset, so nothing is open on the
        // tmpfs when it is unmounted.
        Stop();
        disk.reset();
        SetCurrentLanguageId(kLanguageEnglish);
        DialogsTest::TearDown();
    }
    void Start(const DeviceList& list) {
        window = std::make_unique<DeviceMainDlg>(runtime, list);
        ASSERT_TRUE(window->CreateMainWindow(true));
        window->GetDpiPage();  // its rate buttons are clicked, as on its tab
    }
    void Stop() {
        if (window) {
            window->DestroyWindow();
            window.reset();
        }
        // The singleton store is closed as well, so the next Start finds it unopened and opens it
        // again.
        DeviceDataDB::Instance().CloseDeviceDatabase();
    }
    // folder is XDG_DATA_HOME (data_), so the program's store lives under it.
    fs::path DbFolder() const { return fs::path(folder.Path()) / "Talvane/db"; }
    fs::path Db() const { return DbFolder() / "Veyra_data.db"; }
    // What the message rectangle shows.
    std::wstring Shown() { return window->GetPaintManager().GetMessageText(); }
    // How many of the mouse's pages (all but home and system) can be opened, and whether the
    // profile button is there.
    std::string PagesOffered() {
        // Tabs other than home and system that are enabled count as offered; the expected totals
        // are 0 without a store and 5 with one.
        auto& tabs = *static_cast<Quorl::MTabCtrl*>(window->GetControl(MainWindow::kTabStripId));
        int enabled = 0;
        for (int index = 0; index < tabs.GetItemCount(); ++index) {
            const int id = static_cast<int>(tabs.GetItemID(index));
            if (id != MainWindow::kHomeTab && id != MainWindow::kSystemTab) {
                enabled += tabs.GetItemEnabled(index) ? 1 : 0;
            }
        }
        const bool profile = window->GetControl(MainWindow::kProfileButtonId)->IsVisible();
        return std::to_string(enabled) + " setting tabs, profile button " +
               (profile ? "shown" : "hidden");
    }
    Quorl::ColorButtonEx& Rate(int code) {
        return *static_cast<Quorl::ColorButtonEx*>(
            window->GetControl(kFirstRateId + static_cast<UINT>(code)));
    }
    int CheckedRate() {
        int checked = -1;
        for (int code = 0; code < 4; ++code) {
            // Returns the last code whose button is checked, or -1 when none is.
            checked = Rate(code).GetCheck() ? code : checked;
        }
        return checked;
    }
    // A click on a rate button, which checks it before the window hears of it; the texts of
    // the message box it opened (closed at once), if any.
    std::vector<std::wstring> ClickRate(int code) {
        // A real click checks the button before the window is told, so the window has to undo the
        // check when it refuses the change.
        for (int other = 0; other < 4; ++other) {
            Rate(other).SetControlCheck(other == code);
        }
        std::vector<std::wstring> shown;
        bool ran = false;
        // The call is queued before the click. A message box opened by the click runs the UI queue
        // while it is modal, so the call reads its text and closes it from inside.
        window->CallOnUiThread([&] {
            ran = true;
            for (const auto& [title, message] : OpenMessageBoxTexts()) {
                shown.push_back(message);
            }
            CloseMessageBoxes();
        });
        window->OnMessage(kFirstRateId + static_cast<UINT>(code), 2, 0, 0);
        // Nothing modal ran the queue, so no box was opened; the call runs now, and returns
        // nothing, so it is not left over for a later click.
        if (!ran) {
            window->RunUiCalls();
        }
        return shown;
    }
    std::wstring StoredRate() {
        // A second connection reads what reached the file rather than what the window holds. It
        // gives empty when the file cannot be opened.
        DeviceDataDB reader;
        std::wstring value;
        if (reader.OpenDeviceDatabase(Quorl::Utf8ToWide(folder.Path() + "/Talvane/"), L"Veyra")) {
            reader.GetConfigValue(1, L"report_rate", value);
        }
        return value;
    }

    TempFolder folder;
    ScopedEnv data_{"XDG_DATA_HOME", folder.Path()};
    ScopedEnv config_{"XDG_CONFIG_HOME", folder / "config"};
    DeviceRuntime runtime;
    DeviceList devices;
    std::unique_ptr<DeviceMainDlg> window;
    std::unique_ptr<SmallDisk> disk;
};

// Each case breaks the store before the window starts, checks the message in two languages, checks
// that the pages are locked and that a click is refused, then mends the cause and checks that the
// next click is kept.
TEST_F(StoreFailureTest, AWindowWithoutItsStoreSaysWhyAndTakesItBackOnceThatIsPutRight) {
    struct Case {
        const char* what;
        std::function<void()> breakIt, mendIt;
        int cause;
        bool needsDisk;
    };
    auto writeFile = [](const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    auto halfStore = [&] {
        fs::create_directories(DbFolder());
        {
            // The inner scope closes the new database before its file is halved.
            DeviceDataDB whole;
            ASSERT_TRUE(
                whole.OpenDeviceDatabase(Quorl::Utf8ToWide(folder.Path() + "/Talvane/"), L"Veyra"));
        }
        fs::resize_file(Db(), fs::file_size(Db()) / 2);
    };
    // Each cause is the text CauseText gives for the problem: 661 for a folder that cannot be
    // opened, 663 for a file that is not a database, 664 for a damaged one, 662 for read-only and
    // 667 for a full disk.
    const Case cases[] = {
        {"the data folder a file",
         [&] {
             fs::create_directories(DbFolder().parent_path());
             writeFile(DbFolder(), "not a folder");
         },
         [&] { fs::remove(DbFolder()); }, 661, false},
        {"junk in the database",
         [&] {
             fs::create_directories(DbFolder());
             writeFile(Db(), std::string(8192, '\x5a'));
         },
         [&] { fs::remove(Db()); }, 663, false},
        {"the database cut to half its length", halfStore, [&] { fs::remove(Db()); }, 664, false},
        {"the database on a disk mounted read-only",
         [&] {
             // The read-only case first writes a good database on the tmpfs and closes it, so what
             // is refused is writing to the file, not finding it.
             disk = std::make_unique<SmallDisk>(DbFolder());
             if (disk->Mounted()) {
                 DeviceDataDB whole;
                 ASSERT_TRUE(whole.OpenDeviceDatabase(
                     Quorl::Utf8ToWide(folder.Path() + "/Talvane/"), L"Veyra"));
                 whole.CloseDeviceDatabase();
                 ASSERT_TRUE(disk->SetReadOnly(true));
             }
         },
         [&] { ASSERT_TRUE(disk->SetReadOnly(false)); }, 662, true},
        {"the disk full at start",
         [&] {
             disk = std::make_unique<SmallDisk>(DbFolder());
             if (disk->Mounted()) {
                 disk->Fill();
             }
         },
         [&] { disk->Free(); }, 667, true},
        {"a store left half-made by a full disk, the disk still full",
         [&] {
             disk = std::make_unique<SmallDisk>(DbFolder());
             if (disk->Mounted()) {
                 // Room for the file's first page and a little of its index, not for its tables.
                 disk->FillLeaving(16 * 1024);
                 // The open is expected to fail yet leave a non-empty file. Freeing and refilling
                 // then takes up the room that the failed open had left.
                 DeviceDataDB first;
                 ASSERT_FALSE(first.OpenDeviceDatabase(
                     Quorl::Utf8ToWide(folder.Path() + "/Talvane/"), L"Veyra"));
                 ASSERT_GT(fs::file_size(Db()), 0u);
                 disk->Free();
                 disk->Fill();
             }
         },
         [&] { disk->Free(); }, 667, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from no program folder at all, so no case sees the files of the one
        // before.
        fs::remove_all(folder.Path() + "/Talvane");
        c.breakIt();
        // breakIt has already made the disk for the cases that need one, so disk is not null here.
        if (c.needsDisk && !disk->Mounted()) {
            std::cout << "skipped \"" << c.what << "\": no tmpfs can be mounted here (not root)\n";
            continue;
        }
        Start(devices);
        // The window must have started without its store, or the rest of the case tests nothing.
        ASSERT_FALSE(DeviceDataDB::Instance().IsOpened());
        const std::wstring path = Quorl::Utf8ToWide(Db().string());
        for (int language : {kLanguageRussian, kLanguageEnglish}) {
            SetCurrentLanguageId(language);
            // The message rectangle is rebuilt for each language, and the path must appear in it
            // unchanged in both.
            window->ApplyLanguageTexts();
            const std::wstring shown = Shown();
            EXPECT_TRUE(Holds(shown, Text(kWithoutStore)) && Holds(shown, path) &&
                        Holds(shown, Text(c.cause)))
                << language << ": " << Quorl::WideToUtf8(shown);
        }
        // No page shows values that are nobody's: they wait under the message.
        EXPECT_EQ(PagesOffered(), "0 setting tabs, profile button hidden");
        // A change is answered, and nothing is taken as stored.
        EXPECT_EQ(ClickRate(1), std::vector<std::wstring>{Text(kNotStored)});
        // The refused change is unchecked again.
        EXPECT_NE(CheckedRate(), 1);
        // Put right: the next change finds the store and is kept.
        c.mendIt();
        // No box after mendIt shows that the click itself reopened the store.
        EXPECT_TRUE(ClickRate(1).empty());
        EXPECT_TRUE(DeviceDataDB::Instance().IsOpened());
        EXPECT_EQ(Shown(), L"");
        EXPECT_EQ(PagesOffered(), "5 setting tabs, profile button shown");
        EXPECT_EQ(CheckedRate(), 1);
        EXPECT_EQ(StoredRate(), L"1");
        // The window is stopped and the disk unmounted before the next case removes the folder.
        Stop();
        disk.reset();
    }
}

// The store opens fine and fills up afterwards. Two refused clicks leave both the page and the
// file at the default, and a click after freeing is stored.
TEST_F(StoreFailureTest, AWriteRefusedOnAFullDiskIsSaidAndThePageShowsTheStoreAgain) {
    disk = std::make_unique<SmallDisk>(DbFolder());
    if (!disk->Mounted()) {
        GTEST_SKIP() << "no tmpfs can be mounted here (not root)";
    }
    Start(devices);
    ASSERT_TRUE(DeviceDataDB::Instance().IsOpened());
    ASSERT_EQ(CheckedRate(), 3);  // 1000 Hz, the default
    disk->Fill();
    for (int code : {0, 2}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ClickRate(code), std::vector<std::wstring>{Text(kNotStored)});
        EXPECT_EQ(CheckedRate(), 3);
        EXPECT_EQ(StoredRate(), L"3");
    }
    disk->Free();
    EXPECT_TRUE(ClickRate(0).empty());
    EXPECT_EQ(CheckedRate(), 0);
    EXPECT_EQ(StoredRate(), L"0");
}

// A store whose folder is removed while the window runs is made again on the next click. That
// click is answered with kCreatedAgain and the path, and is not applied; only a second click is
// kept.
TEST_F(StoreFailureTest, AStoreWhoseFolderWentIsMadeAgainAndSaidSoBeforeAChangeIsTaken) {
    Start(devices);
    ASSERT_EQ(ClickRate(1), std::vector<std::wstring>{});
    fs::remove_all(folder.Path() + "/Talvane");
    const std::vector<std::wstring> said = ClickRate(2);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(Holds(said[0], Text(kCreatedAgain)) &&
                Holds(said[0], Quorl::Utf8ToWide(Db().string())))
        << Quorl::WideToUtf8(said[0]);
    // The page shows the new store, and the click, made on what the page showed before, is
    // not taken.
    EXPECT_TRUE(fs::exists(Db()));
    EXPECT_EQ(StoredRate(), L"3");
    EXPECT_EQ(CheckedRate(), 3);
    EXPECT_TRUE(ClickRate(2).empty());
    EXPECT_EQ(StoredRate(), L"2");
}

TEST_F(StoreFailureTest, AListOfModelsThatIsJunkIsNamedWithItsPath) {
    // The junk file is never given to the window; the message must name the list's place in the
    // program data folder.
    const fs::path junk = fs::path(folder.Path()) / "config.xml";
    std::ofstream(junk) << "\x01junk<config";
    DeviceList list;
    EXPECT_FALSE(LoadDeviceList(Quorl::Utf8ToWide(junk.string()), list));
    Start(list);
    for (int language : {kLanguageRussian, kLanguageEnglish}) {
        SetCurrentLanguageId(language);
        window->ApplyLanguageTexts();
        const std::wstring shown = Shown();
        EXPECT_TRUE(Holds(shown, Text(kNoModels)) &&
                    Holds(shown, DeviceListPath(GetProgramDataFolder())))
            << Quorl::WideToUtf8(shown);
    }
}

}  // namespace

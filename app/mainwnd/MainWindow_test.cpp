/*
 * Tests the main window of the device program at three levels. The first covers the pure sizing
 * and layout functions FitDesignSize and LayOutFrame. The second covers the RouteNotification
 * table, which maps a control id and a notification code to a handler. The third covers a headless
 * window built by the HeadlessMainWindowTest fixture, which the tests drive only through OnMessage
 * and OnWindowMessage. They read back control state, the DeviceDataDB singleton, and the file
 * dialogs and message boxes recorded by the platform stub and MessageBoxWatcher. The tested
 * DeviceSessionView calls take effect only after RunUiCalls, and tests that change the language
 * set English back before they end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/dialogs/MessageBoxWatcher_test.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/lang/TextFormat.h"
#include "app/mainwnd/DeviceMainDlg.h"
#include "app/mainwnd/FrameLayout.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/mainwnd/MainWindowTestSupport.h"
#include "app/mainwnd/NotificationRoute.h"
#include "app/mainwnd/ProfileFileDialogs.h"
#include "app/mainwnd/pages/MacroPageIds.h"
#include "app/mainwnd/pages/PageParts.h"
#include "app/runtime/DeviceRuntime.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/controls/tab/MTabCtrl.h"
#include "quorl/core/FileNameText.h"
#include "quorl/core/MControlFont.h"
#include "quorl/core/Utf8.h"

using namespace Quorl;
using namespace MainWindow;

namespace {

// FitDesignSize gives the full 1221 x 780 design when the work area holds it; otherwise the 1120 x
// 655 page shrinks inside the frame's fixed margins. Worked for 1366 x 768 with no panel: 768 -
// 125 leaves 643 of the page's 655 rows, and 1120 x 643 / 655 is about 1099.5. Adding the 101
// pixels of side frame gives a width of 1201.
TEST(FrameLayoutTest, TheWindowOpensAtTheDesignSizeOrScaledDownToTheWorkArea) {
    struct Case {
        CRect workArea;
        CSize size;
    };
    // Below the design the frame's margins (100 left, 75 above, 50 below) keep their pixels and
    // the 1120 x 655 page shrinks inside them.
    const Case cases[] = {
        {CRect(0, 0, 1920, 1080), CSize(1221, 780)},
        {CRect(0, 0, 1221, 780), CSize(1221, 780)},
        // A 1366 x 768 laptop with a 27-pixel panel: the height decides, 616 / 655.
        {CRect(0, 27, 1366, 768), CSize(1155, 741)},
        {CRect(0, 0, 1366, 768), CSize(1201, 768)},
        // 1024 x 600: the height decides again, 475 / 655.
        {CRect(0, 0, 1024, 600), CSize(914, 600)},
        // Narrow and tall: the width decides, 699 / 1120, and the window stays as tall as the
        // tab strip and the bottom bar.
        {CRect(100, 0, 900, 1200), CSize(800, 575)},
        // No work area known: the design.
        {CRect(), CSize(1221, 780)},
    };
    // The work area's size is streamed with each check so a failing case can be told apart.
    for (const Case& c : cases) {
        const CSize size = FitDesignSize(c.workArea);
        EXPECT_EQ(size.cx, c.size.cx) << c.workArea.Width() << " x " << c.workArea.Height();
        EXPECT_EQ(size.cy, c.size.cy) << c.workArea.Width() << " x " << c.workArea.Height();
    }
}

// The page as PageParts::PageRect places it, at the frame's scale, must lie inside the f.page that
// LayOutFrame reserves. Neighbouring sizes such as 1201 and 1202 or 914 and 939 are listed so that
// rounding in either direction is covered.
TEST(FrameLayoutTest, ThePageFitsThePageAreaAtEverySize) {
    // The pages' design rectangle, 1120 x 655 from the page origin, scaled as they scale it.
    const FrameImages images{{220, 340}, {200, 30}, {520, 400}};
    const CSize clients[] = {{1221, 780}, {1201, 768}, {1202, 768},  {914, 600},   {939, 600},
                             {1024, 600}, {800, 575},  {1709, 1092}, {1920, 1080}, {1221, 1000}};
    for (const CSize client : clients) {
        SCOPED_TRACE(testing::Message() << client.cx << " x " << client.cy);
        const CRect rect(0, 0, client.cx, client.cy);
        const FrameLayout f = LayOutFrame(rect, images);
        // The page's own placement from origin 0, 0 at the frame's scale, as the pages compute it.
        const CRect page = PageParts::PageRect(rect, f.scale, 0, 0, 1120, 655);
        EXPECT_GE(page.left, f.page.left);
        EXPECT_GE(page.top, f.page.top);
        EXPECT_LE(page.right, f.page.right);
        EXPECT_LE(page.bottom, f.page.bottom);
    }
}

// Every placed rectangle is checked at the design size and at 1.4 times it. The close button is 20
// x 20 with its left edge 50 from the right (1221 - 50 = 1171). The profile button ends 20 from
// the right and 12 above the bottom. The logo stays 200 x 30, centred 10 from the top: (1221 -
// 200) / 2 gives 510. The 350 x 80 message is centred and grows to 490 x 112 at 1.4.
TEST(FrameLayoutTest, FramesKeepTheirPixelsWhileTheMessageScales) {
    struct Case {
        CRect client;
        float scale;
        CRect close, profile, page, message, smallPicture, logo;
    };
    const FrameImages images{{220, 340}, {200, 30}, {520, 400}};
    const Case cases[] = {
        {CRect(0, 0, 1221, 780), 1.0f, CRect(1171, 15, 1191, 35), CRect(1021, 742, 1201, 768),
         CRect(100, 75, 1220, 730), CRect(435, 200, 785, 280), CRect(846, 120, 1066, 460),
         CRect(510, 10, 710, 40)},
        // 1.4 times the design: the frame keeps its sizes, the message grows; the model's
        // picture grows with the button map over it (375 x 1.4 from the right edge, 270 x 1.4
        // above the middle, 220 x 340 scaled), as the map does, so its lines meet the buttons.
        {CRect(0, 0, 1709, 1092), 1.4f, CRect(1659, 15, 1679, 35), CRect(1509, 1054, 1689, 1080),
         CRect(100, 75, 1708, 1042), CRect(609, 280, 1099, 392), CRect(1184, 168, 1492, 644),
         CRect(754, 10, 954, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client.Width());
        const FrameLayout f = LayOutFrame(c.client, images);
        EXPECT_FLOAT_EQ(f.scale, c.scale);
        EXPECT_EQ(f.close, c.close);
        // The minimise button is the close button moved 50 pixels left, at either scale.
        EXPECT_EQ(f.minimise, CRect(c.close.left - 50, 15, c.close.right - 50, 35));
        EXPECT_EQ(f.battery, CRect(25, 11, 150, 39));
        EXPECT_EQ(f.deviceState, CRect(150, 11, 250, 38));
        EXPECT_EQ(f.tabStrip, CRect(25, 75, 81, 525));
        EXPECT_EQ(f.profileButton, c.profile);
        EXPECT_EQ(f.page, c.page);
        EXPECT_EQ(f.message, c.message);
        EXPECT_EQ(f.smallPicture, c.smallPicture);
        EXPECT_EQ(f.logo, c.logo);
        // The title and bottom areas cover the top and bottom 50 rows, each kept one pixel inside
        // the client edge.
        EXPECT_EQ(f.titleArea, CRect(1, 1, c.client.right - 1, 50));
        EXPECT_EQ(f.bottomArea,
                  CRect(1, c.client.bottom - 50, c.client.right - 1, c.client.bottom - 1));
    }
    // Pictures too small to show are not placed.
    const FrameLayout none = LayOutFrame(CRect(0, 0, 1221, 780), {{1, 300}, {1, 30}, {0, 0}});
    // A one-pixel width and a zero size both count as too small, so the small picture, the logo
    // and the home picture are left empty.
    EXPECT_TRUE(none.smallPicture.IsRectEmpty());
    EXPECT_TRUE(none.logo.IsRectEmpty());
    EXPECT_TRUE(none.homePicture.IsRectEmpty());
}

// The route depends on both id and code: ids 37, 107, 120 and 271 route for one code and give
// kNone for another. Id 89 is swallowed as kConsumed rather than handed on, and 999, outside every
// range, gives kNone.
TEST(NotificationRouteTest, IdsGoToTheirHandlersForTheirCodes) {
    struct Case {
        UINT id, code;
        NotificationRoute route;
    };
    const Case cases[] = {
        {37, 2, NotificationRoute::kClose},         {37, 8, NotificationRoute::kNone},
        {38, 2, NotificationRoute::kMinimise},      {39, 2, NotificationRoute::kMaximise},
        {43, 2, NotificationRoute::kTabs},          {43, 13, NotificationRoute::kTabs},
        {54, 2, NotificationRoute::kModel},         {55, 2, NotificationRoute::kProfileButton},
        {56, 2, NotificationRoute::kSystemButton},  {62, 2, NotificationRoute::kButtonPage},
        {107, 2, NotificationRoute::kButtonPage},   {107, 29, NotificationRoute::kNone},
        {88, 29, NotificationRoute::kButtonPage},   {89, 2, NotificationRoute::kConsumed},
        {98, 8, NotificationRoute::kNone},          {114, 2, NotificationRoute::kDpiPage},
        {117, 29, NotificationRoute::kDpiPage},     {120, 8, NotificationRoute::kDpiSlider},
        {120, 2, NotificationRoute::kNone},         {131, 2, NotificationRoute::kDpiPage},
        {132, 2, NotificationRoute::kNone},         {138, 29, NotificationRoute::kMacroPage},
        {158, 2, NotificationRoute::kMacroPage},    {159, 2, NotificationRoute::kNone},
        {196, 2, NotificationRoute::kLightingPage}, {197, 2, NotificationRoute::kNone},
        {206, 8, NotificationRoute::kLightingPage}, {251, 26, NotificationRoute::kSystemPage},
        {255, 2, NotificationRoute::kSystemPage},   {271, 2, NotificationRoute::kAutostart},
        {271, 8, NotificationRoute::kNone},         {999, 2, NotificationRoute::kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RouteNotification(c.id, c.code), c.route) << c.id << " code " << c.code;
    }
}

// The helpers reach the headless window's controls by id; each cast relies on that id naming a
// control of that type.
class MainWindowTest : public HeadlessMainWindowTest {
protected:
    MTabCtrl& Tabs() { return *static_cast<MTabCtrl*>(window.GetControl(kTabStripId)); }
    bool Visible(UINT id) { return window.GetControl(id)->IsVisible(); }
    std::wstring Title(UINT id) {
        return static_cast<MControlFont*>(window.GetControl(id))->GetTitle();
    }
    // As a click on the strip's item selects it.
    void OpenTab(int index) {
        Tabs().SetSelectItem(index);
        // Selecting first and then sending the strip's notification with the index leaves both the
        // strip and the window as a user's click would.
        window.OnMessage(kTabStripId, 13, static_cast<UINT>(index), 0);
    }
};

// Strip index i opens window tab i + 1: strip 2 gives tab 3 and strip 0 gives tab 1. The system
// button opens tab 0 and clears the strip's selection to -1. The large home picture shows only on
// tab 1, and the page tabs seen here show the small picture instead.
TEST_F(MainWindowTest, TabsSwapTheModelPicturesAndTheSystemButtonSelectsNone) {
    EXPECT_EQ(Tabs().GetItemCount(), 7);
    EXPECT_EQ(window.CurrentTab(), 1);
    EXPECT_TRUE(Visible(kHomePictureId));
    EXPECT_FALSE(Visible(kSmallPictureId));

    Tabs().SetSelectItem(2);
    window.OnMessage(kTabStripId, 13, 2, 0);
    EXPECT_EQ(window.CurrentTab(), 3);
    EXPECT_FALSE(Visible(kHomePictureId));
    EXPECT_TRUE(Visible(kSmallPictureId));
    EXPECT_TRUE(Visible(kDpiPageId));

    window.OnMessage(kSystemButtonId, 2, 0, 0);
    EXPECT_EQ(window.CurrentTab(), 0);
    EXPECT_EQ(Tabs().GetSelectItem(), -1);
    EXPECT_TRUE(Visible(kSystemPageId));

    // Going back through the strip hides the system page again and brings the home picture back.
    Tabs().SetSelectItem(0);
    window.OnMessage(kTabStripId, 13, 0, 0);
    EXPECT_EQ(window.CurrentTab(), 1);
    EXPECT_FALSE(Visible(kSystemPageId));
    EXPECT_TRUE(Visible(kHomePictureId));
    EXPECT_FALSE(Visible(kSmallPictureId));
}

// These calls go through DeviceSessionView, the interface used from the worker, and are handed
// over rather than applied; RunUiCalls runs what was handed over, as the UI thread would.
TEST_F(MainWindowTest, TheWorkersReportsChangeTheFrameOnlyOnTheUiThread) {
    struct Step {
        int text;
        bool enabled;
    };
    // The enabled flag alternates so each step shows a change in both directions. The last step
    // leaves status text 50, which the check after the loop relies on.
    const Step steps[] = {{52, true}, {53, false}, {51, true}, {50, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        static_cast<DeviceSessionView&>(window).SetStatusText(s.text);
        static_cast<DeviceSessionView&>(window).EnablePageTabs(s.enabled);
        window.RunUiCalls();
        EXPECT_EQ(window.StatusTextId(), s.text);
        EXPECT_EQ(Title(kDeviceStateId), GetLangText(L"LAN", s.text));
        EXPECT_EQ(Tabs().IsEnabled(), s.enabled ? TRUE : FALSE);
    }
    // Nothing changes before the UI thread runs what was handed over.
    static_cast<DeviceSessionView&>(window).SetStatusText(54);
    // The lighting tab starts visible, so the check before RunUiCalls can tell a deferred hide
    // from one done at once.
    static_cast<DeviceSessionView&>(window).ShowLightingTab(false);
    EXPECT_EQ(window.StatusTextId(), 50);
    EXPECT_TRUE(Tabs().GetItemVisible(kLightingTabIndex));
    window.RunUiCalls();
    EXPECT_EQ(window.StatusTextId(), 54);
    EXPECT_FALSE(Tabs().GetItemVisible(kLightingTabIndex));
}

TEST_F(MainWindowTest, ASwitchFromTheProfilePopUpMakesTheProfileCurrentAndNamesIt) {
    EXPECT_EQ(window.CurrentProfile(), 1);
    // A profile choice carries the action as its second argument and the profile number as its
    // third. A switch updates the window, the store's active profile and the button's title
    // together.
    window.OnWindowMessage(kMsgProfileChoice, kProfileSwitch, 3);
    EXPECT_EQ(window.CurrentProfile(), 3);
    EXPECT_EQ(DeviceDataDB::Instance().GetActiveProfile(), 3);
    EXPECT_EQ(Title(kProfileButtonId), L"Profile 3");
    // A profile the store does not have changes nothing.
    window.OnWindowMessage(kMsgProfileChoice, kProfileSwitch, 9);
    // Profile 9 is not in the store, so the switch is ignored and the button keeps its title.
    EXPECT_EQ(window.CurrentProfile(), 3);
    EXPECT_EQ(Title(kProfileButtonId), L"Profile 3");
}

TEST_F(MainWindowTest, ProfileFilesGoThroughTheFileDialogAndACancelChangesNothing) {
    DeviceDataDB& store = DeviceDataDB::Instance();
    const std::filesystem::path folder(folder_.Path());
    std::wstring value;

    // Export of profile 2 to a name without extension: ".xml" is added.
    ASSERT_TRUE(store.SetConfigValue(2, L"report_rate", L"2"));
    // The platform stub answers the next file dialog with this path. The export adds .xml to it
    // and suggests a name built from the profile's title.
    platform->SetNextFileChoice((folder / "fast").wstring());
    window.OnWindowMessage(kMsgProfileChoice, kProfileExport, 2);
    ASSERT_EQ(platform->GetFileDialogs().size(), 1u);
    const FileDialogDesc& saved = platform->GetFileDialogs().back();
    EXPECT_TRUE(saved.save);
    EXPECT_EQ(saved.filterName, L"Profile (*.xml)");
    EXPECT_EQ(saved.pattern, L"*.xml");
    EXPECT_EQ(saved.suggestedName, L"Profile 2.xml");
    ASSERT_TRUE(std::filesystem::exists(folder / "fast.xml"));

    // Imported into the current profile (1), not the one the file came from.
    window.OnWindowMessage(kMsgProfileChoice, kProfileSwitch, 1);
    // Profile 1 gets a different value first, so the read-back shows the import overwrote it with
    // the exported 2.
    ASSERT_TRUE(store.SetConfigValue(1, L"report_rate", L"8"));
    platform->SetNextFileChoice((folder / "fast.xml").wstring());
    window.OnWindowMessage(kMsgProfileChoice, kProfileImport, 1);
    // Import and export dialogs carry different filter names, and only export opens a save dialog.
    EXPECT_EQ(platform->GetFileDialogs().back().filterName, L"MouseKey (*.xml)");
    EXPECT_FALSE(platform->GetFileDialogs().back().save);
    ASSERT_TRUE(store.GetConfigValue(1, L"report_rate", value));
    EXPECT_EQ(value, L"2");

    // A cancelled dialog neither reads nor writes.
    ASSERT_TRUE(store.SetConfigValue(1, L"report_rate", L"4"));
    // No file choice is set before these two calls, so both dialogs come back without a file; the
    // count of 4 shows they were still opened.
    window.OnWindowMessage(kMsgProfileChoice, kProfileImport, 1);
    window.OnWindowMessage(kMsgProfileChoice, kProfileExport, 1);
    EXPECT_EQ(platform->GetFileDialogs().size(), 4u);
    ASSERT_TRUE(store.GetConfigValue(1, L"report_rate", value));
    EXPECT_EQ(value, L"4");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "Talvane"),
                            std::filesystem::directory_iterator()),
              1);  // only the store's folder
}

// ImportProfileThroughDialog is called directly to get its outcome. Each bad file must be refused
// and must leave profile 1's first DPI value as it was read before the loop.
TEST_F(MainWindowTest, AProfileFileThatIsNotOneIsRefusedWithNothingStored) {
    DeviceDataDB& store = DeviceDataDB::Instance();
    const std::filesystem::path bad = std::filesystem::path(folder_.Path()) / "bad.xml";
    struct Case {
        const char* what;
        std::string content;
    };
    const Case cases[] = {
        {"binary", std::string("\x00\xff\xfe<profile", 10)},
        {"another root", "<?xml version=\"1.0\"?><macro><profileinfo name=\"x\"/></macro>"},
        {"DPI the mouse cannot take",
         "<?xml version=\"1.0\"?><profile><profileinfo name=\"x\"><Mouse_DPI dpi_flag=\"1\" "
         "dpi_index=\"0\" dpi_count=\"5\"><DPI1 value=\"99999999\" color=\"0\"/></Mouse_DPI>"
         "</profileinfo></profile>"},
    };
    std::wstring before;
    ASSERT_TRUE(store.GetConfigValue(1, L"dpi_group0_value", before));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is written in binary mode with the string's full length, so the embedded zero
        // byte of the first case reaches the disk. The temporary stream closes at the end of the
        // statement, before the import reads the file.
        std::ofstream(bad, std::ios::binary) << c.content;
        platform->SetNextFileChoice(bad.wstring());
        const ProfileFileOutcome outcome =
            ImportProfileThroughDialog(window.GetSafeHwnd(), store, 1, true);
        EXPECT_EQ(outcome.kind, ProfileFileOutcome::kRefused);
        std::wstring after;
        ASSERT_TRUE(store.GetConfigValue(1, L"dpi_group0_value", after));
        EXPECT_EQ(after, before);
    }
    // A folder that cannot be written to gives a refusal too, not a silent success.
    platform->SetNextFileChoice(L"/proc/no-such-folder/p.xml");
    // The same path that cannot be written makes a direct export report kRefused.
    EXPECT_EQ(ExportProfileThroughDialog(window.GetSafeHwnd(), store, 1, true).kind,
              ProfileFileOutcome::kRefused);
}

// The file dialog's answer is a file name, bytes that need not be ASCII or even UTF-8: each
// either works or is refused with a message in the window's language; the program never ends.
TEST_F(MainWindowTest, ProfileFileNamesOfEveryKindWorkOrAreRefusedWithAMessage) {
    DeviceDataDB& store = DeviceDataDB::Instance();
    const std::string folder = folder_.Path();
    MessageBoxWatcher boxes;
    // The lambda converts the raw bytes with FileNameToWide and hands them to the stub as the
    // dialog's answer. It then arms the watcher, sends the choice for profile 1 and returns the
    // message boxes seen; an empty Texts means the operation went through without a message.
    auto run = [&](WPARAM choice, const std::string& bytes) {
        platform->SetNextFileChoice(FileNameToWide(bytes));
        boxes.Arm();
        window.OnWindowMessage(kMsgProfileChoice, choice, 1);
        return boxes.Seen();
    };
    // The lambda ignores GetConfigValue's result, so a missing value reads as an empty string.
    auto rate = [&] {
        std::wstring value;
        store.GetConfigValue(1, L"report_rate", value);
        return value;
    };
    using Texts = MessageBoxWatcher::Texts;

    // In Russian the suggested name is Russian; "Профиль 1.xml" is written.
    SetCurrentLanguageId(kLanguageRussian);
    ASSERT_TRUE(store.SetConfigValue(1, L"report_rate", L"2"));
    const std::string russian =
        folder + "/\xD0\x9F\xD1\x80\xD0\xBE\xD1\x84\xD0\xB8\xD0\xBB\xD1\x8C 1.xml";
    EXPECT_EQ(run(kProfileExport, russian), Texts{});
    // (The default name keeps the blank after its word, as the profile button shows it.)
    EXPECT_EQ(platform->GetFileDialogs().back().suggestedName, L"Профиль  1.xml");
    EXPECT_TRUE(std::filesystem::exists(russian));

    // In English, "профиль.xml" and a Latin-1 "café.xml" (not UTF-8) import.
    SetCurrentLanguageId(kLanguageEnglish);
    const std::string cyrillic =
        folder + "/\xD0\xBF\xD1\x80\xD0\xBE\xD1\x84\xD0\xB8\xD0\xBB\xD1\x8C.xml";
    const std::string latin1 = folder + "/caf\xE9.xml";
    // The second name is made by copying the exported file. The non-UTF-8 name only exists once
    // the export inside the loop has written it.
    std::filesystem::copy_file(russian, cyrillic);
    for (const std::string& name : {cyrillic, latin1}) {
        SCOPED_TRACE(name);
        if (name == latin1) {
            EXPECT_EQ(run(kProfileExport, latin1), Texts{});  // written under exactly those bytes
            ASSERT_TRUE(std::filesystem::exists(latin1));
        }
        // Resetting the rate to 0 before each import makes the read-back of 2 show that this very
        // file was read.
        ASSERT_TRUE(store.SetConfigValue(1, L"report_rate", L"0"));
        EXPECT_EQ(run(kProfileImport, name), Texts{});
        EXPECT_EQ(rate(), L"2");
    }

    // Names the file system refuses: a message, nothing written and nothing stored.
    const std::string before = ReadFileText(russian);
    ASSERT_TRUE(store.SetConfigValue(1, L"report_rate", L"1"));
    // A 300-letter name plus .xml is longer than common file systems accept for one name, so both
    // export and import fail at the file system.
    const std::string overlong = folder + "/" + std::string(300, 'a') + ".xml";
    for (int language : {kLanguageEnglish, kLanguageRussian}) {
        SetCurrentLanguageId(language);
        for (WPARAM choice : {kProfileExport, kProfileImport}) {
            SCOPED_TRACE(testing::Message() << language << " " << choice);
            // The box title is text 27 for an export and 26 for an import, and its body is text
            // 600, each read in the current language.
            const std::wstring title = GetLangText(L"LAN", choice == kProfileExport ? 27 : 26);
            EXPECT_EQ(run(choice, overlong), (Texts{{title, GetLangText(L"LAN", 600)}}));
        }
        // The unwritable folder yields one box whose body is text 601 with the quoted path put
        // into it.
        const Texts unwritable = run(kProfileExport, "/proc/no-such-folder/p.xml");
        ASSERT_EQ(unwritable.size(), 1u);
        EXPECT_EQ(unwritable[0].second,
                  FormatText(GetLangText(L"LAN", 601), {L"\"/proc/no-such-folder/p.xml\""}));
    }
    SetCurrentLanguageId(kLanguageEnglish);
    // After all the refusals, profile 1 keeps rate 1, the exported file is byte for byte
    // unchanged, and no file with the long name was left in the folder.
    EXPECT_EQ(rate(), L"1");
    EXPECT_EQ(ReadFileText(russian), before);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename().native().find("aaaa"), std::string::npos);
    }
}

// An imported file with a DPI value the mouse would not take is refused whole, and the message
// names the value in the window's language.
TEST_F(MainWindowTest, AnImportWithADpiValueOutsideTheRulesIsRefusedNamingIt) {
    DeviceDataDB& store = DeviceDataDB::Instance();
    const std::string file = folder_.Path() + "/dpi.xml";
    // The file pairs an out-of-range DPI1 value with a report rate of 0. The rate staying 3
    // afterwards shows the whole file is refused, not just the bad setting.
    WriteFileText(file,
                  "<profile><profileinfo name=\"n\"><Mouse_DPI dpi_flag=\"4\" dpi_index=\"0\" "
                  "dpi_count=\"4\"><DPI1 value=\"16000\" color=\"1\"/></Mouse_DPI>"
                  "<Mouse><report_rate value=\"0\"/></Mouse></profileinfo></profile>");
    MessageBoxWatcher boxes;
    for (int language : {kLanguageEnglish, kLanguageRussian}) {
        SetCurrentLanguageId(language);
        platform->SetNextFileChoice(Utf8ToWide(file));
        boxes.Arm();
        window.OnWindowMessage(kMsgProfileChoice, kProfileImport, 1);
        const MessageBoxWatcher::Texts seen = boxes.Seen();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].first, GetLangText(L"LAN", 26));
        // The body nests two texts. Text 612 is filled with the entry, the attribute, the value
        // and the bounds 100 and 12000, then set after the quoted path inside text 603.
        EXPECT_EQ(seen[0].second,
                  FormatText(GetLangText(L"LAN", 603),
                             {L"\"" + Utf8ToWide(file) + L"\": " +
                              FormatText(GetLangText(L"LAN", 612),
                                         {L"DPI1: ", L"value", L"16000", L"100", L"12000"})}));
    }
    SetCurrentLanguageId(kLanguageEnglish);
    std::wstring value;
    // Profile 1 keeps its earlier DPI of 1000 and rate of 3 in both languages' runs.
    ASSERT_TRUE(store.GetConfigValue(1, L"dpi_group0_value", value));
    EXPECT_EQ(value, L"1000");
    ASSERT_TRUE(store.GetConfigValue(1, L"report_rate", value));
    EXPECT_EQ(value, L"3");
}

// The button page's macro box follows the macro page, whichever of the two pages was opened
// first: a new macro is offered at once, a deleted one is gone.
class MacroBoxWiringTest : public MainWindowTest, public testing::WithParamInterface<bool> {};

// Opening the macro page leaves the button page unbuilt, so PageBuilt(2) is true only when that
// page was opened first. In either order, a macro made with kNew is offered in the button page's
// box 72 and is gone after the macro menu's delete.
TEST_P(MacroBoxWiringTest, TheButtonPagesMacroBoxFollowsTheMacroPage) {
    const bool buttonPageFirst = GetParam();
    auto offered = [&](const std::wstring& name) {
        auto& box = *static_cast<MComboBox*>(window.GetControl(kButtonsPageId)->GetControl(72));
        for (int i = 0; i < box.GetItemCount(); ++i) {
            if (box.GetItemText(i).GetString() == name) {
                return true;
            }
        }
        return false;
    };
    if (buttonPageFirst) {
        OpenTab(1);
        ASSERT_FALSE(offered(L"Custom 1"));
    }
    OpenTab(3);
    ASSERT_EQ(window.PageBuilt(2), buttonPageFirst);
    window.OnMessage(MacroPageIds::kNew, 2, 0, 0);
    if (!buttonPageFirst) {
        OpenTab(1);
    }
    EXPECT_TRUE(offered(L"Custom 1"));
    window.OnWindowMessage(kMsgMacroMenu, 0, MacroPageIds::kMenuDelete);
    EXPECT_FALSE(offered(L"Custom 1"));
}

// testing::Bool runs the suite twice: once with the button page opened first, once with it opened
// after the macro page.
INSTANTIATE_TEST_SUITE_P(EitherPageFirst, MacroBoxWiringTest, testing::Bool());

TEST_F(MainWindowTest, QuitTakesOnlyItsOwnParameterAndTextsFollowTheLanguage) {
    // A quit message counts only when its third argument is kQuitParam; another value, here 611,
    // is ignored.
    window.OnWindowMessage(kMsgQuit, 0, 611);
    EXPECT_FALSE(window.QuitRequested());
    window.OnWindowMessage(kMsgQuit, 0, kQuitParam);
    EXPECT_TRUE(window.QuitRequested());

    static_cast<DeviceSessionView&>(window).SetStatusText(53);
    window.RunUiCalls();
    // ApplyLanguageTexts re-reads the texts on show for the new language, including the status
    // text id set earlier, the system button's title and the tab items.
    SetCurrentLanguageId(kLanguageRussian);
    window.ApplyLanguageTexts();
    EXPECT_EQ(Title(kDeviceStateId), GetLangText(L"LAN", 53, kLanguageRussian));
    EXPECT_EQ(Title(kSystemButtonId), GetLangText(L"LAN", 70, kLanguageRussian));
    EXPECT_EQ(std::wstring(Tabs().GetItemInfo(2)->text), GetLangText(L"LAN", 73, kLanguageRussian));
    // English is set back so later tests read English texts.
    SetCurrentLanguageId(kLanguageEnglish);
}

}  // namespace

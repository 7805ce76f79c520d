// The system page, headless, over a store and settings of its own: refusals without a usable
// mouse, the left-button lock and its question, autostart, the language switch (also when its
// file is missing) and the factory reset with the worker's answer. Then the window's whole text
// after a live switch to Russian, compared control by control with the language files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/device/DeviceTaskQueue.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/lang/Languages.h"
#include "app/lang/TextIds.h"
#include "app/mainwnd/DesktopAlerts.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/mainwnd/MainWindowTestSupport.h"
#include "app/mainwnd/NotificationRoute.h"
#include "app/mainwnd/WindowTextsTestSupport.h"
#include "app/mainwnd/pages/SystemPage.h"
#include "app/platform/Autostart.h"
#include "app/settings/AutoProfileRules.h"
#include "app/settings/Settings.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/button/CSwitchButton.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/controls/edit/MEdit.h"
#include "quorl/controls/tab/MTabCtrl.h"
#include "quorl/core/MControlFont.h"
#include "quorl/core/Utf8.h"
#include "tests/support/TempFolder.h"

using namespace Quorl;
using namespace MainWindow;

namespace {

// These mirror the page's ids: title 261, mouse firmware 267 (its device-firmware neighbour is
// 266), autostart 271, language 274, reset 277, lock 280 and notifications 283.
constexpr UINT kTitle = 261, kMouseFirmware = 267, kAutostart = 271, kLanguage = 274;
constexpr UINT kReset = 277, kLock = 280, kNotifications = 283;
// Builds a second SystemPage on the window's buttons page container. Fake services record what is
// told, asked, queued, posted and refilled, and a real DeviceTaskQueue is used, with the test
// acting as its worker.
class SystemPageTest : public HeadlessMainWindowTest {
protected:
    void SetUp() override {
        HeadlessMainWindowTest::SetUp();
        ReadLanguageCode();  // as at start: settings.ini exists from here on
        // The rules are loaded for M3, the same model the services report, so the section's
        // changes land in M3's rules file.
        follow_.Load(L"M3");
        page_ = std::make_unique<SystemPage>(Services());
        page_->Build(Own());
    }
    void TearDown() override {
        page_.reset();  // its reset wait ends before the queue goes
        // The current language is process-wide, so it is put back to English for the tests that
        // follow.
        SetCurrentLanguageId(kLanguageEnglish);
        HeadlessMainWindowTest::TearDown();
    }
    // The page under test lives on the buttons page container, apart from the window's own system
    // page on kSystemPageId, which ALanguageWithoutItsFileIsNotTaken reads separately.
    MControl& Own() { return *window.GetControl(kButtonsPageId); }
    CSwitchButton& Switch(UINT id) { return *static_cast<CSwitchButton*>(Own().GetControl(id)); }
    MComboBox& Languages() { return *static_cast<MComboBox*>(Own().GetControl(kLanguage)); }
    std::wstring Title(UINT id) {
        return static_cast<MControlFont*>(Own().GetControl(id))->GetTitle().GetString();
    }
    std::wstring Stored(int profile, const wchar_t* key) {
        std::wstring value;
        DeviceDataDB::Instance().GetConfigValue(profile, key, value);
        return value;
    }
    // Moves the switch the way a person would, then sends code 2, the click the page acts on.
    void Click(UINT id, bool on) {
        Switch(id).SetCheck(on);
        page_->OnNotify(id, 2, 0, on);
    }
    // The row of a language, as a person picks it.
    void Choose(int languageId) {
        // Finds the row whose item data is the language id. If the language is not offered, the
        // assert stops the test.
        int row = 0;
        while (row < Languages().GetItemCount() &&
               static_cast<int>(Languages().GetItemData(row)) != languageId) {
            ++row;
        }
        ASSERT_LT(row, Languages().GetItemCount()) << languageId;
        Languages().SetCurSel(row);
        // wParam carries the row, which OnLanguage checks against the item count. The 19 in lParam
        // is not read by the page.
        page_->OnNotify(kLanguage, 2, static_cast<UINT>(row), 19);
    }
    // Returns the notices told so far and empties the list, so each check sees only its own
    // action's notices.
    std::vector<std::pair<int, int>> TakeTold() { return std::exchange(told_, {}); }

    // The fields follow SystemPageServices in order. First come the page services: the store,
    // profile 1, a queue that counts tasks, and a confirm that records the question and answers
    // confirm_. Then come reach, tell, the model M3, the queue, post, refill and the rule
    // section's services.
    SystemPageServices Services() {
        return {{DeviceDataDB::Instance(), [] { return 1; },
                 [this](const std::vector<PageTask>& tasks) { queuedPlain_ += tasks.size(); },
                 [this](int title, int message) {
                     asked_.emplace_back(title, message);
                     return confirm_;
                 }},
                [this] { return reach_; },
                [this](int title, int message) { told_.emplace_back(title, message); },
                [] { return std::wstring(L"M3"); },
                [this] { return &tasks_; },
                [this](std::function<void()> call) {
                    std::lock_guard lock(postedLock_);
                    posted_.push_back(std::move(call));
                },
                [this] { ++refills_; },
                {follow_,
                 [] {
                     return std::vector<std::wstring>{L"P1", L"P2", L"P3", L"P4", L"P5"};
                 },
                 [this](int title, int message) { told_.emplace_back(title, message); }}};
    }
    // What the reset's wait handed to the UI thread, once it has.
    bool RunPosted() {
        // Polls up to 2000 times with 5 ms sleeps, about ten seconds. Each pass swaps the queue
        // out under the lock, runs the calls outside it, and returns true once any call has run.
        for (int i = 0; i < 2000; ++i) {
            std::vector<std::function<void()>> calls;
            {
                std::lock_guard lock(postedLock_);
                calls.swap(posted_);
            }
            for (auto& call : calls) {
                call();
            }
            if (!calls.empty()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // By default the mouse is ready and every question is answered yes. Tests change these before
    // acting.
    MouseReach reach_ = MouseReach::kReady;
    bool confirm_ = true;
    std::vector<std::pair<int, int>> asked_, told_;
    size_t queuedPlain_ = 0;
    int refills_ = 0;
    DeviceTaskQueue tasks_;
    // Guards posted_ between the reset wait's thread and RunPosted.
    std::mutex postedLock_;
    std::vector<std::function<void()>> posted_;
    AutoProfileFollow follow_{{[] { return 1; }, [] { return true; }, [](int) {}}};
    // Declared after tasks_, so even without TearDown the page and its wait thread are destroyed
    // before the queue.
    std::unique_ptr<SystemPage> page_;
};

TEST_F(SystemPageTest, WithoutAUsableMouseLanguageLockAndResetAreRefused) {
    // Each reach is paired with the message MouseReady must tell for it under title 576.
    const std::pair<MouseReach, int> reaches[] = {{MouseReach::kAbsent, 57},
                                                  {MouseReach::kBluetooth, 56}};
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"language", [&] { Choose(kLanguageRussian); }},
        {"lock off", [&] { Click(kLock, false); }},
        {"reset", [&] { page_->OnNotify(kReset, 2, 0, 0); }},
    };
    // All three actions are tried under both kinds of unusable mouse.
    for (const auto& [reach, message] : reaches) {
        reach_ = reach;
        for (const auto& [name, action] : actions) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(message));
            action();
            // Exactly one notice per action, with nothing asked first, since MouseReady runs
            // before any question.
            EXPECT_EQ(TakeTold(), (std::vector<std::pair<int, int>>{{576, message}}));
            EXPECT_TRUE(asked_.empty());
            EXPECT_EQ(CurrentLanguageId(), kLanguageEnglish);
            EXPECT_EQ(Languages().GetCurData(), kLanguageEnglish);
            // 0 means no language code was written to the settings.
            EXPECT_EQ(ReadLanguageCode(), 0);
            // The lock switch was moved off by Click and must show the stored lock, "1", again.
            EXPECT_TRUE(Switch(kLock).GetCheck());
            EXPECT_EQ(Stored(1, L"leftbtn_lock"), L"1");
            // An empty queue and no refill show that the reset never reached the store or the
            // mouse.
            EXPECT_TRUE(tasks_.Empty());
            EXPECT_EQ(refills_, 0);
        }
    }
}

TEST_F(SystemPageTest, TurningTheLockOffAsksAndACancelKeepsIt) {
    confirm_ = false;
    // A cancelled unlock puts the switch back, and the store keeps "1".
    Click(kLock, false);
    EXPECT_EQ(asked_, (std::vector<std::pair<int, int>>{{576, 575}}));
    EXPECT_TRUE(Switch(kLock).GetCheck());
    EXPECT_EQ(Stored(1, L"leftbtn_lock"), L"1");

    confirm_ = true;
    Click(kLock, false);
    EXPECT_FALSE(Switch(kLock).GetCheck());
    EXPECT_EQ(Stored(1, L"leftbtn_lock"), L"0");
    // Locking again asks nothing; nothing goes to the mouse either way.
    asked_.clear();
    Click(kLock, true);
    EXPECT_TRUE(asked_.empty());
    EXPECT_EQ(Stored(1, L"leftbtn_lock"), L"1");
    EXPECT_EQ(queuedPlain_, 0u);
    EXPECT_TRUE(tasks_.Empty());
    // The switch shows the profile's own lock.
    DeviceDataDB::Instance().SetConfigValue(1, L"leftbtn_lock", L"0");
    page_->Fill();
    EXPECT_FALSE(Switch(kLock).GetCheck());
}

TEST_F(SystemPageTest, AutostartWritesAndRemovesTheEntry) {
    const std::filesystem::path entry = folder_ / "config/autostart/Talvane.desktop";
    // Whatever the mouse does: autostart is the program's own.
    reach_ = MouseReach::kAbsent;
    Click(kAutostart, true);
    ASSERT_TRUE(std::filesystem::exists(entry));
    // The entry's command line carries -hide.
    EXPECT_NE(ReadFileText(entry).find(" -hide\n"), std::string::npos);
    // After writing, the switch shows what IsAutostartOn now reports, and a Fill shows the same.
    EXPECT_TRUE(Switch(kAutostart).GetCheck());
    page_->Fill();
    EXPECT_TRUE(Switch(kAutostart).GetCheck());
    Click(kAutostart, false);
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_FALSE(Switch(kAutostart).GetCheck());
    EXPECT_TRUE(TakeTold().empty());
}

TEST_F(SystemPageTest, TheNotificationsSwitchIsKeptInTheSettingsFile) {
    // On until turned off, whatever the mouse does.
    reach_ = MouseReach::kAbsent;
    EXPECT_TRUE(Switch(kNotifications).GetCheck());
    // The window routes this id's click to the route named kAutostart, next to the autostart
    // switch's.
    EXPECT_EQ(RouteNotification(kNotifications, 2), NotificationRoute::kAutostart);
    Click(kNotifications, false);
    EXPECT_NE(ReadFileText(SettingsFilePath()).find("Notifications=0"), std::string::npos);
    EXPECT_FALSE(DesktopNotificationsEnabled());
    // The switch is set on by hand; Fill must turn it back off from the settings file.
    Switch(kNotifications).SetCheck(true);
    page_->Fill();
    EXPECT_FALSE(Switch(kNotifications).GetCheck());
    Click(kNotifications, true);
    EXPECT_NE(ReadFileText(SettingsFilePath()).find("Notifications=1"), std::string::npos);
    EXPECT_TRUE(DesktopNotificationsEnabled());
    EXPECT_TRUE(TakeTold().empty());
}

TEST_F(SystemPageTest, ALanguageWithoutItsFileIsNotTaken) {
    ASSERT_NE(window.GetSystemPage(), nullptr);  // the window's own, as its tab opens it
    // A language folder holding only the English file, so Russian's texts are missing and the
    // choice is refused with 578.
    TempFolder texts;
    std::filesystem::copy_file(LanguageFolder() + L"1033.lan", texts / "1033.lan");
    SetLanguageFolder(Utf8ToWide(texts.Path()));
    Choose(kLanguageRussian);
    EXPECT_EQ(TakeTold(), (std::vector<std::pair<int, int>>{{576, 578}}));
    EXPECT_EQ(CurrentLanguageId(), kLanguageEnglish);
    EXPECT_EQ(Languages().GetCurData(), kLanguageEnglish);
    EXPECT_EQ(ReadLanguageCode(), 0);
    // The page title still reads in English, so nothing was re-applied.
    EXPECT_EQ(Title(kTitle), L"System");

    // With the shipped files back, the same choice is taken and written as the language code.
    UseShippedLanguageFiles();
    Choose(kLanguageRussian);
    EXPECT_TRUE(TakeTold().empty());
    EXPECT_EQ(CurrentLanguageId(), kLanguageRussian);
    EXPECT_EQ(ReadLanguageCode(), kLanguageRussian);
    EXPECT_EQ(Languages().GetCurData(), kLanguageRussian);
    // The window re-applies every text, its system page's among them.
    auto windowTitle = [&] {
        return std::wstring(
            static_cast<MControlFont*>(window.GetControl(kSystemPageId)->GetControl(kTitle))
                ->GetTitle()
                .GetString());
    };
    // The window's own system page, a different object from the one under test, got the Russian
    // title as well.
    EXPECT_EQ(windowTitle(), GetLangText(L"LAN", 550, kLanguageRussian));
    Choose(kLanguageEnglish);
    EXPECT_EQ(CurrentLanguageId(), kLanguageEnglish);
    EXPECT_EQ(windowTitle(), L"System");
}

TEST_F(SystemPageTest, FactoryResetEmptiesTheStoreRefillsAndTellsWhenTheMouseRefuses) {
    DeviceDataDB& store = DeviceDataDB::Instance();
    store.SetConfigValue(1, L"leftbtn_lock", L"0");
    store.SetConfigValue(2, L"dpi_count", L"2");
    store.RenameProfile(2, L"Work");

    // A No to 570/571 leaves the lock at "0" and pushes nothing.
    confirm_ = false;
    page_->OnNotify(kReset, 2, 0, 0);
    EXPECT_EQ(asked_, (std::vector<std::pair<int, int>>{{570, 571}}));
    EXPECT_EQ(Stored(1, L"leftbtn_lock"), L"0");
    EXPECT_TRUE(tasks_.Empty());

    // The same reset is run twice: once with the mouse refusing its task and once taking it.
    for (bool mouseTakesIt : {false, true}) {
        SCOPED_TRACE(mouseTakesIt ? "taken" : "refused");
        store.SetConfigValue(1, L"leftbtn_lock", L"0");
        confirm_ = true;
        refills_ = 0;
        page_->OnNotify(kReset, 2, 0, 0);
        EXPECT_EQ(refills_, 1);
        // The reset puts the lock back to "1", so it has to be set to "0" again before each round.
        EXPECT_EQ(Stored(1, L"leftbtn_lock"), L"1");
        // Profile 2's changed dpi_count now equals profile 3's, so both are back at the same
        // value.
        EXPECT_EQ(Stored(2, L"dpi_count"), Stored(3, L"dpi_count"));
        std::wstring name;
        ASSERT_TRUE(store.GetProfileName(2, name));
        // The rename is undone with the localised profile word plus the number.
        EXPECT_EQ(name, L"Profile 2");
        EXPECT_EQ(store.GetActiveProfile(), 1);
        // The worker takes task 16 and answers.
        const std::optional<DeviceTaskQueue::Entry> entry = tasks_.TryPopEntry();
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->task.code, 16);
        EXPECT_TRUE(tasks_.Empty());
        // This answer ends the page's wait thread: a refusal posts a notice, and taking the task
        // posts nothing.
        tasks_.Finish(entry->ticket, mouseTakesIt);
        if (mouseTakesIt) {
            page_.reset();  // joins the wait, which has ended without a word
            EXPECT_TRUE(posted_.empty());
        } else {
            // The wait posted from its own thread; RunPosted runs that call here, as the UI thread
            // would, and the notice must be 579.
            ASSERT_TRUE(RunPosted());
            EXPECT_EQ(TakeTold(), (std::vector<std::pair<int, int>>{{576, 579}}));
        }
    }
}

// The section of the profiles that follow the application in front: each change is in the
// model's rules file at once; a refusal is told and leaves the file.
TEST_F(SystemPageTest, ApplicationRulesAreAddedChangedRemovedAndRefused) {
    // Ids of the rule section's controls, inside AutoProfileSection's id range, so that OnNotify
    // hands them on.
    constexpr UINT kOn = 286, kRules = 287, kRuleProfile = 288, kRemove = 289, kName = 290;
    constexpr UINT kProfile = 292, kAdd = 293, kOther = 295;
    auto combo = [&](UINT id) { return static_cast<MComboBox*>(Own().GetControl(id)); };
    auto choose = [&](UINT id, int row) {
        combo(id)->SetCurSel(row);
        page_->OnNotify(id, 2, static_cast<UINT>(row), 19);
    };
    auto add = [&](const wchar_t* name, int profileRow) {
        static_cast<MEdit*>(Own().GetControl(kName))->SetTitle(name);
        choose(kProfile, profileRow);
        page_->OnNotify(kAdd, 2, 0, 0);
    };
    // What is in M3's rules file right now, read from disk.
    auto stored = [] { return ReadAutoProfileRules(AutoProfileRulesPath(L"M3")).rules; };

    add(L"steam_app_570", 2);
    add(L"xclock", 0);
    Click(kOn, true);
    choose(kOther, 2);  // after "keep": profile 2
    // Rows count from 0 and profiles from 1: row 2 gives profile 3, row 0 gives profile 1, and
    // kOther's row 2 gives profile 2 because its row 0 is "keep".
    AutoProfileRules expected{true, 2, {{L"steam_app_570", 3}, {L"xclock", 1}}};
    EXPECT_EQ(stored(), expected);
    ASSERT_EQ(combo(kRules)->GetItemCount(), 2);
    EXPECT_EQ(std::wstring(combo(kRules)->GetItemText(0).GetString()), L"steam_app_570 — P3");
    EXPECT_TRUE(TakeTold().empty());

    // Refused: told, nothing stored.
    add(L"XClock", 4);
    add(L"", 4);
    add(std::wstring(129, L'x').c_str(), 4);
    EXPECT_EQ(TakeTold(), (std::vector<std::pair<int, int>>{{576, 789}, {576, 787}, {576, 788}}));
    EXPECT_EQ(stored(), expected);

    // The chosen rule's profile shows beside it and is changed there; then the rule goes.
    choose(kRules, 0);
    EXPECT_EQ(combo(kRuleProfile)->GetCurData(), 3);
    // Row 4 gives profile 5 for the selected rule, which is written at once.
    choose(kRuleProfile, 4);
    expected.rules[0].profile = 5;
    EXPECT_EQ(stored(), expected);
    page_->OnNotify(kRemove, 2, 0, 0);
    // Row 0 of kOther is "keep", stored as kKeep.
    choose(kOther, 0);
    Click(kOn, false);
    EXPECT_EQ(stored(), (AutoProfileRules{false, AutoProfileRules::kKeep, {{L"xclock", 1}}}));
    EXPECT_EQ(combo(kRules)->GetItemCount(), 1);
}

TEST_F(SystemPageTest, VersionsShowWhatTheWorkerReadAndZeroForNothing) {
    page_->ShowVersions(L"1.05", L"");
    EXPECT_EQ(Title(kMouseFirmware), L"0.0");
    // 266, the device firmware, shows the version that was read, while the empty mouse version
    // reads 0.0.
    EXPECT_EQ(Title(kMouseFirmware - 1), L"1.05");
    page_->ShowVersions(L"1.05", L"2.10");
    EXPECT_EQ(Title(kMouseFirmware), L"2.10");
}

// ---- the whole window in the other language ----

class WindowLanguageTest : public HeadlessMainWindowTest {
protected:
    void TearDown() override {
        SetCurrentLanguageId(kLanguageEnglish);
        HeadlessMainWindowTest::TearDown();
    }
};

TEST_F(WindowLanguageTest, ALiveSwitchChangesEveryTextOfTheWindow) {
    OpenEveryPage(window);
    const auto english = WindowTexts(window);
    const std::vector<LanguageInfo> offered = OfferedLanguages();
    // At least 13 languages are offered; each one except English is switched to and compared.
    ASSERT_GE(offered.size(), 13u);
    for (const LanguageInfo& language : offered) {
        if (language.id == kLanguageEnglish) {
            continue;
        }
        SCOPED_TRACE(language.id);
        SetLanguage(language.id);
        // The frame, the tabs and every page that exists changed, not a few texts.
        EXPECT_GT(ExpectLanguageOf(language.id, english, WindowTexts(window)), 50);
    }
}

// Pages opened only after a switch come in the language switched to, as if they had been there.
TEST_F(WindowLanguageTest, PagesOpenedAfterASwitchHaveItsTexts) {
    // A second window on its own runtime, created before the switch, whose pages are built only
    // after it.
    DeviceRuntime otherRuntime;
    DeviceMainDlg later{otherRuntime, DeviceList{}};
    ASSERT_TRUE(later.CreateMainWindow(true));
    OpenEveryPage(window);
    const auto english = WindowTexts(window);
    SetLanguage(kLanguageRussian);
    // Its system tab is not built yet, so its texts can only come from building after the switch.
    ASSERT_FALSE(later.PageBuilt(kSystemTab));
    OpenEveryPage(later);
    EXPECT_GT(ExpectRussianOf(english, WindowTexts(later)), 50);
    later.DestroyWindow();
}

}  // namespace

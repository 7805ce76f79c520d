// The profile pop-up on the headless back end, with a real store in a temporary folder: the
// rename rules, the order of what it posts to the main window, and a store that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/DialogMessages.h"
#include "app/dialogs/DialogsTestSupport.h"
#include "app/dialogs/ProfileDlg.h"
#include "app/lang/LanguageId.h"
#include "app/operations/NameText.h"
#include "app/operations/ProfileSettings.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/list/DListBox.h"
#include "quorl/platform/HeadlessEdit.h"
#include "quorl/render/Manager.h"
#include "tests/support/TempFolder.h"

using namespace Quorl;

namespace {

// The main window's stand-in: records what the dialog posts to it, in order.
class MainStandIn : public MDialog {
public:
    // Each message the pop-up posted, in arrival order; the tests compare it whole against an
    // expected list.
    std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>> posted;
    // The pop-up, and whether it was still on screen when each message arrived.
    HWND popup = nullptr;
    // One entry per entry of posted. A false entry means the modal loop had already ended when
    // that message arrived.
    std::vector<bool> popupShown;
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == kMsgProfileChoice || msg == kMsgProfileRenameRefused) {
            posted.push_back({msg, {wParam, lParam}});
            Platform& p = Platform::Current();
            // The pop-up must exist and be visible to count as shown. A destroyed handle gives
            // false, as a hidden one does.
            popupShown.push_back(popup && p.IsWindow(popup) && p.IsWindowVisible(popup));
            return 0;
        }
        return MDialog::OnWindowMessage(msg, wParam, lParam);
    }
};

using Posts = std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>>;
// The kMsgProfileChoice entry a test expects, e.g. Choice(kProfileSwitch, 3) for a switch to
// profile 3.
Posts::value_type Choice(WPARAM choice, LPARAM profile) {
    return {kMsgProfileChoice, {choice, profile}};
}
// A refused rename posts zero for both parameters, so this one value matches every refusal.
const Posts::value_type kRefused{kMsgProfileRenameRefused, {0, 0}};

// Each test gets a fresh store in a temporary folder. It holds the five profiles "Profile 1" to
// "Profile 5" with ids 1 to 5, which the first test checks.
class ProfileDlgTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        SetCurrentLanguageId(kLanguageEnglish);
        std::filesystem::create_directory(std::filesystem::path(folder_.Path()) / "db");
        ASSERT_TRUE(db_.OpenDeviceDatabase(Utf8ToWide(folder_.Path() + "/"), L"Veyra"));
        ASSERT_EQ(EnsureProfiles(db_, L"Profile"), 1);
        ASSERT_NE(main_.Create(nullptr, L"Main", WS_VISIBLE, 0, CRect(0, 0, 1221, 780)), nullptr);
    }
    void TearDown() override {
        main_.DestroyWindow();
        // The language id is process-wide state, and a test may switch it to Russian, so English
        // is set back for the next test.
        SetCurrentLanguageId(kLanguageEnglish);
        DialogsTest::TearDown();
    }

    // The dialog over the main window, 180 x 235 as above the profile button.
    std::unique_ptr<ProfileDlg> Make(int current) {
        auto dialog = std::make_unique<ProfileDlg>(current, main_.GetSafeHwnd(), db_);
        // Create is called directly instead of Open, so a test can send OnMessage and read the
        // dialog's state before any modal loop runs. The 180 x 235 rect is the size Open would get
        // above the profile button.
        EXPECT_NE(dialog->Create(main_.GetSafeHwnd(), L"ProfileDlg", WS_POPUP | WS_VISIBLE, 0,
                                 CRect(100, 300, 280, 535)),
                  nullptr);
        return dialog;
    }
    // What a finished in-place edit leaves: the row's new text and the list's notification.
    LRESULT Rename(ProfileDlg& dialog, int row, const std::wstring& text) {
        // Selecting the row first mirrors the list, where a right press selects the row it edits.
        // The new text is then put in the row and the edit-end notification carries the row in
        // lParam, which OnRename reads.
        dialog.GetList()->SetCurSel(row);
        dialog.GetList()->ModifyItemString(row, text.c_str());
        return dialog.OnMessage(ProfileDlg::kListId, NOTIFY_EDITEND, 0, row);
    }
    std::wstring Stored(int profile) {
        std::wstring name;
        db_.GetProfileName(profile, name);
        return name;
    }
    std::wstring Shown(ProfileDlg& dialog, int row) {
        return std::wstring(dialog.GetList()->GetItemText(row).c_str());
    }
    // Runs the dialog's modal loop over what is queued and hands back what reached the main
    // window. A dialog expected to stay open is cancelled from outside (IDCANCEL); one
    // expected to close itself (IDOK) must do so by itself.
    Posts Finish(ProfileDlg& dialog, UINT expected = IDOK) {
        // Called before ShowModal, so a dialog that stays open still has a way out of the loop. A
        // dialog that already closed itself queued its WM_CLOSE with IDOK first.
        if (expected == IDCANCEL) {
            dialog.DoCancel();
        }
        EXPECT_EQ(dialog.ShowModal(SW_SHOW), expected);
        // Messages posted to the main window are dispatched here, after the loop has ended.
        Drain();
        return main_.posted;
    }

    TempFolder folder_;
    DeviceDataDB db_;
    MainStandIn main_;
};

TEST_F(ProfileDlgTest, TheListShowsTheProfilesWithTheCurrentOneSelected) {
    auto dialog = Make(3);
    DListBox* list = dialog->GetList();
    ASSERT_NE(list, nullptr);
    // The rect is (10, 10, r - 10, b - 45) in a 180 x 235 client, giving 170 and 190. The buttons
    // split at m = 90: 90 - 5 = 85 and 90 + 5 = 95, and 235 - 35 = 200 and 235 - 7 = 228.
    EXPECT_EQ(list->GetRect(), CRect(10, 10, 170, 190));
    EXPECT_TRUE(list->IsShowEdit());
    ASSERT_EQ(list->GetItemCount(), 5);
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(Shown(*dialog, row), L"Profile " + std::to_wstring(row + 1));
        EXPECT_EQ(list->GetItemData(row), row + 1);
    }
    // SetCurData(3) selects the row whose data is profile 3, which is the third row.
    EXPECT_EQ(list->GetCurSel(), 2);
    auto* import = static_cast<MControlFont*>(dialog->GetControl(ProfileDlg::kImportId));
    auto* exporting = static_cast<MControlFont*>(dialog->GetControl(ProfileDlg::kExportId));
    ASSERT_NE(import, nullptr);
    ASSERT_NE(exporting, nullptr);
    EXPECT_EQ(import->GetRect(), CRect(10, 200, 85, 228));
    EXPECT_EQ(exporting->GetRect(), CRect(95, 200, 170, 228));
    EXPECT_EQ(std::wstring(import->GetTitle()), L"Import");
    EXPECT_EQ(std::wstring(exporting->GetTitle()), L"Export");
    EXPECT_TRUE(Finish(*dialog, IDCANCEL).empty());
}

TEST_F(ProfileDlgTest, NamesAreShownInTheCurrentLanguage) {
    SetCurrentLanguageId(kLanguageRussian);
    auto dialog = Make(1);
    // The store's naming rule: the rest after the prefix keeps its blank, and the pattern adds
    // one.
    EXPECT_EQ(Shown(*dialog, 0), L"Профиль  1");
    EXPECT_EQ(Stored(1), L"Профиль  1");  // read in Russian; the stored text is unchanged
    SetCurrentLanguageId(kLanguageEnglish);
    EXPECT_EQ(Stored(1), L"Profile 1");
    Finish(*dialog, IDCANCEL);
}

TEST_F(ProfileDlgTest, RenameRules) {
    const std::wstring tooLong(kMaxNameLength + 5, L'x');
    struct Case {
        const char* what;
        std::wstring typed;
        std::wstring stored;  // profile 2 afterwards
        bool changed;         // the name-changed flag
        bool closes;
        Posts posts;          // once the dialog has ended
    };
    // Each case renames row 1, which is profile 2, while profile 1 is current.
    const Case cases[] = {
        {"empty: nothing stored, stays open", L"", L"Profile 2", false, false, {}},
        {"only controls: as empty", L"\x01\x7F", L"Profile 2", false, false, {}},
        {"another profile's name: restored, closes, 1714", L"Profile 4", L"Profile 2", false,
         true, {kRefused}},
        {"a new name: stored, the switch waits for the close", L"Gaming", L"Gaming", true, false,
         {}},
        {"controls dropped", L"Ga\x1Bming\x85", L"Gaming", true, false, {}},
        {"another's name once the controls are gone", L"Profile\x01 4", L"Profile 2", false, true,
         {kRefused}},
        {"too long: kept to the longest name", tooLong, tooLong.substr(0, kMaxNameLength), true,
         false, {}},
        {"the same name as another only in case", L"profile 4", L"profile 4", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This resets profile 2, because an earlier case may have stored a new name for it.
        db_.RenameProfile(2, L"Profile 2");
        main_.posted.clear();
        auto dialog = Make(1);
        Rename(*dialog, 1, c.typed);
        EXPECT_EQ(Stored(2), c.stored);
        EXPECT_EQ(Shown(*dialog, 1), c.stored) << "the list shows what the store holds";
        EXPECT_EQ(dialog->IsNameChanged(), c.changed);
        // Only a stored rename makes the renamed profile current. A refused or empty name leaves
        // current at 1.
        EXPECT_EQ(dialog->GetCurrentProfile(), c.changed ? 2 : 1);
        EXPECT_EQ(dialog->IsClosing(), c.closes);
        // A case that stays open is ended by DoCancel, which posts nothing. So a pending switch
        // after a stored rename is not sent, and those posts are empty.
        EXPECT_EQ(Finish(*dialog, c.closes ? IDOK : IDCANCEL), c.posts);
        for (int other : {1, 3, 4, 5}) {
            EXPECT_EQ(Stored(other), L"Profile " + std::to_wstring(other));
        }
    }
}

TEST_F(ProfileDlgTest, ARenameTypedIntoTheEditorIsStored) {
    auto dialog = Make(1);
    DListBox* list = dialog->GetList();
    const CRect row = list->GetItemRect(3);
    const POINT at{row.left + 40, (row.top + row.bottom) / 2};
    platform->InjectMouseMove(dialog->GetSafeHwnd(), at);
    // The right press on row 3 opens the editor on that row, which holds profile 4.
    platform->InjectButton(dialog->GetSafeHwnd(), WM_RBUTTONDOWN, at, MK_RBUTTON);
    platform->InjectButton(dialog->GetSafeHwnd(), WM_RBUTTONUP, at);
    Drain();
    ASSERT_NE(list->GetEditWindow(), nullptr);
    auto* edit = dynamic_cast<HeadlessEdit*>(list->GetEditWindow()->GetNativeEdit());
    ASSERT_NE(edit, nullptr);
    // Selecting all the text makes the typed text replace the old name.
    edit->SetSelection(0, -1);
    edit->Type(L"Сниперский");
    // Enter ends the edit. Its edit-end notification runs OnRename, so the name is stored before
    // the dialog closes.
    edit->PressEnter();
    Drain();
    EXPECT_EQ(Stored(4), L"Сниперский");
    EXPECT_EQ(dialog->GetCurrentProfile(), 4);
    // The click outside ends it and switches to the renamed profile.
    platform->InjectActivation(dialog->GetSafeHwnd(), false);
    EXPECT_EQ(Finish(*dialog), Posts{Choice(kProfileSwitch, 4)});
}

TEST_F(ProfileDlgTest, ClickingAProfileSwitchesToIt) {
    auto dialog = Make(1);
    // Row 4 holds profile 5, and GetCurData reads the data of the selected row.
    dialog->GetList()->SetCurSel(4);
    EXPECT_EQ(dialog->OnMessage(ProfileDlg::kListId, NOTIFY_CLICKED, 0, 0), 1);
    EXPECT_EQ(Finish(*dialog), Posts{Choice(kProfileSwitch, 5)});
}

TEST_F(ProfileDlgTest, ImportAndExportPostTheSwitchFirstAfterARename) {
    struct Case {
        UINT button;
        WPARAM choice;
        bool renamed;
    };
    for (const Case& c : {Case{ProfileDlg::kExportId, kProfileExport, true},
                          Case{ProfileDlg::kImportId, kProfileImport, true},
                          Case{ProfileDlg::kExportId, kProfileExport, false},
                          Case{ProfileDlg::kImportId, kProfileImport, false}}) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << ", renamed " << c.renamed);
        main_.posted.clear();
        main_.popupShown.clear();
        auto dialog = Make(1);
        main_.popup = dialog->GetSafeHwnd();
        if (c.renamed) {
            // Row 2 is profile 3. The import or export then uses that same selected profile.
            Rename(*dialog, 2, L"Renamed " + std::to_wstring(c.button));
        } else {
            dialog->GetList()->SetCurSel(2);
        }
        EXPECT_EQ(dialog->OnMessage(c.button, NOTIFY_CLICKED, 0, 0), 1);
        Posts expected;
        if (c.renamed) {
            expected.push_back(Choice(kProfileSwitch, 3));
        }
        expected.push_back(Choice(c.choice, 3));
        EXPECT_EQ(Finish(*dialog), expected);
        // The file dialog that the choice opens has no pop-up behind it.
        EXPECT_EQ(main_.popupShown, std::vector<bool>(expected.size(), false));
    }
}

TEST_F(ProfileDlgTest, AnEditStillOpenIsStoredBeforeTheExport) {
    auto dialog = Make(1);
    DListBox* list = dialog->GetList();
    list->SetCurSel(1);
    // A list that does not hold the focus has its open editor committed by CloseEdit(true) inside
    // DropListFocus.
    ASSERT_TRUE(list->ShowEdit(1));
    auto* edit = dynamic_cast<HeadlessEdit*>(list->GetEditWindow()->GetNativeEdit());
    ASSERT_NE(edit, nullptr);
    edit->SetSelection(0, -1);
    edit->Type(L"Typed");
    EXPECT_EQ(dialog->OnMessage(ProfileDlg::kExportId, NOTIFY_CLICKED, 0, 0), 1);
    // The rename is stored synchronously inside the click handler, before anything is posted. That
    // is why the switch to 2 comes ahead of the export.
    EXPECT_EQ(Stored(2), L"Typed");
    EXPECT_EQ(Finish(*dialog),
              (Posts{Choice(kProfileSwitch, 2), Choice(kProfileExport, 2)}));
}

TEST_F(ProfileDlgTest, ClickingOutsidePostsTheSwitchOnlyAfterARename) {
    for (bool renamed : {true, false}) {
        SCOPED_TRACE(renamed);
        main_.posted.clear();
        auto dialog = Make(2);
        if (renamed) {
            // Row 4 is profile 5, so a stored rename makes the switch go to 5. Profile 2 is
            // current only when there is no rename.
            Rename(*dialog, 4, L"Five " + std::to_wstring(renamed));
        }
        platform->InjectActivation(dialog->GetSafeHwnd(), true);
        platform->InjectActivation(dialog->GetSafeHwnd(), false);
        // The first deactivation sets m_closing, so OnNcActivate ignores the second one and
        // nothing is posted twice.
        platform->InjectActivation(dialog->GetSafeHwnd(), false);  // only one close counts
        EXPECT_EQ(Finish(*dialog), renamed ? Posts{Choice(kProfileSwitch, 5)} : Posts{});
    }
}

TEST_F(ProfileDlgTest, ARefusedRenameAfterAnEarlierOneStillSwitches) {
    auto dialog = Make(1);
    // The first rename stores "First" for profile 1 and sets the pending switch to profile 1.
    Rename(*dialog, 0, L"First");
    // Row 1's new text equals row 0's shown "First", so it is a clash. The row is restored, the
    // pending switch to 1 is posted, the dialog closes, and then the refusal is posted.
    Rename(*dialog, 1, L"First");
    EXPECT_EQ(Stored(2), L"Profile 2");
    EXPECT_EQ(Shown(*dialog, 1), L"Profile 2");
    EXPECT_EQ(Finish(*dialog), (Posts{Choice(kProfileSwitch, 1), kRefused}));
}

TEST_F(ProfileDlgTest, AClosedStoreGivesAnEmptyListAndStoresNothing) {
    db_.CloseDeviceDatabase();
    auto dialog = Make(1);
    // ReadProfiles finds nothing in a closed store, so no row is added and m_shown stays empty.
    EXPECT_EQ(dialog->GetList()->GetItemCount(), 0);
    // There is no selection, so GetCurData gives a value below 1. Row 0 of an empty list fails the
    // range check in OnRename.
    EXPECT_EQ(dialog->OnMessage(ProfileDlg::kListId, NOTIFY_CLICKED, 0, 0), 0);
    EXPECT_EQ(dialog->OnMessage(ProfileDlg::kListId, NOTIFY_EDITEND, 0, 0), 0);
    EXPECT_FALSE(dialog->IsClosing());
    // Export still names the profile the main window gave.
    EXPECT_EQ(dialog->OnMessage(ProfileDlg::kExportId, NOTIFY_CLICKED, 0, 0), 1);
    EXPECT_EQ(Finish(*dialog), Posts{Choice(kProfileExport, 1)});
}

TEST_F(ProfileDlgTest, ARenameTheStoreCannotWriteKeepsTheShownName) {
    auto dialog = Make(1);
    // The store closes after the list was filled, so m_shown still has the names.
    db_.CloseDeviceDatabase();
    Rename(*dialog, 2, L"Lost");
    // The write fails and so does the read in RestoreName, so the row gets back "Profile 3" from
    // m_shown.
    EXPECT_EQ(Shown(*dialog, 2), L"Profile 3");
    EXPECT_FALSE(dialog->IsNameChanged());
    EXPECT_FALSE(dialog->IsClosing());
    EXPECT_TRUE(Finish(*dialog, IDCANCEL).empty());
}

TEST_F(ProfileDlgTest, TheRectAboveTheButton) {
    main_.MoveWindow(CRect(50, 40, 1271, 820));
    Drain();
    // The profile button at (20, 700, 200, 726) of the main window's client area.
    EXPECT_EQ(ProfileDlg::RectAboveButton(main_.GetSafeHwnd(), CRect(20, 700, 200, 726)),
              CRect(70, 500, 250, 735));
}

TEST_F(ProfileDlgTest, OpenRunsItModallyWhereItIsAsked) {
    CRect placed;
    main_.posted.clear();
    struct Probe : MDialog {
        std::function<void()> run;
        LRESULT OnWindowMessage(UINT msg, WPARAM w, LPARAM l) override {
            if (msg == WM_USER + 9) {
                run();
                return 0;
            }
            return MDialog::OnWindowMessage(msg, w, l);
        }
    } probe;
    probe.Create(nullptr, L"Probe", WS_VISIBLE, 0, CRect(0, 0, 10, 10));
    probe.run = [&] {
        HWND hwnd = nullptr;
        for (MWindow* window : Manager::GetWindows()) {
            if (platform->GetWindowText(window->GetSafeHwnd()) == L"ProfileDlg") {
                hwnd = window->GetSafeHwnd();
            }
        }
        ASSERT_NE(hwnd, nullptr);
        platform->GetWindowRect(hwnd, placed);
        platform->InjectActivation(hwnd, false);
    };
    // This is posted before Open, so the dialog's own modal loop dispatches it while the pop-up
    // exists. That lets the probe find the pop-up by its title and deactivate it.
    probe.PostMessageW(WM_USER + 9, 0, 0);
    EXPECT_EQ(ProfileDlg::Open(main_.GetSafeHwnd(), 2, CRect(70, 500, 250, 735), db_), IDOK);
    EXPECT_EQ(placed, CRect(70, 500, 250, 735));
    Drain();
    // There was no rename, so the deactivation closes the dialog without posting a switch.
    EXPECT_TRUE(main_.posted.empty());
    probe.DestroyWindow();
}

}  // namespace

/*
 * Tests the dialogs on the headless back end with the shipped language texts. Message boxes and
 * the About window are created directly and clicked through OnMessage before ShowModal, whose
 * result is then checked. Closing from outside and the wait dialog use a Trigger owner, whose
 * posted message runs a check inside the modal loop. Firmware texts are compared against expected
 * strings.
 */
#include <gtest/gtest.h>

#include "app/dialogs/AboutDlg.h"
#include "app/dialogs/CUIMessageBox.h"
#include "app/dialogs/DialogsTestSupport.h"
#include "app/dialogs/FirmwareText.h"
#include "app/dialogs/WaitDlg.h"
#include "quorl/core/MControlFont.h"

using namespace Quorl;

namespace {

// Runs `action` on the UI thread once the next modal loop dispatches its messages.
class Trigger : public MDialog {
public:
    // Posted before a dialog is shown, this message is dispatched once that dialog's modal loop
    // runs, so action sees the dialog open.
    static constexpr UINT kRun = WM_USER + 1;
    std::function<void()> action;
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == kRun) {
            action();
            return 0;
        }
        return MDialog::OnWindowMessage(msg, wParam, lParam);
    }
};

TEST_F(DialogsTest, MessageBoxButtonsGiveTheirResults) {
    struct Case {
        int buttonSet;
        UINT clicked;
        UINT result;
        std::wstring okText;
        bool hasCancel;
    };
    // Ids 33 and 34 are the box's kOkId and kCancelId.
    const Case cases[] = {
        {CUIMessageBox::kOneButton, 33, IDOK, L"OK", false},
        {CUIMessageBox::kTwoButtons, 33, IDOK, L"OK", true},
        {CUIMessageBox::kTwoButtons, 34, IDCANCEL, L"OK", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.buttonSet << ", button " << c.clicked);
        CUIMessageBox box;
        box.SetTexts(L"Notice", L"Message");
        box.SetButtonSet(c.buttonSet);
        ASSERT_NE(
            box.Create(nullptr, L"MessageBox", WS_POPUP | WS_VISIBLE, 0, CRect(0, 0, 430, 230)),
            nullptr);
        auto* ok = static_cast<MControlFont*>(box.GetControl(33));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(std::wstring(ok->GetTitle()), c.okText);
        EXPECT_EQ(box.GetControl(34) != nullptr, c.hasCancel);
        if (c.hasCancel) {
            // Cancel sits 20 right of the middle of a 430 by 230 box: 215 + 20 = 235, 215 + 120 =
            // 335, 230 - 50 = 180 and 230 - 14 = 216.
            EXPECT_EQ(box.GetControl(34)->GetRect(), CRect(235, 180, 335, 216));
            EXPECT_EQ(std::wstring(static_cast<MControlFont*>(box.GetControl(34))->GetTitle()),
                      L"Cancel");
        }
        // The click happens before the loop starts, and the test expects ShowModal to return the
        // result that click set.
        EXPECT_EQ(box.OnMessage(c.clicked, 2, 0, 0), 0);
        EXPECT_EQ(box.ShowModal(1), c.result);
    }
}

TEST_F(DialogsTest, ShowMessageBoxClosedFromOutsideGivesCancel) {
    // Set 7 has no buttons; for every set, CloseMessageBoxes called from inside the loop must give
    // IDCANCEL.
    for (int buttonSet : {0, 4, 7}) {
        SCOPED_TRACE(buttonSet);
        Trigger owner;
        owner.Create(nullptr, L"Owner", WS_VISIBLE, 0, CRect(0, 0, 800, 600));
        bool closed = false;
        owner.action = [&] {
            closed = true;
            CloseMessageBoxes();
        };
        owner.PostMessageW(Trigger::kRun, 0, 0);
        EXPECT_EQ(ShowMessageBox(576, 577, owner.GetSafeHwnd(), buttonSet), IDCANCEL);
        EXPECT_TRUE(closed);
    }
}

TEST_F(DialogsTest, WaitDlgIsCentredOnItsParentWithTheBusyPicture) {
    Trigger owner;
    owner.Create(nullptr, L"Owner", WS_VISIBLE, 0, CRect(100, 50, 901, 651));
    WaitDlg wait;
    CRect placed;
    MControl* gif = nullptr;
    owner.action = [&] {
        placed = wait.GetWindowRect();
        gif = wait.GetControl(WaitDlg::kGifId);
        wait.DoOK();
    };
    owner.PostMessageW(Trigger::kRun, 0, 0);
    EXPECT_EQ(wait.Show(owner.GetSafeHwnd()), IDOK);
    // The expected rect is 102 square: 449 is 100 + (801 - 102) / 2 rounded down, and 299 is 50 +
    // (601 - 102) / 2.
    EXPECT_EQ(placed, CRect(449, 299, 551, 401));
    EXPECT_NE(gif, nullptr);
}

TEST_F(DialogsTest, FirmwareTextShowsTheFirstAndTheLastTwoHexDigits) {
    struct Case {
        unsigned version;
        const wchar_t* text;
    };
    // The expected texts keep the first hex digit and the last two in lower case, so a one-digit
    // value appears on both sides of the point.
    const Case cases[] = {{0x105, L"Firmware version: v1.05"},
                          {0x1203, L"Firmware version: v1.03"},
                          {0, L"Firmware version: v0.0"},
                          {0xA, L"Firmware version: va.a"},
                          {0x2F, L"Firmware version: v2.2f"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FirmwareVersionText(L"Firmware version", c.version), c.text) << c.version;
    }
}

TEST_F(DialogsTest, AboutShowsTheVersionTwiceAndClosesOnItsButton) {
    AboutDlg about(0x105);
    ASSERT_NE(
        about.Create(nullptr, L"About Window", WS_POPUP | WS_VISIBLE, 0, CRect(0, 0, 500, 300)),
        nullptr);
    for (UINT id : {AboutDlg::kVersionId, AboutDlg::kVersion2Id}) {
        auto* line = static_cast<MControlFont*>(about.GetControl(id));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(std::wstring(line->GetTitle()), L"Firmware version: v1.05");
    }
    EXPECT_EQ(about.GetControl(AboutDlg::kVersionId)->GetRect(), CRect(150, 185, 350, 220));
    // Code 2 on the logo answers 1 without closing, and code 8 on the close button is ignored.
    // Only code 2 on the close button ends the loop with IDOK.
    EXPECT_EQ(about.OnMessage(AboutDlg::kLogoId, 2, 0, 0), 1);
    EXPECT_EQ(about.OnMessage(AboutDlg::kCloseId, 8, 0, 0), 0);
    EXPECT_EQ(about.OnMessage(AboutDlg::kCloseId, 2, 0, 0), 1);
    EXPECT_EQ(about.ShowModal(SW_SHOW), IDOK);
}

}  // namespace

// The message box on a virtual X display, its buttons clicked through XTest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/dialogs/CUIMessageBox.h"
#include "app/dialogs/DialogsTestSupport.h"
#include "app/lang/LangText.h"
#include "quorl/core/Utf8.h"
#include "quorl/platform/PlatformTestFixture.h"

// X11 last: its macros clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using namespace Quorl;

namespace {

// Moves to the point, then presses and releases, one step per tick of its timer, while the
// box's modal loop runs.
class Clicker : public MDialog {
public:
    static constexpr UINT kTimer = 7;
    _XDisplay* display = nullptr;
    POINT at{};
    int step = 0;
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_TIMER && wParam == kTimer) {
            if (step == 3) {
                XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
            } else if (step == 5 || step == 6) {
                XTestFakeButtonEvent(display, 1, step == 5, CurrentTime);
            } else if (step == 40) {
                CloseMessageBoxes();  // the click went astray: end the loop anyway
            }
            XFlush(display);
            ++step;
            return 0;
        }
        return MDialog::OnWindowMessage(msg, wParam, lParam);
    }
};

class MessageBoxGtkTest : public Testing::GtkFixture {
protected:
    void SetUp() override {
        GtkFixture::SetUp();
        UseShippedLanguageFiles();
    }
    void TearDown() override { SetLanguageFolder({}); }
};

TEST_F(MessageBoxGtkTest, TheClickedButtonOfTwoIsTheResult) {
    struct Case {
        int dx;  // from the box's centre
        UINT result;
    };
    // The box (430 x 230) is centred on the owner; its buttons are 100 wide, 20 off the
    // centre on either side, 32 above the bottom.
    for (const Case& c : {Case{70, IDCANCEL}, Case{-70, IDOK}}) {
        SCOPED_TRACE(c.dx);
        Clicker owner;
        ASSERT_NE(owner.Create(nullptr, L"Owner", WS_VISIBLE, 0, CRect(0, 0, 1000, 700)), nullptr);
        ASSERT_TRUE(RunUntil([&] { return owner.IsWindowVisible() != 0; }));
        const CRect place = owner.GetWindowRect();
        owner.display = display;
        owner.at = {place.left + place.Width() / 2 + c.dx, place.top + place.Height() / 2 + 83};
        owner.SetTimer(Clicker::kTimer, 50);
        EXPECT_EQ(ShowMessageBox(576, 577, owner.GetSafeHwnd(), CUIMessageBox::kTwoButtons),
                  c.result);
        EXPECT_LT(owner.step, 40) << "closed by the fallback, not by the click";
        owner.KillTimer(Clicker::kTimer);
        owner.DestroyWindow();
    }
}

}  // namespace

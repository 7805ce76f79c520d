/*
 * Builds the About window: a close button, a centred logo, the firmware version in grey text shown
 * on two lines, and a footer text. Show creates the window hidden, centres it and runs it modally.
 * OnMessage ends the loop when the close button is clicked.
 */
#include "app/dialogs/AboutDlg.h"

#include "app/dialogs/FirmwareText.h"
#include "app/lang/LangText.h"
#include "quorl/controls/button/CImageButton.h"
#include "quorl/controls/picture/MPicture.h"
#include "quorl/controls/text/MText.h"

using namespace Quorl;

namespace {
const Color kGrey(0xFF969696);
}  // namespace

UINT AboutDlg::Show(HWND parent) {
    // Hidden until centred, as the message box.
    if (!Create(parent, L"About Window", WS_POPUP, WS_EX_TOOLWINDOW, CRect(0, 0, 500, 300))) {
        // A failed creation reads as a cancel.
        return IDCANCEL;
    }
    CenterWindow();
    const UINT result = ShowModal(SW_SHOW);
    DestroyWindow();
    return result;
}

BOOL AboutDlg::OnInitDialog() {
    const BOOL ok = MDialog::OnInitDialog();
    SetBackColor(RGB(26, 26, 26), RGB(150, 150, 150));
    return ok;
}

void AboutDlg::InitUI(CRect rect) {
    const int l = rect.left, r = rect.right, b = rect.bottom;
    auto* close = static_cast<CImageButton*>(m_manager.AddControl(
        new CImageButton(this, kCloseId, CRect(r - 40, 15, r - 21, 34), L"", TRUE, TRUE)));
    close->SetImage(L"sysbtn_close.png", 4);
    close->SetTooltip(GetLangText(L"LAN", 5).c_str());

    // Centres the 260-wide logo: in a 500-wide client it spans 120 to 380.
    const int logoLeft = (r - l - 260) / 2;
    auto* logo = static_cast<MPicture*>(m_manager.AddControl(
        new MPicture(this, kLogoId, CRect(logoLeft, 80, logoLeft + 260, 120), TRUE, TRUE)));
    logo->SetImage(L"logo.png", 1);

    const std::wstring version = FirmwareVersionText(GetLangText(L"LAN", 16), m_firmware);
    auto grey = [&](UINT id, CRect place, const std::wstring& text) {
        auto* t = static_cast<MText*>(
            m_manager.AddControl(new MText(this, id, place, text.c_str(), TRUE)));
        t->SetTextColor(kGrey);
        t->SetAlignment(1);
    };
    // Both version lines are 200 wide about the centre, so in a 500-wide client they span 150 to
    // 350.
    const int c = (r - l) / 2;
    grey(kVersion2Id, CRect(c - 100, 150, c + 100, 185), version);
    grey(kVersionId, CRect(c - 100, 185, c + 100, 220), version);
    grey(kFooterId, CRect(10, b - 40, r - 10, b - 5), GetLangText(L"LAN", 2));
}

LRESULT AboutDlg::OnMessage(UINT id, UINT code, UINT, LONG) {
    // Only code 2 is acted on, and any control that reports it gets 1, not just the close button.
    if (code != 2) {
        return 0;
    }
    if (id == kCloseId) {
        DoOK();
    }
    return 1;
}

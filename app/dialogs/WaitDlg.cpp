/*
 * Runs a small modal busy window centred over a parent window, painted grey and holding an
 * animated loading GIF. Show creates the layered topmost popup and runs it modally. OnInitDialog
 * sets the colours, the animation timer and dragging, and sets the shown flag last; another thread
 * polls that flag before closing the window with DoOK.
 */
#include "app/dialogs/WaitDlg.h"

#include "quorl/controls/picture/CGifPicture.h"

using namespace Quorl;

namespace {
constexpr COLORREF kGrey = RGB(51, 51, 51);
constexpr UINT kAnimationMs = 10;
}  // namespace

UINT WaitDlg::Show(HWND parent) {
    CRect owner;
    if (parent) {
        Platform::Current().GetWindowRect(parent, owner);
    }
    // Centres the kSize square on the owner. For an owner at 100,50-900,650, left is 100 + (800 -
    // 102) / 2 = 449 and top is 50 + (600 - 102) / 2 = 299.
    const int left = owner.left + (owner.Width() - kSize) / 2;
    const int top = owner.top + (owner.Height() - kSize) / 2;
    if (!Create(parent, L"WaitDlg", WS_POPUP | WS_VISIBLE,
                WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_LAYERED,
                CRect(left, top, left + kSize, top + kSize))) {
        return IDCANCEL;
    }
    return ShowModal(SW_SHOW);
}

BOOL WaitDlg::OnInitDialog() {
    const BOOL ok = MDialog::OnInitDialog();
    SetBackColor(kGrey, kGrey);
    SetMTimer(kAnimationMs);
    EnableWndDrag(TRUE);
    // Set after the base initialisation, so a thread waiting on IsShown calls DoOK only once the
    // window exists.
    m_shown.store(true);
    return ok;
}

void WaitDlg::InitUI(CRect) {
    SetLayeredWindow(TRUE);
    auto* gif = static_cast<CGifPicture*>(
        m_manager.AddControl(new CGifPicture(this, kGifId, CRect(1, 1, 101, 101), TRUE, TRUE)));
    gif->SetImage(L"loading.gif", 1);
    gif->SetRunState(TRUE, 0);
    m_manager.AddMTimer(gif);
}

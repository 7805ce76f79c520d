/*
 * Binds an MWindow object to a native window through the current Platform. Create builds a
 * WindowDesc from the style bits, registers the object with Manager and calls OnInitDialog.
 * HandleMessage then routes messages to OnWindowMessage until WM_NCDESTROY, which clears the
 * handle, unregisters the object and calls OnDestroyMessage. The other methods wrap platform calls
 * on the stored handle; all but ReleaseCapture check IsWindow first, so a destroyed or
 * never-created window answers 0 or null.
 */
#include "quorl/window/MWindow.h"

#include <algorithm>

#include "quorl/platform/MessageLoop.h"
#include "quorl/render/IconFile.h"
#include "quorl/render/Manager.h"
#include "quorl/render/Resources.h"

namespace Quorl {

namespace {

// Every platform call goes through the platform that is current at the time of that call.
Platform& P() {
    return Platform::Current();
}

}  // namespace

MWindow::~MWindow() {
    // A derived class destroys its window in its own destructor; this is the last resort.
    if (m_hwnd && P().IsWindow(m_hwnd)) {
        HWND hwnd = m_hwnd;
        m_hwnd = nullptr;
        P().DestroyWindow(hwnd);
    }
    // Unregisters from Manager in every case, also when no window was left to destroy.
    Manager::DeleteWnd(this);
}

HWND MWindow::Create(HWND parent) {
    // Both short overloads use the title "MWindow", the same style bits and no extended style;
    // this one is 800 x 600 at the origin.
    return Create(parent, L"MWindow", 0x80B, 0, CRect(0, 0, 800, 600));
}

HWND MWindow::Create(HWND parent, CRect rect) {
    return Create(parent, L"MWindow", 0x80B, 0, rect);
}

HWND MWindow::Create(HWND parent, const wchar_t* title, DWORD style, DWORD exStyle, CRect rect) {
    // A second Create on a live window returns the existing handle and changes nothing, not even
    // m_parent.
    if (IsWindow()) {
        return m_hwnd;
    }
    m_parent = parent;
    // The kind is chosen in order: a dialog frame with a parent, then a tool window, then a pop-up
    // with a parent, else top-level. So WS_POPUP with no parent gives TopLevel, and
    // WS_EX_TOOLWINDOW wins over WS_POPUP.
    WindowDesc desc;
    // A pop-up without an owner is a borderless top-level window: the desktop manages it
    // (focus, keyboard, task bar) as any other, which it does not for a pop-up.
    desc.kind = (exStyle & WS_EX_DLGMODALFRAME) && parent ? WindowKind::Dialog
                : (exStyle & WS_EX_TOOLWINDOW)            ? WindowKind::Tool
                : (style & WS_POPUP) && parent            ? WindowKind::Popup
                                                          : WindowKind::TopLevel;
    desc.owner = parent;
    desc.title = title ? title : L"";
    desc.rect = rect;
    desc.visible = (style & WS_VISIBLE) != 0;
    desc.keepAbove = (exStyle & WS_EX_TOPMOST) != 0;
    desc.layered = (exStyle & WS_EX_LAYERED) != 0;
    // The object itself is the window procedure, so messages sent during creation already reach
    // HandleMessage.
    HWND hwnd = P().CreateWindow(desc, this);
    // On failure the object is not registered with Manager and OnInitDialog is not called.
    if (!hwnd) {
        return nullptr;
    }
    // Registered before OnInitDialog, so the window is known to Manager while it initialises.
    m_hwnd = hwnd;
    Manager::AddWnd(this);
    OnInitDialog();
    return m_hwnd;
}

LRESULT MWindow::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!m_hwnd) {
        // Messages sent while the window is being created.
        m_hwnd = hwnd;
    }
    if (msg == WM_NCDESTROY) {
        // Default processing runs while m_hwnd still names the window; the object is detached only
        // afterwards, so OnDestroyMessage sees a cleared handle.
        const LRESULT result = P().DefWindowProc(hwnd, msg, wParam, lParam);
        m_hwnd = nullptr;
        Manager::DeleteWnd(this);
        OnDestroyMessage(hwnd);
        return result;
    }
    return OnWindowMessage(msg, wParam, lParam);
}

LRESULT MWindow::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // No handle means nothing to pass on: the answer is 0.
    return m_hwnd ? P().DefWindowProc(m_hwnd, msg, wParam, lParam) : 0;
}

BOOL MWindow::IsWindow() const {
    return m_hwnd && P().IsWindow(m_hwnd);
}

BOOL MWindow::ShowWindow(int cmdShow) {
    return IsWindow() ? P().ShowWindow(m_hwnd, cmdShow) : 0;
}

UINT MWindow::ShowModal(int cmdShow) {
    if (!IsWindow()) {
        return 0xFFFFFFFF;
    }
    ShowWindow(cmdShow);
    return RunModalLoop(m_hwnd, [this](MSG& msg) { return PreTranslateMessage(&msg) != 0; });
}

BOOL MWindow::DestroyWindow() {
    return IsWindow() ? P().DestroyWindow(m_hwnd) : 0;
}

void MWindow::CenterWindow(MWindow* reference) {
    if (!IsWindow()) {
        return;
    }
    Platform& p = P();
    // Without a reference the owner is used; a missing, hidden or minimised reference falls back
    // to centring on the work area.
    HWND ref = reference ? reference->GetSafeHwnd() : p.GetOwner(m_hwnd);
    const bool refUsable = ref && p.IsWindow(ref) && p.IsWindowVisible(ref) && !p.IsIconic(ref);
    // The work area comes from the reference's display when it is usable, else from this window's
    // own.
    const CRect work = p.GetWorkArea(refUsable ? ref : m_hwnd);
    CRect centre = work;
    if (refUsable) {
        // Where the reference is now: the desktop may have moved it without a word.
        POINT origin{0, 0};
        p.GetWindowRect(ref, centre);
        p.ClientToScreen(ref, origin);
        centre.OffsetRect(origin.x - centre.left, origin.y - centre.top);
    }
    const CRect own = GetWindowRect();
    // Example: a 1920 x 1040 work area at 0,0, no usable reference and a 300 x 200 window give x =
    // (1920 - 300) / 2 = 810 and y = (1040 - 200) / 2 = 420. The min and max then keep it inside;
    // the left and top edges win when the window is larger than the area.
    int x = centre.left + (centre.Width() - own.Width()) / 2;
    int y = centre.top + (centre.Height() - own.Height()) / 2;
    x = std::min(x, work.right - own.Width());
    y = std::min(y, work.bottom - own.Height());
    x = std::max(x, work.left);
    y = std::max(y, work.top);
    p.MoveWindow(m_hwnd, CRect(x, y, x + own.Width(), y + own.Height()), TRUE);
}

void MWindow::BringToTop() {
    if (!IsWindow()) {
        return;
    }
    P().SetForegroundWindow(m_hwnd);
    // A minimised window is restored, so bringing it to the front also makes it visible at its
    // size.
    P().ShowWindow(m_hwnd, P().IsIconic(m_hwnd) ? SW_RESTORE : SW_SHOW);
}

BOOL MWindow::SetIcon(UINT resourceId) {
    if (!IsWindow()) {
        return 0;
    }
    std::vector<std::uint8_t> ico;
    // Read from the module that Manager reports as the application instance.
    if (!LoadModuleResource(Manager::GetInstance(), resourceId, L"ICO", ico)) {
        return 0;
    }
    // The sizes a desktop asks for most: title bars and switchers, and task bars.
    auto large = LoadIconPicture(ico.data(), ico.size(), 32);
    auto small = LoadIconPicture(ico.data(), ico.size(), 16);
    // Both sizes must load, or no icon is set.
    if (!large || !small) {
        return 0;
    }
    return P().SetWindowIcon(m_hwnd, *large, *small);
}

CRect MWindow::GetClientRect() const {
    // An empty rect when the window does not exist.
    CRect r;
    if (IsWindow()) {
        P().GetClientRect(m_hwnd, r);
    }
    return r;
}

CRect MWindow::GetWindowRect() const {
    CRect r;
    if (IsWindow()) {
        P().GetWindowRect(m_hwnd, r);
    }
    return r;
}

BOOL MWindow::SetWindowTextW(const wchar_t* text) {
    // A null text sets an empty title.
    return IsWindow() ? P().SetWindowText(m_hwnd, text ? text : L"") : 0;
}

std::wstring MWindow::GetWindowTextW() const {
    return IsWindow() ? P().GetWindowText(m_hwnd) : std::wstring();
}

BOOL MWindow::EnableWindow(BOOL enable) {
    return IsWindow() ? P().EnableWindow(m_hwnd, enable) : 0;
}

BOOL MWindow::IsWindowEnabled() const {
    return IsWindow() ? P().IsWindowEnabled(m_hwnd) : 0;
}

BOOL MWindow::IsWindowVisible() const {
    return IsWindow() ? P().IsWindowVisible(m_hwnd) : 0;
}

BOOL MWindow::IsIconic() const {
    return IsWindow() ? P().IsIconic(m_hwnd) : 0;
}

BOOL MWindow::InvalidateRect(CRect rect, BOOL erase) {
    return IsWindow() ? P().InvalidateRect(m_hwnd, &rect, erase) : 0;
}

HWND MWindow::SetCapture() {
    return IsWindow() ? P().SetCapture(m_hwnd) : nullptr;
}

BOOL MWindow::ReleaseCapture() {
    // No IsWindow check and no handle: the platform is called even after the window is gone.
    return P().ReleaseCapture();
}

HWND MWindow::SetFocus() {
    return IsWindow() ? P().SetFocus(m_hwnd) : nullptr;
}

BOOL MWindow::SetTimer(UINT id, UINT elapseMs) {
    return IsWindow() ? P().SetTimer(m_hwnd, id, elapseMs) : 0;
}

BOOL MWindow::KillTimer(UINT id) {
    return IsWindow() ? P().KillTimer(m_hwnd, id) : 0;
}

BOOL MWindow::ClientToScreen(POINT& pt) const {
    return IsWindow() ? P().ClientToScreen(m_hwnd, pt) : 0;
}

BOOL MWindow::ScreenToClient(POINT& pt) const {
    return IsWindow() ? P().ScreenToClient(m_hwnd, pt) : 0;
}

BOOL MWindow::MoveWindow(CRect screenRect, BOOL repaint) {
    return IsWindow() ? P().MoveWindow(m_hwnd, screenRect, repaint) : 0;
}

BOOL MWindow::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    // Width and height become right and bottom: (10, 20, 300, 200) is CRect(10, 20, 310, 220).
    return MoveWindow(CRect(x, y, x + width, y + height), repaint);
}

LRESULT MWindow::SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam) {
    return IsWindow() ? P().SendMessage(m_hwnd, msg, wParam, lParam) : 0;
}

BOOL MWindow::PostMessageW(UINT msg, WPARAM wParam, LPARAM lParam) {
    return IsWindow() ? P().PostMessage(m_hwnd, msg, wParam, lParam) : 0;
}

}  // namespace Quorl

/*
 * A PlatformBase with no desktop behind it. Each window is a record holding an off-screen Bitmap
 * and the state a window manager would keep. Show, move, activation, focus and capture calls
 * become the base class's Deliver notifications, so windows see the same message order as on a
 * real desktop. PaintWindow renders the invalid area into the surface through WM_PAINT. The Inject
 * methods let tests feed in mouse, key, drop and close input, and the getters read the resulting
 * state back. ChooseFile records each request and answers from a queue the tests fill.
 */
#include "quorl/platform/HeadlessPlatform.h"

#include "quorl/platform/HeadlessEdit.h"
#include "quorl/render/Bitmap.h"
#include "quorl/render/Canvas.h"

namespace Quorl {

// The per-window state a window manager or compositor would hold. restoreRect is where SW_RESTORE
// returns a maximized window. moveDrags counts accepted move-drag requests. below is the window
// this one was placed under. icons holds the sizes from the last accepted SetWindowIcon.
struct HeadlessPlatform::HeadlessWindow : Window {
    Bitmap surface;
    BYTE alpha = 255;
    bool keepAbove = false;
    CursorShape cursor = CursorShape::Arrow;
    int roundRegion = 0;
    CRect restoreRect;
    int moveDrags = 0;
    HWND below = nullptr;
    std::vector<CSize> icons;
    DropTarget* dropTarget = nullptr;
};

HeadlessPlatform::HeadlessPlatform() = default;
HeadlessPlatform::~HeadlessPlatform() = default;

// static_pointer_cast relies on each window registered here being a HeadlessWindow, as
// CreateWindow makes them.
std::shared_ptr<HeadlessPlatform::HeadlessWindow> HeadlessPlatform::FindHeadless(HWND hwnd) const {
    return std::static_pointer_cast<HeadlessWindow>(Find(hwnd));
}

// restoreRect starts as the created rect, so a window that was shown maximized first restores to
// where it was created.
HWND HeadlessPlatform::CreateWindow(const WindowDesc& desc, WindowProc* proc) {
    auto window = std::make_shared<HeadlessWindow>();
    window->keepAbove = desc.keepAbove;
    window->restoreRect = desc.rect;
    HWND hwnd = AddWindow(window, desc, proc);
    AnnounceCreated(hwnd, desc, proc);
    return hwnd;
}

// A headless window owns no native resource to free.
void HeadlessPlatform::DestroyNative(Window&) {}

// Returns the previous visibility, like Win32's ShowWindow. A hidden or minimized window that was
// active is deactivated.
BOOL HeadlessPlatform::ShowWindow(HWND hwnd, int cmdShow) {
    auto window = FindHeadless(hwnd);
    if (!window) {
        return FALSE;
    }
    bool wasVisible = IsWindowVisible(hwnd);
    bool zoomed = IsZoomed(hwnd);
    switch (cmdShow) {
        case SW_HIDE:
            DeliverShowState(hwnd, false, IsIconic(hwnd), zoomed);
            if (GetActiveWindow() == hwnd) {
                DeliverActivation(hwnd, false);
            }
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            DeliverShowState(hwnd, true, true, zoomed);
            if (GetActiveWindow() == hwnd) {
                DeliverActivation(hwnd, false);
            }
            break;
        case SW_MAXIMIZE: {
            CRect rect;
            GetWindowRect(hwnd, rect);
            // Maximizing an already maximized window keeps the saved rect rather than overwriting
            // it with the work area.
            if (!zoomed) {
                window->restoreRect = rect;
            }
            DeliverShowState(hwnd, true, false, true);
            DeliverGeometry(hwnd, GetWorkArea(hwnd));
            break;
        }
        case SW_RESTORE:
        case SW_SHOWNORMAL:
            if (zoomed) {
                DeliverShowState(hwnd, true, false, false);
                DeliverGeometry(hwnd, window->restoreRect);
            } else {
                DeliverShowState(hwnd, true, false, false);
            }
            break;
        default:
            DeliverShowState(hwnd, true, IsIconic(hwnd), zoomed);
            break;
    }
    // Only these commands activate. SW_SHOWNA, SW_SHOWNOACTIVATE and the minimize commands leave
    // activation alone, and a disabled window is never activated.
    bool activates = cmdShow == SW_SHOW || cmdShow == SW_SHOWNORMAL || cmdShow == SW_RESTORE ||
                     cmdShow == SW_MAXIMIZE;
    if (activates && GetActiveWindow() != hwnd && IsWindowEnabled(hwnd)) {
        SetForegroundWindow(hwnd);
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL HeadlessPlatform::MoveWindow(HWND hwnd, const CRect& screenRect, BOOL repaint) {
    if (!IsWindow(hwnd)) {
        return FALSE;
    }
    DeliverGeometry(hwnd, screenRect);
    if (repaint) {
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    return TRUE;
}

// The old window loses activation and then focus before the new one gains both. Activating the
// window that is already active sends nothing.
BOOL HeadlessPlatform::SetForegroundWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) {
        return FALSE;
    }
    HWND old = GetActiveWindow();
    if (old == hwnd) {
        return TRUE;
    }
    if (old) {
        DeliverActivation(old, false);
        DeliverFocus(old, false);
    }
    DeliverActivation(hwnd, true);
    DeliverFocus(hwnd, true);
    return TRUE;
}

BOOL HeadlessPlatform::SetWindowText(HWND hwnd, const std::wstring& title) {
    auto window = FindHeadless(hwnd);
    if (!window) {
        return FALSE;
    }
    std::lock_guard lock(window->mutex);
    window->title = title;
    return TRUE;
}

BOOL HeadlessPlatform::SetKeepAbove(HWND hwnd, BOOL above) {
    auto window = FindHeadless(hwnd);
    if (!window) {
        return FALSE;
    }
    window->keepAbove = above != FALSE;
    return TRUE;
}

// An unknown hwnd leaves the capture unchanged, but the previous holder is still returned.
HWND HeadlessPlatform::SetCapture(HWND hwnd) {
    HWND old = capture_;
    if (IsWindow(hwnd)) {
        capture_ = hwnd;
    }
    return old;
}

// WM_CAPTURECHANGED is posted, not sent, so the old holder sees it only when queued messages are
// dispatched.
BOOL HeadlessPlatform::ReleaseCapture() {
    HWND old = capture_;
    capture_ = nullptr;
    if (old) {
        PostMessage(old, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

BOOL HeadlessPlatform::SetCursor(HWND hwnd, CursorShape shape) {
    auto window = FindHeadless(hwnd);
    if (!window) {
        return FALSE;
    }
    window->cursor = shape;
    return TRUE;
}

// The last injected pointer position, in screen coordinates.
BOOL HeadlessPlatform::GetCursorPos(POINT& pt) const {
    pt = cursor_;
    return TRUE;
}

// One work area serves every window; maximizing fills exactly this rect.
CRect HeadlessPlatform::GetWorkArea(HWND) const {
    return workArea_;
}

BOOL HeadlessPlatform::UpdateWindow(HWND hwnd) {
    auto window = FindHeadless(hwnd);
    if (!window) {
        return FALSE;
    }
    PaintWindow(*window);
    return TRUE;
}

void HeadlessPlatform::PaintWindow(Window& base) {
    auto& window = static_cast<HeadlessWindow&>(base);
    CRect update;
    CRect client;
    {
        // The invalid rect is taken and cleared under the lock, so invalidations made during the
        // paint land in the next round.
        std::lock_guard lock(window.mutex);
        update = window.invalid;
        window.invalid = CRect();
        client = CRect(0, 0, window.rect.Width(), window.rect.Height());
    }
    // Layered windows are skipped because UpdateLayeredWindow supplies their surface.
    if (update.IsRectEmpty() || client.IsRectEmpty() || window.layered || !window.proc) {
        return;
    }
    if (window.surface.Width() != client.Width() || window.surface.Height() != client.Height()) {
        // A new size starts from a blank surface, as a resized native window does.
        Bitmap resized(client.Width(), client.Height());
        // The old pixels are copied to the top-left of the new bitmap, so growing a window keeps
        // what was already drawn.
        if (window.surface.IsValid()) {
            resized.CopyFrom(window.surface, window.surface.Bounds(), 0, 0);
        }
        window.surface = std::move(resized);
    }
    Canvas canvas(window.surface);
    // The clip limits the window procedure to the update area; the rest of the surface keeps its
    // pixels.
    canvas.IntersectClip(update);
    PaintContext context{update, &canvas};
    window.proc->HandleMessage(window.hwnd, WM_PAINT, 0, reinterpret_cast<LPARAM>(&context));
}

// The window takes its size from the bitmap and its origin from topLeft, or else keeps its current
// one. At (100, 50) with a 200×80 bitmap and no topLeft, the window becomes (100, 50, 300, 130).
BOOL HeadlessPlatform::UpdateLayeredWindow(HWND hwnd, const Bitmap& surface, const POINT* topLeft) {
    auto window = FindHeadless(hwnd);
    if (!window || !window->layered || !surface.IsValid()) {
        return FALSE;
    }
    window->surface = surface;
    CRect rect;
    GetWindowRect(hwnd, rect);
    POINT origin = topLeft ? *topLeft : POINT{rect.left, rect.top};
    DeliverGeometry(
        hwnd, CRect(origin.x, origin.y, origin.x + surface.Width(), origin.y + surface.Height()));
    return TRUE;
}

BOOL HeadlessPlatform::SetWindowAlpha(HWND hwnd, BYTE alpha) {
    auto window = FindHeadless(hwnd);
    if (!window) {
        return FALSE;
    }
    window->alpha = alpha;
    return TRUE;
}

BOOL HeadlessPlatform::SetWindowRoundRegion(HWND hwnd, int diameter) {
    auto window = FindHeadless(hwnd);
    if (!window) {
        return FALSE;
    }
    window->roundRegion = diameter < 0 ? 0 : diameter;
    return TRUE;
}

// Returns the previous focus, like Win32. Unlike SetForegroundWindow, activation is not touched.
HWND HeadlessPlatform::SetFocus(HWND hwnd) {
    HWND old = GetFocus();
    if (!IsWindow(hwnd) || old == hwnd) {
        return old;
    }
    if (old) {
        DeliverFocus(old, false);
    }
    DeliverFocus(hwnd, true);
    return old;
}

// The host is only checked to exist; the edit keeps no link to it.
std::unique_ptr<NativeEdit> HeadlessPlatform::CreateNativeEdit(HWND host,
                                                               const NativeEditStyle& style,
                                                               NativeEditListener* listener) {
    if (!IsWindow(host)) {
        return nullptr;
    }
    return std::make_unique<HeadlessEdit>(style, listener);
}

// Each call is recorded for tests. With no queued answer it returns an empty path, as a cancelled
// dialog would.
std::wstring HeadlessPlatform::ChooseFile(HWND, const FileDialogDesc& desc) {
    fileDialogs_.push_back(desc);
    if (fileChoices_.empty()) {
        return {};
    }
    std::wstring path = std::move(fileChoices_.front());
    fileChoices_.pop_front();
    // As the desktop's dialog: a save pattern "*.ext" adds ".ext" to a name without it.
    if (desc.save && !path.empty() && desc.pattern.size() > 2 && desc.pattern.starts_with(L"*.")) {
        const std::wstring extension = desc.pattern.substr(1);
        std::wstring end = path.size() >= extension.size()
                               ? path.substr(path.size() - extension.size())
                               : std::wstring();
        for (wchar_t& c : end) {
            c = (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
        }
        if (end != extension) {
            path += extension;
        }
    }
    return path;
}

// Only requests the base class accepted are counted.
BOOL HeadlessPlatform::BeginMoveDrag(HWND hwnd) {
    const BOOL begun = PlatformBase::BeginMoveDrag(hwnd);
    if (auto window = FindHeadless(hwnd); window && begun) {
        ++window->moveDrags;
    }
    return begun;
}

bool HeadlessPlatform::BeginNativeMoveDrag(Window&) {
    return true;  // no desktop to move it: the request is what tests look at
}

BOOL HeadlessPlatform::SetWindowIcon(HWND hwnd, const Bitmap& large, const Bitmap& small) {
    auto window = FindHeadless(hwnd);
    if (!window || !large.IsValid() || !small.IsValid()) {
        return FALSE;
    }
    window->icons = {large.Size(), small.Size()};
    return TRUE;
}

BOOL HeadlessPlatform::RegisterDropTarget(HWND hwnd, DropTarget* target) {
    auto window = FindHeadless(hwnd);
    if (!window) {
        return FALSE;
    }
    window->dropTarget = target;
    return TRUE;
}

BOOL HeadlessPlatform::BeginDrag(HWND hwnd, const Bitmap& image, DWORD allowedEffects) {
    if (!IsWindow(hwnd) || !image.IsValid() || allowedEffects == DROPEFFECT_NONE) {
        return FALSE;
    }
    // A drag takes over the pointer, so any mouse capture held by the source is released first,
    // with its WM_CAPTURECHANGED.
    if (capture_ == hwnd) {
        ReleaseCapture();
    }
    drags_.push_back({hwnd, image.Size(), allowedEffects});
    return TRUE;
}

// The pointer moves to the drop point in screen coordinates. The target's answer from OnDragOver
// is masked by allowed: if allowed is copy and the target answers move, nothing is left, so the
// drag leaves and the drop fails. Otherwise the result of OnDropData is returned.
bool HeadlessPlatform::InjectDrop(HWND hwnd, POINT client, DropData data, DWORD allowed) {
    auto window = FindHeadless(hwnd);
    if (!window || !window->dropTarget) {
        return false;
    }
    cursor_ = client;
    ClientToScreen(hwnd, cursor_);
    if ((window->dropTarget->OnDragOver(client, allowed) & allowed) == 0) {
        window->dropTarget->OnDragLeave();
        return false;
    }
    return window->dropTarget->OnDropData(client, data);
}

// Only records the order; a window cannot be placed below itself or below an unknown window.
BOOL HeadlessPlatform::PlaceBelow(HWND hwnd, HWND reference) {
    auto window = FindHeadless(hwnd);
    if (!window || !IsWindow(reference) || hwnd == reference) {
        return FALSE;
    }
    window->below = reference;
    return TRUE;
}

HWND HeadlessPlatform::GetPlacedBelow(HWND hwnd) const {
    auto window = FindHeadless(hwnd);
    return window ? window->below : nullptr;
}

int HeadlessPlatform::GetMoveDragCount(HWND hwnd) const {
    auto window = FindHeadless(hwnd);
    return window ? window->moveDrags : 0;
}

std::vector<CSize> HeadlessPlatform::GetIconSizes(HWND hwnd) const {
    auto window = FindHeadless(hwnd);
    return window ? window->icons : std::vector<CSize>{};
}

const Bitmap* HeadlessPlatform::GetSurface(HWND hwnd) const {
    auto window = FindHeadless(hwnd);
    return window ? &window->surface : nullptr;
}

BYTE HeadlessPlatform::GetWindowAlpha(HWND hwnd) const {
    auto window = FindHeadless(hwnd);
    return window ? window->alpha : 0;
}

bool HeadlessPlatform::IsKeptAbove(HWND hwnd) const {
    auto window = FindHeadless(hwnd);
    return window && window->keepAbove;
}

CursorShape HeadlessPlatform::GetCursor(HWND hwnd) const {
    auto window = FindHeadless(hwnd);
    return window ? window->cursor : CursorShape::Arrow;
}

int HeadlessPlatform::GetRoundRegion(HWND hwnd) const {
    auto window = FindHeadless(hwnd);
    return window ? window->roundRegion : 0;
}

// cursor_ is kept in screen coordinates, while the message gets client coordinates.
void HeadlessPlatform::InjectMouseMove(HWND hwnd, POINT client, WPARAM keys) {
    cursor_ = client;
    ClientToScreen(hwnd, cursor_);
    DeliverMouse(hwnd, WM_MOUSEMOVE, keys, client);
}

void HeadlessPlatform::InjectButton(HWND hwnd, UINT msg, POINT client, WPARAM keys) {
    cursor_ = client;
    ClientToScreen(hwnd, cursor_);
    DeliverMouse(hwnd, msg, keys, client);
}

// The wheel is delivered in screen coordinates, like Win32's WM_MOUSEWHEEL.
void HeadlessPlatform::InjectWheel(HWND hwnd, int delta, POINT client, WPARAM keys) {
    POINT screen = client;
    ClientToScreen(hwnd, screen);
    cursor_ = screen;
    DeliverWheel(hwnd, delta, keys, screen);
}

void HeadlessPlatform::InjectPointerLeave(HWND hwnd) {
    DeliverPointerLeave(hwnd);
}

void HeadlessPlatform::InjectKey(HWND hwnd, int vk, bool down, char32_t ch) {
    DeliverKey(hwnd, vk, down, ch, 0);
}

void HeadlessPlatform::InjectActivation(HWND hwnd, bool active) {
    DeliverActivation(hwnd, active);
}

void HeadlessPlatform::InjectCloseRequest(HWND hwnd) {
    DeliverCloseRequest(hwnd);
}

// Windows without an accessible source give nothing, rather than an empty node.
std::optional<AccessibleNode> HeadlessPlatform::DescribeAccessible(HWND hwnd) {
    auto w = Find(hwnd);
    if (!w || !w->accessible) {
        return std::nullopt;
    }
    return w->accessible->DescribeWindow();
}

AccessibleSource* HeadlessPlatform::AccessibleSourceOf(HWND hwnd) {
    auto w = Find(hwnd);
    return w ? w->accessible : nullptr;
}

bool HeadlessPlatform::DoAccessibleAction(HWND hwnd, AccessibleKey key) {
    auto w = Find(hwnd);
    return w && w->accessible && w->accessible->DoAccessibleAction(key);
}

}  // namespace Quorl

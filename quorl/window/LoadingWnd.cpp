/*
 * A pop-up loading window that draws, back to front, a background image or fill, a logo, an
 * animation, a centred line of text and a close button. The animation uses the images added at run
 * time, or the skin's GIF when there are none. CreateDlg loads images, creates the window, becomes
 * its accessibility source and, when there is a parent, takes the parent's keys through KeyPopups.
 * OnInitDialog starts the animation timer and loads the close image; Layout recomputes every
 * rectangle whenever images or size change. OnWindowMessage routes timer ticks, size changes,
 * paints, keys and mouse messages; mouse, keyboard and accessibility presses of the close button
 * all post WM_CLOSE.
 */
#include "quorl/window/LoadingWnd.h"

#include <algorithm>

#include "quorl/core/AccessibleWindowNode.h"
#include "quorl/paint/FocusTraversal.h"
#include "quorl/paint/KeyPopups.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/platform/Platform.h"
#include "quorl/platform/VirtualKeys.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/Manager.h"

namespace Quorl {

namespace {

// The close image is a strip of equal frames, indexed by m_closeState: this code sets 0 normally,
// 1 while the pointer is over the button and 2 while pressed.
constexpr int kCloseFrames = 4;
constexpr COLORREF kFill = 0x110B06;
constexpr ARGB kTextColour = 0xFFB8D3EF;
// Node items: the animation, the line of text, the close button.
constexpr int kCloseItem = 2;
constexpr UINT kShiftModifier = 16;  // as PaintManager gives Shift alone

// A null or empty name gives null without asking Manager for a path. Otherwise the result is null
// when the file cannot be loaded.
std::unique_ptr<Image> LoadSkinImage(const wchar_t* file) {
    if (!file || !*file) {
        return nullptr;
    }
    return Image::FromFile(Manager::GetSkinPath(file));
}

// The rectangle is centred horizontally on cx with its top edge at top. For example, cx 150 and
// width 41 give left 130 and right 171.
CRect CentredAt(int cx, int top, CSize size) {
    return CRect(cx - size.cx / 2, top, cx - size.cx / 2 + size.cx, top + size.cy);
}

}  // namespace

// Before destroying, the key hook and the accessibility source are removed while the window still
// exists, so neither keeps pointing at this object.
LoadingWnd::~LoadingWnd() {
    if (IsWindow()) {
        KeyPopups::Close(GetSafeHwnd());
        Platform::Current().SetAccessibleSource(GetSafeHwnd(), nullptr);
    }
    DestroyWindow();
}

// The GIF and logo are loaded before Create, so any Layout run during creation already has their
// sizes.
HWND LoadingWnd::CreateDlg(HWND parent, CRect rect) {
    m_gif = LoadSkinImage(L"loading\\loading.gif");
    m_logo = LoadSkinImage(L"logo\\logo_loading.png");
    const HWND hwnd = Create(parent, L"Loading Window", WS_POPUP | WS_VISIBLE, 0, rect);
    if (hwnd) {
        Platform::Current().SetAccessibleSource(hwnd, this);
        if (parent) {
            // The lambda captures this; KeyPopups::Close in OnDestroyMessage and in the destructor
            // removes it.
            KeyPopups::Open(parent, hwnd,
                            [this](UINT key, UINT modifier) { return OnKey(key, modifier); });
        }
    }
    return hwnd;
}

void LoadingWnd::OnDestroyMessage(HWND hwnd) {
    KeyPopups::Close(hwnd);
}

BOOL LoadingWnd::OnInitDialog() {
    // Layout runs after the close image loads so that the close rectangle gets a size.
    SetTimer(kAnimationTimer, kTickMs);
    m_close = LoadSkinImage(L"img_sys_close.png");
    Layout();
    return 1;
}

// A failed load keeps the previous background and returns 0.
BOOL LoadingWnd::SetBkImage(const wchar_t* file) {
    auto image = LoadSkinImage(file);
    if (!image) {
        return 0;
    }
    m_background = std::move(image);
    InvalidateRect(GetClientRect(), FALSE);
    return 1;
}

// Returns the new image's index, or -1 when the list is full or the file fails to load. The first
// image resets the frame and elapsed time, since m_frame was counting GIF frames until then.
int LoadingWnd::AddAnimationImage(const wchar_t* file) {
    if (GetAnimationImageCount() >= kMaxAnimationImages) {
        return -1;
    }
    auto image = LoadSkinImage(file);
    if (!image) {
        return -1;
    }
    m_images.push_back(std::move(image));
    if (m_images.size() == 1) {
        m_frame = 0;  // the images take over from the GIF
        m_elapsed = 0;
    }
    Layout();
    return GetAnimationImageCount() - 1;
}

void LoadingWnd::ClearAnimationImages() {
    m_images.clear();
    m_frame = 0;
    m_elapsed = 0;
    Layout();
}

void LoadingWnd::SetText(const CString& text) {
    m_text = text;
    InvalidateRect(m_textRect, FALSE);
}

int LoadingWnd::GetFrameCount() const {
    if (!m_images.empty()) {
        return GetAnimationImageCount();
    }
    return m_gif ? m_gif->GetFrameCount() : 0;
}

// The bounding size of all images: 32x40 and 48x24 give 48x40.
CSize LoadingWnd::FrameSize() const {
    if (!m_images.empty()) {
        CSize size;
        for (const auto& image : m_images) {
            size.cx = std::max(size.cx, image->Width());
            size.cy = std::max(size.cy, image->Height());
        }
        return size;
    }
    return m_gif ? m_gif->Size() : CSize();
}

// A GIF frame with no positive delay falls back to kTickMs, which keeps Advance's loop subtracting
// a positive amount each step.
int LoadingWnd::FrameTime() const {
    if (!m_images.empty()) {
        return kImageFrameMs;
    }
    const int delay = m_gif ? m_gif->GetFrameDelay(m_frame) : 0;
    return delay > 0 ? delay : static_cast<int>(kTickMs);
}

// The close button sits top-right inset by kCloseMargin. The logo's top is at a quarter of the
// height, and the animation is centred on two thirds of it. The text strip is 24 px high, spans
// the full width, and starts 8 px below whichever of the logo or animation ends lower.
void LoadingWnd::Layout() {
    const CRect client = GetClientRect();
    const int cx = client.Width() / 2;
    m_closeRect = CRect();
    if (m_close) {
        const CSize frame(m_close->Width() / kCloseFrames, m_close->Height());
        m_closeRect = CRect(client.right - kCloseMargin - frame.cx, kCloseMargin,
                            client.right - kCloseMargin, kCloseMargin + frame.cy);
    }
    m_logoRect = m_logo ? CentredAt(cx, client.Height() / 4, m_logo->Size()) : CRect();
    const CSize frame = FrameSize();
    m_animationRect = CentredAt(cx, client.Height() * 2 / 3 - frame.cy / 2, frame);
    const int textTop = std::max(m_animationRect.bottom, m_logoRect.bottom) + 8;
    m_textRect = CRect(0, textTop, client.right, textTop + 24);
    InvalidateRect(client, FALSE);
}

// Time left over carries into the next tick, and one tick can step several frames. For example, 30
// ms frames and a 100 ms tick advance 3 frames and keep 10 ms. Fewer than two frames never move.
void LoadingWnd::Advance(int ms) {
    const int count = GetFrameCount();
    if (count < 2) {
        return;
    }
    m_elapsed += ms;
    bool moved = false;
    for (int time = FrameTime(); m_elapsed >= time; time = FrameTime()) {
        m_elapsed -= time;
        m_frame = (m_frame + 1) % count;
        moved = true;
    }
    if (moved) {
        InvalidateRect(m_animationRect, FALSE);
    }
}

void LoadingWnd::SetCloseName(const wchar_t* name) {
    m_closeName = name ? name : L"";
}

// Repaints only on a change, over the close rectangle grown by 3 on each side to cover the mark.
void LoadingWnd::ShowFocusMark(bool shown) {
    if (shown != m_focusMark) {
        m_focusMark = shown;
        CRect around = m_closeRect;
        around.InflateRect(3, 3);  // the mark lies two pixels outside
        InvalidateRect(around, FALSE);
    }
}

// Does nothing without a close image. Once focused, the button stays focused and the accessibility
// notice goes out only the first time; later calls only change the mark.
void LoadingWnd::FocusClose(bool mark) {
    if (!m_close) {
        return;
    }
    ShowFocusMark(mark);
    if (!m_closeFocused) {
        m_closeFocused = true;
        Platform::Current().NotifyAccessibleFocus(GetSafeHwnd(), {this, kCloseItem});
    }
}

// Tab takes no modifier or Shift alone. It reports m_closeFocused, so Tab stays unhandled when
// there is no close button. Return and Space act only on a focused button and post WM_CLOSE rather
// than sending it, so the window closes after this handler returns.
bool LoadingWnd::OnKey(UINT key, UINT modifier) {
    switch (static_cast<int>(key)) {
        case VK_TAB:
            if (modifier != 0 && modifier != kShiftModifier) {
                return false;
            }
            // The one tab stop: either way round, the focus lands on the close button.
            FocusClose(true);
            return m_closeFocused;
        case VK_RETURN:
        case VK_SPACE:
            if (modifier != 0 || !m_closeFocused) {
                return false;
            }
            PostMessageW(WM_CLOSE, 0, 0);
            return true;
        default:
            return false;
    }
}

// Acts only for the close item, and only while a close image exists.
bool LoadingWnd::DoAccessibleAction(AccessibleKey key) {
    if (key != AccessibleKey{this, kCloseItem} || !m_close) {
        return false;
    }
    PostMessageW(WM_CLOSE, 0, 0);
    return true;
}

// Keeps the mark as it was, so focus given through accessibility does not show a mark that was
// hidden.
bool LoadingWnd::FocusAccessible(AccessibleKey key) {
    if (key != AccessibleKey{this, kCloseItem} || !m_close) {
        return false;
    }
    FocusClose(m_focusMark);
    return true;
}

void LoadingWnd::SetCloseState(int state) {
    if (state != m_closeState) {
        m_closeState = state;
        InvalidateRect(m_closeRect, FALSE);
    }
}

// While pressed (state 2), moving and leaving do not change the state, so a press dragged out and
// back still completes. Leave tracking is requested once and re-armed after each leave. A press
// anywhere hides the focus mark, and a close needs both press and release inside the button.
void LoadingWnd::OnMouse(UINT msg, CPoint pt) {
    const bool inside = m_closeRect.PtInRect(pt) != 0;
    switch (msg) {
        case WM_MOUSEMOVE:
            if (!m_tracking) {
                m_tracking = Platform::Current().TrackMouseEvent(m_hwnd, TME_LEAVE) != 0;
            }
            if (m_closeState != 2) {
                SetCloseState(inside ? 1 : 0);
            }
            break;
        case WM_LBUTTONDOWN:
            ShowFocusMark(false);
            if (inside) {
                SetCloseState(2);
                SetCapture();
            }
            break;
        case WM_LBUTTONUP: {
            const bool pressed = m_closeState == 2;
            ReleaseCapture();
            SetCloseState(inside ? 1 : 0);
            if (pressed && inside) {
                PostMessageW(WM_CLOSE, 0, 0);
            }
            break;
        }
        case WM_MOUSELEAVE:
            m_tracking = false;
            if (m_closeState != 2) {
                SetCloseState(0);
            }
            break;
        default:
            break;
    }
}

// The frame index is taken modulo the image count, so a stale m_frame cannot index past the list.
// The close source slice for state 1 with 20 px frames is x 20..40.
void LoadingWnd::Paint(Canvas& canvas) {
    const CRect client = GetClientRect();
    if (m_background) {
        canvas.DrawImage(*m_background, client);
    } else {
        canvas.FillSolidRect(client, kFill);
    }
    if (m_logo) {
        canvas.DrawImage(*m_logo, m_logoRect.left, m_logoRect.top);
    }
    const Bitmap* frame = nullptr;
    if (!m_images.empty()) {
        frame = &m_images[static_cast<size_t>(m_frame) % m_images.size()]->GetBitmap();
    } else if (m_gif) {
        frame = &m_gif->GetFrame(m_frame);
    }
    if (frame) {
        // Smaller frames centre in the animation rect.
        canvas.DrawImage(*frame,
                         m_animationRect.left + (m_animationRect.Width() - frame->Width()) / 2,
                         m_animationRect.top + (m_animationRect.Height() - frame->Height()) / 2);
    }
    if (!m_text.IsEmpty()) {
        canvas.DrawText(m_text, m_textRect, Font(m_fontName, 14), Color(kTextColour),
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    if (m_close) {
        const int w = m_close->Width() / kCloseFrames;
        const CRect src(m_closeState * w, 0, (m_closeState + 1) * w, m_close->Height());
        canvas.DrawImage(*m_close, m_closeRect, src);
        if (m_closeFocused && m_focusMark) {
            FocusTraversal::DrawMark(canvas, m_closeRect, GetClientRect());
        }
    }
}

// A paint carries its PaintContext in lParam, and the four mouse messages are always consumed.
// Unknown timers and other messages go to MWindow.
LRESULT LoadingWnd::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_TIMER:
            if (wParam == kAnimationTimer) {
                Advance(static_cast<int>(kTickMs));
                return 0;
            }
            break;
        case WM_SIZE:
            Layout();
            break;
        case WM_PAINT:
            if (lParam) {
                auto* context = reinterpret_cast<PaintContext*>(lParam);
                if (context->canvas) {
                    Paint(*context->canvas);
                }
                return 0;
            }
            break;
        case WM_KEYDOWN:
            if (OnKey(static_cast<UINT>(wParam), PaintManager::ModifierOfKeyMessage(lParam))) {
                return 0;
            }
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_MOUSELEAVE:
            OnMouse(msg, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            return 0;
        default:
            break;
    }
    return MWindow::OnWindowMessage(msg, wParam, lParam);
}

// Item keys: -1 for the window, 0 for the animation, 1 for the text and kCloseItem for the button.
// The label appears only when there is text; the button, present only with a close image, is
// focusable, carries a "click" action and is marked focused from m_closeFocused.
AccessibleNode LoadingWnd::DescribeWindow() {
    const std::wstring line = m_text.GetString();
    CRect client;
    Platform::Current().GetClientRect(GetSafeHwnd(), client);
    AccessibleNode root = MakeAccessibleNode({this, -1}, AccessibleRole::Window, line, client);
    root.children.push_back(
        MakeAccessibleNode({this, 0}, AccessibleRole::ProgressBar, line, m_animationRect));
    if (!line.empty()) {
        root.children.push_back(
            MakeAccessibleNode({this, 1}, AccessibleRole::Label, line, m_textRect));
    }
    if (m_close) {
        AccessibleNode close = MakeAccessibleNode({this, kCloseItem}, AccessibleRole::PushButton,
                                                  m_closeName, m_closeRect);
        close.info.states |= kAccessibleFocusable | (m_closeFocused ? kAccessibleFocused : 0u);
        close.info.action = L"click";
        root.children.push_back(std::move(close));
    }
    return root;
}

}  // namespace Quorl

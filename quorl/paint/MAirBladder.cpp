/*
 * Draws a tooltip bubble into an owned, layered, keep-above pop-up window. SetMessage stores the
 * text, anchor, type and mode; Refit measures the text with the bubble font, turns it into a
 * screen rect through FitRect, and creates or moves the window. Push then splits that rect with
 * ArrowSideOf and LayoutFor into a nine-sliced body and an arrow facing the anchor, draws body,
 * arrow and text into a bitmap, and hands it to UpdateLayeredWindow. A hide timer and focus loss
 * hide the window, and the window is exposed to assistive technology as an alert.
 */
#include "quorl/paint/MAirBladder.h"

#include <algorithm>

#include "quorl/render/Bitmap.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/Image.h"
#include "quorl/render/Manager.h"

namespace Quorl {

namespace {

// Corner size of the nine-sliced body image, and also the margin the arrow keeps from each end of
// the body's edge.
constexpr int kBodyCorner = 6;
constexpr UINT kBubbleFontResource = 106;

}  // namespace

// Called on every measure and every draw; only the first call touches the resources.
Font MAirBladder::BubbleFont() {
    // The toolkit's own face, private to the bubble; the default face when it cannot load.
    if (!m_fontLoaded) {
        // Set before trying, so a failing load is attempted once per bubble, not again on every
        // Refit and Push.
        m_fontLoaded = true;
        if (m_resources.AddTempFont(L"AirBladder", kBubbleFontResource)) {
            if (FontFamily* family = m_resources.FindTempFont(L"AirBladder")) {
                // Only the family name is kept; while it stays empty the manager's font name is
                // used below, at size 14 either way.
                m_fontFamily = family->GetFamilyName();
            }
        }
    }
    return Font(m_fontFamily.IsEmpty() ? Manager::GetFontName() : m_fontFamily, 14);
}

// Any type outside these cases, 4 included, gets ArrowNone, so Push draws no arrow for it.
MAirBladder::ArrowSide MAirBladder::ArrowSideOf(int type) {
    switch (type) {
        case 1:
        case 3:
            return ArrowTop;
        case 2:
            return ArrowRight;
        case 5:
            return ArrowLeft;
        default:
            return ArrowNone;
    }
}

// Coordinates are window-local. Example: window 200x60, ArrowTop, arrow 16x8, anchor x 10: body
// becomes (0,7,199,59), along(10,16,6,193) gives max(6, min(2,177)) = 6, so the arrow is
// (6,0,22,8), pushed right to clear the corner.
MAirBladder::Layout MAirBladder::LayoutFor(ArrowSide side, CSize window, POINT a, CSize arrow) {
    Layout l;
    l.body = CRect(0, 0, window.cx - 1, window.cy - 1);
    // Push passes an empty CSize when the arrow image is missing, which lands here and leaves the
    // whole window to the body.
    if (side == ArrowNone || arrow.cx <= 0 || arrow.cy <= 0) {
        return l;
    }
    // Along its edge the arrow centres on the anchor, kept clear of the body's corners.
    auto along = [](int centre, int size, int from, int to) {
        // The start is clamped to [from, to - size]; when the arrow is longer than the span
        // between the corners, max is applied last, so from wins.
        return std::max(from, std::min(centre - size / 2, to - size));
    };
    switch (side) {
        case ArrowLeft: {
            l.body.left = arrow.cx - 1;
            const int y = along(a.y, arrow.cy, kBodyCorner, l.body.bottom - kBodyCorner);
            l.arrow = CRect(0, y, arrow.cx, y + arrow.cy);
            break;
        }
        case ArrowRight: {
            // The body gives up the arrow's width less one, and the arrow starts one pixel inside
            // the body's new right edge.
            l.body.right -= arrow.cx - 1;
            const int y = along(a.y, arrow.cy, kBodyCorner, l.body.bottom - kBodyCorner);
            l.arrow = CRect(l.body.right - 1, y, l.body.right - 1 + arrow.cx, y + arrow.cy);
            break;
        }
        case ArrowTop: {
            l.body.top = arrow.cy - 1;
            const int x = along(a.x, arrow.cx, kBodyCorner, l.body.right - kBodyCorner);
            l.arrow = CRect(x, 0, x + arrow.cx, arrow.cy);
            break;
        }
        default:
            break;
    }
    return l;
}

MAirBladder::MAirBladder(HWND owner) : m_owner(owner) {}

// m_hwnd is cleared before DestroyWindow, so a WM_NCDESTROY reaching HandleMessage no longer
// matches it, and the accessible source is detached first so nothing reads this half-destroyed
// object.
MAirBladder::~MAirBladder() {
    if (m_hwnd) {
        HWND hwnd = m_hwnd;
        m_hwnd = nullptr;
        Platform::Current().SetAccessibleSource(hwnd, nullptr);
        Platform::Current().DestroyWindow(hwnd);
    }
}

// w is the measured text width and h is 18 per line, at least one line. Type 1 grows right and
// down from the anchor, 2 ends at the anchor on its left, 3 hangs below it shifted 25 left, 4 is
// centred above with its bottom on the anchor, 5 starts at the anchor and extends right.
CRect MAirBladder::FitRect(int type, POINT a, CSize text, int lines, int length) {
    const int w = text.cx;
    const int h = std::max(lines, 1) * kLineHeight;
    switch (type) {
        case 1: {
            CRect r(a.x, a.y, a.x + w + 40, a.y + h + 20);
            if (lines <= 1 && length > 100) {
                r.right = a.x + w / 3 + 40;
                r.bottom = a.y + 3 * h + 20;
            } else if (lines <= 1 && length > 40) {
                // Long one-line type-1 text is word-wrapped by Refit, so the box trades width for
                // height. Example: w 300, length 120: right is a.x+140 and bottom a.y+74; with
                // length 60 the first branch is skipped and right is a.x+190, bottom a.y+56.
                r.right = a.x + w / 2 + 40;
                r.bottom = a.y + 2 * h + 20;
            } else if (lines == 2 && length > 100) {
                r.right = a.x + w / 3 + 40;
                r.bottom = a.y + h + 60;
            }
            return r;
        }
        case 2:
            return CRect(a.x - w - 40, a.y - 27, a.x, a.y + h - 7);
        case 3:
            return CRect(a.x - 25, a.y, a.x + w + 15, a.y + h + 30);
        case 4:
            return CRect(a.x - (w + 30) / 2, a.y - h - 20, a.x - (w + 30) / 2 + w + 30, a.y);
        case 5: {
            // The rule's bottom lies above the top for fewer than four lines and never leaves
            // room for the text: keep at least the height the other types give.
            const int bottom = a.y + (lines - 2) * kLineHeight - 45;
            return CRect(a.x, a.y - 10, a.x + w + 40, std::max(bottom, a.y - 10 + h + 20));
        }
        default:
            // An empty rect makes Refit hide the window instead of placing it.
            return CRect();
    }
}

// Always returns 1. The early return leaves any running hide timer alone, so repeating the same
// message does not extend the bubble's life.
BOOL MAirBladder::SetMessage(const CString& text, POINT anchor, int type, int mode) {
    if (m_set && text == m_text && anchor.x == m_anchor.x && anchor.y == m_anchor.y &&
        type == m_type && mode == m_mode) {
        return 1;
    }
    // m_set makes the first call always refit, even if its values equal the defaults.
    m_set = true;
    m_text = text;
    m_anchor = anchor;
    m_type = type;
    m_mode = mode;
    Refit();
    Platform& p = Platform::Current();
    if (m_hwnd) {
        p.KillTimer(m_hwnd, kHideTimer);
        // A type-4 bubble stays until Show hides it or focus leaves. Without a window no timer is
        // started at all.
        if (type != 4) {
            p.SetTimer(m_hwnd, kHideTimer, kHideMs);
        }
    }
    return 1;
}

void MAirBladder::Refit() {
    // Counted on every refit so callers can tell, through GetRefitCount, whether SetMessage did
    // any work.
    ++m_refits;
    // The 1x1 bitmap only gives the canvas a surface to measure against; the text is measured as a
    // single line.
    Bitmap scratch(1, 1);
    Canvas measure(scratch);
    const CSize size = measure.MeasureText(m_text, BubbleFont(), DT_SINGLELINE);
    // Lines are newlines plus one, so a trailing newline adds a line of height.
    const int lines = 1 + static_cast<int>(std::count(m_text.begin(), m_text.end(), L'\n'));
    m_rect = FitRect(m_type, m_anchor, size, lines, m_text.GetLength());
    // Wrapping matches the narrower type-1 boxes FitRect gives texts over 40 characters; every
    // other case draws single-line.
    m_wrap = m_type == 1 && m_text.GetLength() > 40;
    Platform& p = Platform::Current();
    if (m_rect.IsRectEmpty()) {
        if (m_hwnd) {
            p.ShowWindow(m_hwnd, SW_HIDE);
        }
        return;
    }
    // A handle that is null or no longer a window, for example after WM_NCDESTROY cleared it,
    // leads to a fresh window at the new rect.
    if (!m_hwnd || !p.IsWindow(m_hwnd)) {
        WindowDesc desc;
        desc.kind = WindowKind::Popup;
        desc.owner = m_owner;
        desc.title = L"AirBladder Window";
        desc.rect = m_rect;
        desc.layered = true;
        desc.keepAbove = true;
        m_hwnd = p.CreateWindow(desc, this);
        p.SetAccessibleSource(m_hwnd, this);
        // Images load only when a window is created; LoadImages returns early once the background
        // exists.
        LoadImages();
    } else {
        p.MoveWindow(m_hwnd, m_rect, TRUE);
    }
    Push();
}

void MAirBladder::LoadImages() {
    if (m_background) {
        return;
    }
    m_background = m_resources.AddImgResInfo(L"img_tip_bk.png", 1);
    m_arrows[ArrowLeft] = m_resources.AddImgResInfo(L"img_tip_arrow_left.png", 1);
    m_arrows[ArrowRight] = m_resources.AddImgResInfo(L"img_tip_arrow_right.png", 1);
    m_arrows[ArrowTop] = m_resources.AddImgResInfo(L"img_tip_arrow_top.png", 1);
}

// The anchor is converted to window-local coordinates so LayoutFor can centre the arrow on it; the
// bitmap is then placed at the rect's screen origin.
void MAirBladder::Push() {
    if (!m_hwnd) {
        return;
    }
    Bitmap surface(m_rect.Width(), m_rect.Height());
    // If the bitmap cannot be made, nothing is drawn and the window keeps its previous content.
    if (!surface.IsValid()) {
        return;
    }
    {
        // The canvas lives in this block, so it is gone before the surface is handed to the
        // platform.
        Canvas canvas(surface);
        const ArrowSide side = ArrowSideOf(m_type);
        const ImgResInfo* arrow = side == ArrowNone ? nullptr : m_arrows[side];
        const CSize arrowSize = arrow ? arrow->GetImage()->Size() : CSize();
        const POINT anchor{m_anchor.x - m_rect.left, m_anchor.y - m_rect.top};
        const Layout layout = LayoutFor(side, surface.Size(), anchor, arrowSize);
        if (m_background) {
            const Bitmap& bk = m_background->GetImage()->GetBitmap();
            // Nine-slice drawing with kBodyCorner keeps the image's corners unscaled whatever the
            // body size.
            canvas.DrawImageNine(bk, layout.body, bk.Bounds(), kBodyCorner);
        } else {
            // Without the background image the body is a plain fill.
            canvas.FillRect(layout.body, Color(0xF0202020));
        }
        if (arrow && !layout.arrow.IsRectEmpty()) {
            canvas.DrawImage(arrow->GetImage()->GetBitmap(), layout.arrow);
        }
        CRect text = layout.body;
        // The text keeps an 8-pixel inset from the body's left edge.
        text.left += 8;
        // One-line text and every type-4 bubble are centred; multi-line text of other types is
        // left-aligned.
        const bool centred = m_type == 4 || m_text.Find(L'\n') < 0;
        UINT format = DT_VCENTER | (centred ? DT_CENTER : DT_LEFT);
        // Word breaking and single-line are exclusive, so only wrapped type-1 text can break
        // across lines.
        format |= m_wrap ? DT_WORDBREAK : DT_SINGLELINE;
        canvas.DrawText(m_text, text, BubbleFont(), Color(0xFFFFFFFF), format);
    }
    POINT at{m_rect.left, m_rect.top};
    Platform::Current().UpdateLayeredWindow(m_hwnd, surface, &at);
}

// SW_SHOWNA shows without activating, leaving the owner active; a bubble whose rect is empty is
// hidden instead, and hiding always stops the hide timer.
void MAirBladder::Show(BOOL show) {
    if (!m_hwnd) {
        return;
    }
    Platform& p = Platform::Current();
    if (show && !m_rect.IsRectEmpty()) {
        p.ShowWindow(m_hwnd, SW_SHOWNA);
        Push();
    } else {
        p.ShowWindow(m_hwnd, SW_HIDE);
        p.KillTimer(m_hwnd, kHideTimer);
    }
}

BOOL MAirBladder::IsShown() const {
    return m_hwnd && Platform::Current().IsWindowVisible(m_hwnd);
}

LRESULT MAirBladder::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Platform& p = Platform::Current();
    switch (msg) {
        case WM_TIMER:
            if (wParam == kHideTimer) {
                p.KillTimer(hwnd, kHideTimer);
                p.ShowWindow(hwnd, SW_HIDE);
                return 0;
            }
            break;
        case WM_KILLFOCUS:
            // Type-5 bubbles stay visible when focus leaves; the message is consumed for every
            // type.
            if (m_type != 5) {
                p.KillTimer(hwnd, kHideTimer);
                p.ShowWindow(hwnd, SW_HIDE);
            }
            return 0;
        case WM_NCDESTROY:
            // Cleared only for this bubble's own window, so Show, Push and IsShown stop using a
            // dead handle.
            if (hwnd == m_hwnd) {
                m_hwnd = nullptr;
            }
            break;
        default:
            break;
    }
    return p.DefWindowProc(hwnd, msg, wParam, lParam);
}

// Both nodes share the name and the window-local rect; key -1 is the window itself, 0 its text
// label.
AccessibleNode MAirBladder::DescribeWindow() {
    AccessibleNode root;
    root.key = {this, -1};
    root.info.role = AccessibleRole::Alert;
    root.info.name = m_text.GetString();
    root.info.rect = CRect(0, 0, m_rect.Width(), m_rect.Height());
    root.info.states = kAccessibleEnabled | kAccessibleShowing;
    AccessibleNode text;
    text.key = {this, 0};
    text.info = root.info;
    text.info.role = AccessibleRole::Label;
    root.children.push_back(std::move(text));
    return root;
}

}  // namespace Quorl

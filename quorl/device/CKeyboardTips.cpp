/*
 * Runs a small rounded popup that shows a title and two lines of text near a point. The background
 * is a skin file or a resource image, whichever was loaded last, drawn nine-slice or stretched, or
 * a dark fill when there is none. SetAirBladderMsg stores the texts and position, and moves and
 * repaints the window if it exists. WM_PAINT draws them, a kHideTimer tick hides the window, and
 * DescribeWindow exposes the same texts for accessibility.
 */
#include "quorl/device/CKeyboardTips.h"

#include "quorl/core/AccessibleWindowNode.h"
#include "quorl/platform/Platform.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/Manager.h"

namespace Quorl {

namespace {
constexpr UINT kTipFontResource = 106;
constexpr int kCorner = 3;
}  // namespace

CKeyboardTips::CKeyboardTips() = default;

CKeyboardTips::~CKeyboardTips() {
    if (IsWindow()) {
        // This undoes the accessibility registration Create made, before the window goes away.
        Platform::Current().SetAccessibleSource(GetSafeHwnd(), nullptr);
    }
    DestroyWindow();
}

HWND CKeyboardTips::Create(HWND owner) {
    HWND hwnd = MWindow::Create(owner, L"KeyboardTip Window", WS_POPUP, WS_EX_TOOLWINDOW,
                                CRect(0, 0, kWidth, kHeight));
    if (hwnd) {
        Platform::Current().SetWindowRoundRegion(hwnd, kCorner);
        Platform::Current().SetAccessibleSource(hwnd, this);
    }
    return hwnd;
}

BOOL CKeyboardTips::LoadBKImage(const CString& file) {
    auto image = Image::FromFile(Manager::GetSkinPath(file));
    if (!image) {
        return 0;
    }
    m_fileBack = std::move(image);
    // Only one source is kept; loading one clears the other.
    m_resourceBack = nullptr;
    return 1;
}

BOOL CKeyboardTips::LoadBKImage(UINT resourceId, const CString& type) {
    ImgResInfo* info = m_resources.AddImgResInfo(resourceId, type, 1, TRUE);
    if (!info || !info->GetImage()) {
        return 0;
    }
    m_resourceBack = info;
    m_fileBack.reset();
    return 1;
}

void CKeyboardTips::SetBackMode(enumBackMode mode, int frame) {
    m_backMode = mode;
    m_backFrame = frame;
}

BOOL CKeyboardTips::SetAirBladderMsg(const CString& title, const CString& text,
                                     const CString& text2, POINT point) {
    // An identical repeat returns at once, without moving, repainting or counting.
    if (m_set && title == m_title && text == m_text && text2 == m_text2 && point.x == m_point.x &&
        point.y == m_point.y) {
        return 1;
    }
    m_set = true;
    m_title = title;
    m_text = text;
    m_text2 = text2;
    m_point = point;
    // With an empty title the texts are still stored, but the window is neither moved nor counted.
    if (!m_title.IsEmpty()) {
        // The tip's top-left sits 95 left of the point and 100 above it: (500, 400) gives left
        // 405, top 300.
        m_placement =
            CRect(point.x - 95, point.y - 100, point.x - 95 + kWidth, point.y - 100 + kHeight);
        if (IsWindow()) {
            MoveWindow(m_placement, TRUE);
            InvalidateRect(CRect(0, 0, kWidth, kHeight), FALSE);
        }
        // This is counted even before the window exists.
        ++m_repaints;
    }
    return 1;
}

Font CKeyboardTips::TipFont(int size, int style) {
    // The toolkit's own face, private to the tip; the default face when it cannot load.
    if (!m_fontLoaded) {
        // The flag is set before the attempt, so a failed load is not retried.
        m_fontLoaded = true;
        if (m_resources.AddTempFont(L"KeyboardTips", kTipFontResource)) {
            if (FontFamily* family = m_resources.FindTempFont(L"KeyboardTips")) {
                m_fontFamily = family->GetFamilyName();
            }
        }
    }
    return Font(m_fontFamily.IsEmpty() ? Manager::GetFontName() : m_fontFamily, size, style);
}

void CKeyboardTips::Paint(Canvas& c) {
    const CRect all(0, 0, c.Width(), c.Height());
    const Image* back = m_fileBack       ? m_fileBack.get()
                        : m_resourceBack ? m_resourceBack->GetImage()
                                         : nullptr;
    if (back) {
        const CRect src(0, 0, back->Width(), back->Height());
        // In frame mode the image is drawn nine-slice with m_backFrame; any other mode stretches
        // it over the whole window.
        if (m_backMode == BACK_MODE_FRAME) {
            c.DrawImageNine(back->GetBitmap(), all, src, m_backFrame);
        } else {
            c.DrawImage(*back, all, src);
        }
    } else {
        c.FillRect(all, Color(0xFF1A2430));
    }
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    // The title and first line use bold 14 and the second line regular 12. The rows are 10…36,
    // 38…62 and 64…88, each 8 pixels in from either side.
    const Font first = TipFont(14, FontStyleBold);
    const Font second = TipFont(12, FontStyleRegular);
    c.DrawText(m_title, CRect(8, 10, all.right - 8, 36), first, Color(0xFFE6E6E6), format);
    c.DrawText(m_text, CRect(8, 38, all.right - 8, 62), first, Color(0xFFFFFFFF), format);
    c.DrawText(m_text2, CRect(8, 64, all.right - 8, 88), second, Color(0xFFFFFFFF), format);
}

LRESULT CKeyboardTips::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            // The message is handled only when it carries a canvas; otherwise the base window sees
            // it.
            if (auto* context = reinterpret_cast<PaintContext*>(lParam);
                context && context->canvas) {
                Paint(*context->canvas);
                return 1;
            }
            break;
        case WM_SIZE:
            if (IsWindow()) {
                // No rounding while maximised.
                Platform::Current().SetWindowRoundRegion(m_hwnd,
                                                         wParam == SIZE_MAXIMIZED ? 0 : kCorner);
            }
            break;
        case WM_TIMER:
            // Other timers fall through to MWindow.
            if (wParam == kHideTimer) {
                KillTimer(kHideTimer);
                ShowWindow(SW_HIDE);
                return 1;
            }
            break;
        default:
            break;
    }
    return MWindow::OnWindowMessage(msg, wParam, lParam);
}

AccessibleNode CKeyboardTips::DescribeWindow() {
    // The root has item −1 and the two text rows are items 0 and 1; an empty line gets no child.
    AccessibleNode root = MakeAccessibleNode({this, -1}, AccessibleRole::Alert, m_title.GetString(),
                                             CRect(0, 0, kWidth, kHeight));
    // The rows Paint draws the lines in.
    const std::pair<const CString*, CRect> lines[] = {{&m_text, CRect(8, 38, kWidth - 8, 62)},
                                                      {&m_text2, CRect(8, 64, kWidth - 8, 88)}};
    for (int item = 0; item < 2; ++item) {
        const auto& [text, rect] = lines[item];
        if (!text->IsEmpty()) {
            root.children.push_back(
                MakeAccessibleNode({this, item}, AccessibleRole::Label, text->GetString(), rect));
        }
    }
    return root;
}

}  // namespace Quorl

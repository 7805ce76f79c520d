#pragma once

#include <memory>
#include <vector>

#include "quorl/core/Accessible.h"
#include "quorl/render/Image.h"
#include "quorl/window/MWindow.h"

namespace Quorl {

class Canvas;

// A splash window: a background, the logo, a busy animation with a line of text under it, and
// a close button (a strip of four frames: normal, hover, pressed, disabled) at the top right
// that closes the window when a press on it is released on it. The animation is the busy GIF,
// or the animation images when any were added; timer 100 ticks every 18 ms and a frame stays
// for its GIF delay (kImageFrameMs for images, one tick when a GIF frame has none).
// The close button is its one tab stop: Tab or Shift+Tab focus it (with the focus mark until a
// mouse press), Enter or Space then press it. A splash with an owner takes the owner's keys
// while it shows, since the desktop gives a pop-up no keyboard.
class LoadingWnd : public MWindow, private AccessibleSource {
public:
    static constexpr UINT kAnimationTimer = 100;
    static constexpr UINT kTickMs = 18;
    static constexpr int kMaxAnimationImages = 19;
    static constexpr int kImageFrameMs = 72;
    static constexpr int kCloseMargin = 8;

    LoadingWnd() = default;
    ~LoadingWnd() override;

    HWND CreateDlg(HWND parent, CRect rect);
    BOOL OnInitDialog() override;
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnDestroyMessage(HWND hwnd) override;

    // The skin image stretched over the window instead of the plain fill; 0 and nothing
    // changed when it cannot be loaded.
    BOOL SetBkImage(const wchar_t* file);
    // Appends a frame of the busy animation; its index, or -1 when the file cannot be loaded
    // or there are kMaxAnimationImages already.
    int AddAnimationImage(const wchar_t* file);
    void ClearAnimationImages();
    int GetAnimationImageCount() const { return static_cast<int>(m_images.size()); }
    void SetText(const CString& text);
    // What assistive technology calls the close button (a language text of the opener's).
    void SetCloseName(const wchar_t* name);

    int GetFrameCount() const;
    int GetCurrentFrame() const { return m_frame; }
    // 0 normal, 1 hover, 2 pressed.
    int GetCloseState() const { return m_closeState; }
    CRect GetCloseRect() const { return m_closeRect; }
    CRect GetAnimationRect() const { return m_animationRect; }
    CRect GetLogoRect() const { return m_logoRect; }
    bool IsCloseFocused() const { return m_closeFocused; }
    // A key the window or its owner got; whether the splash used it.
    bool OnKey(UINT key, UINT modifier);
    // Draws the window as it shows on screen.
    void Paint(Canvas& canvas);

private:
    // A window named by its line of text, with that line as a label, the busy animation as
    // a progress bar without a value, and the close button as a push button.
    AccessibleNode DescribeWindow() override;
    bool DoAccessibleAction(AccessibleKey key) override;
    bool FocusAccessible(AccessibleKey key) override;
    void FocusClose(bool mark);
    // The mark shows from a Tab until the next mouse press.
    void ShowFocusMark(bool shown);
    void Layout();
    void Advance(int ms);
    int FrameTime() const;
    CSize FrameSize() const;
    void SetCloseState(int state);
    void OnMouse(UINT msg, CPoint pt);

    CString m_fontName = L"Arial";
    CString m_text;
    std::wstring m_closeName;
    std::unique_ptr<Image> m_background;
    std::unique_ptr<Image> m_gif;
    std::unique_ptr<Image> m_logo;
    std::unique_ptr<Image> m_close;
    std::vector<std::unique_ptr<Image>> m_images;
    int m_frame = 0;
    int m_elapsed = 0;
    int m_closeState = 0;
    bool m_tracking = false;
    bool m_closeFocused = false;
    bool m_focusMark = false;
    CRect m_closeRect;
    CRect m_logoRect;
    CRect m_animationRect;
    CRect m_textRect;
};

}  // namespace Quorl

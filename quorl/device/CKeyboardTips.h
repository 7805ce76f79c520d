#pragma once

#include <memory>

#include "quorl/core/Accessible.h"
#include "quorl/core/CString.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/render/Image.h"
#include "quorl/render/WindowResources.h"
#include "quorl/window/MWindow.h"

namespace Quorl {

// A small pop-up hint (window title "KeyboardTip Window"): a title and two lines of text on a
// background, 190 × 100 and centred above its anchor point. Timer 10 hides it once.
class CKeyboardTips : public MWindow, private AccessibleSource {
public:
    static constexpr UINT kHideTimer = 10;
    static constexpr int kWidth = 190;
    static constexpr int kHeight = 100;

    CKeyboardTips();
    ~CKeyboardTips() override;

    // Creates the hidden pop-up owned by owner.
    HWND Create(HWND owner);
    BOOL LoadBKImage(const CString& file);
    BOOL LoadBKImage(UINT resourceId, const CString& type);
    void SetBackMode(enumBackMode mode, int frame);
    // Nothing happens when all four are unchanged; otherwise a non-empty title moves the
    // window above the point (screen coordinates) and repaints it.
    BOOL SetAirBladderMsg(const CString& title, const CString& text, const CString& text2,
                          POINT point);
    void StartHideTimer(UINT elapseMs) { SetTimer(kHideTimer, elapseMs); }

    CString GetTitle() const { return m_title; }
    CRect GetPlacement() const { return m_placement; }
    int GetRepaintCount() const { return m_repaints; }

    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // An alert to assistive technology, named by its title, its two lines labels in it.
    AccessibleNode DescribeWindow() override;
    bool DoAccessibleAction(AccessibleKey) override { return false; }
    bool FocusAccessible(AccessibleKey) override { return false; }
    void Paint(Canvas& c);
    Font TipFont(int size, int style);

    CString m_title;
    CString m_text;
    CString m_text2;
    POINT m_point{-1, -1};
    bool m_set = false;
    CRect m_placement;
    int m_repaints = 0;
    enumBackMode m_backMode = BACK_MODE_STRETCH;
    int m_backFrame = 4;
    std::unique_ptr<Image> m_fileBack;
    ImgResInfo* m_resourceBack = nullptr;
    WindowResources m_resources;
    CString m_fontFamily;
    bool m_fontLoaded = false;
};

}  // namespace Quorl

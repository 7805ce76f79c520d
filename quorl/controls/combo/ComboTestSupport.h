#pragma once

// A headless window with a combo box over a skin of one-colour frames, and helpers that reach
// the combo box's pop-up.
#include <string>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/controls/combo/CComboBoxList.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/window/CComboBoxWnd.h"

namespace Quorl::Testing {

inline constexpr ARGB kComboFrames[4] = {0xFF200000, 0xFF002000, 0xFF000020, 0xFF202000};
inline constexpr ARGB kPopupFill = 0xFF101820;
inline const CRect kComboRect(40, 40, 180, 70);

class ComboTest : public ControlSkinTest {
protected:
    void SetUp() override {
        ControlSkinTest::SetUp();
        WriteStrip("combo.png", 40, 30,
                   {kComboFrames[0], kComboFrames[1], kComboFrames[2], kComboFrames[3]});
        WriteSolid("popup.png", 20, 20, kPopupFill);
    }
    MComboBox* MakeCombo(int items, CRect rect = kComboRect) {
        auto* combo = Add<MComboBox>(100u, rect, TRUE, TRUE);
        combo->SetImage(L"combo.png", 4);
        combo->SetBackImage(L"popup.png");
        for (int i = 0; i < items; ++i) {
            combo->AddItem((L"Model " + std::to_wstring(i + 1)).c_str(), 10 * (i + 1));
        }
        return combo;
    }
    void Click(CPoint pt) {
        Press(pt.x, pt.y);
        Release(pt.x, pt.y);
    }
    HWND PopupHwnd(MComboBox* combo) {
        return combo->GetPopup() ? combo->GetPopup()->GetSafeHwnd() : nullptr;
    }
    // Pointer input inside the pop-up, at a point of its client area.
    void PopupMove(MComboBox* combo, CPoint pt) {
        host->platform->InjectMouseMove(PopupHwnd(combo), POINT{pt.x, pt.y});
        host->Drain();
    }
    void PopupClick(MComboBox* combo, CPoint pt) {
        const HWND popup = PopupHwnd(combo);
        PopupMove(combo, pt);
        host->platform->InjectButton(popup, WM_LBUTTONDOWN, POINT{pt.x, pt.y}, MK_LBUTTON);
        host->Drain();
        host->platform->InjectButton(popup, WM_LBUTTONUP, POINT{pt.x, pt.y});
        host->Drain();
    }
    // The client point of row `row` of an open, unscrolled list (rows start 6 pixels down).
    static CPoint RowPoint(int row) { return CPoint(20, 6 + 30 * row + 15); }
    void Key(int vk) {
        host->platform->InjectKey(host->hwnd, vk, true);
        host->platform->InjectKey(host->hwnd, vk, false);
        host->Drain();
    }
    // The desktop ends a pop-up when a press lands outside it: the pop-up hears of it before
    // the window pressed hears of the press.
    void PressOutsidePopup(MComboBox* combo, CPoint pt) {
        MoveTo(pt.x, pt.y);
        host->platform->InjectActivation(PopupHwnd(combo), false);
        host->platform->InjectButton(host->hwnd, WM_LBUTTONDOWN, POINT{pt.x, pt.y}, MK_LBUTTON);
        host->Drain();
        Release(pt.x, pt.y);
    }
    std::vector<HostWindow::Note> ComboNotes(UINT code) const {
        std::vector<HostWindow::Note> out;
        for (const auto& n : host->notes) {
            if (n.id == 100u && n.code == code) {
                out.push_back(n);
            }
        }
        return out;
    }
};

}  // namespace Quorl::Testing

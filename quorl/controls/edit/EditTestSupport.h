#pragma once

// The edit families' test window: a skin with one-colour edit frames and step buttons, and
// access to the headless editor of a field.

#include <gtest/gtest.h>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/controls/edit/CEditWnd.h"
#include "quorl/platform/HeadlessEdit.h"

namespace Quorl::Testing {

inline constexpr ARGB kEditFrames[4] = {0xFF202020, 0xFF404040, 0xFF606060, 0xFF808080};

class EditTest : public ControlSkinTest {
protected:
    void SetUp() override {
        ControlSkinTest::SetUp();
        WriteStrip("img_edit.png", 30, 30,
                   {kEditFrames[0], kEditFrames[1], kEditFrames[2], kEditFrames[3]});
        for (const char* name :
             {"img_btn_addvalue.png", "img_btn_subtract.png", "img_btn_value_up.png",
              "img_btn_value_down.png", "img_spin_up.png", "img_spin_down.png"}) {
            WriteStrip(name, 10, 10, {0xFF00FF00, 0xFF00C000, 0xFF008000, 0xFF004000});
        }
        HeadlessEdit::SetClipboard("");
    }
    // The field's native editor, null before it first opened.
    static HeadlessEdit* Native(CEditWnd* editor) {
        return editor ? dynamic_cast<HeadlessEdit*>(editor->GetNative()) : nullptr;
    }
    // The codes sent by one control, in order.
    std::vector<UINT> CodesOf(UINT id) const {
        std::vector<UINT> out;
        for (const auto& n : host->notes) {
            if (n.id == id) {
                out.push_back(n.code);
            }
        }
        return out;
    }
    void Click(CPoint pt) {
        Press(pt.x, pt.y);
        Release(pt.x, pt.y);
    }
};

}  // namespace Quorl::Testing

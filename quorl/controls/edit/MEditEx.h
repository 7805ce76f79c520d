#pragma once

#include "quorl/controls/edit/MRichEdit.h"

namespace Quorl {

// A single-line rich edit drawn from a four-frame skin (corner 4), with its hint in grey while
// the text is empty.
class MEditEx : public MRichEdit {
public:
    MEditEx(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled);
    const wchar_t* GetClassNameW() override { return L"MEditEx"; }
};

}  // namespace Quorl
